// The window manager: every screen but the base screens is a window that it owns. It keeps one
// base screen at the bottom, shows one window at a time in front of it, keeps requested windows
// in a first-in-first-out queue and covered windows on a stack, loads a window's module on
// demand behind the load-wait overlay, animates windows in and out, registers the open ones
// with the back key and announces every change with the stage event "WINDOWCHANGE".
//
// A request made while a window opens, loads its module, waits for data or closes, or while the
// shader fades, waits in the queue; every delayed step checks again that its record is still
// the one it was started for. Windows follow the protocol of WinProtocol.h.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "syscode/windows/WinObj.h"

namespace rt {
class Clip;
class Container;
class Sprite;
}  // namespace rt

namespace syscode {

class WinMgr {
 public:
  WinMgr() = delete;

  /// The stage event dispatched on every change of the windows shown.
  static constexpr const char* WINDOWCHANGE = "WINDOWCHANGE";
  /// The base UI's class of the load-wait overlay (children BOOK and PROGRESS with BAR).
  static constexpr const char* LOADWAIT_CLASS = "uibase.LoadWait";

  /// Requested records, first in first out.
  static inline std::deque<std::shared_ptr<WinObj>> sheduledwindows;
  /// Covered records; the last is the top.
  static inline std::vector<std::shared_ptr<WinObj>> windowstack;
  static inline std::shared_ptr<WinObj> currentwindow;
  static inline std::shared_ptr<WinObj> closingwindow;
  static inline std::shared_ptr<WinObj> loadingwindow;
  /// True while the background shader fades in.
  static inline bool shaderanim = false;
  static inline std::shared_ptr<WinObj> basehandler;
  /// True once Init has run; the back key reads it.
  static inline bool initialized = false;
  /// The base layer (the base screen), the overlay layer (the overlay shader, the load-wait
  /// overlay, the module wait overlay) and the load-wait overlay; null before Init.
  static inline std::shared_ptr<rt::Sprite> basemc;
  static inline std::shared_ptr<rt::Sprite> overlaymc;
  static inline std::shared_ptr<rt::Clip> loadwait;

  /// Makes an instance of a symbol with its layout ("uibase.MessageWin"), its registered class
  /// when it has one; start-up installs the module library's. Throws for an unknown symbol.
  static inline std::function<std::shared_ptr<rt::Clip>(const std::string& symbol)> makesymbol;
  /// An instance of a symbol through `makesymbol`, or, without it, of its registered class
  /// without layout. Throws for a symbol that has neither.
  static std::shared_ptr<rt::Clip> MakeSymbol(const std::string& symbol);
  /// How long a window's module may load before the manager gives up on it: the loader has no
  /// time limit and a failed load never calls back.
  static constexpr int64_t MODULE_LOAD_LIMIT_MS = 60000;
  /// How long a window waits for its data before it opens as it stands: a command asked for
  /// while the connection was down is dropped and never answered, and the window would hold the
  /// screen, and every window after it, for good.
  static constexpr int64_t DATA_LIMIT_MS = 30000;

  /// Builds the layers, shaders and load-wait overlay under the mirror's root clip and aligns.
  /// Called once, after the base UI module is loaded and the mirroring has started.
  static void Init();
  /// Gives the shared state and the platform facade their way to the windows
  /// (`syscode/api/WindowsApi.h`); done once at start-up.
  static void ProvideToCore();
  /// Asks for a window; throws the record errors (unknown module, class not in the module) and
  /// then queues nothing. A single window already open comes to the front; one already queued
  /// is not queued again.
  static void OpenWindow(const WinRef& window, std::shared_ptr<WinProperties> properties = nullptr);
  /// Closes the window of that clip: the one in front with its animation, a covered one at once.
  static void CloseWindow(const rt::Clip* clip);
  /// Asks for a window to take the place of the given one; one that is covered or queued leaves
  /// it in place, and a single one already in front or being made is not asked for again.
  static void ReplaceWindow(const rt::Clip* clip, const WinRef& window,
                            std::shared_ptr<WinProperties> properties = nullptr);
  /// Takes every window of that class away at once, without animation; shows nothing next.
  static void RemoveWindow(const WinRef& window);
  /// True when the current window, a covered window or a queued request has that class name,
  /// or its module is loading for it.
  static bool WindowOpened(const WinRef& window);
  /// A window that set `waitfordata` in Prepare reports that it can be shown.
  static void WindowDataArrived(const rt::Clip* clip);

  /// Replaces the base screen (throws when the window's module is not loaded); null removes it.
  static void ShowBaseHandler(const WinRef& window, std::shared_ptr<WinProperties> properties = nullptr);
  /// Removes the base screen of that class, found through its static `mc`.
  static void HideBaseHandler(const WinRef& window);

  /// Shows the background shader behind open or covered windows (or when forced) and draws the
  /// background as one combined image; hides it and splits the background otherwise.
  static void UpdateBackground(bool force = false);
  /// Places the shaders and the load-wait overlay for the present stage size, then
  /// UpdateBackground(). Called on every resize, before the aligner re-fits the windows.
  static void ReAlign();

  static void ShowLoadWait();
  static void HideLoadWait();
  /// Shows the overlay if need be, with its bar at `fraction` (above 1 counts as 1).
  static void SetWaitProgress(double fraction);

  /// True while a request would only wait in the queue: a window waits for data, opens, loads
  /// its module or closes, or the shader fades.
  static bool Busy();
  /// True while the window in front stays in front (`WinProperties::staysinfront`).
  static bool FrontStays();

  /// Everything back to the start of a run; for tests.
  static void Reset();

 private:
  static void StartShaderPhase();
  static void EndShaderPhase();
  static void ShowNextWindow();
  static void LoadWindow(const std::shared_ptr<WinObj>& record);
  static void OnWindowLoaded(const std::shared_ptr<WinObj>& record);
  static void ParseWindowAhead(const std::shared_ptr<WinObj>& record);
  static void MakeLoadedWindow(const std::shared_ptr<WinObj>& record);
  static void ShowMadeWindow(const std::shared_ptr<WinObj>& record);
  /// Makes the window, unless `made` is its clip already, prepares it and starts its opening.
  static void DisplayLoadedWindow(const std::shared_ptr<WinObj>& record, std::shared_ptr<rt::Clip> made = nullptr);
  /// Starts the window's opening after the next frame event, if it is still the one in front
  /// and has not opened or begun to meanwhile, once its images are made.
  static void OpenAfterNextFrame(const std::shared_ptr<WinObj>& record);
  /// Makes a part of the window's images, and opens it once they are all made.
  static void MakeImagesThenOpen(const std::shared_ptr<WinObj>& record);
  static void StartWindowOpenAnim(const std::shared_ptr<WinObj>& record);
  static void OnOpenAnimFinished(const std::shared_ptr<WinObj>& record);
  static void FinishOpening(const std::shared_ptr<WinObj>& record, bool covered);
  static void StartWindowCloseAnim(const std::shared_ptr<WinObj>& record);
  static void OnCloseAnimFinished(const std::shared_ptr<WinObj>& record);
  static void HideWindow(const std::shared_ptr<WinObj>& record);
  static void CoverWindow(const std::shared_ptr<WinObj>& record);
  static void BringToFront(const std::shared_ptr<WinObj>& record);
  static void RaiseCovered(const std::shared_ptr<WinObj>& record);
  static std::shared_ptr<rt::Clip> MakeInstance(const WinObj& record);
  static std::shared_ptr<WinObj> FindOnStack(const rt::Clip* clip);
  static void StepBook();
};

}  // namespace syscode
