// The one way to fetch a file's bytes by address: "app:/path" from the application's folder,
// "http://" and "https://" over the network. Any other address (a bare path, "file:") is
// refused. Every load has a size cap, reports progress, and can be cancelled through its
// handle.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/codec/Bytes.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Transfer.h"

namespace rt {

struct LoadResult {
  std::string address;
  bool ok = false;
  Bytes data;
  /// The HTTP status of a network load (0 when none came, and for app:/ files).
  int status = 0;
  /// Why the load failed, naming the address.
  std::string error;
};

class Loader {
 public:
  static constexpr size_t DEFAULT_MAX_BYTES = 64 * 1024 * 1024;
  /// A file of the application's folder is read this much at a turn, so that a large one
  /// neither stalls the loop nor loads without progress.
  static constexpr size_t FILE_CHUNK = 256 * 1024;
  /// What is asked for once a file has given all its size, to find its end.
  static constexpr size_t END_CHUNK = 4096;

  using Done = std::function<void(const LoadResult&)>;
  using Progress = HttpClient::Progress;

  /// `app` and `http` must outlive the loader.
  Loader(const AppFolder& app, HttpClient& http, Loop& loop = Loop::Current());

  /// Starts a load. `done` comes exactly once, from a later turn, unless the handle is
  /// cancelled or destroyed first. A network answer whose status is not 2xx is a failure.
  [[nodiscard]] Transfer Load(std::string address, Done done, Progress progress = {},
                              size_t max_size = DEFAULT_MAX_BYTES);

 private:
  struct FileJob;
  Transfer LoadFile(std::string address, Done done, Progress progress, size_t max_size);
  Transfer LoadWeb(const std::string& address, Done done, Progress progress, size_t max_size);
  void Fail(std::string address, std::string error, int status, Done done,
            const std::shared_ptr<Transfer::State>& handle);
  static void Step(const std::shared_ptr<FileJob>& job);

  const AppFolder& app_;
  HttpClient& http_;
  Loop& loop_;
};

}  // namespace rt
