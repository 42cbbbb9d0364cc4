#include "Runner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "Checks.h"
#include "Keyboard.h"
#include "Picture.h"
#include "Pointer.h"
#include "WindowEvents.h"
#include "runtime/device/Window.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"

namespace drive {

namespace {

constexpr int64_t FRAME_WAIT_MS = 1000;
constexpr const char* VILLAGE = "villagemap.VillageMap";
constexpr const char* LOGIN_SCREEN = "uibase.LoginScreen";
/// The windows in which a player without a display name chooses one before anything else: the
/// name field's holder, the first suggestion, the button that confirms the choice, and the first
/// row of a later page's list, where one must be chosen before the page goes on.
struct NameWindow {
  const char* window;
  const char* holder;
  const char* suggestion;
  const char* confirm;
  const char* pick;
};
constexpr std::array<NameWindow, 2> NAME_WINDOWS = {{
    {"settings.AvatarWin", "SNAME", "RECOMMENDED1", "CONFIRM_BTN", ""},
    {"settings.NameSelectionWin", "NAME", "", "BTN_NEXT", "CLINE1"},
}};
/// The name that the way home gives a player who has none; the window's suggestions help when
/// it is taken.
constexpr const char* HOME_NAME = "Voyageur";
/// How long the client has for each damaged message, and for the damaged answers together.
constexpr int64_t HOSTILE_MESSAGE_MS = 400;
constexpr int64_t HOSTILE_ANSWERS_MS = 60000;
/// How long the walk gives a window to be shown, and to go once closed.
constexpr int64_t WALK_OPEN_MS = 10000;
constexpr int64_t WALK_CLOSE_MS = 3000;
/// How long a window stands in front before the back key: long enough to finish opening, far
/// shorter than the answers it waits for.
constexpr int64_t WALK_SHOWN_MS = 1000;
/// How long the screen must hold no window for the next one to open, and how long that may take.
constexpr int64_t WALK_QUIET_FOR_MS = 1000;
constexpr int64_t WALK_QUIET_MS = 30000;
/// What `visit` leaves out: the base screens, which replace the screen rather than open over it,
/// and the dialogs, which have nothing to show but what the game gives them to say.
constexpr std::array<std::string_view, 8> UNVISITED = {LOGIN_SCREEN,
                                                       VILLAGE,
                                                       "velmora.Main",
                                                       "uibase.MessageWin",
                                                       "uibase.LoginMessageWin",
                                                       "uibase.ConnectionLost",
                                                       "uibase.LogoutWindow",
                                                       "uibase.AppDeactivated"};
/// How long the way home waits for a move to change the screen before it tries the next.
constexpr int64_t HOME_MOVE_MS = 4000;
/// How many of its last moves a way home that fails tells.
constexpr size_t HOME_MOVES_TOLD = 6;
/// How long the village must stay alone on the screen to count as reached.
constexpr int64_t HOME_SETTLE_MS = 2000;
/// What a player taps to leave a window, after the back key: its close, cross, confirm, cancel,
/// leave and next buttons.
constexpr std::array<const char*, 12> HOME_BUTTONS = {"BTNCLOSE", "BTNX",         "BTNOK",    "BTN2",
                                                      "BTN1",     "BTNCANCEL",    "BTN_EXIT", "BTNLEAVEGAME",
                                                      "BTN_NEXT", "BTNCLOSEGAME", "BTN_OK",   "BTNBACK"};
/// The dialogs whose BTN1 and BTN2 are their answers.
constexpr std::array<std::string_view, 2> DIALOGS = {"uibase.MessageWin", "uibase.LoginMessageWin"};
/// The login screen's boxes a guest may have to tick (again) before the guest button answers.
constexpr std::array<const char*, 4> LOGIN_TICKS = {"", "PANEL_INPUT/CHECK_1", "PANEL_INPUT/CHECK_2",
                                                    "PANEL_INPUT/CHECK_1"};

double Number(const std::string& word) {
  double value = 0;
  std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

std::string Joined(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

Runner::Runner(Target& target, Script script, RunOptions options, std::ostream& out)
    : target_(target), script_(std::move(script)), options_(std::move(options)), out_(out) {}

int Runner::Run() {
  for (const Step& step : script_.steps) {
    bool done = false;
    try {
      done = Do(step) && Healthy();
    } catch (const std::exception& error) {
      Fail(error.what());
    }
    if (!done) {
      out_ << script_.name << ":" << step.line << ": " << failure_ << "\n";
      SaveFailurePicture(step.line);
      WriteReached();
      return 1;
    }
  }
  if (!started_ && !Boot()) {
    out_ << script_.name << ": " << failure_ << "\n";
    return 1;
  }
  const auto visitable = Visitable();
  const auto shown = std::count_if(visitable.begin(), visitable.end(),
                                   [&](const std::string& name) { return reached_.contains(name); });
  out_ << script_.name << ": passed, " << script_.steps.size() << " steps, " << target_.GetLoop().NowMs()
       << " ms of play, " << shown << " of " << visitable.size() << " windows reached\n";
  WriteReached();
  return 0;
}

int Runner::Continue(Script next) {
  script_ = std::move(next);
  // A run of hundreds of scripts, the bench's thirty matches, would otherwise keep every command
  // and sound of the run.
  if (target_.Forget()) commands_seen_ = sounds_heard_ = 0;
  return Run();
}

bool Runner::Do(const Step& step) {
  const bool setting = step.verb == Verb::Seed || step.verb == Verb::Size || step.verb == Verb::Path ||
                       step.verb == Verb::Params || step.verb == Verb::Withhold;
  if (!setting && !started_ && !Boot()) return false;
  switch (step.verb) {
    case Verb::Seed:
    case Verb::Size:
    case Verb::Path:
    case Verb::Params:
    case Verb::Withhold: return Setting(step);
    case Verb::Start: return true;
    case Verb::Tap: return Tap(step);
    case Verb::Drag: return Drag(step);
    case Verb::Type:
      Keyboard::Type(target_.GetWindow(), Expand(step.args[0]));
      Frames(SETTLE_FRAMES);
      return true;
    case Verb::Press: return Press(step);
    case Verb::Resize:
      WindowEvents::Resize(target_.GetWindow(), static_cast<int>(Number(step.args[0])),
                           static_cast<int>(Number(step.args[1])));
      Frames(SETTLE_FRAMES);
      return true;
    case Verb::Deactivate:
    case Verb::Activate:
      WindowEvents::SetActive(target_.GetWindow(), step.verb == Verb::Activate);
      Frames(SETTLE_FRAMES);
      return true;
    case Verb::Wait: return Wait(step);
    case Verb::Expect: return Expect(step);
    case Verb::Picture: return Picture(step);
    case Verb::Signal: return Signal(step);
    case Verb::Allow: allowed_.push_back(step.args[1]); return true;
    case Verb::Open: {
      std::string error;
      const std::vector<std::string> properties(step.args.begin() + 1, step.args.end());
      if (!target_.OpenWindowWith(step.args[0], properties, &error))
        return Fail("no window " + step.args[0] + ": " + error);
      Frames(SETTLE_FRAMES);
      return true;
    }
    case Verb::Show: {
      std::string error;
      if (!target_.ShowWindow(step.args[0], &error)) return Fail("cannot show " + step.args[0] + ": " + error);
      Frames(SETTLE_FRAMES);
      return true;
    }
    case Verb::Series: return Series(step);
    case Verb::Player:
    case Verb::Robots:
    case Verb::Fault:
    case Verb::Inject:
    case Verb::Match:
    case Verb::RoomCode: return Standin(step);
    case Verb::Home: return Home(step);
    case Verb::Hostile:
      if (!target_.StandinInside()) return Fail("hostile steps need the stand-in inside the driver");
      return Hostile(step);
    case Verb::Walk: return Walk(step);
    case Verb::Poke: return Poke(step);
    case Verb::Visit: return Visit(step);
  }
  return Fail("a command the runner does not know");
}

bool Runner::Setting(const Step& step) {
  if (started_) return Fail("seed, size and path come before the client starts");
  if (step.verb == Verb::Seed) settings_.seed = static_cast<uint64_t>(Number(step.args[0]));
  if (step.verb == Verb::Size) {
    settings_.width = static_cast<int>(Number(step.args[0]));
    settings_.height = static_cast<int>(Number(step.args[1]));
  }
  if (step.verb == Verb::Path) settings_.gpu = step.args[0] == "gpu";
  if (step.verb == Verb::Params) settings_.params += step.args[0];
  if (step.verb == Verb::Withhold) settings_.withheld.push_back(step.args[0]);
  return true;
}

bool Runner::Boot() {
  if (options_.seed) settings_.seed = *options_.seed;
  if (options_.width) settings_.width = *options_.width;
  if (options_.height) settings_.height = *options_.height;
  if (options_.gpu) settings_.gpu = *options_.gpu;
  settings_.paint_interval_ms = options_.paint_interval_ms;
  settings_.surface_width = settings_.width;
  settings_.surface_height = settings_.height;
  for (const Step& step : script_.steps) {
    if (step.verb != Verb::Resize) continue;
    settings_.surface_width = std::max(settings_.surface_width, static_cast<int>(Number(step.args[0])));
    settings_.surface_height = std::max(settings_.surface_height, static_cast<int>(Number(step.args[1])));
  }
  started_ = true;
  std::string error;
  running_ = target_.Start(settings_, &error);
  if (!running_) return Fail("the client does not start: " + error);
  return true;
}

std::shared_ptr<rt::DisplayObject> Runner::Child(const std::string& path) {
  rt::Container* root = target_.Root();
  auto found = root ? Checks::Find(*root, path) : nullptr;
  if (!found) Fail("no child " + path + " on the screen");
  return found;
}

bool Runner::Tap(const Step& step) {
  rt::Window& window = target_.GetWindow();
  Pointer pointer(window, [this] { Frames(1); });
  rt::Point at{};
  if (step.args.size() == 2) {
    at = {Number(step.args[0]), Number(step.args[1])};
  } else {
    auto child = Child(step.args[0]);
    if (!child) return false;
    std::string why;
    const auto point =
        Checks::TapPoint(*target_.Root(), *child, {0, 0, double(window.Width()), double(window.Height())}, &why);
    if (!point) return Fail(step.args[0] + " " + why);
    at = *point;
  }
  pointer.Tap(at);
  Frames(SETTLE_FRAMES);
  return true;
}

bool Runner::Drag(const Step& step) {
  rt::Window& window = target_.GetWindow();
  Pointer pointer(window, [this] { Frames(1); });
  const auto& a = step.args;
  rt::Point from{};
  if (a.size() == 4) {
    from = {Number(a[0]), Number(a[1])};
  } else {
    auto child = Child(a[0]);
    if (!child) return false;
    std::string why;
    const auto point =
        Checks::TapPoint(*target_.Root(), *child, {0, 0, double(window.Width()), double(window.Height())}, &why);
    if (!point) return Fail(a[0] + " " + why);
    from = *point;
  }
  const rt::Point by{Number(a[a.size() - 2]), Number(a[a.size() - 1])};
  pointer.Drag(from, {from.x + by.x, from.y + by.y});
  Frames(SETTLE_FRAMES);
  return true;
}

bool Runner::Press(const Step& step) {
  rt::Window& window = target_.GetWindow();
  for (const std::string& key : step.args) Keyboard::Key(window, key, true);
  Frames(1);
  for (auto it = step.args.rbegin(); it != step.args.rend(); ++it) Keyboard::Key(window, *it, false);
  Frames(SETTLE_FRAMES);
  return true;
}

void Runner::Frames(int frames) {
  rt::Loop& loop = target_.GetLoop();
  for (int i = 0; i < frames; ++i) {
    const uint64_t frame = loop.FrameCount();
    loop.RunUntil([&] { return loop.FrameCount() > frame; }, FRAME_WAIT_MS);
  }
}

bool Runner::Holds(const Step& step) {
  const std::string what = Expand(step.args[0]);
  rt::Container* root = target_.Root();
  switch (step.subject) {
    case Subject::Time: return false;
    case Subject::Window: {
      const auto shown = target_.Windows();
      return std::find(shown.begin(), shown.end(), what) != shown.end();
    }
    case Subject::Text: return root && ShowsWithin(*root, step.within, what);
    case Subject::Child: {
      auto child = root ? Checks::Find(*root, what) : nullptr;
      return child && child->VisibleInTree();
    }
    case Subject::Command: {
      const auto& sent = target_.Sent();
      for (size_t i = commands_seen_; i < sent.size(); ++i) {
        if (sent[i].name != what) continue;
        commands_seen_ = i + 1;
        return true;
      }
      return false;
    }
    case Subject::Signal: {
      std::error_code ignored;
      const auto folder = target_.SignalFolder();
      return !folder.empty() && std::filesystem::exists(folder / what, ignored);
    }
    case Subject::Sound: {
      const auto& heard = target_.Heard();
      for (size_t i = sounds_heard_; i < heard.size(); ++i) {
        if (heard[i] != what) continue;
        sounds_heard_ = i + 1;
        return true;
      }
      return false;
    }
  }
  return false;
}

std::string Runner::HeardSinceLast() {
  const auto& heard = target_.Heard();
  return Joined({heard.begin() + static_cast<std::ptrdiff_t>(std::min(sounds_heard_, heard.size())), heard.end()});
}

bool Runner::ShowsWithin(const rt::Container& root, const std::string& within, const std::string& text) {
  if (within.empty()) return Checks::Shows(root, text);
  const auto found = Checks::Find(root, Expand(within));
  if (!found || !found->VisibleInTree()) return false;
  if (const auto field = std::dynamic_pointer_cast<rt::TextField>(found))
    return field->Text().find(text) != std::string::npos;
  const auto part = std::dynamic_pointer_cast<rt::Container>(found);
  return part && Checks::Shows(*part, text);
}

bool Runner::Wait(const Step& step) {
  rt::Loop& loop = target_.GetLoop();
  if (step.subject == Subject::Time) {
    const int64_t until = loop.NowMs() + step.timeout_ms;
    loop.RunUntil([&] { return !Healthy() || loop.NowMs() >= until; }, step.timeout_ms);
    return failure_.empty();
  }
  // What is on the screen changes at frames; what the server received, at any turn.
  bool held = false;
  uint64_t looked_at = UINT64_MAX;
  loop.RunUntil(
      [&] {
        if (!Healthy()) return true;
        const bool any_turn = step.subject == Subject::Command || step.subject == Subject::Sound;
        if (!any_turn && loop.FrameCount() == looked_at) return false;
        looked_at = loop.FrameCount();
        return held = Holds(step);
      },
      step.timeout_ms);
  if (!failure_.empty()) return false;
  if (held) return true;
  const std::string what = Expand(step.args[0]);
  switch (step.subject) {
    case Subject::Window:
      return Fail("no window " + what + " after " + std::to_string(step.timeout_ms) +
                  " ms; shown: " + Joined(target_.Windows()));
    case Subject::Text: return Fail("no text \"" + what + "\" after " + std::to_string(step.timeout_ms) + " ms");
    case Subject::Child: return Fail("no child " + what + " shown after " + std::to_string(step.timeout_ms) + " ms");
    case Subject::Sound:
      return Fail("no sound " + what + " heard after " + std::to_string(step.timeout_ms) +
                  " ms; heard: " + HeardSinceLast());
    case Subject::Signal: return Fail("no signal " + what + " after " + std::to_string(step.timeout_ms) + " ms");
    default: return Fail("no command " + what + " sent after " + std::to_string(step.timeout_ms) + " ms");
  }
}

bool Runner::Signal(const Step& step) {
  const auto folder = target_.SignalFolder();
  std::error_code failed;
  if (folder.empty() || (std::filesystem::create_directories(folder, failed), failed))
    return Fail("no folder for the signal " + step.args[0]);
  std::ofstream(folder / step.args[0]).close();
  if (!std::filesystem::exists(folder / step.args[0], failed))
    return Fail("the signal " + step.args[0] + " was not left");
  return true;
}

bool Runner::Expect(const Step& step) {
  if (step.subject == Subject::Command && step.count >= 0) return ExpectCount(step);
  // Every text holds the empty one: a `$TAG` that found nothing must not pass for a match.
  if (step.subject == Subject::Text && Expand(step.args[0]).empty())
    return Fail("the text \"" + step.args[0] + "\" stands for nothing");
  const bool holds = Holds(step);
  if (holds != step.negated) return true;
  const std::string what = Expand(step.args[0]);
  const std::string no = step.negated ? "" : "no ";
  switch (step.subject) {
    case Subject::Window:
      return Fail(step.negated ? "window " + what + " is shown"
                               : "window " + what + " is not shown; shown: " + Joined(target_.Windows()));
    case Subject::Text: {
      const std::string where = step.within.empty() ? "" : " in " + Expand(step.within);
      return Fail(step.negated ? "the text \"" + what + "\" is shown" + where
                               : "no text \"" + what + "\" shown" + where);
    }
    case Subject::Child: return Fail(step.negated ? "child " + what + " is shown" : "no child " + what + " shown");
    case Subject::Sound:
      return Fail("no sound " + what + " heard since the last one expected; heard: " + HeardSinceLast());
    default: return Fail("the client has sent no " + what + " since the last one expected");
  }
}

bool Runner::ExpectCount(const Step& step) {
  const std::string what = Expand(step.args[0]);
  const auto& sent = target_.Sent();
  const auto count = std::count_if(sent.begin() + static_cast<std::ptrdiff_t>(commands_seen_), sent.end(),
                                   [&](const SentCommand& command) { return command.name == what; });
  commands_seen_ = sent.size();
  if (count == step.count) return true;
  return Fail("the client has sent " + what + " " + std::to_string(count) + " times since the last check, not " +
              std::to_string(step.count));
}

bool Runner::Picture(const Step& step) {
  std::shared_ptr<rt::BitmapData> mirror, direct;
  Difference difference;
  // A change made in the frame of the picture reaches the mirror a frame or two later (a blink, a
  // bitmap still being made): the two must agree within a few frames.
  for (int frame = 0; frame < PICTURE_SETTLE_FRAMES; ++frame) {
    Frames(1);
    drive::Picture::Save(*target_.Screen(), PictureFile(step.args[0]));
    mirror = target_.Mirror();
    rt::Container* root = target_.Root();
    if (!mirror || !root) return true;
    direct = drive::Picture::Draw(*root, mirror->Width(), mirror->Height(), target_.Background());
    // The player sees the stage's input fields over the mirror; the tree has their texts in
    // place, under whatever covers them. Only the stage's field has the focus and draws a caret:
    // the direct drawing shows it too, so that both hold what the two must draw.
    const auto overlays = target_.Overlays();
    drive::Picture::Overlay(*mirror, overlays);
    drive::Picture::Carets(*direct, overlays);
    difference = drive::Picture::Compare(*mirror, *direct);
    if (difference.cells < drive::Picture::MIN_CELLS) return true;
  }
  drive::Picture::Save(*mirror, PictureFile(step.args[0] + "-mirror"));
  drive::Picture::Save(*direct, PictureFile(step.args[0] + "-direct"));
  drive::Picture::Save(*drive::Picture::Marked(*mirror, *direct), PictureFile(step.args[0] + "-difference"));
  const rt::Rect& b = difference.bounds;
  return Fail("the mirror shows something else than the display tree in " + std::to_string(difference.cells) +
              " cells within " + std::to_string(int(b.x)) + "," + std::to_string(int(b.y)) + " " +
              std::to_string(int(b.width)) + "x" + std::to_string(int(b.height)) + " (a change not announced?); see " +
              PictureFile(step.args[0] + "-difference").string());
}

bool Runner::Standin(const Step& step) {
  std::string error;
  bool ok = true;
  const auto& a = step.args;
  if (step.verb == Verb::Player) ok = target_.SetPlayer(Expand(a[0]), Expand(a[1]), a.size() > 2 ? a[2] : "", &error);
  if (ok && step.verb == Verb::Player && a.size() > 3) {
    int level = 0;
    const char* end = a[3].data() + a[3].size();
    const auto [ptr, ec] = std::from_chars(a[3].data(), end, level);
    ok = ec == std::errc() && ptr == end && target_.SetPlayerLevel(Expand(a[0]), level, &error);
    if (ec != std::errc() || ptr != end) error = "the level " + a[3] + " is no whole number";
  }
  for (size_t i = 4; ok && step.verb == Verb::Player && i < a.size(); ++i)
    ok = target_.SetPlayerGoods(Expand(a[0]), a[i], &error);
  if (step.verb == Verb::Robots) ok = target_.SetRobots(a[0], &error);
  if (step.verb == Verb::Fault) ok = target_.SetFault(a[0], a.size() > 1 ? a[1] : "", &error);
  if (step.verb == Verb::Inject) ok = target_.Inject(Expand(a[0]), &error);
  if (step.verb == Verb::RoomCode) ok = target_.SetNextRoomCode(a[0], &error);
  if (step.verb == Verb::Match) {
    const int round = a.size() > 1 ? static_cast<int>(Number(a[1])) : 1;
    uint64_t seed = 0;
    if (a.size() > 2) std::from_chars(a[2].data(), a[2].data() + a[2].size(), seed);
    ok = target_.SetNextMatch(*ScriptParser::MatchState(a[0]), round, seed, &error);
  }
  if (!ok) return Fail(error);
  Frames(SETTLE_FRAMES);
  return true;
}

bool Runner::Hostile(const Step& step) {
  rt::Loop& loop = target_.GetLoop();
  auto run_for = [&](int64_t ms, const std::function<bool()>& done) {
    const int64_t until = loop.NowMs() + ms;
    loop.RunUntil([&] { return !Healthy() || done() || loop.NowMs() >= until; }, ms);
    return failure_.empty();
  };
  if (step.args[0] == "news") {
    for (int i = 0; i < step.count; ++i) {
      std::string error;
      if (!target_.InjectDamaged(&error)) return Fail(error);
      if (!run_for(HOSTILE_MESSAGE_MS, [] { return false; })) return false;
    }
    return true;
  }
  if (step.args[0] == "next") {
    // Armed for what the next steps make the client ask: a window's first answers.
    const bool web = step.args[1] == "web";
    target_.DamageNext(web ? 0 : step.count, web ? step.count : 0);
    return true;
  }
  const bool web = step.args[0] == "web";
  target_.DamageNext(web ? 0 : step.count, web ? step.count : 0);
  // The client asks at its own pace; what it has not asked for within the time stays whole.
  const bool ok = run_for(HOSTILE_ANSWERS_MS, [this] { return target_.DamagePending() == 0; });
  target_.DamageNext(0, 0);
  return ok && run_for(HOSTILE_MESSAGE_MS, [] { return false; });
}

bool Runner::Walk(const Step& step) {
  const std::vector<std::string> skipped(step.args.empty() ? step.args.begin() : step.args.begin() + 1,
                                         step.args.end());
  int walked = 0;
  for (const std::string& name : target_.WindowClasses()) {
    if (std::find(skipped.begin(), skipped.end(), name) != skipped.end()) continue;
    if (!WalkOne(name)) return false;
    ++walked;
  }
  if (walked == 0) return Fail("the class registry holds no window to walk");
  out_ << script_.name << ":" << step.line << ": walked " << walked << " windows\n";
  return true;
}

bool Runner::WalkOne(const std::string& name) {
  rt::Loop& loop = target_.GetLoop();
  auto front = [&] {
    const auto windows = target_.Windows();
    return windows.size() > 1 ? windows.front() : std::string();
  };
  auto count = [&] {
    const auto windows = target_.Windows();
    return std::count(windows.begin(), windows.end(), name);
  };
  auto run_until = [&](int64_t ms, const std::function<bool()>& done) {
    const int64_t until = loop.NowMs() + ms;
    loop.RunUntil([&] { return !Healthy() || done() || loop.NowMs() >= until; }, ms);
    return failure_.empty();
  };
  auto blame = [&](const std::string& when) {
    failure_ = name + " " + when + ": " + failure_;
    return false;
  };
  // Closes what the game put in front of the screen by itself (a tutorial, the window it leads
  // to), as its close button would, until the base screen stays alone for a moment or `done`.
  // `keep` is the walked window, once it is asked for.
  auto clear_until = [&](int64_t ms, const std::string& keep, const std::function<bool()>& done) {
    const int64_t give_up = loop.NowMs() + ms;
    auto clear = [&] { return front().empty() || front() == keep; };
    while (loop.NowMs() < give_up && !done()) {
      if (!run_until(WALK_QUIET_FOR_MS, [&] { return done() || !clear(); })) return false;
      if (done() || clear()) continue;
      const std::string closing = front();
      std::string ignored;
      target_.CloseFront(&ignored);
      if (!run_until(WALK_CLOSE_MS, [&] { return front() != closing; })) return false;
    }
    return true;
  };
  int64_t quiet_since = loop.NowMs();
  if (!clear_until(WALK_QUIET_MS, "", [&] {
        if (!front().empty()) quiet_since = loop.NowMs();
        return loop.NowMs() - quiet_since >= WALK_QUIET_FOR_MS;
      }))
    return blame("before it opened");
  if (!front().empty())
    return Fail("the screen does not get free of " + Joined(target_.Windows()) + " to open " + name);
  std::string error;
  if (!target_.OpenWindow(name, &error)) return Fail("no window " + name + ": " + error);
  if (!clear_until(WALK_OPEN_MS, name, [&] { return front() == name; })) return blame("while it opened");
  if (front() != name) return Fail(name + " did not come to the front; shown: " + Joined(target_.Windows()));
  // Closed as soon as it is made, what it asked for still on its way: by the back key, or, when
  // that does not take it (it waits for its answer, or asks something first), by the manager.
  if (!run_until(WALK_SHOWN_MS, [] { return false; })) return blame("while it opened");
  rt::Window& window = target_.GetWindow();
  Keyboard::Key(window, "Escape", true);
  Frames(1);
  Keyboard::Key(window, "Escape", false);
  if (!run_until(WALK_CLOSE_MS, [&] { return count() == 0; })) return blame("while it closed");
  // The back key may have reached the screen below it instead, which asks whether to quit.
  if (count() > 0 && !clear_until(WALK_OPEN_MS, name, [&] { return front() == name; })) return blame("while it closed");
  if (count() > 0 && front() == name && !target_.CloseFront(&error)) return Fail("cannot close " + name + ": " + error);
  if (!run_until(WALK_CLOSE_MS, [&] { return count() == 0; })) return blame("after it closed");
  if (count() > 0) return Fail(name + " is still shown after it was closed; shown: " + Joined(target_.Windows()));
  return true;
}

bool Runner::Home(const Step& step) {
  rt::Loop& loop = target_.GetLoop();
  // The way home is asked for once the faults stop: damage still armed goes.
  if (target_.StandinInside()) target_.DamageNext(0, 0);
  const int64_t until = loop.NowMs() + step.timeout_ms;
  auto at_home = [this] {
    const auto shown = target_.Windows();
    return shown.size() == 1 && shown.front() == VILLAGE;
  };
  std::deque<std::string> tried;
  for (int attempt = 0; loop.NowMs() < until && Healthy(); ++attempt) {
    if (at_home()) {
      const int64_t settled = loop.NowMs() + HOME_SETTLE_MS;
      loop.RunUntil([&] { return !Healthy() || !at_home() || loop.NowMs() >= settled; }, HOME_SETTLE_MS);
      if (!failure_.empty()) return false;
      if (at_home()) return true;
    }
    const auto before = target_.Windows();
    tried.push_back(HomeMove(attempt) + " on " + Joined(before));
    if (tried.size() > HOME_MOVES_TOLD) tried.pop_front();
    AwaitChange(before, HOME_MOVE_MS);
  }
  if (!failure_.empty()) return false;
  std::string told;
  for (const std::string& move : tried) told += "\n    " + move;
  const std::string state = target_.WindowsState();
  return Fail("no way home to the village after " + std::to_string(step.timeout_ms) +
              " ms; shown: " + Joined(target_.Windows()) + (state.empty() ? "" : "; the window manager: " + state) +
              "; the last moves:" + told);
}

std::string Runner::HomeMove(int attempt) {
  const auto shown = target_.Windows();
  if (!shown.empty() && shown.front() == LOGIN_SCREEN) {
    const char* tick = LOGIN_TICKS[static_cast<size_t>(attempt) % LOGIN_TICKS.size()];
    if (*tick) TapIfShown(tick);
    return TapIfShown("PANEL_INPUT/BTN_GUEST") ? "a guest login" : "no guest button";
  }
  for (const NameWindow& name : NAME_WINDOWS) {
    if (shown.empty() || shown.front() != name.window) continue;
    // A page that asks for a choice from its list (the country) goes on once one is chosen.
    rt::Container* front = target_.FrontWindow();
    if (*name.pick && !ShownChild(front, name.confirm) && TapIfShown(name.pick, front)) return "a row chosen";
    const std::string move = NameMove(name.holder, name.suggestion, name.confirm);
    if (!move.empty()) return move;
  }
  // The back key first and every other try; in between, each button in turn that is shown.
  if (attempt % 2 == 0) {
    rt::Window& window = target_.GetWindow();
    Keyboard::Key(window, "Escape", true);
    Frames(1);
    Keyboard::Key(window, "Escape", false);
    Frames(SETTLE_FRAMES);
    return "Escape";
  }
  // A dialog's two buttons are its answers; elsewhere the same names are other things (the start
  // window's first room).
  const bool dialog = !shown.empty() && std::find(DIALOGS.begin(), DIALOGS.end(), shown.front()) != DIALOGS.end();
  // The window in front's own buttons first: a covered window may hold some of the same names.
  for (rt::Container* within : {target_.FrontWindow(), static_cast<rt::Container*>(nullptr)}) {
    for (size_t i = 0; i < HOME_BUTTONS.size(); ++i) {
      const char* button = HOME_BUTTONS[(static_cast<size_t>(attempt / 2) + i) % HOME_BUTTONS.size()];
      const bool answer = std::string_view(button) == "BTN1" || std::string_view(button) == "BTN2";
      if ((!answer || dialog) && TapIfShown(button, within)) return std::string("a tap on ") + button;
    }
    if (!within) break;
  }
  return "no button to tap";
}

std::string Runner::NameMove(const char* holder_name, const char* suggestion, const char* confirm) {
  // The name step has no close button and refuses the back key: a name is chosen as a player
  // would, a suggestion taken when the name is taken, and the choice confirmed.
  // The name window's own parts: a covered window may hold parts of the same names.
  rt::Container* root = target_.FrontWindow() ? target_.FrontWindow() : target_.Root();
  const auto holder = root ? Checks::Find(*root, holder_name) : nullptr;
  const auto* container = dynamic_cast<const rt::Container*>(holder.get());
  const auto field = container ? container->Child<rt::TextField>("FIELD") : nullptr;
  if (!field || !field->VisibleInTree() || field->Type() != rt::TextType::Input) return "";
  if (*suggestion && TapIfShown(suggestion, root)) {
    TapIfShown(confirm, root);
    return "a suggested name";
  }
  if (field->Text() != HOME_NAME) {
    // Whatever stands in the field (a refused name, stray keys) gives way to the way home's own.
    TapIfShown(holder_name, root);
    rt::Window& window = target_.GetWindow();
    Keyboard::Key(window, "Ctrl+a", true);
    Frames(1);
    Keyboard::Key(window, "Ctrl+a", false);
    Keyboard::Type(window, HOME_NAME);
    Frames(SETTLE_FRAMES);
    return "a name typed";
  }
  return TapIfShown(confirm, root) ? "the name confirmed" : "";
}

std::shared_ptr<rt::DisplayObject> Runner::ShownChild(rt::Container* within, const std::string& path) {
  rt::Container* root = within ? within : target_.Root();
  auto child = root ? Checks::Find(*root, path) : nullptr;
  return child && child->VisibleInTree() ? child : nullptr;
}

bool Runner::TapIfShown(const std::string& path, rt::Container* within) {
  rt::Container* root = target_.Root();
  const auto child = root ? ShownChild(within, path) : nullptr;
  if (!child) return false;
  rt::Window& window = target_.GetWindow();
  std::string why;
  const auto point = Checks::TapPoint(*root, *child, {0, 0, double(window.Width()), double(window.Height())}, &why);
  if (!point) return false;
  Pointer pointer(window, [this] { Frames(1); });
  pointer.Tap(*point);
  return true;
}

bool Runner::Series(const Step& step) {
  std::string error;
  const int wins = static_cast<int>(Number(step.args[1]));
  if (!target_.SetPlayerSeries(Expand(step.args[0]), wins, &error)) return Fail(error);
  Frames(SETTLE_FRAMES);
  return true;
}

void Runner::AwaitChange(const std::vector<std::string>& before, int64_t ms) {
  rt::Loop& loop = target_.GetLoop();
  const int64_t until = loop.NowMs() + ms;
  loop.RunUntil([&] { return !Healthy() || target_.Windows() != before || loop.NowMs() >= until; }, ms);
}

bool Runner::Healthy() {
  if (!failure_.empty()) return false;
  if (!running_) return true;
  // Only the reports not looked at yet: this runs at every turn of the loop.
  for (const std::string& report : target_.Reports(reports_seen_)) {
    const bool expected = std::any_of(allowed_.begin(), allowed_.end(),
                                      [&](const std::string& text) { return report.find(text) != std::string::npos; });
    if (!expected) return Fail("the client sent an error report: " + report);
    ++reports_seen_;
  }
  if (const auto uncaught = target_.Uncaught(); !uncaught.empty())
    return Fail("an error reached the loop: " + uncaught.front());
  const uint64_t frame = target_.GetLoop().FrameCount();
  if (frame == texts_checked_at_) return true;  // the texts are read once a frame
  texts_checked_at_ = frame;
  NoteReached();
  rt::Container* root = target_.Root();
  if (!root) return true;
  // A text, a visibility or a child changed below the root marks it with the epoch of the
  // change: a tree that kept its mark shows the texts it showed at the last look. A mark of the
  // open epoch may still be touched again without changing, so the look closes that epoch.
  const uint64_t tree = root->ChangedEpoch();
  if (root == texts_root_ && tree == texts_tree_) return true;
  if (tree >= rt::DisplayObject::OpenChangeEpoch()) rt::DisplayObject::CloseChangeEpoch();
  texts_root_ = root;
  texts_tree_ = tree;
  if (const auto id = Checks::RawId(*root)) return Fail("the translation id \"" + *id + "\" has no wording");
  return true;
}

void Runner::NoteReached() {
  for (std::string& name : target_.Windows()) reached_.insert(std::move(name));
}

std::vector<std::string> Runner::Visitable() {
  auto names = target_.WindowClasses();
  std::erase_if(names, [](const std::string& name) {
    return std::find(UNVISITED.begin(), UNVISITED.end(), name) != UNVISITED.end();
  });
  return names;
}

void Runner::WriteReached() {
  if (options_.reached.empty() || !running_) return;
  std::error_code ignored;
  if (options_.reached.has_parent_path()) std::filesystem::create_directories(options_.reached.parent_path(), ignored);
  std::ofstream file(options_.reached);
  if (!file) out_ << "  cannot write " << options_.reached.string() << "\n";
  for (const std::string& name : Visitable())
    file << (reached_.contains(name) ? "reached " : "unreached ") << name << "\n";
}

bool Runner::Poke(const Step& step) {
  rt::Container* root = target_.Root();
  if (!root) return true;
  rt::Window& window = target_.GetWindow();
  const rt::Rect screen{0, 0, double(window.Width()), double(window.Height())};
  std::vector<rt::Point> points;
  for (const auto& child : Checks::FindShown(*root, step.args[0])) {
    std::string why;
    if (const auto point = Checks::TapPoint(*root, *child, screen, &why)) points.push_back(*point);
  }
  if (points.empty()) return true;
  Pointer pointer(window, [this] { Frames(1); });
  pointer.Tap(points[static_cast<size_t>(Number(step.args[1])) % points.size()]);
  Frames(SETTLE_FRAMES);
  return true;
}

bool Runner::Visit(const Step& step) {
  // Only over the village, as its buildings and header open them: not over a match or the login.
  const auto shown = target_.Windows();
  if (shown.empty() || shown.back() != VILLAGE) return true;
  auto names = Visitable();
  std::vector<std::string> unseen;
  std::copy_if(names.begin(), names.end(), std::back_inserter(unseen),
               [&](const std::string& name) { return !reached_.contains(name); });
  if (!unseen.empty()) names = std::move(unseen);
  if (names.empty()) return true;
  const std::string& name = names[static_cast<size_t>(Number(step.args[0])) % names.size()];
  std::string error;
  if (!target_.OpenWindow(name, &error)) return Fail("no window " + name + ": " + error);
  Frames(SETTLE_FRAMES);
  return true;
}

bool Runner::Fail(std::string reason) {
  if (failure_.empty()) failure_ = std::move(reason);
  return false;
}

std::string Runner::Expand(const std::string& word) {
  std::string text = word;
  for (const auto& [name, value] : {std::pair<std::string, std::string>{"$EMAIL", target_.Email()},
                                    std::pair<std::string, std::string>{"$PASSWORD", target_.Password()}}) {
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + value.size()))
      text.replace(at, name.size(), value);
  }
  // $TAG(STATE.SCR): what the game server last sent the client.
  static constexpr std::string_view TAG = "$TAG(";
  for (size_t at = text.find(TAG); at != std::string::npos; at = text.find(TAG, at)) {
    const size_t end = text.find(')', at);
    const size_t dot = text.find('.', at);
    if (end == std::string::npos || dot == std::string::npos || dot > end) break;
    const std::string value =
        target_.TagAttribute(text.substr(at + TAG.size(), dot - at - TAG.size()), text.substr(dot + 1, end - dot - 1));
    text.replace(at, end + 1 - at, value);
    at += value.size();
  }
  return text;
}

std::filesystem::path Runner::PictureFile(const std::string& name) const {
  return options_.screens / (script_.name + "-" + name + ".png");
}

void Runner::SaveFailurePicture(int line) {
  if (!running_) return;
  try {
    const auto screen = target_.Screen();
    if (!screen) return;
    const auto file = PictureFile("failed-line" + std::to_string(line));
    drive::Picture::Save(*screen, file);
    out_ << "  the screen: " << file.string() << "\n";
  } catch (const std::exception& error) {
    out_ << "  " << error.what() << "\n";
  }
}

}  // namespace drive
