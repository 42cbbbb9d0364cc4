/*
 * Brings module files into one installed library and makes clips from the symbols there. `Load`
 * fetches the bytes and hands them to `Read`, whose exceptions it turns into a failure for the
 * callback. `Install` has to come before either of them, while `Create` and `Frames` also cope
 * with no library.
 */
#include "syscode/modules/ClassSpace.h"

#include <stdexcept>

#include "runtime/module/Library.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/net/Loader.h"

namespace syscode {

namespace {

bool Readable(const std::string& url) {
  return url.starts_with("app:/") || url.starts_with("http://") || url.starts_with("https://");
}

}  // namespace

void ClassSpace::Install(rt::Library* library, rt::Loader* loader) {
  library_ = library;
  loader_ = loader;
}

rt::Transfer ClassSpace::Load(const std::string& url, const Done& done, const Progress& progress) {
  if (!loader_ || !library_) throw std::logic_error("ClassSpace: no class space installed");
  rt::Loader::Progress on_progress;
  if (progress)
    on_progress = [progress](uint64_t loaded, uint64_t total) {
      progress(static_cast<int64_t>(loaded), static_cast<int64_t>(total));
    };
  if (!Readable(url)) {
    // Refused before anything is fetched; the answer still comes from a later turn.
    return loader_->Load(
        url, [done, url](const rt::LoadResult&) { done(nullptr, Failure::Security, url + ": address refused"); });
  }
  return loader_->Load(
      url,
      [done](const rt::LoadResult& result) {
        if (!result.ok) return done(nullptr, Failure::InputOutput, result.error);
        std::shared_ptr<rt::Container> root;
        try {
          root = Read(result.data, result.address);
        } catch (const std::exception& e) {
          // Whatever `Read` throws ends up here, also when the library was uninstalled while the
          // file was on its way.
          return done(nullptr, Failure::Security, e.what());
        }
        done(std::move(root), Failure::None, "");
      },
      on_progress);
}

std::shared_ptr<rt::Container> ClassSpace::Read(rt::ByteView bytes, const std::string& source) {
  if (!library_) throw std::logic_error("ClassSpace: no class space installed");
  const std::string module = library_->LoadDeclared(bytes, source);
  // The module is in the library by now. Its root symbol is still checked for, so that a file
  // without one fails at loading and not at the first use.
  if (RootMadeOnUse(module)) {
    const rt::ModuleDef* def = library_->Module(module);
    if (!def || def->root.empty()) throw rt::ModuleError(source + ": the module '" + module + "' names no root symbol");
    return rt::Make<rt::Container>();
  }
  auto root = library_->CreateRoot(module);
  if (!root) throw rt::ModuleError(source + ": the module '" + module + "' names no root symbol");
  return root;
}

std::shared_ptr<rt::Clip> ClassSpace::Create(const std::string& symbol) {
  const auto dot = symbol.find('.');
  if (library_ && dot != std::string::npos) {
    // The first dot ends the module's name, but the symbols are keyed by the full name: "a.B" is
    // looked up as "a.B" in module "a".
    const rt::ModuleDef* module = library_->Module(symbol.substr(0, dot));
    if (module && module->symbols.contains(symbol)) return library_->Create(symbol);
  }
  // Reached as well for a name without a dot and while no library is installed.
  if (const rt::SymbolClasses::Maker* maker = rt::SymbolClasses::Find(symbol)) return (*maker)();
  return nullptr;
}

std::shared_ptr<const rt::Timeline> ClassSpace::Frames(const std::string& symbol) {
  const auto dot = symbol.find('.');
  if (!library_ || dot == std::string::npos) return nullptr;
  const rt::ModuleDef* module = library_->Module(symbol.substr(0, dot));
  if (!module || !module->symbols.contains(symbol)) return nullptr;
  return library_->Frames(symbol);
}

}  // namespace syscode
