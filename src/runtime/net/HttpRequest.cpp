/*
 * Builds requests by filling in only what differs from the struct's defaults. PostJson passes its
 * text to PostText and that passes bytes to PostBytes, so the method, body and content type are
 * set in one place.
 */
#include "runtime/net/HttpRequest.h"

#include "runtime/value/Value.h"

namespace rt {

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

HttpRequest HttpRequest::PostBytes(std::string url, Bytes body, std::string content_type) {
  HttpRequest r;
  r.url = std::move(url);
  r.method = HttpMethod::Post;
  r.body = std::move(body);
  r.content_type = std::move(content_type);
  return r;
}

HttpRequest HttpRequest::PostText(std::string url, std::string_view text, std::string content_type) {
  return PostBytes(std::move(url), ToBytes(text), std::move(content_type));
}

HttpRequest HttpRequest::PostJson(std::string url, const Value& value) {
  return PostText(std::move(url), value.ToJson(), "application/json");
}

}  // namespace rt
