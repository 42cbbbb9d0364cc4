/*
 * Reads and replaces whole files through plain POSIX calls. Write fills a temporary, syncs and
 * closes it, renames it over the target and then syncs the folder; that order keeps a half-written
 * file from ever taking the target's name. The naming pattern is shared with the cleanup, which
 * therefore recognises the names that Write creates.
 */
#include "runtime/device/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>

#include "runtime/device/UserFolders.h"

namespace rt {

namespace {

/// A temporary's name: a dot, the file's name, a dot and the six letters or digits that
/// `mkostemp` puts in place of `XXXXXX`.
constexpr const char* TEMPORARY_SUFFIX = ".XXXXXX";
// Has to equal the number of X in TEMPORARY_SUFFIX: IsTemporaryOf subtracts it to find where the
// random part starts.
constexpr size_t TEMPORARY_LETTERS = 6;

std::string TemporaryPattern(const std::filesystem::path& file) {
  return "." + file.filename().string() + TEMPORARY_SUFFIX;
}

// One write may take only part of the bytes, so the span shrinks by what was taken until nothing
// is left. An interrupted call is repeated; empty input succeeds without a call.
bool WriteAll(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(size_t(n));
  }
  return true;
}

// Makes the rename itself last through a power cut. Failure is ignored, since the new file is
// already in place by then.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

std::optional<std::vector<uint8_t>> AtomicFile::Read(const std::filesystem::path& file, size_t max_bytes) {
  const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::optional<std::vector<uint8_t>> result;
  // The checks ask the open descriptor, not the path, so they describe the very file that is read.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && size_t(info.st_size) <= max_bytes) {
    std::vector<uint8_t> bytes(size_t(info.st_size) + 1);  // one more, to see a file that grew
    size_t got = 0;
    for (ssize_t n; got < bytes.size() && (n = read(fd, bytes.data() + got, bytes.size() - got)) != 0;) {
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      got += size_t(n);
    }
    // For a file of 10 bytes the buffer holds 11: reading 11 means it grew and 9 that it shrank,
    // and both give null.
    if (got <= max_bytes && got == size_t(info.st_size)) {
      bytes.resize(got);
      result = std::move(bytes);
    }
  }
  close(fd);
  return result;
}

bool AtomicFile::Write(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  if (!UserFolders::Ensure(folder)) return false;
  // The temporary sits in the target's folder because a rename cannot cross file systems. mkostemp
  // writes the chosen letters into this string, which the rename and unlink then use.
  std::string temp = (folder / TemporaryPattern(file)).string();
  const int fd = mkostemp(temp.data(), O_CLOEXEC);  // made with mode 0600
  if (fd < 0) return false;
  const bool written = fchmod(fd, S_IRUSR | S_IWUSR) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  // Closed even when writing failed, so the descriptor does not leak; an error from close also
  // stops the rename.
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), file.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  SyncFolder(folder);
  return true;
}

// For `a.json` the pattern has 14 characters and a stem of 8, so `.a.json.k3Xq9Z` matches and
// `.a.json.k3-q9Z` does not.
bool AtomicFile::IsTemporaryOf(const std::filesystem::path& file, const std::string& name) {
  const std::string pattern = TemporaryPattern(file);
  const size_t stem = pattern.size() - TEMPORARY_LETTERS;
  if (file.filename().empty() || name.size() != pattern.size() || name.compare(0, stem, pattern, 0, stem) != 0)
    return false;
  for (size_t i = stem; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}

// The temporary of a write still under way matches as well, so this must not run while the same
// file is being written.
int AtomicFile::ClearStaleTemporaries(const std::filesystem::path& file) {
  const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return 0;
  int removed = 0;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!IsTemporaryOf(file, entry.path().filename().string())) continue;
    // Only a plain file of this user: never a link, a folder or somebody else's file.
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) continue;
    if (unlink(entry.path().c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace rt
