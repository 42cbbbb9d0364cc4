/*
 * Connects the core's services to the modules, windows and display mirroring by filling shared
 * host objects with callbacks, and wraps the font, avatar and window calls of the start-up. Code
 * that knows only a host can thus reach the class space or the window manager. The callbacks look
 * up their state when called, but ConnectDebug copies the display root and stage pointers, so it
 * belongs after the mirroring has started. Stage events go to Sys, and a resize comes back through
 * the stage_resized hook.
 */
#include "syscode/sysinit/SysInitScreens.h"

#include <stdexcept>

#include "runtime/device/ProcessMemory.h"
#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/text/FontRegistry.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/config/Config.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/debug/DebugMirror.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/CoreMirror.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/modules/SkinRoot.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"

namespace syscode {

namespace {

constexpr const char* LOGIN_SCREEN = "uibase.LoginScreen";
constexpr const char* BASE_FONT = "aabasefontbold";
constexpr const char* BASE_FAMILY = "Cabin Bold";
constexpr const char* ARABIC_FAMILY = "Noto Naskh Arabic Bold";

double StageWidth() { return MirrorApi::Width(); }
double StageHeight() { return MirrorApi::Height(); }

}  // namespace

void SysInitScreens::InitAligner(int width, int height) { Aligner::Init(width, height); }

void SysInitScreens::RegisterFonts() {
  rt::FontRegistry::Register(BASE_FONT, BASE_FAMILY);
  rt::FontRegistry::Register(UtilHost::ARABIC_FONT_CLASS, ARABIC_FAMILY);
  // The registry and the host take the family from the same constant, so the name that is looked
  // up stays the name that was registered.
  UtilHost::Current().arabic_font = ARABIC_FAMILY;
}

void SysInitScreens::InitAvatars() {
  RegisterAvatarClasses();
  AvatarFactory::Init();
}

void SysInitScreens::ListenToStage() {
  if (!Imitation::stage) return;
  // Both handlers are static, so repeated calls pass the same two objects, which live until the
  // program ends.
  static const Util::EventHandler frame =
      std::make_shared<std::function<void(rt::Event&)>>([](rt::Event&) { Sys::OnUpdateFrame(); });
  static const Util::EventHandler resize =
      std::make_shared<std::function<void(rt::Event&)>>([](rt::Event&) { Sys::OnStageResize(); });
  Util::AddEventListener(*Imitation::stage, rt::events::ENTER_FRAME, frame);
  Util::AddEventListener(*Imitation::stage, rt::events::RESIZE, resize);
}

void SysInitScreens::InitWindowManager() { WinMgr::Init(); }

void SysInitScreens::ShowLoginScreen() { WinMgr::ShowBaseHandler(LOGIN_SCREEN); }

void SysInitScreens::HideLoginScreen() {
  // Runs on every connect, also when another screen is the base by then; the class name check
  // keeps that screen from being hidden.
  if (WinMgr::basehandler && WinMgr::basehandler->classname == LOGIN_SCREEN) WinMgr::HideBaseHandler(LOGIN_SCREEN);
}

void SysInitScreens::ConnectDebug() {
  DebugHost& debug = DebugHost::Current();
  debug.loop = rt::Loop::HasCurrent() ? &rt::Loop::Current() : nullptr;
  // A plain pointer that does not own the root: the host has to be filled again if the mirrored
  // root is replaced.
  debug.rootmc = Imitation::rootmc.get();
  debug.stage = Imitation::stage;
  debug.make_overlay = [] { return ClassSpace::Create("uibase.DebugInfo"); };
  debug.make_indicator = [] { return ClassSpace::Create("uibase.FPSIndicator"); };
  // -1 means that there is no sequencer, which keeps that case apart from a sequencer with 0
  // steps.
  debug.sequencer_steps = [] { return Sys::gsqc ? static_cast<int64_t>(Sys::gsqc->anims.size()) : int64_t{-1}; };
  debug.memory_bytes = [] { return rt::ProcessMemory::ResidentBytes(); };
}

void SysInitScreens::ConnectDisplay() {
  CoreMirror::Provide();
  DebugMirror::Install();
  DisplayUtilHost& display = DisplayUtilHost::Current();
  display.new_instance = [](const std::string& module, const std::string& name) -> std::shared_ptr<rt::DisplayObject> {
    // A module that is not loaded gives null; the hook does not start a load.
    if (!Modules::Loaded(module)) return nullptr;
    return ClassSpace::Create(name);
  };
  display.module_root = [](const std::string& module) -> std::shared_ptr<rt::Container> {
    return Modules::Loaded(module) ? Modules::GetModuleMC(module) : nullptr;
  };
  display.skin_variable = &SkinRoot::ModuleVariable;
  // Compares addresses over the whole module list, so only the root clip itself matches, not a
  // clip inside it.
  display.is_module_root = [](const rt::DisplayObject& object) {
    for (const auto& [name, record] : Modules::modulelist)
      if (record.mc.get() == &object) return true;
    return false;
  };
  WinMgr::ProvideToCore();
  WinMgr::makesymbol = [](const std::string& symbol) {
    // The symbol is parsed ahead, where a library exists, before the instance is created from it.
    if (const rt::Library* library = ClassSpace::Library()) library->ParseAhead(symbol);
    auto clip = ClassSpace::Create(symbol);
    // Throws instead of returning null, so the window manager can use the clip it gets without a
    // check.
    if (!clip) throw std::runtime_error("WinMgr: no class for symbol \"" + symbol + "\"");
    return clip;
  };
  ModulesHost& modules = ModulesHost::Current();
  // Looked up at each call, because the overlay may not exist yet when the hook is installed; the
  // result is null until then.
  modules.overlaymc = [] { return static_cast<rt::Container*>(WinMgr::overlaymc.get()); };
  modules.make_wait = [] { return ClassSpace::Create(WinMgr::LOADWAIT_CLASS); };

  SysHost& sys = SysHost::Current();
  sys.load_module = [](const std::string& module, std::function<void(double)> progress, std::function<void()> done) {
    // The hook takes progress before done, while LoadModule takes them the other way round.
    Modules::LoadModule(module, std::move(done), std::move(progress));
  };
  sys.show_module_wait = [](double progress) { Modules::ShowModuleWait("", progress); };
  sys.stage_resized = [] {
    // The mirroring gets whole pixels, with fractions cut off: 1023.7 becomes 1023. It is resized
    // first, before the windows and the wait clip are aligned.
    Imitation::StageResized(static_cast<int>(StageWidth()), static_cast<int>(StageHeight()));
    // A resize can arrive before the window manager is set up, and its windows are then left out.
    if (WinMgr::initialized) WinMgr::ReAlign();
    Modules::AlignWaitMc();
    Aligner::StageResized(StageWidth(), StageHeight());
    // The screens under a window have just been laid out anew: a background drawn as one
    // picture is drawn again from them, not kept from before.
    if (WinMgr::initialized) Imitation::FreeBitmapAll(WinMgr::basemc ? WinMgr::basemc->Parent() : nullptr);
  };
}

}  // namespace syscode
