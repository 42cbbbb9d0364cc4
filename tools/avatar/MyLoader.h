// Loads the picture program's parts file: a module file read as data into a library of its own.
// Nothing in the file runs; a file that is not a well-formed module file is refused.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/value/Value.h"

namespace rt {
class Clip;
class Library;
}  // namespace rt

namespace avatarpicture {

/// A loaded parts file: its library, the module name it declares and its main clip (null for a
/// file that names none).
struct LoadedModule {
  std::shared_ptr<rt::Library> library;
  std::string name;
  std::shared_ptr<rt::Clip> root;
};

class MyLoader {
 public:
  MyLoader() = delete;

  /// The largest parts file read.
  static constexpr size_t MAX_BYTES = 64u << 20;

  /// Receives the loaded file, or null on any failure, and the caller's arguments.
  using Callback = std::function<void(std::shared_ptr<LoadedModule> module, const rt::Value& args)>;

  /// Loads a module file from a local path (or a "file:" address) in a later turn of the loop;
  /// other addresses are refused. Without a callback nothing happens. Errors thrown by the
  /// callback of a failure are ignored.
  static void LoadModuleFile(const std::string& address, Callback callback, rt::Value args = rt::Value::MakeList());

 private:
  static std::shared_ptr<LoadedModule> Read(const std::string& address);
};

}  // namespace avatarpicture
