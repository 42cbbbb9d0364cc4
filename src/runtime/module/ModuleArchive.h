// The file of a module: a zip of its symbol files and drawings, flat, with no folders. Reading
// is bounded in entries and bytes, so a damaged or hostile file gives an error and nothing more.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace rt {

class ModuleArchive {
 public:
  static constexpr size_t MAX_ENTRIES = 4096;
  static constexpr size_t MAX_ENTRY_BYTES = 8 << 20;
  static constexpr size_t MAX_TOTAL_BYTES = 64 << 20;
  /// The extension of module files.
  static constexpr const char* EXTENSION = ".vmod";

  /// The entries by name. Throws ModuleError naming `source` when the bytes are no sound module.
  static std::map<std::string, std::string> Read(std::span<const uint8_t> bytes, const std::string& source);
  static std::map<std::string, std::string> ReadFile(const std::string& path);
  /// Writes the entries, compressed, with fixed times so that the same art packs to the same
  /// bytes. Throws ModuleError naming `path`.
  static void Write(const std::string& path, const std::map<std::string, std::string>& entries);
};

}  // namespace rt
