// The registry of module files: which file each module name stands for and which modules need
// it, the loading of files in batches with progress, the registered root clips, class lookups
// gated by module name, the processor class of each main module, and the wait overlay shown
// while a main module loads. Module files are data only: the classes they name are linked into
// the program and registered with rt::SymbolClasses.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Signal.h"
#include "runtime/module/SymbolClasses.h"

namespace rt {
class Clip;
class Container;
}  // namespace rt

namespace syscode {

/// A row of the module table.
struct ModuleRow {
  std::string name;
  std::string url;
  /// The names of the modules that need this one, separated by commas; "general" marks the
  /// files of the start-up's first batch.
  std::string requiredby;
  /// The file's size in bytes from the no-cache list, else 0.
  int64_t size = 0;
  /// What the batch progress counts for a file of unknown size.
  int64_t estimatedbytes = 0;
};

/// A registered module: its name and the root clip of its file (shared with whoever shows it).
struct ModuleRecord {
  std::string name;
  std::shared_ptr<rt::Container> mc;
};

class Modules {
 public:
  Modules() = delete;

  /// What a batch counts for a file whose size the table does not know.
  static constexpr int64_t DEFAULT_ESTIMATED_BYTES = 512 * 1024;

  using FinishCallback = std::function<void()>;
  /// Receives the fraction (0 to 1) of the batch's bytes loaded so far.
  using ProgressCallback = std::function<void(double progress)>;

  static inline std::map<std::string, ModuleRow, std::less<>> moduledata;
  static inline std::map<std::string, ModuleRecord, std::less<>> modulelist;
  static inline std::map<std::string, std::string, std::less<>> processorclasses;
  /// The wait overlay while it is shown, else null.
  static inline std::shared_ptr<rt::Clip> waitmc;

  /// Builds the table from the site, the settings DEFAULTMAP, SKIN and SEASON and the no-cache
  /// list; called once the client params file has been read. A skin that the client does not
  /// ship counts as none: `Config::skin` becomes "none".
  static void Init();
  /// Makes the row, replacing one of the same name.
  static void SetModuleData(const std::string& name, const std::string& path, const std::string& requiredby = "");
  /// Empty for a name without a row.
  static std::string GetModuleUrl(const std::string& name);
  static int64_t GetModuleSize(const std::string& name);

  /// Registers a loaded file. Throws for a null root clip, naming the module.
  static void SetModuleSwf(const std::string& name, std::shared_ptr<rt::Container> mc);
  /// Throws for a module that is not registered. A root let go of is made anew from the module
  /// and set up as at its registration.
  static std::shared_ptr<rt::Container> GetModuleMC(const std::string& name);
  /// Lets go of a registered module's root clip, for a root that is large and that one screen
  /// alone shows (a map's movie), so that its objects and drawings do not stay while the others
  /// show; the module stays registered. Nothing for a module that is not registered.
  static void LetGoOfModuleMC(const std::string& name);
  static bool Loaded(const std::string& name);

  /// The class of `className` ("module.Class"), or null while `module` is not registered or
  /// no class of that name is registered. The module name only gates the lookup.
  static const rt::SymbolClasses::Maker* GetClass(const std::string& module, const std::string& className);
  /// The processor class of a main module, or null for a module without one.
  static const rt::SymbolClasses::Maker* GetProcessorClass(const std::string& module);

  /// Appends the module to the next batch unless it is registered; throws for a name without a row.
  static void ScheduleLoadModule(const std::string& name);
  /// Schedules every row required by `name` that is not registered.
  static void ScheduleRequiredModules(const std::string& name);
  /// The names scheduled for the next batch, in order.
  static std::vector<std::string> ScheduledModules();
  /// Loads the scheduled modules as one batch. The finish callback comes once every file is
  /// registered; a file that fails raises "Scheduled module loading error:" from the loop and
  /// the finish callback does not come.
  static void LoadScheduledModules(FinishCallback finished, ProgressCallback progress = {});
  /// Loads a module with the modules it needs; a registered one finishes at once. Throws for a
  /// name without a row.
  static void LoadModule(const std::string& name, FinishCallback finished, ProgressCallback progress = {});

  /// Shows the wait overlay (the name is not used); a progress of 0 or more shows the bar.
  static void ShowModuleWait(const std::string& name = "", double progress = -1);
  static void HideModuleWait();
  /// Centres the overlay on the stage.
  static void AlignWaitMc();
  /// Moves the overlay's book on by one step; called every frame while it is shown.
  static void StepBook();

  /// Everything back to the start of a run; for tests.
  static void Reset();

 private:
  struct Batch;
  static void LoadNext(const std::shared_ptr<Batch>& batch);
  static void AddMapRows(const std::string& mapid);
  static void AddSkinRows(const std::string& mapid);
  static inline std::vector<std::string> jobs_;
  static inline rt::Connection book_listener_;
};

}  // namespace syscode
