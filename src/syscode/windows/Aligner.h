// Fits windows and overlays to the screen. Every window the manager makes is scaled to fit the
// free area of the stage and centred on it, and fitted again on every resize; overlays that lay
// themselves out register a layout function instead. The free area keeps a wider left margin
// while the notification bar is shown, clear of its closed tab. The aligner also keeps the stage size and the density
// scale that other screens lay themselves out by.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

namespace syscode {

struct AlignMargins {
  double left = 25;
  double top = 5;
  double right = 5;
  double bottom = 5;
};

class Aligner {
 public:
  Aligner() = delete;

  /// The least left margin while the notification bar is shown (more where its closed tab
  /// reaches further), and every other margin.
  static constexpr double BAR_MARGIN = 25;
  static constexpr double EDGE_MARGIN = 5;
  /// The dots per inch of the density scale 1.
  static constexpr double BASE_DPI = 160;
  /// The base UI's notification bar, whose visibility widens the left margin.
  static constexpr const char* NOTIFICATIONS_CLASS = "uibase.Notifications";

  /// An auto-aligned clip, one per class (the key).
  struct Entry {
    std::string classname;
    /// The clip last registered under the class; the registry does not keep it alive.
    std::weak_ptr<rt::DisplayObject> mc;
    bool tostage = false;
    /// A layout function, or empty for fitting and centring.
    std::function<void()> func;
  };

  static inline double stagewidth = 0;
  static inline double stageheight = 0;
  static inline AlignMargins margins;
  /// Dots per inch / 160, at least 1.
  static inline double basescale = 1;
  static inline std::map<std::string, Entry, std::less<>> autoaligned;

  /// The screen's dots per inch: by default the mirroring's (the window's density).
  static std::function<double()> dpi;

  /// Called once at start-up with the stage size; does what StageResized does.
  static void Init(double width, double height);
  /// Keeps the size, sets the density scale and re-aligns every registered clip.
  static void StageResized(double width, double height);
  /// Fits and centres the clip once; `tostage` has no effect on the result.
  static void CenterWindow(rt::DisplayObject* clip, bool tostage = false);
  /// Registers the clip for fitting and centring, updates the margins and fits it now. An entry
  /// of the class that has a layout function keeps it.
  static void SetAutoAlign(const std::shared_ptr<rt::DisplayObject>& clip, bool tostage = false);
  /// Registers the clip with a layout function and calls it now; an empty one fits and centres.
  static void SetAutoAlignFunc(const std::shared_ptr<rt::DisplayObject>& clip, std::function<void()> func);
  static void AutoAlignWindow(Entry& entry);
  /// Removes the entry of the clip's class.
  static void UnSetAutoAlign(const rt::DisplayObject* clip);
  /// The left margin from the notification bar; re-aligns every registered clip when it
  /// changed.
  static void SetMargins();
  /// Aligns every registered clip that is on the display list and drops the others.
  static void DoAutoAlign();

  /// The key of a clip: its symbol's qualified class name, else its C++ type.
  static std::string ClassKey(const rt::DisplayObject& clip);

  /// Everything back to the start of a run; for tests.
  static void Reset();
};

}  // namespace syscode
