/*
 * Shows the loading screen and loads modules for it, one at a time. Start fits the screen to the
 * site and the stage and loads the core, which then receives this screen along with the root clip.
 * LoadSWF, OnModuleLoaded and the bar methods share the current step's name, address, bar and
 * callback, so a new load should begin after the last one has finished, for instance from its
 * callback.
 */
#include "app/Loader11.h"

#include <algorithm>
#include <cctype>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/Stage.h"
#include "runtime/module/ModuleArchive.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/Platform.h"
#include "syscode/sysinit/EntryPoint.h"
#include "syscode/sysinit/SyscodeRoot.h"
#include "syscode/util/Util.h"

namespace app {

namespace {

// Ties the class to the symbol name in the module file; BootLoader's cast of the loaded root
// depends on it.
const rt::SymbolClasses::Registration<Loader11> REGISTRATION("loader11.Loader11");

constexpr double PENDING_ALPHA = 0.5;
constexpr double MAKER_X = 14, MAKER_Y = 14;
constexpr double PARTNERS_X = 779, PARTNERS_Y = 22;
/// The game logo's 320-unit box is centred this far down the design's 480.
constexpr double LOGO_CENTRE_Y = 190, LOGO_BOX_HEIGHT = 320;
constexpr double FATAL_Y = 80;
constexpr double BARS_AT_HEIGHT = 0.8396;
// Has no extension, as LoadSWF adds it.
constexpr const char* CORE_PATH = "assets/modules/01_syscode";
constexpr const char* CORE_STEP = "syscode";
constexpr const char* GENERAL_FRAME = "GENERAL";

const char* const OWN_LOGOS[] = {"ar", "bg", "br", "de", "es", "pl", "ro", "ru", "si",
                                 "tr", "us", "xa", "xs", "cz", "hu", "rs", "fr"};
const char* const PARTNER_SITES[] = {"es", "pl", "cz"};

std::string Upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "app:/x" gives "app", and an address without a colon gives an empty string.
std::string Scheme(const std::string& url) {
  const auto colon = url.find(':');
  return colon == std::string::npos ? "" : url.substr(0, colon);
}

void Log(const std::string& line) { syscode::Util::DebugConsole(line); }

// Walks from a bar through PB to BAR, whose horizontal scale from 0 to 1 is the progress shown;
// null if any link is absent.
std::shared_ptr<rt::DisplayObject> FillOf(const std::shared_ptr<rt::Clip>& bar) {
  auto pb = bar ? bar->Child<rt::Container>("PB") : nullptr;
  return pb ? pb->ChildByName("BAR") : nullptr;
}

}  // namespace

// The order matters: bar n takes its icon from entry n - 1.
const std::array<const char*, Loader11::BAR_COUNT> Loader11::LOADERLIST = {
    "syscode", "clientparams", "lang", "fonts", "uibase", "basegfx", "villagemap", "velmora", "gpuinit"};

bool Loader11::HasOwnLogo(const std::string& site) {
  return std::any_of(std::begin(OWN_LOGOS), std::end(OWN_LOGOS), [&](const char* s) { return site == s; });
}

void Loader11::Init() {
  Log("Loader11 constructor.");
  if (auto fatal = ChildByName("FATALTXT")) fatal->SetVisible(false);
  for (int n = 1; n <= BAR_COUNT; ++n) {
    auto bar = Bar(n);
    if (!bar) continue;
    if (auto icon = bar->Child<rt::Clip>("ICON")) icon->GotoAndStop(Upper(LOADERLIST[n - 1]));
    if (auto fill = FillOf(bar)) fill->SetScaleX(0);
    bar->SetAlpha(PENDING_ALPHA);
  }
  // The last bar shows an outcome rather than progress, so its fill is hidden, and so are both
  // marks until there is a result.
  GPUINIT = Bar(BAR_COUNT);
  if (!GPUINIT) return;
  if (auto pb = GPUINIT->ChildByName("PB")) pb->SetVisible(false);
  if (auto icon = GPUINIT->Child<rt::Container>("ICON")) {
    for (const char* mark : {"SUCCESS", "FAILURE"})
      if (auto m = icon->ChildByName(mark)) m->SetVisible(false);
  }
}

std::shared_ptr<rt::Clip> Loader11::Bar(int number) const {
  auto bars = Child<rt::Container>("LOADERS");
  return bars ? bars->Child<rt::Clip>("LOADER" + std::to_string(number)) : nullptr;
}

void Loader11::Start(const std::shared_ptr<rt::Container>& root, const rt::Value& boot) {
  rootmc = root;
  bootparams = boot;
  auto* entry = dynamic_cast<syscode::EntryPoint*>(root.get());
  // A root that is no entry point counts as a page without parameters.
  const rt::Value page = entry ? entry->PageParams() : rt::Value::MakeRecord();
  siteid = syscode::Util::StringVal(boot["siteid"]);
  prostatid = 0;
  if (siteid.empty()) {
    siteid = syscode::Util::StringVal(page["siteid"]);
    // Taken from the page when the boot record names no site; otherwise it stays 0 and SendFunnel
    // sends nothing.
    prostatid = syscode::Util::NumberVal(page["prostatid"]);
  }
  const std::string scheme = Scheme(entry ? entry->EntryUrl() : "");
  // Hidden when the entry came over http or https; an "app:" address shows it.
  if (auto maker = ChildByName("ZANTHLOGO")) maker->SetVisible(scheme.find("http") == std::string::npos);
  if (auto logo = Child<rt::Clip>("GAMELOGO")) logo->GotoAndStop(HasOwnLogo(siteid) ? siteid : "xe");
  if (auto partners = Child<rt::Clip>("PARTNERSLOGO")) {
    const bool shown =
        std::any_of(std::begin(PARTNER_SITES), std::end(PARTNER_SITES), [&](const char* s) { return siteid == s; });
    partners->SetVisible(shown);
    if (shown) partners->GotoAndStop(siteid);
  }
  if (rt::Stage* stage = root->GetStage())
    resize_ = stage->AddListener(rt::events::RESIZE, rt::Bind(this, &Loader11::Layout));
  Log("Starting loader...mobile: " + syscode::Util::StringVal(boot["mobile"]));
  // Must come before Layout, which does nothing until this clip stands on a stage.
  root->AddChild(SharedAs<Loader11>());
  Layout();

  std::string core = syscode::Util::StringVal(page["syscode"]);
  // A core named by the page is used as a full address, without the base address in front.
  if (!core.empty()) {
    SendFunnel("loader_start");
  } else {
    core = syscode::Util::StringVal(boot["appbaseurl"]) + CORE_PATH;
  }
  LoadSWF(CORE_STEP, core, rt::Bind(this, &Loader11::OnCoreLoaded));
}

void Loader11::OnCoreLoaded(const std::shared_ptr<rt::Container>& core) {
  Log("loader11: SysCode loaded, passing control...");
  auto start = std::dynamic_pointer_cast<syscode::SyscodeRoot>(core);
  auto root = rootmc.lock();
  // Both a root of the wrong class and a root clip that is already gone end the start here.
  if (!start || !root) return FailLoading("Security Error Loading " + cururl);
  start->Start(root, SharedAs<Loader11>(), bootparams);
}

void Loader11::LoadSWF(const std::string& step, const std::string& url, ModuleCallback callback) {
  Log("Loading module: " + step + " - " + url);
  cururl = url;
  onloadcallback = std::move(callback);
  PrepareModule(step);
  std::string address = url;
  const std::string path = address.substr(0, address.find('?'));
  // The extension goes before the query: "a/core?v=2" keeps "?v=2" at its end. An address that
  // already has it is left alone.
  if (!path.ends_with(rt::ModuleArchive::EXTENSION)) address.insert(path.size(), rt::ModuleArchive::EXTENSION);
  loading_ = syscode::ClassSpace::Load(address, rt::Bind(this, &Loader11::OnModuleLoaded),
                                       rt::Bind(this, [this](int64_t loaded, int64_t total) {
                                         // A total that is not known yet would mean dividing by
                                         // zero, so the bar waits.
                                         if (total > 0)
                                           SetProgress(static_cast<double>(loaded) / static_cast<double>(total));
                                       }));
}

// A failure is reported and leads to the exit without calling the callback; a success fills the
// bar first and then hands over the root.
void Loader11::OnModuleLoaded(std::shared_ptr<rt::Container> root, syscode::ClassSpace::Failure failure,
                              const std::string& error) {
  using Failure = syscode::ClassSpace::Failure;
  if (failure != Failure::None) {
    Log("Loader11: " + error);
    const bool io = failure == Failure::InputOutput;
    SendFunnel(io ? "ioerror" : "secerror");
    return FailLoading((io ? "IO Error Loading " : "Security Error Loading ") + cururl);
  }
  SendFunnel(curmodulename);
  FinishCurrentModule();
  // Moved out and cleared before the call because the callback may start the next LoadSWF, which
  // stores its own; clearing afterwards would wipe that one.
  auto callback = std::move(onloadcallback);
  onloadcallback = nullptr;
  if (callback) callback(std::move(root));
}

void Loader11::PrepareModule(const std::string& step) {
  curmodulename = step;
  // The bar follows the number of finished modules: after two, the third bar is used. When there
  // is no bar of that number, the last one serves again.
  curpbmov = Bar(loadedmodules + 1);
  if (!curpbmov) curpbmov = Bar(BAR_COUNT);
  if (!curpbmov) return;
  if (auto icon = curpbmov->Child<rt::Clip>("ICON")) {
    const std::string label = Upper(step);
    // A step without a frame of its own shows the general icon.
    icon->GotoAndStop(icon->HasLabel(label) ? label : GENERAL_FRAME);
  }
  curpbmov->SetAlpha(1);
  if (auto fill = FillOf(curpbmov)) fill->SetScaleX(0);
}

void Loader11::FinishCurrentModule() {
  if (auto fill = FillOf(curpbmov)) fill->SetScaleX(1);
  // Counted even without a bar, so that the next step still moves on.
  ++loadedmodules;
}

void Loader11::SetProgress(double ratio) {
  if (auto fill = FillOf(curpbmov)) fill->SetScaleX(ratio);
}

void Loader11::FatalError(const std::string& text) {
  Log("Loader11 FATAL ERROR: " + text);
  auto fatal = ChildByName("FATALTXT");
  // The text is already in the debug output, so it is not lost when the screen has no field for
  // it.
  if (!fatal) return;
  if (auto field = syscode::Util::FieldOf(fatal)) syscode::Util::SetText(*field, text);
  fatal->SetVisible(true);
}

// Shows the reason, then leaves it readable for a while before the program exits. Without a
// platform layer the message stays and no exit follows.
void Loader11::FailLoading(const std::string& text) {
  FatalError(text);
  auto* entry = dynamic_cast<syscode::EntryPoint*>(rootmc.lock().get());
  syscode::Android* layer = entry ? entry->PlatformLayer() : nullptr;
  if (!layer) return;
  exit_ = rt::Loop::Current().After(syscode::Platform::FATAL_ERROR_SHOWN_MS,
                                    [layer] { layer->OnExitApplication(syscode::Platform::EXIT_START_FAILED); });
}

void Loader11::RemoveLoader() {
  // The listener and the transfer are dropped first, so neither calls back into a removed screen.
  // Leaving the parent comes last, as it may release the last reference to this clip.
  resize_.Disconnect();
  loading_ = {};
  if (rt::Container* parent = Parent()) parent->RemoveChild(this);
}

// Moves the parts with the stage but does not scale the logos, the text or the bars.
void Loader11::Layout() {
  rt::Stage* stage = GetStage();
  if (!stage) return;
  const double w = stage->StageWidth(), h = stage->StageHeight();
  const double sx = w / DESIGN_WIDTH, sy = h / DESIGN_HEIGHT;
  if (auto maker = ChildByName("ZANTHLOGO")) maker->SetPosition(MAKER_X * sx, MAKER_Y * sy);
  if (auto partners = ChildByName("PARTNERSLOGO")) partners->SetPosition(PARTNERS_X * sx, PARTNERS_Y * sy);
  // The box keeps its size, so half its height is taken off after scaling: 190 - 160 = 30 at the
  // design height, 380 - 160 = 220 at twice that.
  if (auto logo = ChildByName("GAMELOGO")) logo->SetPosition(w / 2, LOGO_CENTRE_Y * sy - LOGO_BOX_HEIGHT / 2);
  if (auto fatal = ChildByName("FATALTXT")) {
    fatal->SetPosition(0, FATAL_Y * sy);
    if (auto field = syscode::Util::FieldOf(fatal)) field->SetWidth(w);
  }
  if (auto bars = ChildByName("LOADERS")) bars->SetPosition(w / 2, BARS_AT_HEIGHT * h);
  if (auto backdrop = ChildByName("BACKDROP")) CoverStage(*backdrop, w, h);
}

void Loader11::CoverStage(rt::DisplayObject& backdrop, double w, double h) {
  // The kingdom behind the logo fills any window, centred, never smaller than drawn.
  backdrop.SetScale(1);
  const rt::Rect drawn = backdrop.LocalBounds();
  // An empty drawing has no size to divide by.
  if (drawn.width <= 0 || drawn.height <= 0) return;
  // The larger ratio wins, so no edge stays bare. A drawing of 1000 by 500 in a window of 1500 by
  // 600 gives max(1, 1.5, 1.2) = 1.5, and its 750 units of height start at (600 - 750) / 2 = -75.
  const double scale = std::max({1.0, w / drawn.width, h / drawn.height});
  backdrop.SetScale(scale);
  // Subtracting the scaled origin corrects for a drawing that does not begin at its own zero
  // point.
  backdrop.SetPosition((w - drawn.width * scale) / 2 - drawn.x * scale,
                       (h - drawn.height * scale) / 2 - drawn.y * scale);
}

void Loader11::SendFunnel(const std::string& name) const {
  if (prostatid > 0)
    syscode::Util::ExtraRequest("prostat_v11.php?cmd=" + name + "&psid=" + syscode::Util::NumberToText(prostatid));
}

}  // namespace app
