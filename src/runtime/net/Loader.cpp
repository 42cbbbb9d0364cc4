#include "runtime/net/Loader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rt {

namespace {
bool IsWebAddress(std::string_view address) {
  return address.starts_with("http://") || address.starts_with("https://");
}
bool IsSuccess(int status) { return status >= 200 && status < 300; }
}  // namespace

/// A file of the application's folder being read, a chunk a turn.
struct Loader::FileJob {
  Loop& loop;
  LoadResult result;
  AppFolder::File file;
  size_t max_size;
  Done done;
  Progress progress;
  std::shared_ptr<Transfer::State> handle;
};

Loader::Loader(const AppFolder& app, HttpClient& http, Loop& loop) : app_(app), http_(http), loop_(loop) {}

Transfer Loader::Load(std::string address, Done done, Progress progress, size_t max_size) {
  if (AppFolder::IsAppAddress(address))
    return LoadFile(std::move(address), std::move(done), std::move(progress), max_size);
  if (IsWebAddress(address)) return LoadWeb(address, std::move(done), std::move(progress), max_size);
  auto handle = std::make_shared<Transfer::State>();
  Fail(address, address + ": only app:/, http:// and https:// addresses load", 0, std::move(done), handle);
  return Transfer(handle);
}

void Loader::Fail(std::string address, std::string error, int status, Done done,
                  const std::shared_ptr<Transfer::State>& handle) {
  loop_.Post(
      [handle, done = std::move(done), result = LoadResult{std::move(address), false, {}, status, std::move(error)}] {
        if (handle->finished) return;
        handle->finished = true;
        if (done) done(result);
      });
}

Transfer Loader::LoadFile(std::string address, Done done, Progress progress, size_t max_size) {
  auto handle = std::make_shared<Transfer::State>();
  std::string error;
  auto file = app_.Open(address, &error);
  if (!file) {
    Fail(std::move(address), std::move(error), 0, std::move(done), handle);
  } else if (file->Size() > max_size) {
    Fail(address, address + ": larger than " + std::to_string(max_size) + " bytes", 0, std::move(done), handle);
  } else {
    auto job = std::make_shared<FileJob>(FileJob{loop_, LoadResult{std::move(address)}, std::move(*file), max_size,
                                                 std::move(done), std::move(progress), handle});
    loop_.Post([job] { Step(job); });
  }
  return Transfer(handle);
}

void Loader::Step(const std::shared_ptr<FileJob>& job) {
  if (job->handle->finished) return;  // cancelled
  LoadResult& r = job->result;
  const size_t used = r.data.size();
  // As much as the file still holds by its size, and a little once it is all read, to find its
  // end (or what it has grown by): a chunk of its own for every file, most of them far smaller,
  // had fresh memory cleared and faulted in for each, some 6 MB at the start.
  const uint64_t size = job->file.Size();
  const size_t chunk = size > used ? static_cast<size_t>(std::min<uint64_t>(size - used, FILE_CHUNK)) : END_CHUNK;
  if (used == 0) r.data.reserve(static_cast<size_t>(std::min<uint64_t>(size, job->max_size)) + END_CHUNK);
  r.data.resize(used + chunk);
  const int64_t got = job->file.ReadSome(std::span(r.data).subspan(used));
  r.data.resize(used + static_cast<size_t>(std::max<int64_t>(got, 0)));
  if (got < 0) {
    r.error = r.address + ": " + std::strerror(errno);
  } else if (r.data.size() > job->max_size) {
    r.error = r.address + ": larger than " + std::to_string(job->max_size) + " bytes";
  } else if (got > 0) {
    if (job->progress) job->progress(r.data.size(), std::max<uint64_t>(job->file.Size(), r.data.size()));
    if (!job->handle->finished) job->loop.Post([job] { Step(job); });
    return;
  }
  r.ok = r.error.empty();
  if (!r.ok) r.data.clear();
  if (r.ok && r.data.empty() && job->progress) job->progress(0, 0);
  if (job->handle->finished) return;
  job->handle->finished = true;
  if (job->done) job->done(r);
}

Transfer Loader::LoadWeb(const std::string& address, Done done, Progress progress, size_t max_size) {
  HttpRequest request = HttpRequest::Get(address);
  request.max_response_bytes = max_size;
  // The HTTP request's handle is the load's: cancelling one cancels the other.
  auto on_answer = [address, done](const HttpResponse& answer) {
    LoadResult r{address, false, {}, answer.status, ""};
    if (!answer.Answered()) {
      r.error = address + ": " + answer.error_text;
    } else if (!IsSuccess(answer.status)) {
      r.error = address + ": the server answered " + std::to_string(answer.status);
    } else {
      r.ok = true;
      r.data = answer.body;
    }
    if (done) done(r);
  };
  // Only a request that cannot start answers inside `Send`; that answer is passed on from a
  // later turn like every other.
  auto in_send = std::make_shared<bool>(true);
  auto refused = std::make_shared<std::string>();
  Transfer transfer = http_.Send(
      std::move(request),
      [in_send, refused, on_answer](const HttpResponse& answer) {
        if (*in_send) {
          *refused = answer.error_text.empty() ? "the request could not be started" : answer.error_text;
          return;
        }
        on_answer(answer);
      },
      std::move(progress));
  *in_send = false;
  if (!refused->empty()) {
    auto handle = std::make_shared<Transfer::State>();
    Fail(address, address + ": " + *refused, 0, std::move(done), handle);
    return Transfer(handle);
  }
  return transfer;
}

}  // namespace rt
