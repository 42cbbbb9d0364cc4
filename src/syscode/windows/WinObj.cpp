/*
 * Turns a window request into a record, ties that record to its class and answers the back key for
 * it. Make takes the class it is given, or checks a name against the module table; when the module
 * is not loaded yet, the class stays open until TakeClassFromModule fills it in. BackHandle keeps
 * one function per record, which leads through BackHandler to WinMgr::CloseWindow.
 */
#include "syscode/windows/WinObj.h"

#include <stdexcept>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/modules/Modules.h"
#include "syscode/windows/WinMgr.h"

namespace syscode {

namespace {
// "clan.Clan" gives "clan"; a name without a dot comes back whole, because find then returns npos.
std::string ModuleOf(const std::string& name) { return name.substr(0, name.find('.')); }
}  // namespace

std::shared_ptr<WinObj> WinObj::Make(const WinRef& window, std::shared_ptr<WinProperties> properties) {
  auto record = std::make_shared<WinObj>();
  record->properties = properties ? std::move(properties) : std::make_shared<WinProperties>();
  // The caller's own object is used, not a copy, so these two keys are put back in case it has
  // served before.
  record->properties->openanim = false;
  record->properties->canclose = true;
  if (window.winclass) {
    record->winclass = window.winclass;
    record->classname = window.winclass->qualifiedname;
    record->modulename = ModuleOf(window.winclass->symbol);
    record->loaded = true;
    return record;
  }
  if (window.name.empty()) throw std::invalid_argument("WinMgr: invalid window class: empty name");
  record->classname = window.name;
  record->modulename = ModuleOf(window.name);
  if (Modules::GetModuleUrl(record->modulename).empty())
    throw std::runtime_error("WinMgr: module not in the module table: \"" + record->modulename + "\" for " +
                             window.name);
  // With the module present, a class it lacks throws here, before the caller has a record to
  // queue.
  if (Modules::Loaded(record->modulename)) record->TakeClassFromModule();
  return record;
}

void WinObj::TakeClassFromModule() {
  if (!Modules::GetClass(modulename, classname))
    throw std::runtime_error("WinMgr: no class \"" + classname + "\" in module \"" + modulename + "\"");
  winclass = WinClasses::Find(classname);
  // A symbol class registered without the window table is a window that may open many times.
  if (!winclass) {
    WinClass cls;
    cls.symbol = classname;
    cls.qualifiedname = QualifiedClassName(classname);
    winclass = &WinClasses::Register(std::move(cls));
  }
  loaded = true;
}

WinProtocol* WinObj::Protocol() const { return dynamic_cast<WinProtocol*>(mc.get()); }

void WinObj::BackHandler(rt::Event& event) {
  if (!mc || !properties) return;
  // A window that settled while covered registered its key after the one in front: the key is
  // the open window in front's.
  const std::shared_ptr<WinObj>& front = WinMgr::currentwindow;
  // The comparison with this keeps the front record from calling its own handler without end.
  if (front && front.get() != this && front->opened && front->mc) return front->BackHandler(event);
  bool may = properties->canclose;
  if (WinProtocol* protocol = Protocol())
    if (const auto answer = protocol->CanClose()) may = *answer;
  if (may) WinMgr::CloseWindow(mc.get());
}

const std::shared_ptr<std::function<void(rt::Event&)>>& WinObj::BackHandle() {
  if (!back_) {
    back_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &WinObj::BackHandler));
  }
  return back_;
}

void WinObj::Dispose() {
  mc.reset();
  made.reset();
  parsedahead.clear();
  winclass = nullptr;
  classname.clear();
  modulename.clear();
  properties.reset();
  loaded = false;
  opened = false;
  pendingopen = false;
  imageframes = 0;
  painting = false;
  // An empty timer replaces the running one, so the data limit cannot fire for a record already
  // emptied.
  datalimit = rt::Timer();
}

}  // namespace syscode
