// Loads a module as the game does and makes every symbol of it at every frame. The input is a
// module file (a zip) or, so that the fuzzer reaches the symbol files past the archive's checksums,
// the files of an art folder: parts split by a zero byte, each its file name, a line break and
// its bytes. A mistake must be a ModuleError and nothing more.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "runtime/module/Library.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleParser.h"

namespace {

constexpr std::string_view ZIP_MAGIC = "PK";
constexpr std::string_view FOLDER_MODULE = "fuzz";
constexpr int MAX_FRAMES_VISITED = 64;

std::map<std::string, std::string> FolderFiles(std::string_view input) {
  std::map<std::string, std::string> files;
  while (!input.empty()) {
    const size_t end = std::min(input.find('\0'), input.size());
    const std::string_view part = input.substr(0, end);
    const size_t line = part.find('\n');
    if (line != std::string_view::npos) files[std::string(part.substr(0, line))] = std::string(part.substr(line + 1));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  return files;
}

void MakeEverySymbol(const rt::Library& library, const std::string& module) {
  for (const std::string& symbol : library.SymbolNames(module)) {
    const std::shared_ptr<rt::Clip> clip = library.Create(symbol);
    for (int frame = 1; frame <= std::min(clip->TotalFrames(), MAX_FRAMES_VISITED); ++frame) clip->GotoAndStop(frame);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  rt::Library library;
  try {
    std::string module;
    if (input.starts_with(ZIP_MAGIC)) {
      module = library.LoadDeclared(std::span(data, size), "fuzz.vmod");
    } else {
      module = FOLDER_MODULE;
      library.Add(rt::ModuleParser::Parse(module, FolderFiles(input), "fuzz"));
    }
    MakeEverySymbol(library, module);
  } catch (const rt::ModuleError&) {
    // the loader reports it with the file's name
  }
  return 0;
}
