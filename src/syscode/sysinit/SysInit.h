// The start-up sequence of the core: from the moment the loading screen hands over control to
// the login. Each step starts one asynchronous load and the next step runs when it completes;
// the step bars of the loading screen show how far it has come. It also fills in, once, the
// hooks through which the core's services reach one another.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/Transfer.h"
#include "runtime/value/Value.h"

namespace rt {
class Container;
class HttpClient;
class Loader;
class Loop;
class Tween;
class Window;
}  // namespace rt

namespace syscode {

class LoadingScreen;
class SyscodeRoot;

/// What the start-up runs on; set by the program before the boot chain starts, all owned by
/// the caller and outliving the run.
struct StartupServices {
  rt::Loop* loop = nullptr;
  rt::HttpClient* http = nullptr;
  rt::Loader* loader = nullptr;
  /// The window whose GPU layer the display mirroring draws on.
  rt::Window* window = nullptr;
  /// Fills in the hooks that the base UI answers (the core cannot name its classes); run once
  /// the core's own hooks are in place.
  std::function<void()> connect_base_ui;
};

class SysInit {
 public:
  SysInit() = delete;

  using Services = StartupServices;
  static void Install(const Services& services);

  /// The text shown when the translation file cannot be read.
  static constexpr const char* LANG_ERROR = "Error loading translations. Please check network connection.";
  static constexpr int64_t DEBUG_OVERLAY_DELAY_MS = 3000;
  static constexpr double GPU_MARK_GROW_SECONDS = 0.5;
  static constexpr const char* POLICY_FILE = "crossdomain.xml";

  /// Starts the sequence; called once, by the core module's root.
  static void StartLoading(const std::shared_ptr<rt::Container>& root, std::shared_ptr<LoadingScreen> loader,
                           const rt::Value& bootparams);
  /// The first-data hook of every connect: hides the login screen, and after the run's first
  /// connect loads the friend list and credits the store's unconsumed purchases.
  static void AfterConnect();
  /// The page parameter that names a window to open after the first login (`--page
  /// openwindow=settings.AvatarWin`).
  static constexpr const char* OPEN_WINDOW_PARAM = "openwindow";
  /// Opens the window that the page parameter names, when a class of that name is registered.
  static void OpenAskedWindow();

  /// The context menu's handler: the fourth entry toggles the frame-rate line.
  static void menuItemSelectHandler(size_t entry);

  /// True once the sequence has handed over to the login.
  static inline bool finished = false;
  static inline std::weak_ptr<rt::Container> rootmc;
  static inline std::shared_ptr<LoadingScreen> loadermc;
  static inline std::shared_ptr<SyscodeRoot> syscodemc;

  /// Everything back to before the start; for tests.
  static void Reset();

 private:
  static void OnClientParamsLoaded();
  static void LangLoaded(bool ok);
  /// A start that cannot go on: the reason stays on the loading screen for a moment, then the
  /// program closes as a failed start.
  static void FailStart(const std::string& reason);
  static void OnFontsLoaded(std::shared_ptr<rt::Container> root);
  static void OnUIBaseLoaded(std::shared_ptr<rt::Container> root);
  static void OnBaseGfxLoaded();
  static void OnVillageMapLoaded();
  static void OnLoadingFinished();
  static void InitImitation();
  static void OnImitationStarted();
  static void ImitationInitialized();
  static void StartLogin();
  static void SetContextMenu();

  static void Funnel(const std::string& name);
  static void LoadFlagPack();
  /// No page can call into this program, so the access policy has nothing to grant it; the
  /// social network's graph host is asked for its cross-domain policy.
  static void LoadPolicyFiles();
  /// Fills in the hooks of the core's services.
  static void ConnectServices();
  static std::string FontsAddress();
  /// Runs `fn` once after `ms` on the loop, unless the run is reset first.
  static void After(int64_t ms, std::function<void()> fn);

  static inline Services services_;
  static inline bool clientparams_loaded_ = false;
  static inline rt::Transfer clientparams_;
  static inline rt::Owner owner_;
  static inline std::shared_ptr<rt::Tween> gpu_mark_;
  /// The sequence's delayed calls (closing after a failed start, the debug overlay).
  static inline std::vector<rt::Timer> timers_;
};

}  // namespace syscode
