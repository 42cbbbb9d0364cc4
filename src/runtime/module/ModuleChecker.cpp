/*
 * Verifies a parsed module in two passes, stopping at the first mistake with a ModuleError. The
 * first pass looks up what each symbol names, one element at a time; the second follows places and
 * extensions, across modules too, to find loops and to count objects. Both reach other symbols
 * through Resolve, which completes a reference with the module it was written in and asks the
 * caller's lookup for foreign modules. A short-lived worker object holds the settings and the
 * counts found so far.
 */
#include "runtime/module/ModuleChecker.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "runtime/module/ModuleError.h"

namespace rt {

std::string ModuleChecker::ModuleOf(const std::string& reference, const std::string& home) {
  // Only the first dot separates. Callers that hold a full name such as "demo.Icon" pass an empty
  // home, as it cannot matter then.
  const size_t dot = reference.find('.');
  return dot == std::string::npos ? home : reference.substr(0, dot);
}

std::string ModuleChecker::Qualify(const std::string& reference, const std::string& home) {
  // A name that already has a dot comes back unchanged, so qualifying twice is harmless: "Icon" in
  // "demo" becomes "demo.Icon" and stays that.
  return reference.find('.') == std::string::npos ? home + "." + reference : reference;
}

namespace {

[[noreturn]] void Fail(const SourcePos& pos, std::string_view name, std::string_view why) {
  throw ModuleError(fmt::format("{}:{}: {}: {}", pos.file, pos.line, name, why));
}

class Checker {
 public:
  Checker(const ModuleDef& module, const ModuleChecker::Lookup& lookup, bool strict, bool drawings)
      : module_(module), lookup_(lookup), strict_(strict), drawings_(drawings) {}

  void Run() {
    if (!module_.root.empty() && !module_.symbols.count(module_.root))
      Fail(module_.root_pos, module_.root, "the module's root is no symbol of the module");
    for (const auto& [name, symbol] : module_.symbols) CheckSymbol(symbol);
    for (const auto& [name, symbol] : module_.symbols) CheckCycles(symbol);
  }

 private:
  // The symbol a reference names; null when its module is unknown and checks are lenient.
  const SymbolDef* Resolve(const std::string& reference, const SourcePos& pos, const std::string& home) const {
    const std::string full = ModuleChecker::Qualify(reference, home);
    const std::string owner = ModuleChecker::ModuleOf(reference, home);
    // The module under check is matched by name first, so the lookup need not know it yet. An
    // empty lookup counts as knowing no other module.
    const ModuleDef* m = owner == module_.name ? &module_ : lookup_ ? lookup_(owner) : nullptr;
    if (!m) {
      if (strict_) Fail(pos, reference, fmt::format("module '{}' is not known", owner));
      return nullptr;
    }
    auto it = m->symbols.find(full);
    if (it == m->symbols.end()) Fail(pos, reference, "no such symbol");
    return &it->second;
  }

  void CheckSymbol(const SymbolDef& s) {
    if (!s.extends.empty()) Resolve(s.extends, s.pos, module_.name);
    // For masks, below and above are siblings of each other, so each list is checked with the
    // other at hand; key frame children get null, which rules masks out.
    CheckItems(s, s.below, &s.above);
    CheckItems(s, s.above, &s.below);
    std::set<std::string> labels;
    for (const KeyFrameDef& k : s.frames) {
      if (!k.label.empty() && !labels.insert(k.label).second) Fail(k.pos, k.label, "frame label used twice");
      CheckItems(s, k.items, nullptr);
    }
  }

  void CheckItems(const SymbolDef& s, const std::vector<ElementDef>& items, const std::vector<ElementDef>* more) {
    for (const ElementDef& e : items) {
      switch (e.kind) {
        case ElementKind::Place: CheckPlace(e); break;
        case ElementKind::Draw: CheckDraw(e); break;
        case ElementKind::Label: CheckStyle(e); break;
      }
      if (!e.mask.empty()) CheckMask(s, e, items, more);
    }
  }

  void CheckPlace(const ElementDef& e) {
    const SymbolDef* target = Resolve(e.symbol, e.pos, module_.name);
    if (!target || e.frame.empty()) return;
    // Digits alone are a frame number, not a label, so no label is searched for.
    if (e.frame.find_first_not_of("0123456789") == std::string::npos) return;
    // A label may come from an extended symbol: the search climbs from the target through extends,
    // resolving each in the module of the symbol that wrote it.
    for (const SymbolDef* t = target; t;) {
      for (const KeyFrameDef& k : t->frames) {
        if (k.label == e.frame) return;
      }
      t = t->extends.empty() ? nullptr : Resolve(t->extends, t->pos, ModuleChecker::ModuleOf(t->name, ""));
    }
    Fail(e.pos, e.frame, fmt::format("symbol '{}' has no such frame label", e.symbol));
  }

  void CheckDraw(const ElementDef& e) {
    auto it = module_.drawings.find(e.file);
    if (it == module_.drawings.end()) Fail(e.pos, e.file, "no such drawing in the module");
    if (!drawings_) return;
    std::shared_ptr<SvgDocument> doc;
    try {
      doc = SvgDocument::Parse(it->second, module_.source + "/" + e.file, e.vars);
    } catch (const std::exception& error) {
      Fail(e.pos, e.file, error.what());
    }
    if (e.grid) {
      const Rect box = doc->ViewBox();
      const Rect& g = *e.grid;
      // Width and height are the right and bottom insets here. On a drawing 40 wide, 12 and 27
      // leave 1 for the middle and pass; 12 and 28 leave nothing and fail.
      if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0 || g.x + g.width >= box.width ||
          g.y + g.height >= box.height)
        Fail(e.pos, e.file, "the nine-slice insets leave no middle");
    }
  }

  void CheckStyle(const ElementDef& e) {
    const std::string owner = ModuleChecker::ModuleOf(e.style, module_.name);
    const ModuleDef* m = owner == module_.name ? &module_ : lookup_ ? lookup_(owner) : nullptr;
    if (!m) {
      if (strict_) Fail(e.pos, e.style, fmt::format("module '{}' is not known", owner));
      return;
    }
    // Styles are keyed by bare name, unlike symbols: "uibase.title" is looked up as "title" in
    // uibase.
    const std::string bare = e.style.substr(e.style.find('.') == std::string::npos ? 0 : e.style.find('.') + 1);
    if (!m->styles.count(bare)) Fail(e.pos, e.style, "no such text style");
  }

  void CheckMask(const SymbolDef& s, const ElementDef& e, const std::vector<ElementDef>& items,
                 const std::vector<ElementDef>* more) {
    if (!more) Fail(e.pos, e.mask, "masks are for children that stand on every frame");
    auto named = [&](const std::vector<ElementDef>& list) {
      for (const ElementDef& x : list) {
        // Comparing addresses keeps a child from being its own mask, while another child of the
        // same name still counts.
        if (x.name == e.mask && &x != &e) return true;
      }
      return false;
    };
    if (!named(items) && !named(*more)) Fail(e.pos, e.mask, fmt::format("no child of '{}' has that name", s.name));
  }

  // Depth-first walk over places and extensions; a symbol met again on the path contains itself.
  void CheckCycles(const SymbolDef& start) {
    std::vector<const SymbolDef*> path;
    Walk(start, path);
  }

  // Also counts the objects an instance can hold at most, so that symbols nested in many copies
  // cannot ask for unbounded memory. A clip makes the children of the frame it shows and drops
  // those of the frame it leaves, so its key frames count by the largest of them, not together.
  long Walk(const SymbolDef& s, std::vector<const SymbolDef*>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
      if (path[i] != &s) continue;
      std::string chain;
      for (size_t j = i; j < path.size(); ++j) chain += path[j]->name + " > ";
      Fail(s.pos, s.name, fmt::format("the symbol contains itself ({}{})", chain, s.name));
    }
    // A count is stored when its symbol is done, so a symbol placed in many spots is walked once;
    // without that, layered nesting would multiply the walks.
    if (auto it = objects_.find(&s); it != objects_.end()) return it->second;
    path.push_back(&s);
    const std::string home = ModuleChecker::ModuleOf(s.name, "");
    long objects = 1;
    auto visit = [&](const std::string& reference, const SourcePos& pos) -> long {
      const SymbolDef* t = Resolve(reference, pos, home);
      // A symbol that a lenient run cannot resolve counts as one object.
      return t ? Walk(*t, path) : 1;
    };
    if (!s.extends.empty()) objects += visit(s.extends, s.pos);
    auto places = [&](const std::vector<ElementDef>& items, long base) {
      long count = 0;
      for (const ElementDef& e : items) {
        count += e.kind == ElementKind::Place ? visit(e.symbol, e.pos) : 1;
        // Tested after each item, so the sum stops soon after the limit instead of growing on.
        if (base + count > ModuleChecker::MAX_OBJECTS)
          Fail(e.pos, s.name, fmt::format("an instance would hold more than {} objects", ModuleChecker::MAX_OBJECTS));
      }
      return count;
    };
    objects += places(s.below, objects);
    objects += places(s.above, objects);
    long largest = 0;
    // Each key frame is counted on top of the fixed children, not of the other frames: the symbol
    // itself, 2 below and frames of 3 and 5 make 1 + 2 + 5 = 8.
    for (const KeyFrameDef& k : s.frames) largest = std::max(largest, places(k.items, objects));
    objects += largest;
    path.pop_back();
    objects_[&s] = objects;
    return objects;
  }

  const ModuleDef& module_;
  const ModuleChecker::Lookup& lookup_;
  bool strict_;
  bool drawings_;
  std::map<const SymbolDef*, long> objects_;
};

}  // namespace

void ModuleChecker::Check(const ModuleDef& module, const Lookup& lookup, bool strict, bool drawings) {
  Checker(module, lookup, strict, drawings).Run();
}

}  // namespace rt
