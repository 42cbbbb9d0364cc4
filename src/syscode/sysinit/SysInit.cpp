/*
 * Carries the program from the client parameters through translations, fonts, base UI, graphics
 * and map modules to the display mirroring, and then to a connect or the login screen. All state
 * is static, so the callbacks need no object; the loading screen is held for the whole chain, the
 * root clip only weakly. Install has to run before StartLoading, which dereferences the services.
 * A failed parameter or translation load leaves the chain through FailStart. AfterConnect stands
 * outside the chain and answers the connects that follow.
 */
#include "syscode/sysinit/SysInit.h"

#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/debug/DebugInfo.h"
#include "syscode/debug/FPSIndicator.h"
#include "syscode/diag/DBG.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/friends/Friends.h"
#include "syscode/images/ImageCache.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Help.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Platform.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/QuestionHiding.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/EntryPoint.h"
#include "syscode/sysinit/LoadingScreen.h"
#include "syscode/sysinit/SysInitScreens.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"

namespace syscode {

namespace {

constexpr const char* FONTS_PATH = "assets/modules/fonts";
constexpr const char* FLAG_FOLDER = "client/assets/flags/";
constexpr const char* COMMON_FLAGS = "xx";
constexpr int FPS_LINE = 1, FPS_OVERLAY = 2, FPS_BOTH = 3;

void Trace(const std::string& line) { DBG::Trace(line); }

// Null when the root clip is gone or is not an EntryPoint, so the result has to be checked.
EntryPoint* Entry() { return dynamic_cast<EntryPoint*>(SysInit::rootmc.lock().get()); }

}  // namespace

void SysInit::Install(const Services& services) { services_ = services; }

// The installed services stay, so that another run can start without a new Install. Dropping the
// timers is what keeps delayed calls of the old run from firing into the new one.
void SysInit::Reset() {
  rootmc.reset();
  loadermc.reset();
  syscodemc.reset();
  finished = false;
  clientparams_loaded_ = false;
  clientparams_ = {};
  gpu_mark_.reset();
  timers_.clear();
}

// Without a loop the call is dropped silently. The timer handles collect in timers_ and stay
// there, even after firing, until Reset clears them.
void SysInit::After(int64_t ms, std::function<void()> fn) {
  if (services_.loop) timers_.push_back(services_.loop->After(ms, std::move(fn)));
}

void SysInit::StartLoading(const std::shared_ptr<rt::Container>& root, std::shared_ptr<LoadingScreen> loader,
                           const rt::Value& bootparams) {
  // The order matters here: Config is filled before the lines below read its ios and mobile flags,
  // and loadermc is set before a step can touch the bars.
  Sys::Init(*services_.http, *services_.loop);
  ConnectServices();
  // A root that is not an EntryPoint still starts, with an empty address, an empty parameter
  // record and no platform layer.
  auto* entry = dynamic_cast<EntryPoint*>(root.get());
  Config::Init(entry ? entry->EntryUrl() : "", entry ? entry->PageParams() : rt::Value::MakeRecord(), bootparams);
  // Apple's devices draw combined subtrees into bitmaps rather than straight into textures.
  Imitation::texturerendering = !Config::ios;
  rt::Stage* stage = root->GetStage();
  if (stage) SysInitScreens::InitAligner(stage->StageWidth(), stage->StageHeight());
  rootmc = root;
  loadermc = std::move(loader);
  Platform::Init(entry ? entry->PlatformLayer() : nullptr);
  Trace("SysInit.StartLoading: mobile: " + std::string(Config::mobile ? "true" : "false"));
  const std::string params = Util::StringVal(bootparams["clientparams"]);
  if (params.empty()) return OnClientParamsLoaded();
  Trace("Loading clientparams...");
  loadermc->PrepareModule("clientparams");
  // The transfer is kept in a member because the load completes after this function has returned.
  clientparams_ = Config::LoadClientParams(*services_.loader, params,
                                           rt::Bind(&owner_,
                                                    [] {
                                                      clientparams_loaded_ = true;
                                                      OnClientParamsLoaded();
                                                    }),
                                           // Without the file the sequence cannot go on.
                                           [](const std::string& error) {
                                             Util::DebugConsole(error);
                                             FailStart(error);
                                           });
}

void SysInit::OnClientParamsLoaded() {
  Trace("clientparams loaded.");
  Funnel("clientparams");
  // Without an address for the file no bar was started, so there is none to finish. The flag tells
  // the two ways into this function apart.
  if (clientparams_loaded_) loadermc->FinishCurrentModule();
  // The link's keys are settings of the file: the default frame key and the server's public key.
  if (!Config::defaultkey.empty() && !CommCrypt::SetDefaultKey(Config::defaultkey))
    Trace("SysInit: the default key of the client params file is unusable");
  if (!Config::serverkey.empty() && !CommCrypt::SetServerKey(Config::serverkey))
    Trace("SysInit: the server key of the client params file is unusable");
  // A quiz question's text is cut out of every deciphered frame before anything reads it.
  QuestionHiding::Install();
  // The web queries go to the web base address that the file gave.
  JsQuery::baseuri = Config::extdatauribase;
  // A server with a certificate of its own names the authority that signed it.
  if (!Config::cafile.empty()) services_.http->SetExtraCaFile(Config::cafile);
  services_.loop->SetFrameRate(Config::framerate);
  // With the server emulator on, its settings may name the master volume of the test run.
  if (const std::optional<double> volume = Config::EmulatorVolume()) Sounds::volume_master = *volume;
  Modules::Init();
  LoadPolicyFiles();
  DBG::AddErrorLogger(*services_.loop);
  loadermc->PrepareModule("lang");
  // The chain continues from this callback alone. The countries, the help data and the flag pack
  // are started beside it, and no step waits for them.
  Lang::LoadLangData(Config::langjson, [](bool ok) { LangLoaded(ok); });
  Extdata::LoadCountries();
  // The time in the address differs from one start to the next, so a cache that goes by the
  // address does not answer with an old copy.
  Help::LoadData(Config::extdatauribase + "dat/help.json?ut=" + std::to_string(services_.loop->NowMs()));
  LoadFlagPack();
}

void SysInit::LoadPolicyFiles() {
  // Any protocol setting other than exactly "https" gives plain http.
  const char* scheme = Config::protocol == "https" ? "https://" : "http://";
  Util::ExtraRequest(scheme + std::string(Extdata::PROFILE_PICTURE_HOST) + "/" + POLICY_FILE);
}

void SysInit::LoadFlagPack() {
  const std::string& site = Config::siteid;
  // Only a two-character site id that does not begin with x has a folder of its own: "de" gives
  // client/assets/flags/de/all.zip, while "xa", "test" and an empty id give the xx folder.
  const std::string folder = site.starts_with('x') || site.size() != 2 ? COMMON_FLAGS : site;
  const std::string scheme = Config::android ? "app:/" : "";
  // The scheme goes only in front of the archive's address. The second argument, the folder path,
  // stays the same on every platform.
  ImageCache::AddImagePack(scheme + FLAG_FOLDER + folder + "/all.zip", FLAG_FOLDER + folder + "/");
}

void SysInit::FailStart(const std::string& reason) {
  loadermc->FatalError(reason);
  After(Platform::FATAL_ERROR_SHOWN_MS, [] { Platform::ExitApplication(Platform::EXIT_START_FAILED); });
}

void SysInit::LangLoaded(bool ok) {
  // On a failure neither the bar is finished nor the next load started, so the chain ends here and
  // only the delayed exit remains.
  if (!ok) {
    FailStart(LANG_ERROR);
    return;
  }
  Funnel("lang");
  loadermc->FinishCurrentModule();
  loadermc->LoadSWF("fonts", FontsAddress(),
                    [](std::shared_ptr<rt::Container> root) { OnFontsLoaded(std::move(root)); });
}

std::string SysInit::FontsAddress() {
  const bool packaged = Config::bootparams[Config::PACKAGED_BUILD_KEY].Bool();
  // Nothing is put between the base and the path, so the base has to end with its own slash:
  // "app:/" gives app:/assets/modules/fonts.
  if (Config::mobile || packaged) return Util::StringVal(Config::bootparams["appbaseurl"]) + FONTS_PATH;
  return "fonts";
}

// Reached only with a loaded file, since LoadSWF withholds its callback on a failure. A missing
// font file therefore stops the chain on the fatal text.
void SysInit::OnFontsLoaded(std::shared_ptr<rt::Container> root) {
  Modules::SetModuleSwf("fonts", std::move(root));
  SysInitScreens::RegisterFonts();
  Trace("Fonts loaded.");
  loadermc->LoadSWF("uibase", Modules::GetModuleUrl("uibase"),
                    [](std::shared_ptr<rt::Container> uibase) { OnUIBaseLoaded(std::move(uibase)); });
}

void SysInit::OnUIBaseLoaded(std::shared_ptr<rt::Container> root) {
  Modules::SetModuleSwf("uibase", std::move(root));
  Trace("Start loading general sounds...");
  Sounds::Init();
  // The sounds load in the background; their callback only traces, so slow sounds do not hold up
  // the start.
  Sounds::LoadSounds("general", [] { Trace("Sounds loaded."); });
  loadermc->PrepareModule("basegfx");
  // Modules are first scheduled and then loaded as one batch under a single bar, which the second
  // callback fills. Here only what "general" requires is scheduled, while the two later steps also
  // schedule the module itself.
  Modules::ScheduleRequiredModules("general");
  Modules::LoadScheduledModules([] { OnBaseGfxLoaded(); }, [](double p) { loadermc->SetProgress(p); });
}

void SysInit::OnBaseGfxLoaded() {
  Trace("Basegfx loaded.");
  Funnel("basegfx");
  loadermc->FinishCurrentModule();
  loadermc->PrepareModule("villagemap");
  // Scheduled before the load call, which then brings the map and its required modules in as one
  // batch and one step.
  Modules::ScheduleLoadModule("villagemap");
  Modules::ScheduleRequiredModules("villagemap");
  Modules::LoadScheduledModules([] { OnVillageMapLoaded(); }, [](double p) { loadermc->SetProgress(p); });
}

void SysInit::OnVillageMapLoaded() {
  Funnel("villagemap");
  loadermc->FinishCurrentModule();
  loadermc->PrepareModule("velmora");
  // The last batch of the chain. Its completion leads to the display set-up instead of another
  // module step.
  Modules::ScheduleLoadModule("velmora");
  Modules::ScheduleRequiredModules("velmora");
  Modules::LoadScheduledModules([] { OnLoadingFinished(); }, [](double p) { loadermc->SetProgress(p); });
}

void SysInit::OnLoadingFinished() {
  loadermc->FinishCurrentModule();
  SysInitScreens::InitAvatars();
  InitImitation();
}

void SysInit::InitImitation() {
  Trace("Loading finished, Imitation/GPU init...");
  if (auto bar = loadermc->GpuInitBar()) bar->SetAlpha(1);
  // The switch and the window are both set before Imitation::Init runs. With nogpu=1 the GPU is
  // off; nogpu=0 leaves the flag as it was.
  if (Util::NumberVal(Config::pageparams["nogpu"]) > 0) Imitation::usegpu = false;
  Imitation::window = services_.window;
  // The root is held weakly and may be gone by now, in which case the sequence ends here.
  auto root = rootmc.lock();
  if (!root) return;
  Imitation::Init(*root, [] { OnImitationStarted(); });
}

void SysInit::OnImitationStarted() {
  Trace(std::string("Imitation initialized. GPU mode=") + (Imitation::usegpu ? "true" : "false"));
  SysInitScreens::ListenToStage();
  SysInitScreens::ConnectDebug();
  SysInitScreens::InitWindowManager();
  // Runs the resize handling once by hand, so that the layout fits the current stage without
  // waiting for an event. It has to follow InitWindowManager, because the hook skips the windows
  // until the manager is initialized.
  Sys::OnStageResize();
  // The loading screen moves from its old parent to the mirrored root, so that it is still
  // displayed while the result mark plays. A loader that is not a display object stays where it
  // is.
  auto loader = std::dynamic_pointer_cast<rt::DisplayObject>(loadermc);
  if (loader && Imitation::rootmc) {
    if (rt::Container* parent = loader->Parent()) parent->RemoveChild(loader.get());
    Imitation::rootmc->AddChild(loader);
  }
  Imitation::UpdateFrame();
  auto bar = loadermc->GpuInitBar();
  auto icon = bar ? bar->Child<rt::Container>("ICON") : nullptr;
  auto mark = icon ? icon->ChildByName(Imitation::usegpu ? "SUCCESS" : "FAILURE") : nullptr;
  // The mark is decoration: if the bar, its icon or the mark is missing, the sequence goes
  // straight on.
  if (!mark) return ImitationInitialized();
  mark->SetVisible(true);
  // The scale has to be read before it is set to zero, because it is the target of the growth: a
  // mark placed at 0.8 grows from 0 back to 0.8.
  const double scale = mark->ScaleX();
  mark->SetScale(0);
  // Drawn once at its own size, so that it stays sharp while it grows from nothing.
  Imitation::SetBitmapScale(*mark, -1);
  Imitation::UpdateAll();
  // The next step hangs on the end of this tween, so the member holds it while it runs. The
  // callback lets go of it before it continues.
  gpu_mark_ = rt::Tween::To(mark, GPU_MARK_GROW_SECONDS, {{"scale", scale}},
                            {.ease = rt::Ease::BounceOut, .onComplete = rt::Bind(&owner_, [] {
                                                            gpu_mark_.reset();
                                                            ImitationInitialized();
                                                          })});
}

void SysInit::ImitationInitialized() {
  Trace("GPU result shown.");
  Funnel("gpuinit");
  SetContextMenu();
  // 1 shows the line, 2 the overlay and 3 both; other values show neither.
  const int fps = IntVal(Config::settings["SHOWFPS"]);
  if (fps == FPS_LINE || fps == FPS_BOTH) FPSIndicator::Show();
  if (fps == FPS_OVERLAY || fps == FPS_BOTH)
    After(DEBUG_OVERLAY_DELAY_MS, [] {
      DebugInfo::Init();
      if (DebugInfo::mc) DebugInfo::mc->SetVisible(true);
    });
  StartLogin();
}

void SysInit::StartLogin() {
  finished = true;
  Funnel("loader_finished");
  auto loader = std::dynamic_pointer_cast<rt::DisplayObject>(loadermc);
  loadermc->RemoveLoader();
  if (loader) Util::StopAllChildrenMov(loader.get());
  // The ways out are tried in order: designer run, browser, emulator, login screen. A designer run
  // that lacks the user id or the name falls through to the later tests.
  if (Config::indesigner && !Config::loginuserid.empty() && !Config::loginusername.empty()) return Comm::Connect();
  if (Config::inbrowser) {
    Comm::Connect(Config::startscreen);
    Config::ProcessClientSysConfig(Util::ExternalCall("GetClientSysConfig"));
    Friends::LoadExternalFriendsWEB();
    return;
  }
  if (Config::EmulatorEnabled()) {
    Trace("*** RUZA CONNECT ***");
    return Comm::Connect();
  }
  SysInitScreens::ShowLoginScreen();
}

void SysInit::AfterConnect() {
  Trace("AfterConnect...");
  SysInitScreens::HideLoginScreen();
  // Later connects stop here, so friends and store purchases are not loaded again and the asked
  // window does not open a second time.
  if (Config::afterlogin) return;
  Config::afterlogin = true;
  Friends::LoadInternalFriends();
  Platform::QueryMarketInventory([](const rt::Value& list) { Platform::CheckMarketInventory(list); });
  Trace("Showing villagemap...");
  Funnel("village_show");
  OpenAskedWindow();
}

void SysInit::OpenAskedWindow() {
  // A developer's way to any registered window, also to those that no screen opens: the page
  // parameter names it, and it waits its turn in the window queue like any other.
  const std::string name = Util::StringVal(Config::pageparams[OPEN_WINDOW_PARAM]);
  if (name.empty()) return;
  // An unknown name is traced and dropped here, before it can enter the window queue.
  if (!WinClasses::Find(name)) {
    Trace("No window class " + name + " to open");
    return;
  }
  WinMgr::OpenWindow(name);
}

void SysInit::SetContextMenu() {
  EntryPoint* entry = Entry();
  if (!entry || !entry->HasContextMenu()) return;
  // The order of the entries is fixed by menuItemSelectHandler, which knows the toggle by its
  // index 3. An entry added before it shifts that index.
  entry->SetContextMenu({{"Velmora v11." + std::to_string(Version::value)},
                         {"© Hiboulune. Tous droits réservés."},
                         {"Driver:" + Imitation::driverinfo},
                         {"Toggle FPS display"}},
                        [](size_t chosen) { menuItemSelectHandler(chosen); });
  Trace("SysInit.SetContextMenu");
}

void SysInit::menuItemSelectHandler(size_t entry) {
  constexpr size_t TOGGLE_FPS = 3;
  // The first three entries are plain text and do nothing when chosen. The indicator is created
  // from a uibase class, so the toggle has to wait for that module.
  if (entry != TOGGLE_FPS || !Modules::Loaded("uibase")) return;
  // The indicator's clip doubles as the state of the toggle: while it exists the line counts as
  // shown.
  if (FPSIndicator::mc)
    FPSIndicator::Hide();
  else
    FPSIndicator::Show();
}

void SysInit::Funnel(const std::string& name) { Util::SendProstatData(name); }

}  // namespace syscode
