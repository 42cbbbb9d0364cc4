// One HTTP or HTTPS request, as the HTTP client takes it.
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

}  // namespace rt
