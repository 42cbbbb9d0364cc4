// What the stand-in does with a state file that it cannot read back: the file is set aside
// beside itself under a name of its own, so that nothing in it is lost and a later look can
// tell what happened, and the stand-in starts without it; its log says where the file went.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace standin {

class DamagedFile {
 public:
  DamagedFile() = delete;

  /// Moves `file` to "NAME.damaged", or "NAME.damaged.2" and on when those are taken, and
  /// returns the line for the log, naming what the file held, why it was refused and where it
  /// is now. Nothing when the file cannot be moved: it then stays where it is.
  static std::optional<std::string> SetAside(const std::filesystem::path& file, std::string_view holds,
                                             std::string_view reason);
  /// Whether `file` is a plain file longer than `max_bytes`: damaged, where a file that is
  /// missing or cannot be opened is not.
  static bool TooLarge(const std::filesystem::path& file, uintmax_t max_bytes);
};

}  // namespace standin
