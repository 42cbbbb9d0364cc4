/*
 * Loads a module from a plain folder or a packed file into memory by file name and has
 * ModuleParser turn it into records, the module taking its name from the folder or file.
 */
#include "runtime/module/ModuleFolder.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleParser.h"

namespace rt {

namespace fs = std::filesystem;

std::map<std::string, std::string> ModuleFolder::Files(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw ModuleError(fmt::format("{}: not a module folder", folder));
  std::map<std::string, std::string> files;
  size_t total = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.front() == '.') continue;
    const std::string path = entry.path().string();
    if (!entry.is_regular_file()) throw ModuleError(fmt::format("{}: a module folder holds files only", path));
    // The limits of packed files hold here too, and the size is tested before the bytes are read,
    // so an oversized file is not loaded.
    const uintmax_t size = entry.file_size();
    total += size;
    if (size > ModuleArchive::MAX_ENTRY_BYTES || total > ModuleArchive::MAX_TOTAL_BYTES)
      throw ModuleError(fmt::format("{}: too large for a module", path));
    if (files.size() >= ModuleArchive::MAX_ENTRIES) throw ModuleError(fmt::format("{}: too many files", folder));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // An empty file marks bytes as failed, not in, so it is kept as an empty entry.
    bytes << in.rdbuf();
    if (!in) throw ModuleError(fmt::format("{}: cannot read", path));
    files[name] = bytes.str();
  }
  return files;
}

ModuleDef ModuleFolder::Read(const std::string& folder) {
  const auto files = Files(folder);
  // With its slash left on, "art/demo/" would give an empty file name and so a module with no
  // name.
  std::string trimmed = folder;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  return ModuleParser::Parse(fs::path(trimmed).filename().string(), files, trimmed);
}

ModuleDef ModuleFolder::ReadAny(const std::string& path) {
  if (fs::path(path).extension() == ModuleArchive::EXTENSION)
    return ModuleParser::Parse(fs::path(path).stem().string(), ModuleArchive::ReadFile(path), path);
  return Read(path);
}

}  // namespace rt
