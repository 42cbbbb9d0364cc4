// One HTTP or HTTPS request and its answer, as the HTTP client takes and gives them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/codec/Bytes.h"

namespace rt {

class Value;

enum class HttpMethod { Get, Post };

/// Why a request ended without an answer.
enum class HttpError {
  None,
  Start,     ///< the request could not be started (an address that is not http(s), a bad header)
  Io,        ///< the connection failed or broke
  Security,  ///< the server's certificate was refused or the secure handshake failed
  Timeout,   ///< no whole answer within the request's time-out
  TooLarge,  ///< the answer exceeded the request's size cap
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  /// Big enough for any module file or image pack; an answer beyond it is refused.
  static constexpr size_t DEFAULT_MAX_RESPONSE_BYTES = 64 * 1024 * 1024;

  std::string url;
  HttpMethod method = HttpMethod::Get;
  Bytes body;
  std::string content_type;
  HttpHeaders headers;
  /// Milliseconds of the loop's clock from the start to the whole answer; 0 for none.
  int64_t timeout_ms = 0;
  size_t max_response_bytes = DEFAULT_MAX_RESPONSE_BYTES;

  static HttpRequest Get(std::string url);
  static HttpRequest PostBytes(std::string url, Bytes body, std::string content_type = "application/octet-stream");
  static HttpRequest PostText(std::string url, std::string_view text, std::string content_type = "text/plain");
  static HttpRequest PostJson(std::string url, const Value& value);
};

struct HttpResponse {
  HttpError error = HttpError::None;
  std::string error_text;
  /// The last status the server sent; 0 when none came.
  int status = 0;
  HttpHeaders headers;
  Bytes body;

  bool Answered() const { return error == HttpError::None; }
  std::string Text() const { return AsText(body); }
  /// The value of the first header of that name, any case; "" when there is none.
  std::string Header(std::string_view name) const;
};

}  // namespace rt
