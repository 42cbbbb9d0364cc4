#include "BenchPlay.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "CairoFloor.h"
#include "Checks.h"
#include "ClientTarget.h"
#include "Runner.h"
#include "Script.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/device/Window.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Container.h"
#include "runtime/gpu/GpuProgram.h"
#include "runtime/gpu/GpuTexture.h"
#include "runtime/loop/Loop.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"

namespace bench {

namespace {

constexpr const char* VILLAGE = "villagemap.VillageMap";
/// The buttons that close the window in front or go on from it, the first that is shown.
constexpr const char* CLOSE_BUTTONS[] = {"BTN_NEXT", "BTNCLOSE", "BUTTONPANEL/BTNOK"};
/// How many times the back key may be needed to close what stands over the village.
constexpr int MAX_CLOSES = 8;
constexpr double MS_PER_S = 1000;
/// The floor's frames painted after each step.
constexpr int FLOOR_FRAMES_PER_STEP = 10;

/// The login screen, as the program starts.
constexpr const char* START = R"(
wait window uibase.LoginScreen 2m
)";

constexpr const char* LOGIN = R"(
wait child PANEL_INPUT/BTN_GUEST 20s
tap PANEL_INPUT/CHECK_1
tap PANEL_INPUT/CHECK_2
tap PANEL_INPUT/BTN_GUEST
wait window villagemap.VillageMap 1m
)";

/// A new player's first tutorials open by themselves, and each leads to the castle.
constexpr const char* FIRST_TUTORIAL = R"(
wait window tutorial.Castle 20s
wait 1s
)";
constexpr const char* FIRST_CASTLE = R"(
tap BTN_NEXT
wait window castle.Castle 20s
wait 2s
)";
constexpr const char* CLOSE = R"(
press Escape
wait 2s
)";
constexpr const char* TAX_TUTORIAL = R"(
wait window tutorial.Taxcollect 20s
wait 1s
)";
constexpr const char* CASTLE_AGAIN = R"(
tap BTN_NEXT
wait window castle.Castle 20s
wait 2s
press Escape
wait 2s
)";

/// Swipes in every direction; the map glides on after each.
constexpr const char* DRAGS = R"(
drag 640 400 -400 -200
wait 2s
drag 300 250 500 300
wait 2s
drag 900 300 -300 150
wait 2s
drag 400 500 200 -300
wait 2s
)";
constexpr const char* STILL = R"(
wait 3s
)";

/// The windows that the village opens, each the first time: how it is opened and how closed.
struct WindowVisit {
  const char* name;
  const char* open;
  const char* close;
};
constexpr WindowVisit WINDOWS[] = {
    {"energy", "tap HEADER/BTNPLUSENERGY\nwait window energy.Energy 10s\nwait 1s\n", "tap BTNCLOSE\nwait 1s\n"},
    {"help", "open help.Help\nwait window help.Help 20s\nwait 1s\n", "press Escape\nwait 1s\n"},
    {"bank", "open bank.Bank\nwait window bank.Bank 20s\nwait 1s\n", "press Escape\nwait 1s\n"},
    {"reward", "open reward.Reward\nwait window reward.Reward 20s\nwait 1s\n", "press Escape\nwait 1s\n"},
    {"badges", "open tutorial.Badges\nwait window tutorial.Badges 20s\nwait 1s\n", "press Escape\nwait 1s\n"},
    {"calendar", "open adventcalendar.AdventCalendar\nwait window adventcalendar.AdventCalendar 20s\nwait 1s\n",
     "press Escape\nwait 1s\n"},
};

/// The rest of the game's windows, each opened once as a player reaches it: `via` first (a
/// window on the way, whose own opening is measured elsewhere), then a tap on `reach`, and
/// then a tap on each of `pages`. A window whose way is not open yet to the player (a building
/// of a later level, a competition not running) is asked for by its name instead, as a link
/// would; a page that is not shown is left out. Both are told on the standard error.
struct TourVisit {
  const char* name;
  const char* window;
  const char* via;
  const char* reach;
  std::vector<const char*> pages;
  /// The level from which the way by taps opens the window.
  int level = 0;
};
const TourVisit TOUR[] = {
    {"profile",
     "profile2.Profile2",
     "",
     "HEADER/USERTRANSPARENT",
     {"TABS/TTAB2", "TABS/TTAB3", "TABS/TTAB4", "TABS/TTAB5"}},
    {"messages", "profile2.Profile2", "", "MAP/HIT_POSTOFFICE", {}},
    {"postoffice", "postoffice.PostOffice", "", "", {"T2", "T3", "T4", "T5", "T1", "ITEM1"}},
    {"clan", "clan.Clan", "", "MAP/HIT_CLAN", {"TABS/TTAB2", "TABS/TTAB3", "TABS/TTAB4"}},
    {"ranklist", "ranklist.Ranklist", "", "MAP/HIT_RANKLIST", {"TABS/TTAB2", "TABS/TTAB3", "TABS/TTAB4"}},
    {"lobby", "lobby.Lobby", "", "MAP/HIT_LOBBY", {}},
    {"friendly", "friendlygame.FriendlyGame", "HIT_START_VELMORA", "STARTMENU/BTN5/BG", {"ADD2/BTN", "BTNCREATE"}},
    {"library", "library.Library", "", "MAP/HIT_ATHENEUM", {"TAB_10", "BTN_NEWMC"}, 10},
    {"miniquiz", "miniquiz.MiniQuiz", "SLIDEBAR/OPENER/HITAREA", "SLIDEBAR/ITEMS/miniquiz/HITAREA", {"BTN_PLAY"}},
    {"duel", "knightgame.Knightgame", "", "", {"SBTN"}},
    {"settings-page", "profile2.Profile2", "", "HEADER/BTNSETTINGS", {}},
    {"settings", "settings.Settings", "", "", {"TTAB2/BTN", "TTAB3/BTN", "TTAB4/BTN", "TTAB1/BTN", "BTNCUSTOMIZE"}},
    {"tournament", "tournament.TournamentWin", "", "", {}},
    {"minitournament", "minitournament.MinitournamentWin", "", "", {}},
};

/// From the village, where it opens with the building "Jouer" in the middle, to the first
/// room's match, whose screen is up at the end.
constexpr const char* START_WINDOW = R"(
tap 640 390
wait window velmora.StartWindowMov 30s
wait 2s
)";
/// The name step, which a new guest meets before anything that needs a name: it has no close
/// button and refuses the back key, so a name is typed and confirmed, and the e-mail address
/// that follows is left empty.
constexpr const char* NAME_WINDOW = "settings.AvatarWin";
constexpr const char* NAME = R"(
tap SNAME
type "Aline"
wait 2s
tap CONFIRM_BTN
wait 2s
)";
constexpr const char* NO_EMAIL = R"(
tap CONFIRM_BTN
wait 2s
)";
/// The start window's room buttons: a running tournament takes the first once the player's
/// level lets them in, and the matches are played in the first room of a game's rules.
constexpr int ROOM_BUTTONS = 6;
constexpr const char* GAME_ICONS[] = {"NORMAL", "LONG", "JUNIOR"};
constexpr const char* TO_MATCH = R"(
wait command ENTERROOM 10s
wait window velmora.WaitingGameMov 30s
wait window velmora.Main 1m
)";
/// The robots and the clocks play the whole match to its result.
constexpr const char* MATCH = R"(
wait window gameover.GameOver 20m
)";
constexpr const char* RESULT = R"(
wait 3s
)";
constexpr const char* RESULT_OK = R"(
tap BUTTONPANEL/BTNOK
wait 2s
)";
/// From level 10 on, the result offers a video before it closes.
constexpr const char* SKIP_VIDEO = R"(
tap BTNSKIP
wait 1s
)";
constexpr const char* HOME = R"(
wait window velmora.StartWindowMov 30s
wait 3s
tap BTNCLOSE
wait window villagemap.VillageMap 30s
wait 3s
)";
/// The village once the windows over it are closed: its notification bar slides in and back
/// 5 s after the last window went, and the client may wait 2 s more to hand back what the match,
/// the windows and the bar let go of.
constexpr const char* IN_VILLAGE = R"(
wait 6s
)";

double NowMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

BenchPlay::BenchPlay(PlaySetup setup)
    : setup_(std::move(setup)),
      target_(std::make_unique<drive::ClientTarget>(
          drive::ClientTarget::Setup{.app_folder = setup_.app_folder, .home = setup_.home, .verbose = false})) {}

BenchPlay::~BenchPlay() {
  frames_.reset();
  runner_.reset();
  target_.reset();
}

bool BenchPlay::Step(const std::string& name, const std::string& text, Part part) {
  std::string parse_error;
  auto script = drive::ScriptParser::Parse(text, "bench-" + name, &parse_error);
  if (!script) {
    error_ = parse_error;
    return false;
  }
  if (frames_) {
    frames_->SetPart(part);
    frames_->TakeLongest();
  }
  const double start = NowMs();
  int result = 0;
  if (!runner_) {
    drive::RunOptions options{.screens = setup_.screens};
    options.width = setup_.width;
    options.height = setup_.height;
    options.gpu = setup_.gpu;
    runner_ = std::make_unique<drive::Runner>(*target_, std::move(*script), options, driver_out_);
    result = runner_->Run();
  } else {
    result = runner_->Continue(std::move(*script));
  }
  const double longest = frames_ ? frames_->TakeLongest() : 0;
  if (frames_ && frames_->LongestOfAll() > result_.longest_frame_ms) {
    result_.longest_frame_ms = frames_->LongestOfAll();
    result_.longest_frame_step = name;
  }
  if (frames_) frames_->SetPart(Part::Other);
  const double took_s = (NowMs() - start) / MS_PER_S;
  // The peak so far tells which step first reached the run's peak memory.
  std::fprintf(stderr,
               "velmora-bench: %s: %.1f s, %.1f s of play, longest frame %.1f ms, resident %.1f MB, peak %.1f MB\n",
               name.c_str(), took_s, double(target_->GetLoop().NowMs()) / MS_PER_S, longest,
               double(rt::ProcessMemory::ResidentBytes()) / MIB, double(rt::ProcessMemory::PeakResidentBytes()) / MIB);
  if (result != 0) error_ = driver_out_.str();
  // From the login on: the start is timed to the end of its step.
  if (result == 0 && frames_ && !setup_.floor_program.empty()) {
    const std::vector<double> floor = CairoFloor::MeasureApart(setup_.floor_program, FLOOR_FRAMES_PER_STEP);
    if (!floor.empty()) {
      result_.floor_ms.insert(result_.floor_ms.end(), floor.begin(), floor.end());
      result_.floor_step_medians_ms.push_back(FrameLog::Percentile(floor, 0.5));
    }
  }
  return result == 0;
}

bool BenchPlay::Play(int matches, double process_start, std::string* error) {
  const bool done = [&] {
    if (!Step("start", START, Part::Other)) return false;
    // The stand-in inside this process makes its keys at its first start; a player's client
    // finds its server running, so that time is not the client's.
    const double from_process_start = NowMs() - process_start;
    result_.start_ms = from_process_start - target_->StandinStartMs();
    std::fprintf(
        stderr, "velmora-bench: the login screen %.0f ms after the process start, %.0f ms of it the stand-in's start\n",
        from_process_start, target_->StandinStartMs());
    frames_ = std::make_unique<FrameLog>(target_->GetLoop(), target_->GetWindow());
    if (!Step("login", LOGIN, Part::Other) || !Step("tutorial", FIRST_TUTORIAL, Part::Window) ||
        !Step("castle", FIRST_CASTLE, Part::Window) || !Step("close", CLOSE, Part::Other) ||
        !Step("tax", TAX_TUTORIAL, Part::Window) || !Step("castle-again", CASTLE_AGAIN, Part::Other) ||
        !BackToVillage())
      return false;
    if (!Step("still", STILL, Part::Other)) return false;
    if (setup_.idle_only) {
      result_.idle_cpu_percent = IdleCpuPercent();
      return true;
    }
    if (!OpenWindows()) return false;
    // The GPU path's part measures the village's drawing, not every window's.
    if (!setup_.gpu && !Tour()) return false;
    for (int match = 0; match < matches; ++match) {
      if (!PlayMatch() || !Step("village", IN_VILLAGE, Part::Other)) return false;
      result_.resident_after_match.push_back(rt::ProcessMemory::ResidentBytes());
      ReportMemory(match + 1);
    }
    if (!setup_.gpu) result_.idle_cpu_percent = IdleCpuPercent();
    // Last, since the village keeps where it was dragged to and the matches start from its middle.
    CountGpu(true);
    const bool dragged = Step("drags", DRAGS, Part::Village);
    CountGpu(false);
    return dragged;
  }();
  result_.gpu_texture_bytes = rt::GpuTexture::Bytes();
  if (!done) *error = error_;
  return done;
}

void BenchPlay::ReportMemory(int match) const {
  // Memory the allocator hands out against what it holds: a growth of the first is memory kept
  // by the program, of the second alone memory freed but not given back.
  const struct mallinfo2 heap = mallinfo2();
  std::fprintf(stderr, "velmora-bench: after match %d: resident %.1f MB, heap in use %.1f MB of %.1f MB\n", match,
               double(result_.resident_after_match.back()) / MIB, double(heap.uordblks + heap.hblkhd) / MIB,
               double(heap.arena + heap.hblkhd) / MIB);
}

bool BenchPlay::OpenWindows() {
  for (const WindowVisit& visit : WINDOWS) {
    if (!Step(std::string(visit.name) + "-open", visit.open, Part::Window) ||
        !Step(std::string(visit.name) + "-close", visit.close, Part::Other) || !BackToVillage())
      return false;
  }
  return true;
}

bool BenchPlay::Reachable(const std::string& path) {
  rt::Container* root = target_->Root();
  if (!root || path.empty()) return false;
  const auto found = drive::Checks::Find(*root, path);
  const rt::Rect screen{0, 0, double(setup_.width), double(setup_.height)};
  std::string why;
  return found && drive::Checks::TapPoint(*root, *found, screen, &why).has_value();
}

bool BenchPlay::Tour() {
  for (const TourVisit& visit : TOUR) {
    const std::string name = visit.name;
    const std::string window = visit.window;
    if (*visit.via && Reachable(visit.via) &&
        !Step(name + "-via", std::string("tap ") + visit.via + "\nwait 3s\n", Part::Other))
      return false;
    const bool by_tap = syscode::Sys::mydata.xplevel >= visit.level && Reachable(visit.reach);
    const std::string open =
        (by_tap ? std::string("tap ") + visit.reach : "open " + window) + "\nwait window " + window + " 30s\nwait 1s\n";
    std::fprintf(
        stderr, "velmora-bench: %s: %s\n", window.c_str(),
        by_tap ? (std::string("by a tap on ") + visit.reach).c_str() : "asked for by name, its way is not open");
    if (!Step(name + "-open", open, Part::Window)) return false;
    for (const char* page : visit.pages) {
      if (!Reachable(page)) {
        std::fprintf(stderr, "velmora-bench: %s: no page %s shown\n", window.c_str(), page);
        continue;
      }
      if (!Step(name + "-" + page, std::string("tap ") + page + "\nwait 1s\n", Part::Window)) return false;
    }
    if (!BackToVillage()) return false;
  }
  return true;
}

bool BenchPlay::PlayMatch() {
  const bool first = result_.resident_after_match.empty();
  const Part first_time = first ? Part::Window : Part::Other;
  // A room costs energy, which a long run of matches would use up: the stand-in gives it back.
  if (!target_->RefillEnergy(&error_)) return false;
  if (!Step("start-window", START_WINDOW, first_time) ||
      !Step("to-match", "tap " + RoomButton() + "/BG\n" + TO_MATCH, Part::Other))
    return false;
  CountGpu(true);
  const bool played = Step("match", MATCH, Part::Match);
  CountGpu(false);
  if (!played || !Step("result", RESULT, first_time) || !Step("result-ok", RESULT_OK, Part::Other)) return false;
  if (VideoOffered() && !Step("skip-video", SKIP_VIDEO, Part::Other)) return false;
  return Step("home", HOME, Part::Other) && BackToVillage();
}

std::string BenchPlay::RoomButton() {
  rt::Container* root = target_->Root();
  for (int n = 1; root && n <= ROOM_BUTTONS; ++n) {
    const std::string button = "STARTMENU/BTN" + std::to_string(n);
    const auto icon = std::dynamic_pointer_cast<rt::Clip>(drive::Checks::Find(*root, button + "/ICON"));
    const std::string label = icon ? icon->CurrentLabel() : "";
    const bool game = std::find(std::begin(GAME_ICONS), std::end(GAME_ICONS), label) != std::end(GAME_ICONS);
    if (game && Reachable(button + "/BG")) return button;
  }
  return "STARTMENU/BTN1";
}

bool BenchPlay::VideoOffered() {
  rt::Container* root = target_->Root();
  const auto skip = root ? drive::Checks::Find(*root, "BTNSKIP") : nullptr;
  return skip && drive::Checks::Shown(*skip, *root);
}

bool BenchPlay::BackToVillage() {
  std::vector<std::string> shown;
  for (int i = 0; i < MAX_CLOSES; ++i) {
    shown = target_->Windows();
    if (!shown.empty() && shown.front() == VILLAGE) return true;
    // A window still opening takes neither taps nor the back key: the key would reach the
    // screen under it.
    const auto& front = syscode::WinMgr::currentwindow;
    if (front && !front->opened && !Step("settle", "wait 1s\n", Part::Other)) return false;
    if (!Step("back", CloseFront(), Part::Other)) return false;
  }
  Step("covered", "picture covered\n", Part::Other);
  std::string names;
  for (const std::string& name : shown) names += " " + name;
  error_ = "the village is still covered after " + std::to_string(MAX_CLOSES) + " closes; shown:" + names;
  return false;
}

std::string BenchPlay::CloseFront() {
  // A tutorial goes on to what it presents, a message closes by its button; the back key closes
  // the rest.
  rt::Container* root = target_->Root();
  const auto& front = syscode::WinMgr::currentwindow;
  if (root && front && front->classname == NAME_WINDOW) {
    const auto email = drive::Checks::Find(*root, "C_REG_1");
    if (email && drive::Checks::Shown(*email, *root)) return NO_EMAIL;
    const auto name = drive::Checks::Find(*root, "SNAME");
    if (name && drive::Checks::Shown(*name, *root)) return NAME;
  }
  const rt::Rect screen{0, 0, double(setup_.width), double(setup_.height)};
  for (const char* button : CLOSE_BUTTONS) {
    auto found = root ? drive::Checks::Find(*root, button) : nullptr;
    std::string why;
    if (found && drive::Checks::TapPoint(*root, *found, screen, &why))
      return std::string("tap ") + button + "\nwait 2s\n";
  }
  return CLOSE;
}

double BenchPlay::IdleCpuPercent() {
  // The process's time, every thread of it, less what the stand-in inside took to answer: it
  // answers in the client's own thread, between the client's calls, and a player's client finds
  // its server elsewhere.
  const auto cpu_ms = [this] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return double(t.tv_sec) * MS_PER_S + double(t.tv_usec) / MS_PER_S; };
    return ms(usage.ru_utime) + ms(usage.ru_stime) - target_->StandinCpuMs();
  };
  rt::Loop& loop = target_->GetLoop();
  const int64_t virtual_start = loop.NowMs();
  const uint64_t frames_start = loop.FrameCount(), shown_start = target_->GetWindow().ShownPictures();
  const double cpu_start = cpu_ms(), standin_start = target_->StandinCpuMs(), start = NowMs();
  // The client's loop sleeps at most a frame, woken sooner by its sockets; the stand-in inside
  // answers through the loop's own turns, which need no waking.
  const auto step = std::chrono::milliseconds(int64_t(std::ceil(MS_PER_S / loop.FrameRate())));
  double real = 0;
  while ((real = NowMs() - start) < double(IDLE_MS)) {
    // The loop's clock follows the real one: what is due runs when it is due, and in between the
    // process sleeps, as the client's loop does.
    const int64_t behind = virtual_start + int64_t(real) - loop.NowMs();
    if (behind > 0) loop.RunFor(behind);
    std::this_thread::sleep_for(step);
  }
  const double client_ms = cpu_ms() - cpu_start;
  std::fprintf(stderr,
               "velmora-bench: idle village: %.0f ms of the client's CPU time (and %.0f ms of the stand-in's) in "
               "%.1f s of the real clock (%.0f s of play), %llu frames, %llu of them with a new picture\n",
               client_ms, target_->StandinCpuMs() - standin_start, real / MS_PER_S,
               double(loop.NowMs() - virtual_start) / MS_PER_S,
               static_cast<unsigned long long>(loop.FrameCount() - frames_start),
               static_cast<unsigned long long>(target_->GetWindow().ShownPictures() - shown_start));
  return 100 * client_ms / real;
}

void BenchPlay::CountGpu(bool on) {
  const uint64_t calls = rt::GpuProgram::DrawCalls(), bytes = rt::GpuTexture::UploadedBytes();
  const uint64_t frames = target_->GetLoop().FrameCount();
  if (on) {
    gpu_calls_at_ = calls;
    gpu_bytes_at_ = bytes;
    gpu_frames_at_ = frames;
    return;
  }
  result_.gpu_draw_calls += calls - gpu_calls_at_;
  result_.gpu_uploaded_bytes += bytes - gpu_bytes_at_;
  result_.gpu_frames += frames - gpu_frames_at_;
}

}  // namespace bench
