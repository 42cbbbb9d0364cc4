// The animated header tabs of the large windows. Each tab shows an icon; the active one also
// opens to show its caption, and the tabs after it slide along to make room. A tab can carry a
// notice badge and a value, and can be locked. The slide waits its turn on the global step
// sequencer, behind the animations queued there; the owner's callback runs at once.
//
// The art gives the tabs `TTAB1`, `TTAB2`… (the first missing number ends the row), each with an
// icon `ICONSET`, a caption `FIELDMC.CAPTION`, a badge `NOTIFY` (frames 1 to 29 its pulse, its
// figure in `NOTIFYANIM`), a value `VALUEMC.VALUE`, and the frames "INACTIVE" and "ACTIVE" with
// the transitions from "TOINACTIVE" and "TOACTIVE".
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/module/SymbolClip.h"
#include "syscode/imitation/Imitation.h"

namespace uibase {

class HeaderTabs : public rt::SymbolClip {
 public:
  /// How much wider the open tab is: the tabs after it stand this much further right.
  static constexpr double SLIDE = 104;
  static constexpr double SLIDE_SECONDS = 0.3;
  static constexpr int BADGE_FRAMES = 29;
  static constexpr double BADGE_SECONDS = 1;
  static constexpr const char* LOCK_ICON = "LOCK";

  /// What the strip keeps of each tab.
  struct Tab {
    std::shared_ptr<rt::Clip> mc;
    /// The x of the place the tab occupies, its place from 1, and its own number.
    double origx = 0;
    int position = 0;
    int callbackid = 0;
    std::string title;
    std::string icon;
    bool locked = false;
  };

  /// Called with the own number of each tab that becomes active.
  using Callback = std::function<void(int callbackid)>;

  /// The place of the active tab.
  int current = 1;
  Callback callback;
  /// A slide runs; clicks are ignored.
  bool animating = false;
  /// Slides at once instead of waiting its turn on the global sequencer: for a window whose
  /// tabs change while the screen below holds the sequencer.
  bool own_pace = false;
  std::vector<std::string> titles;
  std::vector<std::string> icons;

  void Set(std::vector<std::string> titles, std::vector<std::string> icons, Callback callback, int selected = 0);
  void SetActiveTab(const std::shared_ptr<rt::Clip>& tab);
  /// Puts the tabs in that order (each given once) and shows or hides them.
  void Reorder(const std::vector<std::shared_ptr<rt::Clip>>& newOrder,
               const std::optional<std::vector<bool>>& visibilities = std::nullopt);
  void Notify(const std::shared_ptr<rt::Clip>& tab, bool active, const std::string& text = "!");
  void SetValue(const std::shared_ptr<rt::Clip>& tab, const std::string& value);
  void LockTab(const std::shared_ptr<rt::Clip>& tab);
  void UnlockTab(const std::shared_ptr<rt::Clip>& tab);
  void Freeze();
  /// Gives tab n (from 1) another title, shown at once where the tab shows its caption.
  void SetTitle(int n, const std::string& title);
  void FreeTabBitmaps();

  /// The tab clip `TTAB` + n, null when there is none.
  std::shared_ptr<rt::Clip> TabClip(int n) const;
  /// What the strip keeps of a tab; null for a clip that is no tab of it.
  const Tab* TabOf(const rt::Clip& tab) const;

 private:
  Tab* Find(const rt::Clip& tab);
  void Slide(const std::weak_ptr<rt::Clip>& target);
  void SlideTab(Tab& tab, const char* transition, const char* label, double x);
  void FillCaption(Tab& tab);
  void OnTabClick(syscode::TouchEvent& event);
  void SetIcon(Tab& tab, const std::string& icon);
  void Listen(Tab& tab);

  std::vector<Tab> tabs_;
  /// The x of each place, from the tabs as they stood at `Set`.
  std::vector<double> places_;
};

}  // namespace uibase
