#include "syscode/windows/WinMgr.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/device/ProcessMemory.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/SvgDocument.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/Library.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"

namespace syscode {

namespace {

constexpr double SHADER_SIZE = 16;
constexpr uint32_t SHADER_COLOR = 0x000000;
constexpr double SHADER_ALPHA = 0.7;
/// The shaders are stretched one pixel past every edge of the stage.
constexpr double SHADER_BLEED = 1;
constexpr double SHADER_FADE_DELAY_S = 0.001;
constexpr double SHADER_FADE_S = 0.15;
constexpr double OPEN_DELAY_S = 0.001;
constexpr double OPEN_S = 0.4;
/// The pause after an animation before the window settles (touches, back key, next window).
constexpr double SETTLE_S = 0.01;
constexpr double LOADWAIT_SHOW_S = 0.2;
/// The new images of an opening window made in one frame, in pixels: about a frame at 60 a
/// second's share of the painting on a slow machine.
constexpr int64_t IMAGE_PIXELS_PER_FRAME = 400000;
constexpr int MAX_IMAGE_FRAMES = 12;
/// An empty tween on the hidden overlay marks a recent hide: a show within it is at once.
constexpr double LOADWAIT_HIDE_MARK_S = 0.1;
constexpr int MOBILE_BOOK_FRAME = 10;
constexpr int BOOK_FRAMES_PER_STEP = 2;

constexpr double ZOOM_IN_START_SCALE = 0.75;
constexpr double ZOOM_OUT_START_SCALE = 1.5;
constexpr double CLOSE_ZOOM_OUT_SCALE = 0.66;
constexpr double CLOSE_ZOOM_OUT_S = 0.2;
constexpr double CLOSE_OTHER_S = 0.3;
constexpr double CLOSE_ZOOM_IN_SCALE = 1.5;

constexpr const char* ZOOM_IN = "zoom_in";
constexpr const char* ZOOM_OUT = "zoom_out";
constexpr const char* LEFT = "left";

/// The layers the manager builds; the public ones are in WinMgr.
struct Layers {
  std::shared_ptr<rt::Sprite> background;
  std::shared_ptr<rt::Sprite> covered;
  std::shared_ptr<rt::Shape> shader;
  std::shared_ptr<rt::Sprite> foreground;
  std::shared_ptr<rt::Shape> overshader;
  rt::Connection book;
  rt::Timer loadlimit;
};

Layers& L() {
  static Layers layers;
  return layers;
}

double StageWidth() { return Imitation::stage ? Imitation::stage->StageWidth() : Aligner::stagewidth; }
double StageHeight() { return Imitation::stage ? Imitation::stage->StageHeight() : Aligner::stageheight; }

std::shared_ptr<rt::Shape> MakeShader() {
  auto shader = rt::Make<rt::Shape>();
  shader->GetGraphics().BeginFill(SHADER_COLOR, SHADER_ALPHA);
  shader->GetGraphics().DrawRect(0, 0, SHADER_SIZE, SHADER_SIZE);
  shader->GetGraphics().EndFill();
  shader->SetCacheAsBitmap(true);
  shader->SetVisible(false);
  return shader;
}

void StretchShader(rt::Shape& shader) {
  shader.SetPosition(-SHADER_BLEED, -SHADER_BLEED);
  shader.SetScaleX((StageWidth() + 2 * SHADER_BLEED) / SHADER_SIZE);
  shader.SetScaleY((StageHeight() + 2 * SHADER_BLEED) / SHADER_SIZE);
}

/// Centres what the overlay's art shows on the stage, whichever corner it is drawn from. Its own
/// backing, when the art has one, is left out: the manager's shaders already dim the screen.
void AlignLoadWait(rt::Clip& overlay) {
  auto backing = overlay.ChildByName("SHADER");
  if (backing) backing->SetVisible(false);
  rt::Rect box;
  for (const auto& child : overlay.Children())
    if (child != backing) box = box.Union(child->GetRect(&overlay));
  overlay.SetPosition(StageWidth() / 2 - (box.x + box.width / 2) * overlay.ScaleX(),
                      StageHeight() / 2 - (box.y + box.height / 2) * overlay.ScaleY());
}

void Remove(rt::DisplayObject& object) {
  if (rt::Container* parent = object.Parent()) parent->RemoveChild(&object);
}

/// `fn` with the record, for a callback that comes later: it does nothing once the record is gone.
auto WhileHeld(const std::shared_ptr<WinObj>& record, std::function<void(const std::shared_ptr<WinObj>&)> fn) {
  return rt::Bind(record.get(), [held = record.get(), fn = std::move(fn)] { fn(held->shared_from_this()); });
}

/// Runs `fn` after `seconds` of tween time, only while the record still lives.
void After(double seconds, const std::shared_ptr<WinObj>& record,
           std::function<void(const std::shared_ptr<WinObj>&)> fn) {
  rt::Tween::DelayedCall(seconds, WhileHeld(record, std::move(fn)));
}

/// Runs `fn` with the record, which it keeps alive until then: a closing window may have no other
/// holder once another window's close has begun.
auto Holding(const std::shared_ptr<WinObj>& record, std::function<void(const std::shared_ptr<WinObj>&)> fn) {
  return [record, fn = std::move(fn)] { fn(record); };
}

bool SameClass(const std::shared_ptr<WinObj>& a, const std::string& classname) {
  return a && a->classname == classname;
}

}  // namespace

// ---- Start ----

namespace {

/// The window manager as the layers below it reach it.
class CoreWindows : public WindowsApi {
 public:
  void Open(const std::string& window, const rt::Value& values) override {
    auto properties = std::make_shared<WinProperties>();
    if (values.IsRecord()) properties->values = values;
    WinMgr::OpenWindow(window, properties);
  }
  bool Opened(const std::string& window) const override {
    return Modules::Loaded(window.substr(0, window.find('.'))) && WinMgr::WindowOpened(window);
  }
  bool Initialized() const override { return WinMgr::initialized; }
  bool Changing() const override { return WinMgr::Busy() || !WinMgr::sheduledwindows.empty(); }
  void UpdateBackground() override { WinMgr::UpdateBackground(); }
};

}  // namespace

void WinMgr::ProvideToCore() {
  static CoreWindows windows;
  WindowsApi::Provide(&windows);
}

void WinMgr::Init() {
  if (!Imitation::rootmc) throw std::logic_error("WinMgr.Init: the display mirroring has not started");
  Layers& l = L();
  l.background = rt::Make<rt::Sprite>();
  basemc = rt::Make<rt::Sprite>();
  l.covered = rt::Make<rt::Sprite>();
  l.shader = MakeShader();
  l.background->AddChild(basemc);
  l.background->AddChild(l.covered);
  l.background->AddChild(l.shader);
  l.foreground = rt::Make<rt::Sprite>();
  overlaymc = rt::Make<rt::Sprite>();
  l.overshader = MakeShader();
  overlaymc->AddChild(l.overshader);
  loadwait = MakeSymbol(LOADWAIT_CLASS);
  loadwait->SetVisible(false);
  overlaymc->AddChild(loadwait);
  for (const auto& layer : {l.background, l.foreground, overlaymc}) Imitation::rootmc->AddChild(layer);
  Imitation::CollectChildrenAll();
  for (const auto& shader : {l.shader, l.overshader}) {
    Imitation::AddButtonStop(*shader);
    Imitation::SetBitmapScale(*shader, -1);
  }
  initialized = true;
  ReAlign();
}

std::shared_ptr<rt::Clip> WinMgr::MakeInstance(const WinObj& record) {
  return MakeSymbol(record.winclass ? record.winclass->symbol : record.classname);
}

std::shared_ptr<rt::Clip> WinMgr::MakeSymbol(const std::string& symbol) {
  if (makesymbol) return makesymbol(symbol);
  const rt::SymbolClasses::Maker* maker = rt::SymbolClasses::Find(symbol);
  if (!maker) throw std::runtime_error("WinMgr: no class for symbol \"" + symbol + "\"");
  std::shared_ptr<rt::SymbolClip> clip = (*maker)();
  clip->Init();
  return clip;
}

bool WinMgr::FrontStays() {
  return currentwindow && currentwindow->properties && currentwindow->properties->staysinfront;
}

bool WinMgr::Busy() {
  return (currentwindow && currentwindow->properties &&
          (currentwindow->properties->waitfordata || currentwindow->properties->openanim ||
           currentwindow->pendingopen)) ||
         loadingwindow || shaderanim || closingwindow;
}

// ---- Requests ----

void WinMgr::OpenWindow(const WinRef& window, std::shared_ptr<WinProperties> properties) {
  std::shared_ptr<WinObj> record = WinObj::Make(window, std::move(properties));
  DBG::Trace("WinMgr.OpenWindow: " + record->classname);
  if (record->Single()) {
    if (std::shared_ptr<rt::Clip> live = record->winclass->get_mc()) {
      MyTrace::myTrace({"WinMgr.OpenWindow: window is already open!"});
      if (currentwindow && currentwindow->mc == live) return;
      if (std::shared_ptr<WinObj> covered = FindOnStack(live.get())) {
        if (FrontStays()) return;
        return RaiseCovered(covered);
      }
      MyTrace::myTrace({"WinMgr.OpenWindow: already open window not found !!!"});
      return;
    }
  }
  // A request of a single window (or of one whose module is not loaded yet) stands once, also
  // while its module loads for an earlier request.
  const auto same = [&](const std::shared_ptr<WinObj>& other) {
    return SameClass(other, record->classname) && (!other->loaded || other->Single());
  };
  if (std::any_of(sheduledwindows.begin(), sheduledwindows.end(), same) || same(loadingwindow)) {
    DBG::Trace("WinMgr.OpenWindow: Window \"" + record->classname + "\" is already sheduled for Open!");
    return;
  }
  if (record->properties->staysinfront) {
    sheduledwindows.push_front(record);
  } else {
    sheduledwindows.push_back(record);
  }
  if (!Busy()) StartShaderPhase();
}

void WinMgr::RaiseCovered(const std::shared_ptr<WinObj>& record) {
  windowstack.erase(std::find(windowstack.begin(), windowstack.end(), record));
  if (currentwindow) CoverWindow(currentwindow);
  BringToFront(record);
  UpdateBackground();
}

bool WinMgr::WindowOpened(const WinRef& window) {
  const std::string classname = WinObj::Make(window)->classname;
  return SameClass(currentwindow, classname) || SameClass(loadingwindow, classname) ||
         std::any_of(windowstack.begin(), windowstack.end(), [&](auto& r) { return SameClass(r, classname); }) ||
         std::any_of(sheduledwindows.begin(), sheduledwindows.end(), [&](auto& r) { return SameClass(r, classname); });
}

std::shared_ptr<WinObj> WinMgr::FindOnStack(const rt::Clip* clip) {
  if (!clip) return nullptr;
  const auto found =
      std::find_if(windowstack.begin(), windowstack.end(), [&](auto& record) { return record->mc.get() == clip; });
  return found == windowstack.end() ? nullptr : *found;
}

// ---- The shader phase and the next window ----

void WinMgr::StartShaderPhase() {
  // The queue moves on by covering the window in front, unless that one stays in front.
  if (FrontStays()) return;
  shaderanim = true;
  Layers& l = L();
  if (!currentwindow) {
    l.shader->SetAlpha(0);
    l.shader->SetVisible(true);
    Imitation::UpdateAll(l.shader.get());
    rt::Tween::To(l.shader, SHADER_FADE_S, {{"alpha", 1}},
                  {.delay = SHADER_FADE_DELAY_S, .onComplete = [] { EndShaderPhase(); }});
    return;
  }
  l.overshader->SetAlpha(1);
  l.overshader->SetVisible(true);
  Imitation::UpdateAll(l.overshader.get());
  EndShaderPhase();
}

void WinMgr::EndShaderPhase() {
  shaderanim = false;
  ShowLoadWait();
  Imitation::UpdateFrame();
  if (currentwindow) {
    CoverWindow(currentwindow);
    currentwindow.reset();
  }
  UpdateBackground(true);
  L().overshader->SetVisible(false);
  ShowNextWindow();
}

void WinMgr::ShowNextWindow() {
  if (sheduledwindows.empty()) {
    if (!windowstack.empty()) {
      std::shared_ptr<WinObj> top = windowstack.back();
      windowstack.pop_back();
      BringToFront(top);
    } else {
      currentwindow.reset();
    }
    UpdateBackground();
    return;
  }
  std::shared_ptr<WinObj> record = sheduledwindows.front();
  sheduledwindows.pop_front();
  if (!record->loaded) return LoadWindow(record);
  // Its drawings parsed now, the window made in the next frame and prepared in the one after,
  // as one whose module has just loaded: each is most of a frame for a large window.
  loadingwindow = record;
  ParseWindowAhead(record);
}

void WinMgr::BringToFront(const std::shared_ptr<WinObj>& record) {
  currentwindow = record;
  if (!record->mc) return;
  Imitation::ChangeParent(*record->mc, *L().foreground);
  Imitation::EnableInput(*record->mc, true);
  // A window covered while it waited for its data has never been seen: it opens now that it is
  // back, or it would stand invisible and frozen in front.
  // One whose images are being painted opens once they are there.
  if (!record->opened && !record->properties->openanim && !record->properties->waitfordata && !record->painting)
    StartWindowOpenAnim(record);
}

void WinMgr::CoverWindow(const std::shared_ptr<WinObj>& record) {
  // A closing window finishes its animation where it is and is hidden at its end; on the stack it
  // would come back to the front as an empty record. A covered one is on the stack once.
  if (record == closingwindow || std::find(windowstack.begin(), windowstack.end(), record) != windowstack.end()) return;
  if (record->mc) {
    Imitation::EnableInput(*record->mc, false);
    Imitation::ChangeParent(*record->mc, *L().covered);
  }
  windowstack.push_back(record);
}

// ---- Loading a module ----

void WinMgr::LoadWindow(const std::shared_ptr<WinObj>& record) {
  if (loadingwindow)
    throw std::runtime_error("WinMgr.LoadWindow: already loading module \"" + loadingwindow->modulename +
                             "\" while trying load \"" + record->modulename + "\"");
  loadingwindow = record;
  SetWaitProgress(0);
  // A failed load never calls back: give the request up in time so that the queue moves on.
  L().loadlimit = rt::Loop::Current().After(
      MODULE_LOAD_LIMIT_MS, WhileHeld(record, [](const std::shared_ptr<WinObj>& alive) {
        if (loadingwindow != alive) return;
        MyTrace::myTrace({"WinMgr.LoadWindow: module", alive->modulename, "did not load, window dropped"});
        loadingwindow.reset();
        HideLoadWait();
        ShowNextWindow();
      }));
  Modules::LoadModule(record->modulename, WhileHeld(record, &OnWindowLoaded),
                      [](double fraction) { SetWaitProgress(fraction); });
}

void WinMgr::OnWindowLoaded(const std::shared_ptr<WinObj>& record) {
  if (loadingwindow != record) return;  // RemoveWindow took it away meanwhile
  L().loadlimit.Cancel();
  // The window's drawings are parsed after the next frame event, so that its module's loading,
  // or the window made before it, and its own making are not one long frame's work.
  rt::Loop::Current().AfterNextFrame(WhileHeld(record, &ParseWindowAhead));
}

void WinMgr::ParseWindowAhead(const std::shared_ptr<WinObj>& record) {
  if (loadingwindow != record) return;  // RemoveWindow took it away meanwhile
  const rt::Library* library = ClassSpace::Library();
  if (!library) return rt::Loop::Current().AfterNextFrame(WhileHeld(record, &MakeLoadedWindow));
  // On a worker, while the frames go on; the window is made of them in the frame after they come.
  std::vector<std::string> symbols{record->winclass ? record->winclass->symbol : record->classname};
  // A window whose module has just loaded takes its class only as it is made.
  if (const WinClass* cls = record->winclass ? record->winclass : WinClasses::Find(record->classname))
    symbols.insert(symbols.end(), cls->makes.begin(), cls->makes.end());
  library->ParseAheadAside(symbols, rt::Bind(record.get(), [held = record.get()](auto parsed) {
                             const std::shared_ptr<WinObj> waiting = held->shared_from_this();
                             if (loadingwindow != waiting) return;
                             waiting->parsedahead = std::move(parsed);
                             rt::Loop::Current().AfterNextFrame(WhileHeld(waiting, &MakeLoadedWindow));
                           }));
}

void WinMgr::MakeLoadedWindow(const std::shared_ptr<WinObj>& record) {
  if (loadingwindow != record) return;  // RemoveWindow took it away meanwhile
  // One whose module has just loaded keeps the load-wait overlay up until it opens.
  if (!record->loaded) {
    record->TakeClassFromModule();
    ShowLoadWait();
    Imitation::Render();
  }
  // A single window that another request opened meanwhile is not made twice.
  if (record->Single() && record->winclass->get_mc()) {
    loadingwindow.reset();
    return OpenWindow(*record->winclass, record->properties);
  }
  if (!record->winclass)
    throw std::runtime_error("WinMgr.MakeLoadedWindow: no window class for window \"" + record->classname + "\"");
  // Made now, prepared and shown after the next frame event: a large window's making and its
  // preparing are each most of a frame. It stays the window being loaded until then.
  try {
    record->made = MakeInstance(*record);
    // Out of the tree until it is shown: what it has registered for touches must outlive the
    // frame, in which any window's close drops the entries of objects outside the tree.
    Imitation::KeepEventsAside(*record->made);
  } catch (...) {
    loadingwindow.reset();  // the next request is not held up by one that cannot be made
    throw;
  }
  rt::Loop::Current().AfterNextFrame(WhileHeld(record, &ShowMadeWindow));
}

void WinMgr::ShowMadeWindow(const std::shared_ptr<WinObj>& record) {
  std::shared_ptr<rt::Clip> made = std::move(record->made);
  if (made) Imitation::EndKeepEventsAside(*made);
  // Held through the preparing, which makes what the window names beside its layout; the window
  // holds what it uses from then on.
  const std::vector<std::shared_ptr<const rt::SvgDocument>> parsed = std::move(record->parsedahead);
  record->parsedahead.clear();
  if (loadingwindow != record || !made) return;  // RemoveWindow took it away meanwhile
  loadingwindow.reset();
  if (record->Single() && record->winclass->get_mc()) return OpenWindow(*record->winclass, record->properties);
  DisplayLoadedWindow(record, std::move(made));
}

// ---- Making and opening a window ----

void WinMgr::DisplayLoadedWindow(const std::shared_ptr<WinObj>& record, std::shared_ptr<rt::Clip> made) {
  if (!record->winclass)
    throw std::runtime_error("WinMgr.DisplayLoadedWindow: no window class for window \"" + record->classname + "\"");
  std::shared_ptr<rt::Clip> clip = made ? std::move(made) : MakeInstance(*record);
  record->mc = clip;
  if (record->Single()) record->winclass->set_mc(clip);
  L().foreground->AddChild(clip);
  Imitation::CollectChildren(L().foreground.get());
  record->properties->waitfordata = false;
  Imitation::FreezeEvents(*clip);
  // The window takes the pose it will show at before it prepares, so that the images it makes
  // while preparing are made at the scale they show at, and not once more when it is aligned.
  Aligner::CenterWindow(clip.get());
  // It stays out of sight until its opening starts, after the next frame event, and one that
  // waits for its data until the data has come: its images are made then, when it shows, rather
  // than by every drawing of it while it prepares. A large window's preparing and its images are
  // each most of a frame.
  clip->SetVisible(false);
  if (WinProtocol* protocol = record->Protocol()) protocol->Prepare(record->properties);
  if (record->mc != clip) return;  // Prepare closed or removed its own window
  Aligner::SetAutoAlign(clip);
  Imitation::DispatchStageEvent(WINDOWCHANGE);
  // A covered window raised while this one was being made is covered again: dropped here, it
  // would stay on the screen under this one with no record, its back key and input left behind.
  if (currentwindow && currentwindow != record) CoverWindow(currentwindow);
  currentwindow = record;
  clip->SetAlpha(0);
  clip->SetVisible(false);  // as Prepare may have shown it
  if (!record->properties->waitfordata) return OpenAfterNextFrame(record);
  record->datalimit = rt::Loop::Current().After(
      DATA_LIMIT_MS, WhileHeld(record, [](const std::shared_ptr<WinObj>& waiting) {
        if (!waiting->mc || !waiting->properties || !waiting->properties->waitfordata) return;
        MyTrace::myTrace({"WinMgr: window", waiting->classname, "had no data in time, opened as it stands"});
        WindowDataArrived(waiting->mc.get());
      }));
}

void WinMgr::OpenAfterNextFrame(const std::shared_ptr<WinObj>& record) {
  record->pendingopen = true;  // busy meanwhile, as while it opens
  rt::Loop::Current().AfterNextFrame(WhileHeld(record, &MakeImagesThenOpen));
}

void WinMgr::MakeImagesThenOpen(const std::shared_ptr<WinObj>& record) {
  record->pendingopen = false;
  // Covered meanwhile, it opens when it comes back to the front.
  if (currentwindow != record || record->opened || record->properties->openanim || record->properties->waitfordata)
    return;
  std::shared_ptr<rt::Clip> clip = record->mc;
  if (!clip) return;
  if (record->painting) {
    record->pendingopen = true;  // goes on once its images are painted
    return;
  }
  // A large window's images are several frames' work: made a part a frame, out of sight, and
  // the window opens once they are all there; a large one among them (a backdrop as wide as the
  // window) is painted out of the frames meanwhile.
  clip->SetAlpha(0);
  clip->SetVisible(true);
  // A window whose images change at every frame is never done: after a few frames it opens
  // with all of them made at once.
  if (++record->imageframes >= MAX_IMAGE_FRAMES) return StartWindowOpenAnim(record);
  const Imitation::Made made = Imitation::UpdateSomeAside(*clip, IMAGE_PIXELS_PER_FRAME,
                                                          WhileHeld(record, [](const std::shared_ptr<WinObj>& painted) {
                                                            painted->painting = false;
                                                            MakeImagesThenOpen(painted);
                                                          }));
  if (made == Imitation::Made::All) return StartWindowOpenAnim(record);
  clip->SetVisible(false);
  if (made == Imitation::Made::Painting) {
    record->painting = true;
    record->pendingopen = true;
    return;
  }
  OpenAfterNextFrame(record);
}

void WinMgr::WindowDataArrived(const rt::Clip* clip) {
  if (!clip) return;
  if (currentwindow && currentwindow->mc.get() == clip) {
    currentwindow->properties->waitfordata = false;
    // Drawn with its data in this frame, its images made in the next.
    return OpenAfterNextFrame(currentwindow);
  }
  if (std::shared_ptr<WinObj> covered = FindOnStack(clip)) covered->properties->waitfordata = false;
}

void WinMgr::StartWindowOpenAnim(const std::shared_ptr<WinObj>& record) {
  record->pendingopen = false;
  std::shared_ptr<rt::Clip> clip = record->mc;
  if (!clip) return;
  record->properties->openanim = true;
  const double scale = clip->ScaleX(), x = clip->X(), y = clip->Y();
  clip->SetAlpha(0);
  clip->SetVisible(true);
  Imitation::UpdateAll(clip.get());
  HideLoadWait();
  const std::string& fade = record->properties->fadeIn;
  rt::Ease ease = rt::Ease::BackInOut;
  if (fade.empty() || fade == ZOOM_IN) {
    clip->SetScale(ZOOM_IN_START_SCALE);
    clip->SetPosition(StageWidth() / 2 * (1 - ZOOM_IN_START_SCALE) + x * ZOOM_IN_START_SCALE,
                      StageHeight() / 2 * (1 - ZOOM_IN_START_SCALE) + y * ZOOM_IN_START_SCALE);
  } else if (fade == ZOOM_OUT) {
    clip->SetScale(ZOOM_OUT_START_SCALE);
  } else if (fade == LEFT) {
    clip->SetX(x - clip->Width());
    ease = rt::Ease::QuintOut;
  }
  // The tween waits for the window's first drawing: the mirror lengthens the sequencer's next
  // delay by the time it took, and sequenced animations wait as long.
  double delay_s = OPEN_DELAY_S;
  if (Sys::gsqc)
    if (auto step = Sys::gsqc->InsertDelayForNext(OPEN_DELAY_S)) delay_s = step->delayms / 1000;
  rt::Tween::To(
      clip, OPEN_S, {{"alpha", 1}, {"scaleX", scale}, {"scaleY", scale}, {"x", x}, {"y", y}},
      {.ease = ease, .delay = delay_s, .handleOnly = true, .onComplete = WhileHeld(record, &OnOpenAnimFinished)});
  if (Sys::gsqc && !Sys::gsqc->running) Sys::gsqc->Start();
}

void WinMgr::OnOpenAnimFinished(const std::shared_ptr<WinObj>& record) {
  if (currentwindow == record && currentwindow->mc == record->mc) {
    Imitation::UpdateToDisplay(record->mc.get());
    return After(SETTLE_S, record, [](const std::shared_ptr<WinObj>& r) { FinishOpening(r, false); });
  }
  // A window covered during its opening (another one was brought to the front) still settles,
  // or it would stay frozen for good; it takes input again when it comes back.
  if (record->mc && FindOnStack(record->mc.get())) {
    return After(SETTLE_S, record, [](const std::shared_ptr<WinObj>& r) { FinishOpening(r, true); });
  }
  // A window closed while it opened, and raised over meanwhile, is hidden at its close's end.
  if (record == closingwindow) return;
  DBG::SendWarning("WinMgr.OnOpenAnimFinished ERROR, expected:" + record->classname +
                   ", got:" + (currentwindow ? currentwindow->classname : std::string("null")));
}

void WinMgr::FinishOpening(const std::shared_ptr<WinObj>& record, bool covered) {
  if (!record->mc) return;  // hidden meanwhile
  record->opened = true;
  record->properties->openanim = false;
  Imitation::UnFreezeEvents(*record->mc);
  Platform::AddBackHandler(record->BackHandle());
  if (!covered) Imitation::EnableInput(*record->mc, true);
  if (WinProtocol* protocol = record->Protocol()) protocol->AfterOpen();
}

// ---- Closing ----

void WinMgr::CloseWindow(const rt::Clip* clip) {
  if (clip && currentwindow && currentwindow->mc.get() == clip) {
    if (closingwindow == currentwindow) return;  // a second tap on the close button
    closingwindow = currentwindow;
    return StartWindowCloseAnim(closingwindow);
  }
  if (std::shared_ptr<WinObj> covered = FindOnStack(clip)) return HideWindow(covered);
  // A clip that is neither in front nor covered (already gone, or never a window) moves the queue
  // on only as a request would: the window in front is covered first, never left behind.
  if (Busy()) return;
  if (currentwindow) {
    if (!sheduledwindows.empty()) StartShaderPhase();
    return;
  }
  ShowNextWindow();
}

void WinMgr::StartWindowCloseAnim(const std::shared_ptr<WinObj>& record) {
  std::shared_ptr<rt::Clip> clip = record->mc;
  const double x = clip->X(), y = clip->Y();
  const std::string& fade = record->properties->fadeOut;
  double seconds = CLOSE_OTHER_S;
  rt::TweenProps to = {{"alpha", 0}};
  if (fade == ZOOM_IN) {
    to.insert(to.end(), {{"scaleX", CLOSE_ZOOM_IN_SCALE}, {"scaleY", CLOSE_ZOOM_IN_SCALE}});
  } else if (fade == LEFT) {
    to.push_back({"x", -clip->Width()});
  } else {
    // "zoom_out", also for an unknown name
    seconds = CLOSE_ZOOM_OUT_S;
    to.insert(to.end(), {{"scaleX", CLOSE_ZOOM_OUT_SCALE},
                         {"scaleY", CLOSE_ZOOM_OUT_SCALE},
                         {"x", StageWidth() / 2 * (1 - CLOSE_ZOOM_OUT_SCALE) + x * CLOSE_ZOOM_OUT_SCALE},
                         {"y", StageHeight() / 2 * (1 - CLOSE_ZOOM_OUT_SCALE) + y * CLOSE_ZOOM_OUT_SCALE}});
  }
  rt::Tween::To(clip, seconds, std::move(to),
                {.handleOnly = true, .onComplete = Holding(record, &OnCloseAnimFinished)});
}

void WinMgr::OnCloseAnimFinished(const std::shared_ptr<WinObj>& record) {
  if (record->mc) {
    record->mc->SetAlpha(0);
    Imitation::UpdateToDisplay(record->mc.get());
  }
  // Hidden at its close's end even when another window's close has begun meanwhile, or when
  // RemoveWindow let it go.
  const auto end = [](const std::shared_ptr<WinObj>& r) {
    const bool last = closingwindow == r;
    HideWindow(r);
    if (!last) return;
    closingwindow.reset();
    // A window raised while this one closed stays in front; the queue moves on as after a request.
    if (currentwindow) {
      if (!sheduledwindows.empty() && !Busy()) StartShaderPhase();
      return;
    }
    if (!Busy()) ShowNextWindow();
  };
  rt::Tween::DelayedCall(SETTLE_S, Holding(record, end));
}

void WinMgr::HideWindow(const std::shared_ptr<WinObj>& record) {
  // The window's drawings are freed once its objects have gone.
  const rt::SvgDocument::HoldFreeing drawings;
  std::shared_ptr<rt::Clip> clip = record->mc;
  if (!clip) return;
  rt::Tween::KillTweensOf(clip.get(), rt::Tween::Scope::Descendants);
  Aligner::UnSetAutoAlign(clip.get());
  Imitation::RemoveEvents(clip.get());
  clip->SetVisible(false);
  Remove(*clip);
  Util::StopAllChildrenMov(clip.get());
  if (record->Single() && record->winclass->get_mc() == clip) record->winclass->set_mc(nullptr);
  if (std::erase(windowstack, record) > 0) UpdateBackground();
  WinProtocol* protocol = record->Protocol();
  record->mc.reset();  // the window's own code sees it closed from here on
  if (protocol) protocol->AfterClose();
  Imitation::DeleteEventGroup(*clip);
  Platform::RemoveBackHandler(record->BackHandle());
  record->Dispose();
  if (currentwindow == record) currentwindow.reset();
  Imitation::DispatchStageEvent(WINDOWCHANGE);
  Imitation::CollectChildrenAll();
  // The window's objects and images go with the last reference to its clip, at the end of this
  // call; the frames after it may show nothing new, and their memory goes back at the rest. Its
  // drawings, which nothing shown uses any more, are parsed again if it comes back rather than
  // kept while the village shows.
  rt::ProcessMemory::GiveBackAtRest();
  rt::Tween::DelayedCall(SETTLE_S, [] {
    if (rt::Library* library = ClassSpace::Library()) library->LetGoUnused();
    // A window that opens behind it (the castle after the level's news) makes its large images
    // in mappings of their own, which the pages just freed among the small blocks cannot serve:
    // they go back now rather than at a rest that comes only once it has opened.
    if (loadingwindow || currentwindow || !sheduledwindows.empty())
      rt::ProcessMemory::GiveBackFreed();
    else
      rt::ProcessMemory::GiveBackAtRest();
  });
}

// ---- Replacing and removing ----

void WinMgr::ReplaceWindow(const rt::Clip* clip, const WinRef& window, std::shared_ptr<WinProperties> properties) {
  std::shared_ptr<WinObj> record = WinObj::Make(window, std::move(properties));
  const auto covered = [&](auto& r) { return SameClass(r, record->classname); };
  const auto queued = [&](auto& r) { return SameClass(r, record->classname) && (r->Single() || !r->loaded); };
  if (std::any_of(windowstack.begin(), windowstack.end(), covered) ||
      std::any_of(sheduledwindows.begin(), sheduledwindows.end(), queued))
    return;
  // A single window already in front, or on its way there, has taken the place: asked for
  // again, it would open once more after the player had closed it.
  const auto here = [&](const std::shared_ptr<WinObj>& r) {
    return r && r->Single() && SameClass(r, record->classname);
  };
  if (!here(currentwindow) && !here(loadingwindow)) sheduledwindows.push_back(record);
  CloseWindow(clip);
}

void WinMgr::RemoveWindow(const WinRef& window) {
  const std::string classname = WinObj::Make(window, std::make_shared<WinProperties>())->classname;
  if (SameClass(closingwindow, classname)) closingwindow.reset();
  if (SameClass(loadingwindow, classname)) {
    L().loadlimit.Cancel();
    loadingwindow.reset();
  }
  if (SameClass(currentwindow, classname)) {
    std::shared_ptr<WinObj> current = currentwindow;
    currentwindow.reset();
    HideWindow(current);
  }
  const auto covered =
      std::find_if(windowstack.begin(), windowstack.end(), [&](auto& r) { return SameClass(r, classname); });
  if (covered != windowstack.end()) HideWindow(std::shared_ptr<WinObj>(*covered));
  std::erase_if(sheduledwindows, [&](auto& r) { return SameClass(r, classname); });
}

// ---- Base screens ----

void WinMgr::ShowBaseHandler(const WinRef& window, std::shared_ptr<WinProperties> properties) {
  if (basehandler && basehandler->winclass) HideBaseHandler(*basehandler->winclass);
  if (!window.winclass && window.name.empty()) return;
  std::shared_ptr<WinObj> record = WinObj::Make(window, std::move(properties));
  if (!record->loaded)
    throw std::runtime_error("WinMgr.SetBaseHandler: base handler not loaded: \"" + record->classname + "\"");
  basehandler = record;
  std::shared_ptr<rt::Clip> clip = MakeInstance(*record);
  record->mc = clip;
  if (record->Single()) record->winclass->set_mc(clip);
  basemc->AddChild(clip);
  if (WinProtocol* protocol = record->Protocol()) protocol->Prepare(record->properties);
  Imitation::DispatchStageEvent(WINDOWCHANGE);
}

void WinMgr::HideBaseHandler(const WinRef& window) {
  std::shared_ptr<WinObj> record = WinObj::Make(window);
  if (!record->Single()) return;  // only a class with a static mc can be found again
  // The screen's drawings are freed once its objects have gone.
  const rt::SvgDocument::HoldFreeing drawings;
  std::shared_ptr<rt::Clip> clip = record->winclass->get_mc();
  if (!clip) return;
  if (auto* protocol = dynamic_cast<WinProtocol*>(clip.get())) protocol->AfterClose();
  Remove(*clip);
  record->winclass->set_mc(nullptr);
  if (basehandler && basehandler->mc == clip) basehandler.reset();
  Imitation::DeleteEventGroup(*clip);
  // The mirror lets go of the screen's images at once: the next screen, often made in the same
  // call, then finds their memory free, and the two screens' pictures never lie in memory side
  // by side.
  if (basemc) Imitation::CollectChildren(basemc.get());
  Imitation::DispatchStageEvent(WINDOWCHANGE);
  // And what the screen held goes back to the system before the next screen is made, which
  // would otherwise take fresh pages for much of its own while those lie free. The next screens
  // are made over the frames that follow, so that walk waits for the next frame: in this call it
  // would lengthen the frame of the switch, which has the screen's taking down to do.
  clip.reset();
  if (rt::Loop::HasCurrent())
    rt::Loop::Current().AfterNextFrame([] { rt::ProcessMemory::GiveBackFreed(); });
  else
    rt::ProcessMemory::GiveBackFreed();
  rt::Tween::DelayedCall(SETTLE_S, [] {
    Imitation::CollectChildrenAll();
    // A whole screen has gone, the match's or the village's: its drawings are parsed again when
    // it comes back rather than kept while the other shows, and their memory goes back to the
    // system at the next rest.
    if (rt::Library* library = ClassSpace::Library()) library->LetGoUnused();
    rt::ProcessMemory::GiveBackAtRest();
  });
}

// ---- Background and alignment ----

void WinMgr::UpdateBackground(bool force) {
  Layers& l = L();
  if (!l.background) return;
  if (currentwindow || !windowstack.empty() || force) {
    l.shader->SetAlpha(1);
    l.shader->SetVisible(true);
    if (!(Imitation::usegpu && !Imitation::texturerendering)) Imitation::Combine(*l.background, true);
    return;
  }
  l.shader->SetVisible(false);
  Imitation::Combine(*l.background, false);
}

void WinMgr::ReAlign() {
  Layers& l = L();
  if (!l.background) return;
  StretchShader(*l.shader);
  StretchShader(*l.overshader);
  if (loadwait) AlignLoadWait(*loadwait);
  UpdateBackground();
}

// ---- The load-wait overlay ----

void WinMgr::ShowLoadWait() {
  if (!loadwait) return;
  const bool mobile = Config::mobile;
  if (rt::Tween::IsTweening(loadwait.get())) {
    rt::Tween::KillTweensOf(loadwait.get());
    loadwait->SetVisible(true);
  } else {
    rt::Tween::To(loadwait, LOADWAIT_SHOW_S, {}, {.onComplete = [mobile] {
                    if (!loadwait) return;
                    loadwait->SetVisible(true);
                    if (auto book = loadwait->Child<rt::Clip>("BOOK"))
                      book->GotoAndStop(mobile ? MOBILE_BOOK_FRAME : 1);
                  }});
  }
  if (!mobile && !L().book.Connected())
    L().book = loadwait->AddListener(rt::events::ENTER_FRAME, [](rt::Event&) { StepBook(); });
  if (auto bar = loadwait->Child<rt::DisplayObject>("PROGRESS")) bar->SetVisible(false);
}

void WinMgr::StepBook() {
  auto book = loadwait ? loadwait->Child<rt::Clip>("BOOK") : nullptr;
  if (!book) return;
  const int last = book->TotalFrames();
  const int frame = book->CurrentFrame();
  book->GotoAndStop(frame >= last ? 1 : std::min(frame + BOOK_FRAMES_PER_STEP, last));
}

void WinMgr::HideLoadWait() {
  if (!loadwait) return;
  L().book.Disconnect();
  rt::Tween::KillTweensOf(loadwait.get());
  loadwait->SetVisible(false);
  rt::Tween::To(loadwait, LOADWAIT_HIDE_MARK_S, {});
}

void WinMgr::SetWaitProgress(double fraction) {
  if (!loadwait) return;
  if (!loadwait->Visible()) ShowLoadWait();
  auto bar = loadwait->Child<rt::Container>("PROGRESS");
  if (!bar) return;
  if (auto fill = bar->ChildByName("BAR")) fill->SetScaleX(std::min(fraction, 1.0));
  bar->SetVisible(true);
}

// ---- Tests ----

void WinMgr::Reset() {
  L().book.Disconnect();
  for (const auto& layer : {L().background, L().foreground, overlaymc})
    if (layer) Remove(*layer);
  L() = Layers{};
  sheduledwindows.clear();
  windowstack.clear();
  currentwindow.reset();
  closingwindow.reset();
  loadingwindow.reset();
  shaderanim = false;
  basehandler.reset();
  initialized = false;
  basemc.reset();
  overlaymc.reset();
  loadwait.reset();
}

}  // namespace syscode
