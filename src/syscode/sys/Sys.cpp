/*
 * Takes server messages from the session to the active main module. SessionHandler passes each
 * message to ProcessDataXML, which stores and handles its tags first, then picks the module from
 * the screen that they set, and either hands the message to that module's processor or starts a
 * switch. A switch hides the old module, loads the new one and ends in FinishSwitch, which shows
 * it and delivers the message kept for it. When the global sequencer finishes, the client reports
 * ready and passes on a pending command.
 */
#include "syscode/state/Sys.h"

#include <pugixml.hpp>

#include "runtime/loop/Loop.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/api/FriendlyGameApi.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/TournamentApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/CommMessage.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
// Used both as the name of a tag and as the name of a screen.
constexpr const char* TOURNAMENT = "TOURNAMENT";

// What exists only between Init and Shutdown: the loop and the timer that holds back a quick
// module switch.
struct Runtime : rt::Owner {
  explicit Runtime(rt::Loop& l) : loop(l) {}
  rt::Loop& loop;
  rt::Timer switch_pause;
};
// Empty before Init and after Shutdown, so callers test it before use.
std::unique_ptr<Runtime>& Run() {
  static std::unique_ptr<Runtime> run;
  return run;
}

// Searching backwards from position 0 can match only at the start, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

void Sys::Init(rt::HttpClient& http, rt::Loop& loop) {
  Reset();
  Run() = std::make_unique<Runtime>(loop);
  InstallHosts();
  Comm::Init(http, loop);
  Ruza::Init(loop);
  gsqc = std::make_shared<SqControl>("GSQC");
  // Each end of the global sequencer's run leads to SqFinished, and so to the ready report.
  gsqc->OnFinished = [] { SqFinished(); };
}

void Sys::Shutdown() {
  Comm::Shutdown();
  Ruza::Shutdown();
  gsqc.reset();
  // Drops the pause timer together with its owner.
  Run().reset();
  CommHandlerApi::Provide(nullptr);
  Reset();
  // Reset leaves these fields alone. An old activemodule would let the next session's first
  // message go straight to a processor, without loading and showing the module.
  activemodule.clear();
  prevscreen.clear();
  connection_lost_visible = false;
  firstdatafunc = nullptr;
  tag_tournament = rt::Value::MakeList();
}

namespace {

/// The shared state as the server session reaches it.
class SessionHandler : public CommHandlerApi {
 public:
  std::string Screen() const override { return Sys::screen; }
  bool ConnectionLostVisible() const override { return Sys::connection_lost_visible; }
  void ShowConnectWait() override { Sys::ShowConnectWait(); }
  void HideConnectWait() override { Sys::HideConnectWait(); }
  bool ConnectWaitShown() const override {
    const ConnectionWindowsApi* windows = ConnectionWindowsApi::Get();
    return windows && windows->ConnectWaitShown();
  }
  void CommunicationStopped(const std::string& message) override { Sys::CommunicationStopped(message); }
  void ProcessData(const pugi::xml_node& message) override { Sys::ProcessDataXML(message); }
  void ProcessCommandAnswer(const pugi::xml_node& message) override { Sys::ProcessCMDAnswer(message); }
  void ArmFirstData() override {
    // Only arms the hook; after_connect is looked up when the first data message runs it.
    Sys::firstdatafunc = [] { SysHost::Current().after_connect(); };
  }
};

}  // namespace

void Sys::InstallHosts() {
  // Static because only its address is handed over, and it must stay valid until Shutdown
  // withdraws it.
  static SessionHandler handler;
  CommHandlerApi::Provide(&handler);
  // The state is read anew at each call, so a report shows the values of that moment.
  DiagHost::Current().state = [] {
    ClientState state;
    state.connstate = Comm::connstate;
    state.listen = Comm::listening;
    state.ready = Comm::iamready;
    state.connid = Comm::connid;
    state.preconnid = Comm::preconnid;
    state.module_loading = Comm::ModuleLoadingPhase;
    state.mainmodule = activemodule;
    state.screen = screen;
    state.prevscreen = prevscreen;
    return state;
  };
}

// Clears the kept tags and the screen, but not the player record or the game parameters;
// ResetState does that.
void Sys::Reset() {
  for (rt::Value* tag : {&tag_state, &tag_cmd, &tag_mydata, &tag_qcats, &tag_shutdown, &tag_question, &tag_tipquestion,
                         &tag_brokenseries, &tag_division, &tag_reward}) {
    *tag = rt::Value();
  }
  screen.clear();
  wasstatetag = false;
}

// Called when a STATE tag arrives, so these tags hold for one message. Within a message they must
// come after STATE, or they are wiped again.
void Sys::ClearPerMessageTags() {
  for (rt::Value* tag : {&tag_cmd, &tag_shutdown, &tag_wrongq, &tag_activeseproom, &tag_waitstate}) *tag = rt::Value();
}

void Sys::tagproc_STATE(const rt::Value& tag) {
  screen = Util::StringVal(tag["SCR"]);
  playersonline = IntVal<int64_t>(tag["PO"]);
}

// Applies the tags in document order. False means an empty node or too many tags, and then the
// caller must not go on; tags handled before the limit stay applied.
bool Sys::ProcessXMLTags(const pugi::xml_node& xml) {
  if (!xml) return false;
  wasstatetag = false;
  const auto elements = static_cast<size_t>(std::distance(xml.children().begin(), xml.children().end()));
  rt::Value tournaments = rt::Value::MakeList();
  // Fixed before the loop, so the lobby test uses the screen of the previous message even if a
  // STATE tag changes it here.
  TagTargets targets;
  targets.lobby = (screen == "VILLAGE" || screen == "LOBBY") && WindowsApi::WindowOpened(LOBBY_WINDOW);
  targets.tournament = TournamentApi::Open();
  int count = 0;
  for (const pugi::xml_node& element : xml.children()) {
    if (++count > MAX_TAGS) {
      // Reported as an error; the client then shows that it has lost the server instead of
      // waiting in silence for a message that this one will never ask for.
      const std::string text = "main loop cycle counter reached threshold: " + std::to_string(count) +
                               ", tagcount was:" + std::to_string(elements);
      DBG::OnErrorLogger(text);
      Comm::StopCommunication("TagLoopThreshold", std::to_string(elements));
      CommunicationStopped(Lang::Get("server_connect_error"));
      return false;
    }
    const std::string name = element.name();
    const rt::Value tag = Util::XMLTagToObject(element);
    if (name == TOURNAMENT) {
      // Collected first, since the choice needs the whole list. A message without any keeps the
      // earlier choice.
      tournaments.Push(tag);
    } else {
      HandleTag(name, tag, targets);
    }
  }
  if (tournaments.Size() > 0) {
    ChooseTournament(tournaments);
    if (TournamentApi* window = targets.tournament ? TournamentApi::Get() : nullptr)
      window->TakeTournament(tag_tournament[0]);
  }
  // Sent after the last tag, so listeners see the message's complete state.
  SysHost::Current().DispatchGlobalEvent(TAGSPROCESSED);
  return true;
}

void Sys::HandleTag(const std::string& name, const rt::Value& tag, const TagTargets& targets) {
  // The records that the tag loop keeps, and the handlers of the shared-state tags.
  static const std::map<std::string, rt::Value*, std::less<>> kept = {
      {"LEVELCHANGE", &tag_levelchange},
      {"QCATS", &tag_qcats},
      {"ACTIVESEPROOM", &tag_activeseproom},
      {"WAITSTATE", &tag_waitstate},
      {"CMD", &tag_cmd},
      {"QUESTION", &tag_question},
      {"TIPQUESTION", &tag_tipquestion},
      {"SHUTDOWN", &tag_shutdown},
      {"DIVISION", &tag_division},
      {"BROKENSERIES", &tag_brokenseries},
      {"WRONGQ", &tag_wrongq},
      {"REWARD", &tag_reward},
      {"MYDATA", &tag_mydata},
  };
  using Handler = void (*)(const rt::Value&);
  // A name may stand in both tables: the record is stored first and its handler runs afterwards.
  static const std::map<std::string, Handler, std::less<>> handled = {
      {"MYDATA", &tagproc_MYDATA},
      {"QCATS", &tagproc_QCATS},
      {"FEATURES", &tagproc_FEATURES},
      {"GAMEPARAMS", &tagproc_GAMEPARAMS},
      {"NOTIFICATIONS", &tagproc_NOTIFICATIONS},
      {"BROKENSERIES", &tagproc_BROKENSERIES},
  };
  // Must be tested before the table below stores the new record, or no MYDATA would count as the
  // first.
  const bool first_mydata = name == "MYDATA" && !tag_mydata;
  if (name == "STATE") {
    wasstatetag = true;
    tag_state = tag;
    ClearPerMessageTags();
    tagproc_STATE(tag);
  } else if (const auto it = kept.find(name); it != kept.end()) {
    *it->second = tag;
  }
  if (const auto it = handled.find(name); it != handled.end()) it->second(tag);
  if (name == "MYDATA") {
    // Comes after the handler, so the bar starts with the player record filled in.
    if (NotificationBarApi* bar = NotificationBarApi::Get(); bar && first_mydata) bar->Init();
    if (NotificationBarApi::BarExists()) CollectNotifications();
  } else if (name == "CHATMSG") {
    RouteChat(tag, targets);
  } else if (name == "HIDEMSG" || name == "MCUL" || name == "PCHATS" || name == "PCHUSERS") {
    // Without an open lobby these tags are dropped, as nothing stores them.
    if (targets.lobby) HandToWindow(LOBBY_WINDOW, name, tag);
  } else if (name == "REWARD") {
    HandleReward(tag);
  }
}

// Takes the first tournament that the player has joined, else the first of the list, which must
// not be empty. The result is kept as a list of one.
void Sys::ChooseTournament(const rt::Value& tournaments) {
  const rt::Value* chosen = &tournaments[0];
  for (const rt::Value& t : tournaments.Items()) {
    if (Util::StringVal(t["JOINED"]) == "1") {
      chosen = &t;
      break;
    }
  }
  tag_tournament = rt::Value::MakeList({*chosen});
}

bool Sys::InWaitingHall(const std::string& s) { return s == "WAIT" || s == "MINITOUR" || s == TOURNAMENT; }

// Waiting halls, LEFTGAME and names that begin with MAP, such as "MAP3", belong to the game
// module. Everything else does not, so an empty or unknown screen leads to the village.
std::string Sys::ModuleOfScreen(const std::string& s) {
  const bool match = InWaitingHall(s) || s == "LEFTGAME" || StartsWith(s, "MAP");
  return match ? GAME_MODULE : VILLAGE_MODULE;
}

void Sys::ProcessDataXML(const pugi::xml_node& xml) {
  if (!ProcessXMLTags(xml)) return;
  if (firstdatafunc) {
    const std::function<void()> hook = std::move(firstdatafunc);
    // Cleared before the call, so that the hook runs once and may arm another one itself.
    firstdatafunc = nullptr;
    hook();
  }
  const std::string choice = ModuleOfScreen(screen);
  if ((choice == VILLAGE_MODULE || screen == "WAIT") && CheckFeature(FEATURE_SEPARATE_ROOMS)) {
    if (FriendlyGameApi* friendly = FriendlyGameApi::Get()) friendly->CheckSeproomWaiting();
  }
  if (activemodule != choice) {
    ActivateModule(choice, xml);
  } else {
    CallProcessorFunction("ProcessDataXML", &xml);
  }
}

void Sys::ActivateModule(const std::string& name, const pugi::xml_node& xml) {
  if (!activemodule.empty() && activemodule != name) {
    // Must come before activemodule is cleared, because the processor is looked up by that name.
    CallProcessorFunction("HideModule");
    activemodule.clear();
  }
  const int64_t started = Run() ? Run()->loop.NowMs() : 0;
  // The message outlives this call when the switch pauses.
  auto message = std::make_shared<pugi::xml_document>();
  // The node lives only during the call, while loading and the pause may end later; the callbacks
  // share this copy.
  message->append_copy(xml);
  SysHost& host = SysHost::Current();
  host.show_module_wait(0);
  host.load_module(
      name, [](double fraction) { SysHost::Current().show_module_wait(fraction); },
      [name, started, message] { FinishSwitch(name, started, message); });
}

void Sys::FinishSwitch(const std::string& name, int64_t started, const std::shared_ptr<pugi::xml_document>& message) {
  SysHost::Current().show_module_wait(-1);
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->UpdateFrame();
  // Set before the module is shown, since CallProcessorFunction finds the processor by it.
  activemodule = name;
  const auto show = [message] {
    if (!CallProcessorFunction("ShowModule")) return;
    const pugi::xml_node xml = message->first_child();
    CallProcessorFunction("ProcessDataXML", &xml);
  };
  // Without a runtime the time counts as long enough, so the module shows at once.
  const int64_t taken = Run() ? Run()->loop.NowMs() - started : MODULE_SWITCH_MIN_MS;
  if (Config::mobile || taken >= MODULE_SWITCH_MIN_MS || !Run()) return show();
  // Waits for the rest of the minimum: a load that ended 300 ms early is held back 300 ms. Mobile
  // clients do not wait.
  Run()->switch_pause = Run()->loop.After(MODULE_SWITCH_MIN_MS - taken, rt::Bind(Run().get(), show));
}

// Calls a function of the active module's processor by name. A missing processor, an unknown name,
// ProcessDataXML without a node, or a command for a module that takes none stops the communication
// and gives false.
bool Sys::CallProcessorFunction(const std::string& function, const pugi::xml_node* xml) {
  const std::shared_ptr<MainProcessor> processor = ProcessorRegistry::Find(activemodule);
  const std::string info = activemodule + ":" + function;
  if (!processor) {
    Comm::StopCommunication("ProcessorClassMissing", info);
    return false;
  }
  if (function == "ShowModule") {
    processor->ShowModule();
  } else if (function == "HideModule") {
    processor->HideModule();
  } else if (function == "ProcessDataXML" && xml) {
    processor->ProcessDataXML(*xml);
  } else if (function == "ProcessCommandTag" && processor->HasProcessCommandTag()) {
    processor->ProcessCommandTag(Util::StringVal(tag_cmd["CMD"]), tag_cmd);
  } else {
    Comm::StopCommunication("ProcessorFunctionMissing", info);
    return false;
  }
  return true;
}

// The result code stands in the R attribute of the first child. The tags are applied whatever the
// code was, but the message does not go to a module.
void Sys::ProcessCMDAnswer(const pugi::xml_node& xml) {
  HandleCommandResult(ToInt<int>(CommMessage::NumberAttr(xml.first_child(), "R")));
  ProcessXMLTags(xml);
}

// Codes 3, 11 and 12 end the communication; 11 shows the text "gs_error_11". Other codes do
// nothing here.
void Sys::HandleCommandResult(int code) {
  if (code != 3 && code != 11 && code != 12) return;
  Comm::StopCommunication("CommandResultError", std::to_string(code));
  CommunicationStopped(Lang::Get("gs_error_" + std::to_string(code)));
}

void Sys::SqFinished() {
  Comm::Ready();
  ProcessCommandTag();
}

// Leaves tag_cmd in place, so the same command is passed on after each sequencer run until a STATE
// tag clears it or a new CMD replaces it. Processors must therefore ignore repeats.
void Sys::ProcessCommandTag() {
  if (Util::StringVal(tag_cmd["CMD"]).empty()) return;
  CallProcessorFunction("ProcessCommandTag");
}

}  // namespace syscode
