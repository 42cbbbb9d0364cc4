/*
 * LoadModuleFile posts one task to the loop, in which Read maps the address to a path, reads the
 * whole file and builds a library with its root clip. A refusal in Read, whether a null or a
 * standard exception, reaches the callback as null.
 */
#include "MyLoader.h"

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleError.h"

namespace avatarpicture {

namespace {

constexpr std::string_view FILE_SCHEME = "file://";
constexpr std::string_view SCHEME_MARK = "://";

/// The local path of an address, or "" for an address of another kind.
std::string LocalPath(const std::string& address) {
  if (address.starts_with(FILE_SCHEME)) return address.substr(FILE_SCHEME.size());
  if (address.find(SCHEME_MARK) != std::string::npos || address.starts_with("//")) return {};
  return address;
}

}  // namespace

void MyLoader::LoadModuleFile(const std::string& address, Callback callback, rt::Value args) {
  if (!callback) return;
  rt::Loop::Current().Post([address, callback = std::move(callback), args = std::move(args)] {
    std::shared_ptr<LoadedModule> module;
    try {
      module = Read(address);
    } catch (const std::exception&) {
      module.reset();
    }
    // Called outside the try above, so an exception from the callback isn't taken for a failed
    // load and doesn't lead to a second call with null.
    if (module) return callback(module, args);
    try {
      callback(nullptr, args);
    } catch (const std::exception&) {
      // A failing failure handler changes nothing.
    }
  });
}

std::shared_ptr<LoadedModule> MyLoader::Read(const std::string& address) {
  const std::string path = LocalPath(address);
  std::error_code error;
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return nullptr;
  const auto size = std::filesystem::file_size(path, error);
  // The size is checked before the buffer is allocated, which bounds the memory one address can
  // claim.
  if (error || size > MAX_BYTES) return nullptr;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(path, std::ios::binary);
  // A file that shrank since it was measured ends the read early and counts as a failure.
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return nullptr;
  auto module = std::make_shared<LoadedModule>();
  module->library = std::make_shared<rt::Library>();
  module->name = module->library->LoadDeclared(std::span<const uint8_t>(bytes), address);
  module->root = module->library->CreateRoot(module->name);
  return module;
}

}  // namespace avatarpicture
