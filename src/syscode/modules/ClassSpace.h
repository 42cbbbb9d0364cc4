// The shared class space: the one library of symbols that every module file of the run loads
// into, and the one way to load a module file by address. The first module that defines a name
// is the one used. Module files are data only; the classes their symbols name are linked into
// the program and registered with rt::SymbolClasses.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "runtime/codec/Bytes.h"
#include "runtime/net/Transfer.h"

namespace rt {
class Clip;
class Container;
class Library;
class Loader;
struct Timeline;
}  // namespace rt

namespace syscode {

class ClassSpace {
 public:
  ClassSpace() = delete;

  /// Why a module file did not load: it could not be fetched, or it was refused (an address the
  /// client may not read, or a file that is not a well-formed module file).
  enum class Failure { None, InputOutput, Security };
  /// Receives the module's root clip, or null with the reason.
  using Done = std::function<void(std::shared_ptr<rt::Container> root, Failure failure, const std::string& error)>;
  /// Receives the bytes loaded so far and the total (0 while unknown).
  using Progress = std::function<void(int64_t loaded, int64_t total)>;

  /// Makes `library` the class space and `loader` the fetcher of module files; both must
  /// outlive their use. Null for either uninstalls.
  static void Install(rt::Library* library, rt::Loader* loader);
  static rt::Library* Library() { return library_; }

  /// Fetches a module file and loads it; `done` comes once from a later turn unless the handle
  /// is dropped first.
  [[nodiscard]] static rt::Transfer Load(const std::string& url, const Done& done, const Progress& progress = {});
  /// Loads a module file's bytes under the name it declares and makes its root clip. Throws,
  /// naming `source`, for a damaged file or one without a root symbol. The root of a module
  /// named in `MakeRootOnUse` is not made: an empty container stands for the module loaded.
  static std::shared_ptr<rt::Container> Read(rt::ByteView bytes, const std::string& source);
  /// Has `Read` leave the root of `module` unmade, for whoever first uses it to make
  /// (`rt::Library::CreateRoot`): a match map's root is made, its drawings parsed, only when a
  /// match shows it.
  static void MakeRootOnUse(const std::string& module) { rootsonuse_.insert(module); }
  static bool RootMadeOnUse(const std::string& module) { return rootsonuse_.contains(module); }
  /// An instance of a symbol ("module.Name") with its class, or null when the class space holds
  /// no symbol of that name; a class registered without a symbol is made bare.
  static std::shared_ptr<rt::Clip> Create(const std::string& symbol);
  /// The frames of a symbol, read without making what they place; null when the class space
  /// holds no symbol of that name.
  static std::shared_ptr<const rt::Timeline> Frames(const std::string& symbol);

 private:
  static inline rt::Library* library_ = nullptr;
  static inline rt::Loader* loader_ = nullptr;
  static inline std::set<std::string, std::less<>> rootsonuse_;
};

}  // namespace syscode
