// Plays a checked script against a target on the virtual clock, step by step, and fails at the
// first step that is not met: an expectation or a wait that times out, a child that is missing,
// hidden or off the screen, an error report or an uncaught error, a translation id shown
// without wording, or a picture in which the mirror shows something else than the display tree
// drawn directly. A failure names the script's line and leaves a picture of the screen.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Script.h"
#include "Target.h"

namespace rt {
class Container;
class DisplayObject;
}  // namespace rt

namespace drive {

struct RunOptions {
  /// Where the pictures go.
  std::filesystem::path screens;
  /// What the command line sets; it wins over the script's own seed, size and path.
  std::optional<uint64_t> seed;
  std::optional<int> width, height;
  std::optional<bool> gpu;
  /// Where the run writes, at its end, which registered windows it showed and which it did not;
  /// nowhere when empty.
  std::filesystem::path reached;
  /// Paints the window at most once in this many ms of the clock (0: at every frame).
  int64_t paint_interval_ms = 0;
};

class Runner {
 public:
  /// How long the client runs after a command that gives it work (a tap, a key, a resize).
  static constexpr int SETTLE_FRAMES = 2;
  /// The frames within which the mirror must come to show what the display tree holds.
  static constexpr int PICTURE_SETTLE_FRAMES = 4;

  Runner(Target& target, Script script, RunOptions options, std::ostream& out);

  /// Runs the whole script; 0 when every step was met, 1 at the first that was not.
  int Run();
  /// Runs a further script on the client that an earlier `Run` started, as if its steps came
  /// next (a program that measures between the parts of one play), but with the commands sent
  /// and the sounds heard counted from its own start; 0 or 1 as `Run`.
  int Continue(Script next);

 private:
  /// Does one step; false with the reason in `failure_`.
  bool Do(const Step& step);
  bool Setting(const Step& step);
  bool Boot();
  bool Tap(const Step& step);
  bool Drag(const Step& step);
  bool Press(const Step& step);
  bool Wait(const Step& step);
  bool Expect(const Step& step);
  /// `expect sent NAME N`: exactly N of that command since the last check on sent commands.
  bool ExpectCount(const Step& step);
  bool Picture(const Step& step);
  /// `signal NAME`: leaves the signal for the other clients of the stand-in.
  bool Signal(const Step& step);
  bool Standin(const Step& step);
  /// `hostile`: damaged messages pushed one by one, or the next answers damaged on their way.
  bool Hostile(const Step& step);
  /// `walk`: every registered window opened over the screen and closed as soon as it shows,
  /// with whatever it asked the servers still on its way.
  bool Walk(const Step& step);
  /// Opens one window and closes it: false when it does not go.
  bool WalkOne(const std::string& name);
  /// `poke NAME N`: a tap on the N-th of the shown children of that name; nothing when none is.
  bool Poke(const Step& step);
  /// `visit N`: over the village, the N-th of the registered windows not shown yet (of them all
  /// once every one has been); nothing elsewhere.
  bool Visit(const Step& step);
  /// The registered windows that a visit opens: every one but the base screens and the dialogs.
  std::vector<std::string> Visitable();
  /// Notes the windows shown now as reached.
  void NoteReached();
  /// Writes the reached windows to the file of the options, when one is named.
  void WriteReached();
  /// `home`: back to the village with what a player would try, until it is reached or the time
  /// is out.
  bool Home(const Step& step);
  /// One try of the way home: the back key, a close button, or a guest login on the login screen.
  /// Says what it did.
  std::string HomeMove(int attempt);
  /// A move of the way home in the window of the name step; empty when the step is over.
  /// A move in a name window: the field's holder, its first suggestion ("" for none) and the
  /// confirming button.
  std::string NameMove(const char* holder, const char* suggestion, const char* confirm);
  /// Taps the child at the path (looked up within `within`, else the whole tree) when it is shown
  /// on the screen; false when it is not.
  bool TapIfShown(const std::string& path, rt::Container* within = nullptr);
  /// The child at the path (within `within`, else the whole tree) when it is shown; else null.
  std::shared_ptr<rt::DisplayObject> ShownChild(rt::Container* within, const std::string& path);
  /// Runs the client until the windows shown differ from `before`, at most `ms`.
  void AwaitChange(const std::vector<std::string>& before, int64_t ms);
  /// `series EMAIL WINS`: the account's running win series.
  bool Series(const Step& step);

  /// True when the subject of a wait or an expectation holds now.
  bool Holds(const Step& step);
  /// Whether a visible text field below the child `within` (below `root` when it is empty) holds
  /// the text.
  bool ShowsWithin(const rt::Container& root, const std::string& within, const std::string& text);
  /// The child at a path, with the reason when it is missing.
  std::shared_ptr<rt::DisplayObject> Child(const std::string& path);
  /// Runs the client for `frames` frames.
  void Frames(int frames);
  /// An error report, an uncaught error or a raw translation id: false with the reason.
  bool Healthy();
  bool Fail(std::string reason);
  /// The word with `$EMAIL` and `$PASSWORD` put in.
  std::string Expand(const std::string& word);
  std::filesystem::path PictureFile(const std::string& name) const;
  void SaveFailurePicture(int line);
  /// The sounds heard since the last one that a step took, for a failure's message.
  std::string HeardSinceLast();

  Target& target_;
  Script script_;
  RunOptions options_;
  std::ostream& out_;
  TargetOptions settings_;
  bool started_ = false;  ///< the settings are taken
  bool running_ = false;  ///< and the client runs
  size_t reports_seen_ = 0;
  size_t commands_seen_ = 0;
  size_t sounds_heard_ = 0;
  uint64_t texts_checked_at_ = UINT64_MAX;
  /// The root and its change mark at the last look for translation ids without wording.
  const rt::Container* texts_root_ = nullptr;
  uint64_t texts_tree_ = 0;
  std::string failure_;
  /// Every window and base screen shown so far in the run.
  std::set<std::string> reached_;
  /// Texts of the error reports that the script expects.
  std::vector<std::string> allowed_;
};

}  // namespace drive
