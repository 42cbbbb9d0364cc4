// The answer to one HTTP or HTTPS request, or why there is none.
#pragma once

#include <string>
#include <string_view>

#include "runtime/codec/Bytes.h"
#include "runtime/net/HttpRequest.h"

namespace rt {

/// Why a request ended without an answer.
enum class HttpError {
  None,
  Start,     ///< the request could not be started (an address that is not http(s), a bad header)
  Io,        ///< the connection failed or broke
  Security,  ///< the server's certificate was refused or the secure handshake failed
  Timeout,   ///< no whole answer within the request's time-out
  TooLarge,  ///< the answer exceeded the request's size cap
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
