/*
 * Renames a state file that was refused to a free name beside it, wording the log line for it, and
 * judges by size alone whether a file is to be refused.
 */
#include "standin/DamagedFile.h"

#include <cstdio>
#include <system_error>

namespace standin {

namespace {

/// Earlier copies are kept too; past this many the oldest name is reused.
constexpr int MAX_COPIES = 100;

}  // namespace

std::optional<std::string> DamagedFile::SetAside(const std::filesystem::path& file, std::string_view holds,
                                                 std::string_view reason) {
  std::filesystem::path aside = file.string() + ".damaged";
  std::error_code error;
  // symlink_status does not follow links, so a link that leads nowhere still counts as a taken
  // name. With "x.damaged" taken, n = 2 tries "x.damaged.2" next.
  for (int n = 2; n <= MAX_COPIES && std::filesystem::exists(std::filesystem::symlink_status(aside, error)); ++n)
    aside = file.string() + ".damaged." + std::to_string(n);
  if (std::rename(file.c_str(), aside.c_str()) != 0) return std::nullopt;
  return file.string() + ": damaged " + std::string(holds) + " (" + std::string(reason) + "), set aside as " +
         aside.filename().string() + "; starting without it";
}

bool DamagedFile::TooLarge(const std::filesystem::path& file, uintmax_t max_bytes) {
  std::error_code error;
  // A link, a directory or a missing file is not judged by size.
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return false;
  const uintmax_t size = std::filesystem::file_size(file, error);
  // A file of exactly max_bytes still passes.
  return !error && size > max_bytes;
}

}  // namespace standin
