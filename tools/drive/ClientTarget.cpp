#include "ClientTarget.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "Hostile.h"
#include "app/Client.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/device/AtomicFile.h"
#include "runtime/device/Window.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/Loader.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "standin/LocalStandin.h"
#include "standin/StandinControl.h"
#include "standin/StandinCore.h"
#include "syscode/config/ProgramOptions.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/imitation/TouchHandler.h"
#include "syscode/imitation/TouchManager.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/windows/SelfShownWindows.h"
#include "syscode/windows/WinMgr.h"

namespace drive {

namespace {

constexpr const char* STANDIN_FOLDER = "standin";
constexpr const char* DEVICE_FOLDER = "device";

/// "uibase::LoginScreen" and "uibase.LoginScreen" are one window to a script.
std::string ScriptName(std::string name) {
  if (name.empty()) return "(a window record without a class)";
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
  return name;
}

/// The stand-in's client params file, or, when the script adds elements to it, a copy in the
/// run's own folder that holds them before its end.
std::string ParamsFile(const std::filesystem::path& file, const std::string& added, const std::filesystem::path& home) {
  if (added.empty()) return file.string();
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind("</CONFIG>");
  if (end == std::string::npos) return file.string();
  text.insert(end, added);
  const auto copy = home / "clientparams-script.xml";
  // It holds the stand-in's keys, as the stand-in's own file does: readable by the user alone.
  if (!rt::AtomicFile::Write(copy, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) return file.string();
  return copy.string();
}

/// The most that a control request to a running stand-in may take.
constexpr int CONTROL_TIMEOUT_S = 10;
/// How often a client of a shared stand-in asks it for the commands it has received.
constexpr int64_t SENT_POLL_MS = 200;
constexpr size_t MAX_CONTROL_FILE = 4096;

/// The control address of a stand-in that runs as a program of its own, found through the
/// control file that it writes into its state folder: requests over HTTPS, checked against its
/// certificate, with the token that the file gives.
class RemoteControl {
 public:
  bool Open(const std::filesystem::path& state, std::string* error) {
    const auto bytes = rt::AtomicFile::Read(state / standin::StandinCore::CONTROL_FILE, MAX_CONTROL_FILE);
    const auto file = bytes ? nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false) : nlohmann::json();
    if (!file.is_object() || !file.contains("port") || !file["port"].is_number_unsigned()) {
      *error = (state / standin::StandinCore::CONTROL_FILE).string() + ": no running stand-in's control file";
      return false;
    }
    port_ = file["port"].get<int>();
    path_ = file.value("path", std::string("/standin/control"));
    token_ = file.value("token", std::string());
    ca_ = (state / "tls-cert.pem").string();
    return true;
  }

  nlohmann::json Call(const nlohmann::json& request) const {
    httplib::SSLClient client("127.0.0.1", port_);
    client.set_ca_cert_path(ca_.c_str());
    client.enable_server_certificate_verification(true);
    client.set_connection_timeout(CONTROL_TIMEOUT_S, 0);
    client.set_read_timeout(CONTROL_TIMEOUT_S, 0);
    const auto answer = client.Post(path_, {{"X-Standin-Control", token_}}, request.dump(), "application/json");
    if (!answer) return {{"ok", false}, {"error", "the stand-in's control address does not answer"}};
    if (answer->status != 200)
      return {{"ok", false}, {"error", "the stand-in's control address answers " + std::to_string(answer->status)}};
    auto parsed = nlohmann::json::parse(answer->body, nullptr, false);
    if (!parsed.is_object()) return {{"ok", false}, {"error", "the stand-in's control answer is unreadable"}};
    return parsed;
  }

 private:
  int port_ = 0;
  std::string path_;
  std::string token_;
  std::string ca_;
};

}  // namespace

/// Everything of one run, made in this order and taken down in the reverse.
struct ClientTarget::World {
  World(const Setup& setup, const TargetOptions& options)
      : loop(setup.server.empty() ? static_cast<rt::Clock&>(virtual_clock) : real_clock, options.seed),
        network(setup.server.empty() ? std::make_unique<rt::LocalNetwork>() : nullptr),
        standin(network
                    ? std::make_unique<standin::LocalStandin>(*network, loop, setup.home / STANDIN_FOLDER,
                                                              [verbose = setup.verbose](const std::string& line) {
                                                                if (verbose)
                                                                  std::fprintf(stderr, "stand-in: %s\n", line.c_str());
                                                              })
                    : nullptr),
        app(setup.app_folder),
        http(loop),
        loader(app, http, loop),
        window(loop, {.width = options.width,
                      .height = options.height,
                      .surface_width = options.surface_width,
                      .surface_height = options.surface_height,
                      .use_gpu = options.gpu,
                      .gpu = {.allow_software = true},
                      .hidden = true}),
        audio(loop),
        hostile(options.seed) {}

  /// Alone with its stand-in the run is on the virtual clock; beside other clients of a running
  /// stand-in it is on the machine's, as theirs are.
  rt::VirtualClock virtual_clock;
  rt::RealClock real_clock;
  rt::Loop loop;
  std::unique_ptr<rt::LocalNetwork> network;
  std::unique_ptr<standin::LocalStandin> standin;
  rt::AppFolder app;
  rt::HttpClient http;
  rt::Loader loader;
  rt::Window window;
  /// Opened beside the window, as the program does, so that every sound the game starts reaches
  /// an output: the silent one unless the environment names another (minutes of play pass in
  /// seconds, and would be heard all at once).
  rt::AudioDevice audio;
  /// The sounds that reached the output, by the names of their files.
  std::vector<std::string> heard;
  rt::ScopedConnection hearing = audio.OnPlay([this](const rt::Sound& sound, bool audible) {
    if (audible) heard.push_back(std::filesystem::path(sound.Source()).stem().string());
  });
  /// The stand-in inside, or the control address of the running one.
  std::unique_ptr<standin::StandinControl> control;
  RemoteControl remote;
  std::unique_ptr<app::Client> client;
  std::vector<SentCommand> sent;
  /// Of a shared stand-in: how many of this player's commands it has told, and when it was asked.
  size_t sent_told = 0;
  int64_t sent_asked_ms = -SENT_POLL_MS;
  std::vector<std::string> uncaught;
  Hostile hostile;
};

namespace {

/// The web answer that must reach the stand-in whole: the client's error reports.
constexpr std::string_view REPORT_PATH = "client_errorlog.php";

}  // namespace

void ClientTarget::InstallHostile(World& w) {
  w.standin->Core().Game().FilterAnswers([&w](char channel, std::string& text) {
    if (channel == 'H') return;  // a heartbeat carries nothing but its header
    w.hostile.Record(text);
    if (w.hostile.answers <= 0) return;
    --w.hostile.answers;
    text = w.hostile.DamageElements(std::move(text));
  });
  w.standin->Core().Web().FilterAnswers([&w](const standin::WebRequest& request, standin::WebAnswer& answer) {
    if (w.hostile.web <= 0 || request.path == REPORT_PATH) return;
    --w.hostile.web;
    // The rankings answer in XML, the rest in JSON.
    const size_t first = answer.body.find_first_not_of(" \t\r\n");
    const bool xml = first != std::string::npos && answer.body[first] == '<';
    answer.body = xml ? w.hostile.DamageElements(std::move(answer.body)) : w.hostile.DamageJson(answer.body);
  });
}

ClientTarget::ClientTarget(Setup setup) : setup_(std::move(setup)) {}

ClientTarget::~ClientTarget() {
  if (!world_) return;
  // The core is static and would outlive the loop, the window and the network it runs on.
  syscode::Ruza::command_observer = nullptr;
  world_->client.reset();
  syscode::Sys::Shutdown();
  syscode::SysInit::Reset();
  syscode::WinMgr::Reset();
  syscode::Imitation::Reset();
}

void ClientTarget::IsolateDevice() const {
  const auto device = setup_.home / DEVICE_FOLDER;
  for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
    const auto folder = device / variable;
    std::filesystem::create_directories(folder);
    setenv(variable, folder.c_str(), 1);
  }
  unsetenv("DBUS_SESSION_BUS_ADDRESS");  // no desktop keyring: the store's key stays in the run's folder
}

bool ClientTarget::Start(const TargetOptions& options, std::string* error) {
  try {
    IsolateDevice();
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    world_ = std::make_unique<World>(setup_, options);
    for (const std::string& address : options.withheld) world_->app.Withhold(address);
    world_->window.SetPaintInterval(options.paint_interval_ms);
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
  World& w = *world_;
  std::filesystem::path params_file;
  if (w.standin) {
    const auto standin_start = std::chrono::steady_clock::now();
    if (!w.standin->Start(error)) return false;
    standin_start_ms_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - standin_start).count();
    w.control = std::make_unique<standin::StandinControl>(w.standin->Core(), setup_.home / STANDIN_FOLDER);
    // The stand-in's matches draw from the script's seed too, so that a run repeats exactly.
    w.standin->Core().Matches().SetSeed(options.seed);
    w.standin->Core().Game().ObserveCommands([&w](const std::string& name) {
      w.sent.push_back({name, w.loop.NowMs()});
    });
    InstallHostile(w);
    params_file = w.standin->Core().ParamsFile();
  } else {
    if (!w.remote.Open(setup_.server, error)) return false;
    params_file = setup_.server / standin::StandinCore::PARAMS_FILE;
  }
  // With the server emulator on, the client's commands go to it instead.
  syscode::Ruza::command_observer = [&w](const std::string& name) { w.sent.push_back({name, w.loop.NowMs()}); };
  w.loop.SetErrorHandler([&w, verbose = setup_.verbose](const std::string& message) {
    if (verbose) std::fprintf(stderr, "client: %s\n", message.c_str());
    w.uncaught.push_back(message);
  });
  rt::Value boot = syscode::ProgramOptions::DefaultBootRecord();
  boot.Set("clientparams", ParamsFile(params_file, options.params, setup_.home));
  syscode::Imitation::window = &w.window;
  w.client = std::make_unique<app::Client>(
      app::ClientSetup{.loop = w.loop, .window = w.window, .http = w.http, .loader = w.loader, .bootparams = boot});
  w.client->Start();
  return true;
}

bool ClientTarget::Control(const nlohmann::json& request, std::string* error, nlohmann::json* value) {
  const nlohmann::json answer = world_->control ? world_->control->Handle(request) : world_->remote.Call(request);
  if (!answer.value("ok", false)) {
    if (error) *error = answer.value("error", std::string("the stand-in refused"));
    return false;
  }
  if (value && answer.contains("value")) *value = answer["value"];
  return true;
}

double ClientTarget::StandinCpuMs() const { return world_ && world_->network ? world_->network->ServedCpuMs() : 0; }

bool ClientTarget::StandinInside() const { return !world_ || world_->standin != nullptr; }

std::filesystem::path ClientTarget::SignalFolder() {
  // Beside the stand-in's state, which every client of a shared stand-in names.
  return (setup_.server.empty() ? setup_.home / STANDIN_FOLDER : setup_.server) / "signals";
}

rt::Loop& ClientTarget::GetLoop() { return world_->loop; }

rt::Window& ClientTarget::GetWindow() { return world_->window; }

rt::Container* ClientTarget::Root() {
  if (syscode::Imitation::rootmc) return syscode::Imitation::rootmc.get();
  return world_ ? &world_->window.GetStage() : nullptr;
}

rt::Container* ClientTarget::FrontWindow() {
  const auto& front = syscode::WinMgr::currentwindow;
  return front && front->mc ? front->mc.get() : nullptr;
}

std::shared_ptr<rt::BitmapData> ClientTarget::Screen() {
  // Tweens that ran after the mirror's update in the last frame are seen at the next one: the
  // picture is that frame's, and the tree it is compared with stands as it does now.
  syscode::Imitation::UpdateAll();
  auto picture = world_->window.Capture();
  return picture ? picture : Mirror();
}

std::shared_ptr<rt::BitmapData> ClientTarget::Mirror() {
  if (!syscode::Imitation::active || !syscode::Imitation::rootmc) return nullptr;
  return syscode::Imitation::Capture();
}

uint32_t ClientTarget::Background() { return 0xFF000000u | world_->window.GetStage().Background(); }

std::vector<std::shared_ptr<rt::DisplayObject>> ClientTarget::Overlays() {
  // The mirroring puts a native input field on the stage over every editable text it shows.
  std::vector<std::shared_ptr<rt::DisplayObject>> overlays;
  for (const auto& child : world_->window.GetStage().Children())
    if (std::dynamic_pointer_cast<rt::TextField>(child)) overlays.push_back(child);
  return overlays;
}

std::vector<std::string> ClientTarget::Windows() {
  using syscode::WinMgr;
  std::vector<std::string> names;
  if (WinMgr::currentwindow) names.push_back(ScriptName(WinMgr::currentwindow->classname));
  for (auto it = WinMgr::windowstack.rbegin(); it != WinMgr::windowstack.rend(); ++it)
    if (*it) names.push_back(ScriptName((*it)->classname));
  if (WinMgr::basehandler) names.push_back(ScriptName(WinMgr::basehandler->classname));
  return names;
}

std::string ClientTarget::WindowsState() {
  using syscode::WinMgr;
  const auto name = [](const std::shared_ptr<syscode::WinObj>& record) {
    return record ? ScriptName(record->classname) : std::string("none");
  };
  std::string state = "in front " + name(WinMgr::currentwindow);
  if (const auto& front = WinMgr::currentwindow) {
    state += front->opened ? " (open" : " (not open yet";
    if (front->properties && front->properties->openanim) state += ", opening";
    if (front->properties && front->properties->waitfordata) state += ", waiting for its data";
    if (front->pendingopen) state += ", to open after the next frame";
    if (front->mc) {
      state += front->mc->Visible() ? ", shown" : ", hidden";
      const syscode::Imitator* node = syscode::Imitation::FindImitator(front->mc.get());
      if (node && !node->inputenabled) state += ", input off";
      if (const size_t frozen = syscode::TouchManager::FrozenCount())
        state += ", " + std::to_string(frozen) + " frozen";
      state += ", " + std::to_string(syscode::Platform::BackHandlerCount()) + " on the back key";
      // What of it takes taps: the touch handlers of objects inside it.
      state += ", " + std::to_string(syscode::TouchManager::HandlersInside(*front->mc)) + " touch handlers in it";
    }
    state += ")";
  }
  state += "; being made " + name(WinMgr::loadingwindow) + "; closing " + name(WinMgr::closingwindow);
  state += "; queued";
  if (WinMgr::sheduledwindows.empty()) state += " none";
  for (const auto& record : WinMgr::sheduledwindows) state += " " + name(record);
  if (WinMgr::shaderanim) state += "; the shade moving";
  // Where typed keys go: a field that has stopped taking input has no mirror to hold the focus.
  if (syscode::Imitation::stage) {
    std::string path;
    for (const rt::DisplayObject* o = syscode::Imitation::stage->Focus().get(); o; o = o->Parent())
      path = o->Name() + (path.empty() ? "" : "/" + path);
    state += "; the keyboard's focus " + (path.empty() ? std::string("on nothing") : "on " + path);
  }
  return state;
}

bool ClientTarget::OpenWindow(const std::string& name, std::string* error) {
  if (!syscode::WinMgr::initialized) {
    *error = "the window manager has not started";
    return false;
  }
  try {
    syscode::WinMgr::OpenWindow(name);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

bool ClientTarget::OpenWindowWith(const std::string& name, const std::vector<std::string>& properties,
                                  std::string* error) {
  if (!syscode::WinMgr::initialized) {
    *error = "the window manager has not started";
    return false;
  }
  auto record = std::make_shared<syscode::WinProperties>();
  for (const std::string& property : properties) {
    const size_t equals = property.find('=');
    if (equals == std::string::npos || equals == 0) {
      *error = "a property is KEY=VALUE, not " + property;
      return false;
    }
    const std::string value = property.substr(equals + 1);
    const bool number =
        !value.empty() && value.size() < 16 && value.find_first_not_of("0123456789") == std::string::npos;
    record->values.Set(property.substr(0, equals), number ? rt::Value(int64_t(std::stoll(value))) : rt::Value(value));
  }
  try {
    syscode::WinMgr::OpenWindow(name, record);
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

std::vector<std::string> ClientTarget::WindowClasses() { return syscode::WinClasses::Symbols(); }

bool ClientTarget::CloseFront(std::string* error) {
  const auto& front = syscode::WinMgr::currentwindow;
  if (!front || !front->mc) {
    *error = "no window in front";
    return false;
  }
  try {
    syscode::WinMgr::CloseWindow(front->mc.get());
    return true;
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

bool ClientTarget::ShowWindow(const std::string& name, std::string* error) {
  if (!syscode::WinMgr::initialized) {
    *error = "the window manager has not started";
    return false;
  }
  try {
    return syscode::SelfShownWindows::Show(name, error);
  } catch (const std::exception& e) {
    *error = e.what();
    return false;
  }
}

const std::vector<SentCommand>& ClientTarget::Sent() {
  World& w = *world_;
  // A shared stand-in tells what this player's client has sent, by its id, once it has one.
  const int64_t uid = syscode::Sys::mydata.id;
  if (!w.standin && uid > 0 && w.loop.NowMs() - w.sent_asked_ms >= SENT_POLL_MS) {
    w.sent_asked_ms = w.loop.NowMs();
    nlohmann::json names;
    if (Control({{"verb", "sent"}, {"uid", uid}, {"from", w.sent_told}}, nullptr, &names) && names.is_array()) {
      for (const auto& name : names)
        if (name.is_string()) w.sent.push_back({name.get<std::string>(), w.loop.NowMs()});
      w.sent_told += names.size();
    }
  }
  return w.sent;
}

const std::vector<std::string>& ClientTarget::Heard() { return world_->heard; }

bool ClientTarget::Forget() {
  // A shared stand-in's count of what it has told goes on: only the copies here go.
  World& w = *world_;
  w.sent.clear();
  w.heard.clear();
  return true;
}

std::vector<std::string> ClientTarget::Reports(size_t from) {
  nlohmann::json reports;
  if (!Control({{"verb", "reports"}, {"from", from}}, nullptr, &reports) || !reports.is_array()) return {};
  std::vector<std::string> lines;
  for (const auto& line : reports)
    if (line.is_string()) lines.push_back(line.get<std::string>());
  return lines;
}

std::vector<std::string> ClientTarget::Uncaught() { return world_->uncaught; }

bool ClientTarget::SetPlayer(const std::string& email, const std::string& password, const std::string& name,
                             std::string* error) {
  return Control({{"verb", "player"}, {"email", email}, {"password", password}, {"name", name}}, error);
}

bool ClientTarget::SetPlayerLevel(const std::string& email, int level, std::string* error) {
  return Control({{"verb", "level"}, {"email", email}, {"level", level}}, error);
}

bool ClientTarget::SetPlayerGoods(const std::string& email, const std::string& word, std::string* error) {
  return Control({{"verb", "goods"}, {"email", email}, {"word", word}}, error);
}

bool ClientTarget::SetRobots(const std::string& play, std::string* error) {
  return Control({{"verb", "robots"}, {"play", play}}, error);
}

bool ClientTarget::SetPlayerSeries(const std::string& email, int wins, std::string* error) {
  return Control({{"verb", "series"}, {"email", email}, {"wins", wins}}, error);
}

bool ClientTarget::RefillEnergy(std::string* error) { return Control({{"verb", "energy"}}, error); }

bool ClientTarget::SetNextMatch(int state, int round, uint64_t seed, std::string* error) {
  return Control({{"verb", "match"}, {"state", state}, {"round", round}, {"seed", seed}}, error);
}

bool ClientTarget::SetNextRoomCode(const std::string& code, std::string* error) {
  return Control({{"verb", "roomcode"}, {"code", code}}, error);
}

bool ClientTarget::SetFault(const std::string& field, const std::string& value, std::string* error) {
  return Control({{"verb", "fault"}, {"field", field}, {"value", value}}, error);
}

bool ClientTarget::Inject(const std::string& elements, std::string* error) {
  // A shared stand-in serves other players too: the elements go to this client's own.
  const int64_t uid = world_->standin ? 0 : std::max<int64_t>(syscode::Sys::mydata.id, 0);
  return Control({{"verb", "inject"}, {"elements", elements}, {"uid", uid}}, error);
}

bool ClientTarget::InjectDamaged(std::string* error) {
  const std::string message = world_->hostile.DamagedMessage();
  if (message.empty()) {
    *error = "the stand-in has sent nothing to damage yet";
    return false;
  }
  if (setup_.verbose) std::fprintf(stderr, "hostile: %.300s\n", message.c_str());
  return Inject(message, error);
}

void ClientTarget::DamageNext(int answers, int web) {
  world_->hostile.answers = answers;
  world_->hostile.web = web;
}

int ClientTarget::DamagePending() { return world_->hostile.answers + world_->hostile.web; }

std::string ClientTarget::Email() { return standin::StandinCore::DEFAULT_EMAIL; }

std::string ClientTarget::Password() {
  nlohmann::json password;
  if (!Control({{"verb", "password"}}, nullptr, &password) || !password.is_string()) return "";
  return password.get<std::string>();
}

std::string ClientTarget::TagAttribute(const std::string& tag, const std::string& attribute) {
  const auto& texts = world_->hostile.Recorded();
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
    if (text->find("<" + tag) == std::string::npos) continue;
    pugi::xml_document message;
    if (!message.load_string(("<M>" + *text + "</M>").c_str())) continue;
    pugi::xml_node last;
    for (pugi::xml_node element : message.first_child().children(tag.c_str())) last = element;
    if (last) return last.attribute(attribute.c_str()).value();
  }
  return "";
}

}  // namespace drive
