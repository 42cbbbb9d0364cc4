#include "Runner.h"

#include <algorithm>
#include <charconv>

#include "Checks.h"
#include "Keyboard.h"
#include "Picture.h"
#include "Pointer.h"
#include "WindowEvents.h"
#include "runtime/device/Window.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Loop.h"

namespace drive {

namespace {

constexpr int64_t FRAME_WAIT_MS = 1000;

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
      return 1;
    }
  }
  if (!started_ && !Boot()) {
    out_ << script_.name << ": " << failure_ << "\n";
    return 1;
  }
  out_ << script_.name << ": passed, " << script_.steps.size() << " steps, " << target_.GetLoop().NowMs()
       << " ms of play\n";
  return 0;
}

bool Runner::Do(const Step& step) {
  const bool setting =
      step.verb == Verb::Seed || step.verb == Verb::Size || step.verb == Verb::Path || step.verb == Verb::Params;
  if (!setting && !started_ && !Boot()) return false;
  switch (step.verb) {
    case Verb::Seed:
    case Verb::Size:
    case Verb::Path:
    case Verb::Params: return Setting(step);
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
    case Verb::Allow: allowed_.push_back(step.args[1]); return true;
    case Verb::Open: {
      std::string error;
      if (!target_.OpenWindow(step.args[0], &error)) return Fail("no window " + step.args[0] + ": " + error);
      Frames(SETTLE_FRAMES);
      return true;
    }
    case Verb::Show: {
      std::string error;
      if (!target_.ShowWindow(step.args[0], &error)) return Fail("cannot show " + step.args[0] + ": " + error);
      Frames(SETTLE_FRAMES);
      return true;
    }
    case Verb::Player:
    case Verb::Fault:
    case Verb::Inject:
    case Verb::Match: return Standin(step);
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
  return true;
}

bool Runner::Boot() {
  if (options_.seed) settings_.seed = *options_.seed;
  if (options_.width) settings_.width = *options_.width;
  if (options_.height) settings_.height = *options_.height;
  if (options_.gpu) settings_.gpu = *options_.gpu;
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
    case Subject::Text: return root && Checks::Shows(*root, what);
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
  }
  return false;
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
        if (step.subject != Subject::Command && loop.FrameCount() == looked_at) return false;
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
    default: return Fail("no command " + what + " sent after " + std::to_string(step.timeout_ms) + " ms");
  }
}

bool Runner::Expect(const Step& step) {
  if (step.subject == Subject::Command && step.count >= 0) return ExpectCount(step);
  const bool holds = Holds(step);
  if (holds != step.negated) return true;
  const std::string what = Expand(step.args[0]);
  const std::string no = step.negated ? "" : "no ";
  switch (step.subject) {
    case Subject::Window:
      return Fail(step.negated ? "window " + what + " is shown"
                               : "window " + what + " is not shown; shown: " + Joined(target_.Windows()));
    case Subject::Text:
      return Fail(step.negated ? "the text \"" + what + "\" is shown" : "no text \"" + what + "\" shown");
    case Subject::Child: return Fail(step.negated ? "child " + what + " is shown" : "no child " + what + " shown");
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
  Frames(1);
  const auto screen = target_.Screen();
  drive::Picture::Save(*screen, PictureFile(step.args[0]));
  const auto mirror = target_.Mirror();
  rt::Container* root = target_.Root();
  if (!mirror || !root) return true;
  const auto direct = drive::Picture::Draw(*root, mirror->Width(), mirror->Height(), target_.Background());
  // The player sees the stage's input fields over the mirror; the tree has their texts in place,
  // under whatever covers them.
  drive::Picture::Overlay(*mirror, target_.Overlays());
  const Difference difference = drive::Picture::Compare(*mirror, *direct);
  if (difference.cells < drive::Picture::MIN_CELLS) return true;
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
  if (step.verb == Verb::Fault) ok = target_.SetFault(a[0], a.size() > 1 ? a[1] : "", &error);
  if (step.verb == Verb::Inject) ok = target_.Inject(a[0], &error);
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

bool Runner::Healthy() {
  if (!failure_.empty()) return false;
  if (!running_) return true;
  const auto reports = target_.Reports();
  for (; reports_seen_ < reports.size(); ++reports_seen_) {
    const std::string& report = reports[reports_seen_];
    const bool expected = std::any_of(allowed_.begin(), allowed_.end(),
                                      [&](const std::string& text) { return report.find(text) != std::string::npos; });
    if (!expected) return Fail("the client sent an error report: " + report);
  }
  if (const auto uncaught = target_.Uncaught(); !uncaught.empty())
    return Fail("an error reached the loop: " + uncaught.front());
  const uint64_t frame = target_.GetLoop().FrameCount();
  if (frame == texts_checked_at_) return true;  // the texts are read once a frame
  texts_checked_at_ = frame;
  if (rt::Container* root = target_.Root())
    if (const auto id = Checks::RawId(*root)) return Fail("the translation id \"" + *id + "\" has no wording");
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
