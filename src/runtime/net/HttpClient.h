// HTTP and HTTPS requests, run by libcurl's multi interface and polled from the loop, so that
// any number run at once without blocking the one thread. Certificates are always verified;
// a setting adds one more trusted authority (the stand-in server's own) to the system's.
// Addresses that the local network serves are answered by it, with no request on the network.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/loop/Loop.h"
#include "runtime/net/HttpRequest.h"
#include "runtime/net/HttpResponse.h"
#include "runtime/net/Transfer.h"

namespace rt {

class HttpClient {
 public:
  using Done = std::function<void(const HttpResponse&)>;
  /// Bytes of the answer received so far, and its whole size (0 while unknown).
  using Progress = std::function<void(uint64_t loaded, uint64_t total)>;

  /// The client belongs to `loop`, which must outlive it.
  explicit HttpClient(Loop& loop = Loop::Current());
  /// Cancels every request still running; their callbacks never come.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// A file of PEM certificates trusted besides the system's; "" for none. Requests started
  /// afterwards use it.
  void SetExtraCaFile(std::string path);

  /// Starts a request. `done` comes exactly once, from a later turn of the loop, unless the
  /// handle is cancelled or destroyed first; a request that cannot start calls `done` with
  /// `HttpError::Start` before `Send` returns. `progress` comes as the answer arrives.
  [[nodiscard]] Transfer Send(HttpRequest request, Done done, Progress progress = {});
  /// Requests still running.
  size_t Running() const;

 private:
  class Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace rt
