// Whole-file reads and writes for small private files. A write goes to a fresh file beside the
// target and replaces it in one rename, so a crash leaves either the old file or the new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rt {

class AtomicFile {
 public:
  /// The file's bytes; null when it is missing, unreadable, not a plain file or longer than
  /// `max_bytes`.
  static std::optional<std::vector<uint8_t>> Read(const std::filesystem::path& file, size_t max_bytes);
  /// Replaces the file with `bytes`, readable by the user alone (mode 0600), creating its
  /// folder (mode 0700) when missing. False when anything fails; the old file then stays.
  static bool Write(const std::filesystem::path& file, std::span<const uint8_t> bytes);
  /// Removes the temporaries that writes of the file left beside it when the program was killed
  /// in the middle (`.NAME.XXXXXX`, plain files of this user); anything else stays. Stores call
  /// it when they first open their file. Returns how many went.
  static int ClearStaleTemporaries(const std::filesystem::path& file);
  /// Whether a name in the file's folder is one of its temporaries.
  static bool IsTemporaryOf(const std::filesystem::path& file, const std::string& name);
};

}  // namespace rt
