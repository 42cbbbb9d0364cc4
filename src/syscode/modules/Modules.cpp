/*
 * Keeps a table of module files, loads them in batches and registers their root clips by name.
 * `Init` fills the table from the configuration, so it has to run before anything is scheduled.
 * Scheduling gathers names in `jobs_`; `LoadScheduledModules` takes them over as a `Batch`, and
 * `LoadNext` fetches its files one after another. The roots are registered together after the last
 * file has arrived, and only then does the finish callback run. `GetModuleMC` hands out the roots
 * and makes those that are absent from a registered module.
 */
#include "syscode/modules/Modules.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/SymbolClip.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/MyLoader.h"

namespace syscode {

namespace {

constexpr const char* MODULE_PATH = "assets/modules/";
constexpr const char* GFX_PATH = "assets/gfx/";
constexpr const char* MAP_PATH = "assets/gfx/maps/";
constexpr const char* NOCACHE_PREFIX = "client/";
// Not among `MAP_IDS`, since it is what remains when none of them matches; its row is "wd" in
// `MAP_ROWS`.
constexpr const char* DEFAULT_MAP = "WD";
constexpr int WINTER_SEASON = 1;

/// Main modules and the class that handles their server messages.
const std::pair<const char*, const char*> PROCESSORS[] = {
    {"villagemap", "villagemap.VillageMap"}, {"velmora", "velmora.Main"}, {"lobby", "lobby.Lobby"}};

/// Module files and who needs them; "uibase" has a file name of its own.
const std::pair<const char*, const char*> MODULE_ROWS[] = {{"villagemap", ""},
                                                           {"velmora", ""},
                                                           {"lobby", ""},
                                                           {"knightgame", ""},
                                                           {"adventcalendar", ""},
                                                           {"reward", ""},
                                                           {"bank", ""},
                                                           {"energy", ""},
                                                           {"forge", ""},
                                                           {"settings", ""},
                                                           {"tutorial", "villagemap"},
                                                           {"invite", ""},
                                                           {"ranklist", ""},
                                                           {"castle", ""},
                                                           {"gameover", ""},
                                                           {"testmodule", ""},
                                                           {"profile", ""},
                                                           {"profile2", ""},
                                                           {"postoffice", ""},
                                                           {"friendlygame", "villagemap"},
                                                           {"minitournament", "velmora"},
                                                           {"tournament", "velmora"},
                                                           {"wrongquestion", "velmora"},
                                                           {"clan", ""},
                                                           {"library", ""},
                                                           {"miniquiz", ""},
                                                           {"help", ""}};

/// The skins that come with the client; a skin setting that names another means no skin, since
/// its files do not exist and the name would otherwise go into their paths.
const char* const SKINS[] = {"default"};

const char* const MAP_IDS[] = {"HU", "TR", "CZ", "ES", "AR", "PL", "BR",  "RU",   "DE",
                               "RO", "BG", "SI", "US", "FR", "RS", "IND", "SPRT", "GC"};
// The ids whose file has the same name as the id. The map "sprt" is absent because its file is
// called "sport"; `AddMapRows` adds it by itself.
const char* const MAP_ROWS[] = {"hu", "wd", "tr", "cz", "es", "ar", "pl", "br",  "ru",
                                "de", "ro", "bg", "si", "us", "fr", "rs", "ind", "gc"};

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because `tolower` is undefined for negative values, which
  // a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string MapId() {
  // The comparison heeds case: "HU" is accepted, while "hu" falls back to "WD".
  std::string wanted = Util::StringVal(Config::settings["DEFAULTMAP"]);
  for (const char* id : MAP_IDS)
    if (wanted == id) return wanted;
  return DEFAULT_MAP;
}

/// Whether `name` is one whole item of the comma-separated `list`.
bool ListHas(const std::string& list, const std::string& name) {
  // For "velmora,settings" the items are 0 to 7 and 8 to 16, the last one ending at the list's
  // size. Spaces are not trimmed, and "village" does not match the item "villagemap".
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (list.compare(start, end - start, name) == 0 && end - start == name.size()) return true;
    start = end + 1;
  }
  return false;
}

// Stops the clips at every depth below `parent`, but not `parent` itself.
void StopAllChildren(rt::Container& parent) {
  for (const auto& child : parent.Children()) {
    if (auto clip = std::dynamic_pointer_cast<rt::Clip>(child)) clip->Stop();
    if (auto container = std::dynamic_pointer_cast<rt::Container>(child)) StopAllChildren(*container);
  }
}

/// Raises a batch's error from the loop, so that it ends in the uncaught-error report.
void Raise(const std::string& error) {
  Util::DebugConsole(error);
  // Without a loop the error gets no further than the debug console.
  if (rt::Loop* loop = ModulesHost::Current().loop) loop->Post([error] { throw std::runtime_error(error); });
}

// Batches under way. They can overlap, so the loading phase in `Comm` ends only when this count is
// back at 0.
int running_batches = 0;

}  // namespace

// The state of one batch, kept alive by the loading callbacks that share it. `names`, `bytes` and
// `sized` have one entry per file in the same order; `roots` grows by one with each loaded file,
// so its size equals `next` between steps.
struct Modules::Batch {
  std::vector<std::string> names;
  /// Each file's known size, else the estimate, then the size that its loading reports.
  std::vector<int64_t> bytes;
  // True where the table knew the size; that size then stands, whatever total the loading reports.
  std::vector<bool> sized;
  std::vector<std::shared_ptr<rt::Container>> roots;
  // Index of the file being loaded. Those before it are complete, and a value equal to the number
  // of names means that the batch is done.
  size_t next = 0;
  /// The bytes of file `next` read so far.
  int64_t reading = 0;
  /// The share last reported: a file larger than its estimate does not move the bar back.
  double shown = 0;
  FinishCallback finished;
  ProgressCallback progress;

  // Complete files count in full and the current one by its bytes read, capped at its size. With
  // files of 300 and 100 bytes, the first complete and 50 bytes of the second read, the result is
  // 350 / 400 = 0.875. A total of 0 counts as complete, which avoids a division by zero.
  double Fraction() const {
    int64_t done = 0, all = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
      all += bytes[i];
      if (i < next) done += bytes[i];
      if (i == next) done += std::min(reading, bytes[i]);
    }
    return all > 0 ? static_cast<double>(done) / static_cast<double>(all) : 1.0;
  }
  void Report() {
    // Two files estimated at 524288 bytes each give 0.5 after the first. If the second then turns
    // out to have 1572864 bytes, the fraction drops to 524288 / 2097152 = 0.25, but 0.5 is still
    // reported until the fraction passes it.
    shown = std::max(shown, Fraction());
    if (progress) progress(shown);
  }
};

// Needs the configuration to be complete, as addresses and sizes are worked out here and stored in
// the rows. A second call replaces rows of the same name but removes none.
void Modules::Init() {
  processorclasses.clear();
  for (const auto& [module, cls] : PROCESSORS) processorclasses[module] = cls;

  for (const auto& [name, requiredby] : MODULE_ROWS) SetModuleData(name, MODULE_PATH + std::string(name), requiredby);
  SetModuleData("uibase", std::string(MODULE_PATH) + "02_uibase", "general");

  // These sites get other art under the same module name: the row "characters" then points to the
  // file "characters_tr", and whoever asks for the module need not know. The row "buildings" below
  // changes its file by season in the same way.
  const bool tr_art = Config::siteid == "tr" || Config::siteid == "xa";
  for (const char* name : {"characters", "avatarbody", "serialboosterchars"})
    SetModuleData(name, GFX_PATH + std::string(name) + (tr_art ? "_tr" : ""), "general");
  for (const char* name : {"avatars", "avatarframe"}) SetModuleData(name, GFX_PATH + std::string(name), "general");
  SetModuleData("soldiers", std::string(GFX_PATH) + "soldiers", "velmora,settings");
  SetModuleData("castles", std::string(GFX_PATH) + "castles", "velmora,gameover");
  SetModuleData("castles_ortho", std::string(GFX_PATH) + "castles_ortho", "villagemap,castle");
  SetModuleData("houses", std::string(GFX_PATH) + "houses", "forge");
  SetModuleData("buildings",
                std::string(GFX_PATH) + (Config::season == WINTER_SEASON ? "skin_buildings_winter" : "buildings"),
                "villagemap,forge");

  const std::string mapid = MapId();
  AddMapRows(mapid);
  AddSkinRows(mapid);
}

// Just one map row is marked as needed by "velmora", so that loading that module brings along the
// configured map and no other. For "HU" it is "map_hu".
void Modules::AddMapRows(const std::string& mapid) {
  const std::string wanted = "map_" + Lower(mapid);
  for (const char* id : MAP_ROWS) {
    const std::string name = "map_" + std::string(id);
    SetModuleData(name, MAP_PATH + std::string(id), name == wanted ? "velmora" : "");
    ClassSpace::MakeRootOnUse(name);
  }
  SetModuleData("map_sprt", std::string(MAP_PATH) + "sport", wanted == "map_sprt" ? "velmora" : "");
  // A map's root holds the largest drawings of the game, and a match lets go of it as it shows
  // and makes it again from drawings parsed on a worker: made as its module loads, before the
  // login screen, it would be made twice.
  ClassSpace::MakeRootOnUse("map_sprt");
}

void Modules::AddSkinRows(const std::string& mapid) {
  const std::string& skin = Config::skin;
  if (skin.empty() || skin == "none" || skin == "NONE") return;
  // Checked before the name goes into a path. The setting itself is changed to "none", so later
  // readers of `Config::skin` see no skin either.
  if (std::find(std::begin(SKINS), std::end(SKINS), skin) == std::end(SKINS)) {
    Util::DebugConsole("Modules: unknown skin \"" + skin + "\", none used");
    Config::skin = "none";
    return;
  }
  // The map skin depends on the map as well: "WD" with the skin "default" gives
  // "skin_map_wd_default".
  SetModuleData("skin_map", std::string(MAP_PATH) + "skin_map_" + Lower(mapid) + "_" + skin, "general");
  for (const char* part : {"village", "velmora", "general_ui", "notifications"})
    SetModuleData("skin_" + std::string(part), GFX_PATH + ("skin_" + std::string(part) + "_") + skin, "general");
}

void Modules::SetModuleData(const std::string& name, const std::string& path, const std::string& requiredby) {
  const std::string file = path + rt::ModuleArchive::EXTENSION;
  // The list of file references and sizes is keyed by the path with this prefix, while the address
  // below is built without it.
  const std::string key = NOCACHE_PREFIX + file;
  ModuleRow row;
  row.name = name;
  row.requiredby = requiredby;
  row.url = Util::StringVal(Config::bootparams["appbaseurl"]) + file;
  // A reference equal to the key leaves the address under the base address as it is; a different
  // one replaces it whole.
  const std::string reference = Config::GetFileReference(key);
  if (reference != key) row.url = reference;
  row.size = Config::GetFileSize(key);
  // `size` stays 0 for an unknown size, which is how a batch later tells an estimate from a real
  // size.
  row.estimatedbytes = row.size > 0 ? row.size : DEFAULT_ESTIMATED_BYTES;
  moduledata[name] = std::move(row);
}

std::string Modules::GetModuleUrl(const std::string& name) {
  const auto row = moduledata.find(name);
  return row == moduledata.end() ? std::string() : row->second.url;
}

int64_t Modules::GetModuleSize(const std::string& name) {
  const auto row = moduledata.find(name);
  // 0 stands both for a name without a row and for a file whose size is unknown.
  return row == moduledata.end() ? 0 : row->second.size;
}

void Modules::SetModuleSwf(const std::string& name, std::shared_ptr<rt::Container> mc) {
  if (!mc) throw std::runtime_error("Modules.SetModuleSwf: no root clip for module " + name);
  // Only what lies below the root is stopped; the root's own playback is left alone.
  StopAllChildren(*mc);
  // A root is set up once it is made, with its first frame; registering its name again sets the
  // new one up again, as the first registration did.
  if (auto* root = dynamic_cast<rt::SymbolClip*>(mc.get()); root && Loaded(name)) root->Init();
  // Has to follow the `Loaded` check above, which would otherwise be true at a first registration
  // too. A name registered with a null root already counts as loaded, so a root made on use gets
  // its `Init` as well.
  modulelist[name] = ModuleRecord{name, std::move(mc)};
}

std::shared_ptr<rt::Container> Modules::GetModuleMC(const std::string& name) {
  const auto record = modulelist.find(name);
  if (record == modulelist.end()) throw std::runtime_error("Modules.GetModuleMC: module not loaded: " + name);
  if (!record->second.mc) {
    const rt::Library* library = ClassSpace::Library();
    // `SetModuleSwf` overwrites the same map entry, so `record` stays valid and the return below
    // sees the new root. With no library, or when no root can be made, the result is null.
    if (auto root = library ? library->CreateRoot(name) : nullptr) SetModuleSwf(name, std::move(root));
  }
  return record->second.mc;
}

void Modules::LetGoOfModuleMC(const std::string& name) {
  // Drops the registry's share only; the clip lives on for as long as somebody else holds it.
  if (const auto record = modulelist.find(name); record != modulelist.end()) record->second.mc = nullptr;
}

bool Modules::Loaded(const std::string& name) { return modulelist.contains(name); }

const rt::SymbolClasses::Maker* Modules::GetClass(const std::string& module, const std::string& className) {
  if (!Loaded(module)) return nullptr;
  return rt::SymbolClasses::Find(className);
}

const rt::SymbolClasses::Maker* Modules::GetProcessorClass(const std::string& module) {
  const auto cls = processorclasses.find(module);
  // Null also while the main module is not registered, because the lookup goes through `GetClass`.
  return cls == processorclasses.end() ? nullptr : GetClass(module, cls->second);
}

void Modules::ScheduleLoadModule(const std::string& name) {
  if (!moduledata.contains(name)) throw std::runtime_error("Modules.ScheduleLoadModule: unknown module: " + name);
  // A name that is already waiting keeps its place, so no file appears twice in a batch.
  if (!Loaded(name) && std::find(jobs_.begin(), jobs_.end(), name) == jobs_.end()) jobs_.push_back(name);
}

void Modules::ScheduleRequiredModules(const std::string& name) {
  // The table is walked in name order, and so are the additions: "villagemap" adds "buildings",
  // "castles_ortho", "friendlygame" and "tutorial". Only direct needs are followed. `name` itself
  // needs no row, which lets "general" stand for a whole group.
  for (const auto& [row_name, row] : moduledata)
    if (ListHas(row.requiredby, name) && !Loaded(row_name) &&
        std::find(jobs_.begin(), jobs_.end(), row_name) == jobs_.end())
      jobs_.push_back(row_name);
}

std::vector<std::string> Modules::ScheduledModules() { return jobs_; }

void Modules::LoadScheduledModules(FinishCallback finished, ProgressCallback progress) {
  auto batch = std::make_shared<Batch>();
  // The queue is emptied before any loading starts, so whatever is scheduled from now on belongs
  // to the next batch.
  batch->names = std::exchange(jobs_, {});
  batch->finished = std::move(finished);
  batch->progress = std::move(progress);
  for (const std::string& name : batch->names) {
    // Only names with a row get into the queue, so this lookup does not add an empty row.
    batch->bytes.push_back(moduledata[name].estimatedbytes);
    batch->sized.push_back(moduledata[name].size > 0);
  }
  // Nothing to load: the finish callback runs before this call returns, without any progress
  // report or loading phase.
  if (batch->names.empty()) {
    if (batch->finished) batch->finished();
    return;
  }
  ++running_batches;
  Comm::ModuleLoadingPhase = true;
  LoadNext(batch);
}

void Modules::LoadNext(const std::shared_ptr<Batch>& batch) {
  if (batch->next == batch->names.size()) {
    // Counted down before the finish callback runs: a batch started from there sets the phase
    // again, and that must not be overwritten afterwards.
    Comm::ModuleLoadingPhase = --running_batches > 0;
    // Registration waits for the last file, so a batch that fails on the way registers none of its
    // modules. `roots` matches `names` by index because the files arrive strictly in order.
    for (size_t i = 0; i < batch->names.size(); ++i) {
      const std::string& name = batch->names[i];
      if (ClassSpace::RootMadeOnUse(name))
        modulelist[name] = ModuleRecord{name, nullptr};  // made by the first `GetModuleMC`
      else
        SetModuleSwf(name, batch->roots[i]);
    }
    if (batch->finished) batch->finished();
    return;
  }
  const std::string& name = batch->names[batch->next];
  MyLoader::LoadModuleFile(
      GetModuleUrl(name),
      [batch, name](std::shared_ptr<rt::Container> clip, rt::Value&) {
        if (!clip) {
          // A failed batch ends the loading phase too: left set, it would keep the loss check off.
          Comm::ModuleLoadingPhase = --running_batches > 0;
          return Raise("Scheduled module loading error: cannot load module " + name + " from " + GetModuleUrl(name));
        }
        // The root is kept even for a module whose root is made on use; it is not registered, but
        // it keeps the indexes aligned.
        batch->roots.push_back(std::move(clip));
        ++batch->next;
        // Cleared together with the step to the next file and before the report; otherwise the
        // bytes of the finished file would count for the next one too.
        batch->reading = 0;
        batch->Report();
        LoadNext(batch);
      },
      {},
      [batch, index = batch->next](uint64_t loaded, uint64_t total) {
        // A late report of a file that is already complete must not change the count of the one
        // loading now.
        if (batch->next != index) return;
        // A file of unknown size counts at the size that its loading finds.
        if (!batch->sized[index] && total > 0) batch->bytes[index] = static_cast<int64_t>(total);
        batch->reading = static_cast<int64_t>(loaded);
        batch->Report();
      });
}

void Modules::LoadModule(const std::string& name, FinishCallback finished, ProgressCallback progress) {
  if (!moduledata.contains(name)) throw std::runtime_error("Modules.LoadModule: unknown module to load: " + name);
  // A registered module finishes before this call returns, and the modules that need to come with
  // it are not looked at again.
  if (Loaded(name)) {
    if (finished) finished();
    return;
  }
  // Both calls fill the same queue, so the module and what it needs form one batch and share one
  // progress. Names that were already waiting go along with them.
  ScheduleLoadModule(name);
  ScheduleRequiredModules(name);
  LoadScheduledModules(std::move(finished), std::move(progress));
}

void Modules::Reset() {
  moduledata.clear();
  modulelist.clear();
  processorclasses.clear();
  jobs_.clear();
  running_batches = 0;
  // Not just a cleared pointer: this also takes the overlay out of its layer and disconnects its
  // frame listener.
  HideModuleWait();
}

}  // namespace syscode
