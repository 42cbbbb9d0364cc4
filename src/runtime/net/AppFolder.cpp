/*
 * Turns app:/ addresses into open regular files under one root folder. PathOf checks the address
 * as text, OpenBeneath makes the open fail when a link leads outside, and Open adds the withheld
 * set and the file-type test. Read then drains the File it gets from Open under a size cap. Each
 * File owns its descriptor, and a failure travels as an empty result plus a reason in the optional
 * error string.
 */
#include "runtime/net/AppFolder.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace rt {

namespace {

constexpr int OPEN_FLAGS = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // a pipe must not block the loop

template <class T>
T Fail(std::string* error, const std::string& reason) {
  if (error) *error = reason;
  return T();
}

/// True when `inner` lies inside `outer`, comparing whole path components.
bool Within(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  auto i = inner.begin();
  // With outer /data/app, inner /data/app2/x fails at "app2", where a plain string prefix would
  // have matched. Equal paths count as inside.
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

}  // namespace

AppFolder::File::~File() {
  if (fd_ >= 0) ::close(fd_);
}

int64_t AppFolder::File::ReadSome(std::span<uint8_t> out) {
  while (true) {
    const ssize_t got = ::read(fd_, out.data(), out.size());
    // A signal that interrupts the read is no failure, so it is tried again. Any other error
    // leaves errno for the caller, and Read puts it into its message.
    if (got >= 0 || errno != EINTR) return got;
  }
}

AppFolder::AppFolder(std::filesystem::path root) : root_(std::move(root)) {}

std::optional<std::string> AppFolder::PathOf(std::string_view address, std::string* error) {
  using Result = std::optional<std::string>;
  if (!IsAppAddress(address)) return Fail<Result>(error, std::string(address) + ": not an app:/ address");
  std::string_view path = address.substr(SCHEME.size());
  if (path.empty()) return Fail<Result>(error, std::string(address) + ": names no file");
  if (path.front() == '/') return Fail<Result>(error, std::string(address) + ": absolute paths are refused");
  // The path later goes to the system as a C string, which would end at the NUL and name another
  // file than the one checked here.
  if (path.find('\0') != std::string_view::npos) return Fail<Result>(error, "an app:/ address holds a NUL byte");
  // Only a whole component counts: "a/../b" is refused at its second piece, while "a..b" passes.
  // After the last piece `end` is the size, so `start` goes one past it and the loop ends.
  for (size_t start = 0; start <= path.size();) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") {
      return Fail<Result>(error, std::string(address) + ": \"..\" is refused");
    }
    start = end + 1;
  }
  return std::string(path);
}

int AppFolder::OpenBeneath(const std::string& path) const {
  const int root = ::open(root_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (root < 0) return -1;
  open_how how{};
  how.flags = OPEN_FLAGS;
  how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
  int fd = static_cast<int>(::syscall(SYS_openat2, root, path.c_str(), &how, sizeof how));
  // Saved at once, because close may overwrite errno.
  const int failure = errno;
  ::close(root);
  // Only ENOSYS and EPERM lead to the fallback below. Any other failure, such as EXDEV for a link
  // that leaves the folder, is final, and Open words its message from errno.
  if (fd >= 0 || (failure != ENOSYS && failure != EPERM)) {
    errno = failure;
    return fd;
  }
  // Without openat2 (an old kernel or a sandbox that forbids it): resolve every link first and
  // check that the result still lies inside the folder.
  std::error_code ignored;
  const auto real_root = std::filesystem::canonical(root_, ignored);
  const auto real = std::filesystem::canonical(root_ / path, ignored);
  if (real.empty() || real_root.empty() || !Within(real, real_root)) {
    errno = real.empty() ? ENOENT : EXDEV;
    return -1;
  }
  // A canonical path holds no links, so a link in the last place appeared after the check, and
  // O_NOFOLLOW makes the open fail with ELOOP.
  return ::open(real.c_str(), OPEN_FLAGS | O_NOFOLLOW);
}

void AppFolder::Withhold(std::string_view address) {
  // Normalised here and again in Open, so "a/./b" and "a//b" both match a withheld "a/b". An
  // address that PathOf refuses is ignored.
  if (auto path = PathOf(address)) withheld_.insert(std::filesystem::path(*path).lexically_normal().string());
}

std::optional<AppFolder::File> AppFolder::Open(std::string_view address, std::string* error) const {
  using Result = std::optional<File>;
  auto path = PathOf(address, error);
  if (!path) return std::nullopt;
  if (!withheld_.empty() && withheld_.contains(std::filesystem::path(*path).lexically_normal().string()))
    return Fail<Result>(error, std::string(address) + ": " + std::strerror(ENOENT));
  const int fd = OpenBeneath(*path);
  if (fd < 0) {
    const int failure = errno;
    const std::string why =
        failure == EXDEV || failure == ELOOP ? "leads out of the application's folder" : std::strerror(failure);
    return Fail<Result>(error, std::string(address) + ": " + why);
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer holds for the very file that will
  // be read.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return Fail<Result>(error, std::string(address) + ": not a regular file");
  }
  return File(fd, static_cast<uint64_t>(info.st_size));
}

std::optional<Bytes> AppFolder::Read(std::string_view address, size_t max_size, std::string* error) const {
  // Keeps `max_size + 1` and the doubling below from overflowing.
  max_size = std::min<size_t>(max_size, SIZE_MAX / 2);
  auto file = Open(address, error);
  if (!file) return std::nullopt;
  if (file->Size() > max_size) {
    return Fail<std::optional<Bytes>>(error,
                                      std::string(address) + ": larger than " + std::to_string(max_size) + " bytes");
  }
  // The file may change while it is read, so the cap is checked on what is read, not only on
  // the size given when it opened.
  const std::string too_large = std::string(address) + ": larger than " + std::to_string(max_size) + " bytes";
  // The spare byte lets a file of 10 bytes meet its end without growing the buffer: the first read
  // gives 10, the second has room for one and gives 0.
  Bytes out(static_cast<size_t>(file->Size()) + 1);
  size_t total = 0;
  while (true) {
    // A read into an empty span would return 0 and pass for the end of the file, so there must be
    // room before each read. Stopping at one byte over the cap is enough to notice a file that is
    // too large.
    if (total == out.size()) out.resize(std::min(out.size() * 2, max_size + 1));
    const int64_t got = file->ReadSome(std::span(out).subspan(total));
    if (got < 0) return Fail<std::optional<Bytes>>(error, std::string(address) + ": " + std::strerror(errno));
    if (got == 0) break;
    total += static_cast<size_t>(got);
    if (total > max_size) return Fail<std::optional<Bytes>>(error, too_large);
  }
  out.resize(total);
  return out;
}

}  // namespace rt
