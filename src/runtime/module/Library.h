// The loaded modules, and the one way to make their symbols: Create("module.Symbol") builds a
// clip with the symbol's frames; its children are made when a frame first shows them, and each
// object made from a symbol knows it, so that FreshCopy makes another.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/module/ModuleDef.h"

namespace rt {

/// The library owns the parsed modules and their drawings. Objects it made share the drawings
/// but hold no reference to the library: a child made after the library is gone comes out empty.
class Library {
 public:
  /// How deep symbols may nest inside one another.
  static constexpr int MAX_NESTING = 32;

  Library();
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  /// Loads a module file as `module`, by default named after the file ("modules/uibase.vmod" is
  /// "uibase"). Throws ModuleError naming the file when it is damaged or its symbols are wrong;
  /// the library is then as it was. Loading a module again replaces it.
  void LoadFile(const std::string& path, const std::string& module = "");
  void Load(const std::string& module, std::span<const uint8_t> bytes, const std::string& source);
  /// Loads a module file under the name its symbol files declare (`<module name="…">`), which
  /// lets a file be stored under any name; gives that name. Throws ModuleError naming `source`
  /// for a damaged file, one that declares no name, or one whose files disagree.
  std::string LoadDeclared(std::span<const uint8_t> bytes, const std::string& source);
  /// Takes a module already parsed (the packer and the art viewer read folders of art).
  void Add(ModuleDef module);

  bool HasModule(const std::string& module) const;
  const ModuleDef* Module(const std::string& module) const;
  std::vector<std::string> ModuleNames() const;
  /// The full names of a module's symbols, in name order.
  std::vector<std::string> SymbolNames(const std::string& module) const;

  /// Makes an instance of a symbol ("module.Name"): the class registered for it, else a clip.
  /// Colour variables reach every drawing inside it. Throws ModuleError for an unknown symbol.
  std::shared_ptr<Clip> Create(const std::string& symbol, const ColorVariables& vars = {}) const;
  /// The frames of a symbol ("module.Name") as its instances show them, read without making
  /// any of the children they place. Throws ModuleError for an unknown symbol.
  std::shared_ptr<const Timeline> Frames(const std::string& symbol) const;
  /// An instance of the module's root symbol (`<module root="…">`), or null for a module that
  /// names none. Throws ModuleError for a module that is not loaded.
  std::shared_ptr<Clip> CreateRoot(const std::string& module) const;
  /// A drawing of a module with the given colour variables, parsed once for each colouring of
  /// the variables it uses: it is kept until the next module comes or LetGoUnused, and after that
  /// for as long as objects use it, unless a module is loaded again.
  std::shared_ptr<const SvgDocument> Document(const std::string& module, const std::string& file,
                                              const ColorVariables& vars = {}) const;
  /// Parses the drawings that making `symbol` may need, those of every frame of its own and of
  /// the symbols placed on its first frame, side by side on the workers: a screen's drawings, parsed one by one as it
  /// is made, would take most of a frame. A drawing that fails is left for the making to report. Gives the drawings it
  /// parsed: held until the making, they outlast a letting go meanwhile.
  std::vector<std::shared_ptr<const SvgDocument>> ParseAhead(const std::string& symbol,
                                                             const ColorVariables& vars = {}) const;
  /// The same for several symbols at once, their drawings shared out together: a screen whose
  /// code makes the symbols it shows, rather than placing them in its own.
  std::vector<std::shared_ptr<const SvgDocument>> ParseAhead(const std::vector<std::string>& symbols,
                                                             const ColorVariables& vars = {}) const;
  /// The same parsing handed to a worker thread, so that no frame waits for it: `done` gets the
  /// drawings on the loop's thread at a later turn, to be held until the making as ParseAhead's
  /// are. A drawing parsed on the loop's thread meanwhile is kept as it is; when a module has been
  /// loaded again meanwhile, or the library has gone, `done` gets none. Without a current loop
  /// the drawings are parsed at once and `done` is called before this returns. Bind `done` to an
  /// owner when it may outlive one.
  void ParseAheadAside(const std::vector<std::string>& symbols,
                       std::function<void(std::vector<std::shared_ptr<const SvgDocument>>)> done,
                       const ColorVariables& vars = {}) const;
  /// Lets go of the drawings and timelines that no object uses any more, as a new module does:
  /// for the moment a whole screen has been taken down, whose drawings would otherwise stay
  /// parsed while other screens show. Those still in use serve again.
  void LetGoUnused();

 private:
  struct State;
  std::shared_ptr<State> s_;
};

}  // namespace rt
