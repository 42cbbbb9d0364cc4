// The window record: one request for a window, from OpenWindow until the window is hidden or
// the request is dropped. The window manager makes, keeps and disposes of every record; other
// code reads the current one (`WinMgr::currentwindow`) for its clip and class name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Clip;
class SvgDocument;
}  // namespace rt

namespace syscode {

/// A window asked for by its class or by its module-qualified name ("clan.Clan").
struct WinRef {
  WinRef(const WinClass& cls) : winclass(&cls) {}      // NOLINT: implicit by design
  WinRef(std::string name) : name(std::move(name)) {}  // NOLINT
  WinRef(const char* name) : name(name) {}             // NOLINT

  const WinClass* winclass = nullptr;
  std::string name;
};

class WinObj : public std::enable_shared_from_this<WinObj> {
 public:
  /// Makes the record of a request. `properties` null makes an empty record; its `openanim` is
  /// set false and its `canclose` true whatever the caller put there. A name's module must be in
  /// the module table, and a loaded module must hold the class: both throw otherwise.
  static std::shared_ptr<WinObj> Make(const WinRef& window, std::shared_ptr<WinProperties> properties = nullptr);

  /// The live window clip; null before the window is made and after it is hidden.
  std::shared_ptr<rt::Clip> mc;
  /// A window being made: its clip, made a frame before it is prepared.
  std::shared_ptr<rt::Clip> made;
  /// Its drawings, parsed a frame before it is made; held until then.
  std::vector<std::shared_ptr<const rt::SvgDocument>> parsedahead;
  /// The window class; null while the module of a window asked for by name is not loaded.
  const WinClass* winclass = nullptr;
  /// The class's qualified name ("uibase::MessageWin") for a record made from a class; the name
  /// as given ("clan.Clan") for one made from a name. Records are compared by it.
  std::string classname;
  /// The text of `classname` before its first "."; what a record made from a name loads.
  std::string modulename;
  /// Never null while the record lives.
  std::shared_ptr<WinProperties> properties;
  /// True once `winclass` is known.
  bool loaded = false;
  /// True once the window has finished opening (touches, back key, AfterOpen).
  bool opened = false;
  /// True from its preparing, or the coming of its data, until its opening starts a frame later.
  bool pendingopen = false;
  /// The frames in which its images have been made so far, before it opens.
  int imageframes = 0;
  /// Some of those images are being painted on a thread of their own: it stays out of sight,
  /// and goes on towards its opening once they are there.
  bool painting = false;
  /// Opens the window as it stands when its data have not come in time.
  rt::Timer datalimit;

  /// The record's back-key function: closes the window unless `canclose` is false or its own
  /// CanClose() answers false. Registered with the platform 0.01 s after the open animation.
  void BackHandler(rt::Event& event);
  /// The handle registered with the platform layer; made once per record.
  const std::shared_ptr<std::function<void(rt::Event&)>>& BackHandle();

  /// Looks the class up in the module, now that it is loaded. Throws for a class it lacks.
  void TakeClassFromModule();
  /// Whether the class is known to be a single window.
  bool Single() const { return winclass && winclass->Single(); }
  /// The protocol of the live clip, or null.
  WinProtocol* Protocol() const;

  /// Empties every field and sets `loaded` and `opened` false.
  void Dispose();

 private:
  std::shared_ptr<std::function<void(rt::Event&)>> back_;
};

}  // namespace syscode
