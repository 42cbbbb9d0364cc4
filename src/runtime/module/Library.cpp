#include "runtime/module/Library.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <charconv>
#include <filesystem>
#include <map>
#include <set>

#include "runtime/display/Drawing.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Workers.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/ModuleChecker.h"
#include "runtime/module/ModuleError.h"
#include "runtime/module/ModuleParser.h"
#include "runtime/module/SymbolBuilder.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {

// The ink edge of outlined text and the shadow under it, in units of the text.
constexpr double OUTLINE_BLUR = 4;
constexpr double OUTLINE_STRENGTH = 16;
constexpr double SHADOW_DISTANCE = 2;
constexpr double SHADOW_ANGLE = 90;
constexpr double SHADOW_ALPHA = 0.45;
constexpr double SHADOW_BLUR = 3;
constexpr uint32_t INK = 0x33200f;

std::string KeyOf(const std::string& name, const ColorVariables& vars) {
  std::string key = name;
  for (const auto& [k, v] : vars) key += fmt::format(";{}={}", k, v);
  return key;
}

ColorVariables Merged(const ColorVariables& outer, const ColorVariables& own) {
  ColorVariables vars = outer;
  for (const auto& [k, v] : own) vars[k] = v;
  return vars;
}

void SetFirstText(DisplayObject& object, const std::string& text) {
  auto* container = dynamic_cast<Container*>(&object);
  if (!container) return;
  if (auto field = container->Child<TextField>("FIELD")) return field->SetText(text);
  for (const auto& child : container->Children()) SetFirstText(*child, text);
}

}  // namespace

struct Library::State : std::enable_shared_from_this<State> {
  std::map<std::string, ModuleDef> modules;
  mutable std::map<std::string, std::shared_ptr<const SvgDocument>> documents;
  mutable std::map<std::string, std::shared_ptr<const Timeline>> timelines;
  /// The drawings and timelines made before the last module came, as long as objects use them.
  mutable std::map<std::string, std::weak_ptr<const SvgDocument>> documents_in_use;
  mutable std::map<std::string, std::weak_ptr<const Timeline>> timelines_in_use;
  mutable std::map<std::string, SymbolBuilder::Flat> flats;
  /// The colour variables that each drawing ("module/file") refers to.
  mutable std::map<std::string, std::vector<std::string>> variables_used;
  mutable std::map<std::string, Rect> natural;
  mutable int nesting = 0;
  /// Counts the modules loaded again, each of which may change any drawing parsed before it.
  uint64_t reloads = 0;

  const SymbolDef& Find(const std::string& reference, const std::string& home) const {
    const std::string full = ModuleChecker::Qualify(reference, home);
    auto m = modules.find(ModuleChecker::ModuleOf(reference, home));
    if (m == modules.end()) throw ModuleError(fmt::format("{}: the module of this symbol is not loaded", full));
    auto s = m->second.symbols.find(full);
    if (s == m->second.symbols.end()) throw ModuleError(fmt::format("{}: no such symbol", full));
    return s->second;
  }

  const SymbolBuilder::Flat& FlatOf(const std::string& full) const {
    auto it = flats.find(full);
    if (it != flats.end()) return it->second;
    auto finder = [this](const std::string& r, const std::string& h) -> const SymbolDef& { return Find(r, h); };
    return flats[full] = SymbolBuilder::Flatten(Find(full, ""), finder);
  }

  /// A drawing of a module in one colouring: its source and the key its parse is kept under.
  struct DrawingRef {
    const std::string* text = nullptr;
    std::string source;
    ColorVariables own;  ///< the colour variables it uses
    std::string key;
  };

  DrawingRef Locate(const std::string& module, const std::string& file, const ColorVariables& vars) const {
    auto m = modules.find(module);
    if (m == modules.end()) throw ModuleError(fmt::format("{}: module not loaded", module));
    auto d = m->second.drawings.find(file);
    if (d == m->second.drawings.end()) throw ModuleError(fmt::format("{}/{}: no such drawing", m->second.source, file));
    // Colourings that differ only in variables the drawing does not use share one parse.
    const std::string name = module + "/" + file;
    auto used = variables_used.find(name);
    if (used == variables_used.end()) used = variables_used.emplace(name, SvgDocument::VariableNames(d->second)).first;
    DrawingRef ref{&d->second, m->second.source + "/" + file, {}, {}};
    for (const std::string& variable : used->second) {
      if (auto v = vars.find(variable); v != vars.end()) ref.own.emplace(*v);
    }
    ref.key = KeyOf(name, ref.own);
    return ref;
  }

  std::shared_ptr<const SvgDocument> Parsed(const std::string& key) const {
    if (auto it = documents.find(key); it != documents.end()) return it->second;
    return Revive(documents_in_use, documents, key);
  }

  /// Parses a drawing; touches nothing of the library, so that workers may parse side by side.
  static std::shared_ptr<const SvgDocument> Parse(const DrawingRef& ref) {
    try {
      return SvgDocument::Parse(*ref.text, ref.source, ref.own);
    } catch (const ModuleError&) {
      throw;
    } catch (const std::exception& e) {
      throw ModuleError(e.what());
    }
  }

  std::shared_ptr<const SvgDocument> Document(const std::string& module, const std::string& file,
                                              const ColorVariables& vars) const {
    DrawingRef ref = Locate(module, file, vars);
    if (auto parsed = Parsed(ref.key)) return parsed;
    return documents[ref.key] = Parse(ref);
  }

  /// The drawings not parsed yet that making the symbol to stand on `frame` parses: those of its
  /// timeline, which draws them all, and those of the symbols it places on that frame, which are
  /// made with it; each symbol and colouring once (`seen`).
  void GatherUnparsed(const std::string& full, const ColorVariables& vars, int frame, int depth,
                      std::set<std::string>& seen, std::vector<DrawingRef>& out) const {
    if (depth >= MAX_NESTING || !seen.insert(fmt::format("{}@{}", KeyOf(full, vars), frame)).second) return;
    try {
      const SymbolBuilder::Flat& flat = FlatOf(full);
      const auto gather = [&](const ElementDef& e, bool shown) {
        const ColorVariables merged = Merged(vars, e.vars);
        if (e.kind == ElementKind::Draw) {
          DrawingRef ref = Locate(e.home, e.file, merged);
          if (seen.insert(ref.key).second && !Parsed(ref.key)) out.push_back(std::move(ref));
        } else if (e.kind == ElementKind::Place && shown) {
          const std::string placed = ModuleChecker::Qualify(e.symbol, e.home);
          GatherUnparsed(placed, merged, e.frame.empty() ? 1 : FrameOf(placed, e.frame), depth + 1, seen, out);
        }
      };
      for (const ElementDef& e : flat.below) gather(e, true);
      int first = 1;
      for (const KeyFrameDef& key : flat.frames) {
        const bool shown = frame >= first && frame < first + key.length;
        for (const ElementDef& e : key.items) gather(e, shown);
        first += key.length;
      }
      for (const ElementDef& e : flat.above) gather(e, true);
    } catch (const ModuleError&) {
      // Making the symbol reports what is wrong with it.
    }
  }

  const TextStyle& Style(const std::string& reference, const std::string& home) const {
    const std::string owner = ModuleChecker::ModuleOf(reference, home);
    const std::string bare = reference.substr(reference.find('.') == std::string::npos ? 0 : reference.find('.') + 1);
    auto m = modules.find(owner);
    if (m != modules.end()) {
      if (auto s = m->second.styles.find(bare); s != m->second.styles.end()) return s->second;
    }
    throw ModuleError(fmt::format("{}: no such text style", reference));
  }

  /// A new instance of the symbol; `with_class` false makes a plain clip of it, without the
  /// behaviour of a registered class (the symbol as drawn, for measuring).
  std::shared_ptr<Clip> Create(const std::string& full, const ColorVariables& vars, bool with_class = true) const {
    if (nesting >= MAX_NESTING) throw ModuleError(fmt::format("{}: symbols nest too deep or contain themselves", full));
    struct Nest {
      int& n;
      explicit Nest(int& v) : n(++v) {}
      ~Nest() { --n; }
    } nest(nesting);
    const SymbolBuilder::Flat& flat = FlatOf(full);
    std::shared_ptr<const Timeline> timeline = TimelineOf(full, flat, vars);
    std::shared_ptr<Clip> clip;
    std::shared_ptr<SymbolClip> made;
    if (const SymbolClasses::Maker* maker = with_class ? SymbolClasses::Find(full) : nullptr) clip = made = (*maker)();
    if (!clip) clip = Make<Clip>();
    std::weak_ptr<const State> weak = shared_from_this();
    clip->SetSymbol(full, [weak, full, vars]() -> std::shared_ptr<DisplayObject> {
      auto state = weak.lock();
      return state ? state->Create(full, vars) : nullptr;
    });
    clip->SetTimeline(timeline);
    ApplyMasks(*clip, flat);
    if (made) made->Init();
    return clip;
  }

  std::shared_ptr<const Timeline> TimelineOf(const std::string& full, const SymbolBuilder::Flat& flat,
                                             const ColorVariables& vars) const {
    const std::string key = KeyOf(full, vars);
    if (auto it = timelines.find(key); it != timelines.end()) return it->second;
    if (auto kept = Revive(timelines_in_use, timelines, key)) return kept;
    // Each child resolves its references in the module it was written in, which differs from
    // this symbol's for children that come from a base in another module.
    auto maker = [&](const ElementDef& e) { return ChildOf(e, e.home, flat, vars); };
    auto measure = [&](const ElementDef& e) { return Natural(e, e.home, vars); };
    return timelines[key] = SymbolBuilder::Build(flat, maker, measure);
  }

  // The box that `size` stretches: a drawing's own box, a symbol's bounds at scale 1 as drawn,
  // before a class's behaviour fills or empties it.
  Rect Natural(const ElementDef& e, const std::string& home, const ColorVariables& outer) const {
    const ColorVariables vars = Merged(outer, e.vars);
    if (e.kind == ElementKind::Draw) return Document(home, e.file, vars)->ViewBox();
    const std::string full = ModuleChecker::Qualify(e.symbol, home);
    const std::string key = KeyOf(full, vars);
    if (auto it = natural.find(key); it != natural.end()) return it->second;
    return natural[key] = Create(full, vars, false)->LocalBounds();
  }

  SymbolBuilder::Child ChildOf(const ElementDef& e, const std::string& home, const SymbolBuilder::Flat& flat,
                               const ColorVariables& outer) const {
    SymbolBuilder::Child child;
    child.placement.name = e.name;
    const ColorVariables vars = Merged(outer, e.vars);
    std::weak_ptr<const State> weak = shared_from_this();
    switch (e.kind) {
      case ElementKind::Place: {
        const std::string full = ModuleChecker::Qualify(e.symbol, home);
        child.placement.symbol = full;
        child.frame = e.frame.empty() ? 0 : FrameOf(full, e.frame);
        child.placement.make = [weak, full, vars, text = e.text, cache = e.cache]() -> std::shared_ptr<DisplayObject> {
          auto state = weak.lock();
          if (!state) return nullptr;
          auto clip = state->Create(full, vars);
          if (!text.empty()) SetFirstText(*clip, text);
          clip->SetCacheAsBitmap(cache);
          return clip;
        };
        break;
      }
      case ElementKind::Draw: {
        auto document = Document(home, e.file, vars);
        std::optional<Rect> grid;
        if (e.grid) {
          const Rect box = document->ViewBox();
          grid = Rect{e.grid->x, e.grid->y, box.width - e.grid->x - e.grid->width,
                      box.height - e.grid->y - e.grid->height};
        }
        const int depth = flat.stretch_grid ? 1 : 0;
        child.placement.make = [document, grid, depth, cache = e.cache]() -> std::shared_ptr<DisplayObject> {
          auto drawing = Make<Drawing>(document);
          drawing->SetScale9Grid(grid, depth);
          drawing->SetCacheAsBitmap(cache);
          return drawing;
        };
        break;
      }
      case ElementKind::Label: {
        const TextStyle& style = Style(e.style, home);
        child.placement.make = LabelMaker(e, style);
        child.filters = StyleFilters(style);
        break;
      }
    }
    return child;
  }

  // A frame written as a number (held to the frames a symbol may have) or as a label.
  int FrameOf(const std::string& full, const std::string& frame) const {
    if (frame.find_first_not_of("0123456789") == std::string::npos) {
      int number = ModuleParser::MAX_FRAMES;
      const auto [end, ec] = std::from_chars(frame.data(), frame.data() + frame.size(), number);
      return ec == std::errc() && end == frame.data() + frame.size() ? std::min(number, ModuleParser::MAX_FRAMES)
                                                                     : ModuleParser::MAX_FRAMES;
    }
    const int number = SymbolBuilder::FrameOfLabel(FlatOf(full), frame);
    if (number == 0) throw ModuleError(fmt::format("{}: no frame labelled {}", full, frame));
    return number;
  }

  static std::vector<Filter> StyleFilters(const TextStyle& style) {
    std::vector<Filter> filters;
    if (style.outline) filters.push_back(Filter::Glow(*style.outline, 1, OUTLINE_BLUR, OUTLINE_BLUR, OUTLINE_STRENGTH));
    if (style.shadow)
      filters.push_back(Filter::DropShadow(SHADOW_DISTANCE, SHADOW_ANGLE, INK, SHADOW_ALPHA, SHADOW_BLUR, SHADOW_BLUR));
    return filters;
  }

  static std::function<std::shared_ptr<DisplayObject>()> LabelMaker(const ElementDef& e, const TextStyle& style) {
    TextFormat format = style.format;
    if (e.align) format.align = *e.align;
    return [format, size = *e.size, text = e.text, wrap = e.wrap, html = e.html, valign = e.valign, cache = e.cache] {
      auto holder = Make<Clip>();
      auto field = Make<TextField>();
      field->SetName("FIELD");
      field->SetDefaultFormat(format);
      field->SetWordWrap(wrap);
      field->SetMultiline(wrap || text.find('\n') != std::string::npos);
      field->SetWidth(size.x);
      field->SetHeight(size.y);
      field->SetVerticalAlign(valign);
      field->SetSelectable(false);
      if (html)
        field->SetHtmlText(text);
      else
        field->SetText(text);
      holder->AddChild(field);
      holder->SetCacheAsBitmap(cache);
      return std::shared_ptr<DisplayObject>(holder);
    };
  }

  /// What `in_use` still holds under `key`, put back in `cache`.
  template <typename T>
  static std::shared_ptr<const T> Revive(std::map<std::string, std::weak_ptr<const T>>& in_use,
                                         std::map<std::string, std::shared_ptr<const T>>& cache,
                                         const std::string& key) {
    auto it = in_use.find(key);
    if (it == in_use.end()) return nullptr;
    std::shared_ptr<const T> kept = it->second.lock();
    in_use.erase(it);
    if (kept) cache[key] = kept;
    return kept;
  }

  /// Lets go of what the caches hold, keeping sight of what objects still use.
  template <typename T>
  static void Release(std::map<std::string, std::shared_ptr<const T>>& cache,
                      std::map<std::string, std::weak_ptr<const T>>& in_use) {
    std::erase_if(in_use, [](const auto& entry) { return entry.second.expired(); });
    for (auto& [key, value] : cache) in_use[key] = value;
    cache.clear();
  }

  // A child that names a mask takes its sibling of that name as its mask.
  static void ApplyMasks(Clip& clip, const SymbolBuilder::Flat& flat) {
    auto apply = [&](std::span<const ElementDef> items) {
      for (const ElementDef& e : items) {
        if (e.mask.empty() || e.name.empty()) continue;
        auto target = clip.ChildByName(e.name);
        auto mask = clip.ChildByName(e.mask);
        if (target && mask) target->SetMask(mask);
      }
    };
    apply(flat.below);
    apply(flat.above);
  }
};

Library::Library() : s_(std::make_shared<State>()) {}

Library::~Library() = default;

void Library::LoadFile(const std::string& path, const std::string& module) {
  const std::string name = module.empty() ? std::filesystem::path(path).stem().string() : module;
  Add(ModuleParser::Parse(name, ModuleArchive::ReadFile(path), path));
}

void Library::Load(const std::string& module, std::span<const uint8_t> bytes, const std::string& source) {
  Add(ModuleParser::Parse(module, ModuleArchive::Read(bytes, source), source));
}

std::string Library::LoadDeclared(std::span<const uint8_t> bytes, const std::string& source) {
  auto files = ModuleArchive::Read(bytes, source);
  std::string name;
  for (const auto& [file, text] : files) {
    if (!file.ends_with(".xml")) continue;
    pugi::xml_document doc;
    if (!doc.load_buffer(text.data(), text.size())) continue;  // the parser names the fault
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "module" || !root.attribute("name")) continue;
    const std::string declared = root.attribute("name").value();
    if (!name.empty() && declared != name)
      throw ModuleError(fmt::format("{}/{}: the file belongs to module '{}', not '{}'", source, file, declared, name));
    name = declared;
  }
  if (name.empty()) throw ModuleError(fmt::format("{}: no symbol file names the module", source));
  // The drawings' sources move into the module rather than being copied: some 2.5 MB at the start.
  Add(ModuleParser::Parse(name, std::move(files), source));
  return name;
}

void Library::Add(ModuleDef module) {
  ModuleChecker::Check(
      module, [this](const std::string& name) { return Module(name); }, false, false);
  const std::string name = module.name;
  const bool replaces = s_->modules.contains(name);
  s_->modules[name] = std::move(module);
  if (replaces) {
    // A module loaded again may change anything made of it.
    ++s_->reloads;
    s_->documents.clear();
    s_->timelines.clear();
    s_->documents_in_use.clear();
    s_->timelines_in_use.clear();
    s_->flats.clear();
    s_->natural.clear();
    s_->variables_used.clear();
    return;
  }
  // What the caches hold was made of modules that were all loaded then, and another module
  // changes none of it. The flattened symbols and their measures stay; the drawings and
  // timelines go, but those that objects still use (the kit's buttons and frames of the screens
  // that are shown) serve again rather than being parsed and built once more.
  LetGoUnused();
}

std::vector<std::shared_ptr<const SvgDocument>> Library::ParseAhead(const std::string& symbol,
                                                                    const ColorVariables& vars) const {
  return ParseAhead(std::vector<std::string>{symbol}, vars);
}

std::vector<std::shared_ptr<const SvgDocument>> Library::ParseAhead(const std::vector<std::string>& symbols,
                                                                    const ColorVariables& vars) const {
  std::set<std::string> seen;
  std::vector<State::DrawingRef> unparsed;
  for (const std::string& symbol : symbols) s_->GatherUnparsed(symbol, vars, 1, 0, seen, unparsed);
  std::vector<std::shared_ptr<const SvgDocument>> parsed(unparsed.size());
  Workers::ForEach(unparsed.size(), [&](size_t i) {
    try {
      parsed[i] = State::Parse(unparsed[i]);
    } catch (const ModuleError&) {
      // Left for the making, which reports it.
    }
  });
  std::vector<std::shared_ptr<const SvgDocument>> kept;
  for (size_t i = 0; i < unparsed.size(); ++i)
    if (parsed[i] && s_->documents.emplace(unparsed[i].key, parsed[i]).second) kept.push_back(std::move(parsed[i]));
  return kept;
}

void Library::ParseAheadAside(const std::vector<std::string>& symbols,
                              std::function<void(std::vector<std::shared_ptr<const SvgDocument>>)> done,
                              const ColorVariables& vars) const {
  if (!Loop::HasCurrent()) return done(ParseAhead(symbols, vars));
  std::set<std::string> seen;
  std::vector<State::DrawingRef> unparsed;
  for (const std::string& symbol : symbols) s_->GatherUnparsed(symbol, vars, 1, 0, seen, unparsed);
  // The worker reads copies of the drawings' texts: the module that holds them may be loaded
  // again while it parses.
  struct Job {
    std::vector<std::string> texts;
    std::vector<State::DrawingRef> refs;
    std::vector<std::shared_ptr<const SvgDocument>> parsed;
  };
  auto job = std::make_shared<Job>();
  for (State::DrawingRef& ref : unparsed) {
    job->texts.push_back(*ref.text);
    job->refs.push_back(std::move(ref));
  }
  for (size_t i = 0; i < job->refs.size(); ++i) job->refs[i].text = &job->texts[i];
  using Done = std::function<void(std::vector<std::shared_ptr<const SvgDocument>>)>;
  const std::weak_ptr<State> state = s_;
  Loop::Current().Offload<std::shared_ptr<Job>>(
      [job] {
        job->parsed.resize(job->refs.size());
        Workers::ForEach(job->refs.size(), [&](size_t i) {
          try {
            job->parsed[i] = State::Parse(job->refs[i]);
          } catch (const ModuleError&) {
            // Left for the making, which reports it.
          }
        });
        return job;
      },
      [state, reloads = s_->reloads, done = Done(std::move(done))](std::shared_ptr<Job> finished) {
        std::vector<std::shared_ptr<const SvgDocument>> kept;
        const std::shared_ptr<State> s = state.lock();
        if (s && s->reloads == reloads) {
          for (size_t i = 0; i < finished->refs.size(); ++i) {
            std::shared_ptr<const SvgDocument>& parsed = finished->parsed[i];
            if (!parsed) continue;
            // One parsed on the loop's thread meanwhile may already be drawn: that one stays.
            const std::string& key = finished->refs[i].key;
            if (!s->Parsed(key) && s->documents.emplace(key, parsed).second) kept.push_back(std::move(parsed));
          }
        }
        if (done) done(std::move(kept));
      });
}

void Library::LetGoUnused() {
  State::Release(s_->documents, s_->documents_in_use);
  State::Release(s_->timelines, s_->timelines_in_use);
}

bool Library::HasModule(const std::string& module) const { return s_->modules.count(module) > 0; }

const ModuleDef* Library::Module(const std::string& module) const {
  auto it = s_->modules.find(module);
  return it == s_->modules.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::ModuleNames() const {
  std::vector<std::string> names;
  for (const auto& [name, m] : s_->modules) names.push_back(name);
  return names;
}

std::vector<std::string> Library::SymbolNames(const std::string& module) const {
  std::vector<std::string> names;
  if (const ModuleDef* m = Module(module)) {
    for (const auto& [name, s] : m->symbols) names.push_back(name);
  }
  return names;
}

std::shared_ptr<Clip> Library::Create(const std::string& symbol, const ColorVariables& vars) const {
  return s_->Create(symbol, vars);
}

std::shared_ptr<Clip> Library::CreateRoot(const std::string& module) const {
  const ModuleDef* m = Module(module);
  if (!m) throw ModuleError(fmt::format("{}: module not loaded", module));
  return m->root.empty() ? nullptr : Create(m->root);
}

std::shared_ptr<const Timeline> Library::Frames(const std::string& symbol) const {
  const SymbolDef& def = s_->Find(symbol, "");
  return s_->TimelineOf(def.name, s_->FlatOf(def.name), {});
}

std::shared_ptr<const SvgDocument> Library::Document(const std::string& module, const std::string& file,
                                                     const ColorVariables& vars) const {
  return s_->Document(module, file, vars);
}

}  // namespace rt
