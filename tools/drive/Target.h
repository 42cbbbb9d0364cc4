// What the driver plays: the client with its stand-in (ClientTarget), or in the driver's own
// tests a small scene. The runner reaches everything it drives and checks through here.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace rt {
class Container;
class DisplayObject;
class Loop;
class Window;
}  // namespace rt

namespace drive {

/// How a target is set up; the script's first lines and the command line give it.
struct TargetOptions {
  uint64_t seed = 1;
  int width = 800;
  int height = 480;
  /// The largest size that the script's resizes give the window: its hidden surface is made
  /// that large, since it cannot grow later.
  int surface_width = 0;
  int surface_height = 0;
  /// True: the GPU path (a software renderer accepted); false: plain bitmaps.
  bool gpu = false;
  /// Elements added to the stand-in's client params file (the server emulator's, for one).
  std::string params;
  /// Addresses of files of the application's folder that open as missing.
  std::vector<std::string> withheld;
  /// Paints the window at most once in this many ms of the clock (0: at every frame).
  int64_t paint_interval_ms = 0;
};

/// A command the client sent to the game server.
struct SentCommand {
  std::string name;
  int64_t at_ms = 0;
};

class Target {
 public:
  virtual ~Target() = default;

  /// Opens the window and starts the client; false with the reason.
  virtual bool Start(const TargetOptions& options, std::string* error) = 0;

  virtual rt::Loop& GetLoop() = 0;
  virtual rt::Window& GetWindow() = 0;
  /// Where name paths are looked up and what the direct drawing draws; null while nothing is
  /// shown yet.
  virtual rt::Container* Root() = 0;
  /// The window in front, where its own parts are looked up before the covered windows' of the
  /// same names; null when there is none, or the target cannot tell.
  virtual rt::Container* FrontWindow() { return nullptr; }
  /// What the player sees now: the window's picture.
  virtual std::shared_ptr<rt::BitmapData> Screen() = 0;
  /// What the mirror of `Root` shows now, stage-sized; null when `Root` is drawn by the stage
  /// itself, or nothing is mirrored yet.
  virtual std::shared_ptr<rt::BitmapData> Mirror() = 0;
  /// The colour the mirror's picture starts from (0xAARRGGBB).
  virtual uint32_t Background() = 0;
  /// What the real stage shows over the mirror (the native input fields over editable texts),
  /// top last; the check lays them over the mirror's picture, as the player sees them, and
  /// compares that with the tree, where their texts lie in place.
  virtual std::vector<std::shared_ptr<rt::DisplayObject>> Overlays() = 0;

  /// The window and base screen names shown now ("uibase.LoginScreen"), front first.
  virtual std::vector<std::string> Windows() = 0;
  /// What the window manager is doing, for a failure's report: the window in front and how far
  /// it has opened, the one being made, the closing one and the queue; empty when unknown.
  virtual std::string WindowsState() { return {}; }
  /// Asks for a window by its module-qualified name; false with the reason.
  virtual bool OpenWindow(const std::string& name, std::string* error) = 0;
  /// The same with properties for the window, each "KEY=VALUE" (a value of digits is a number).
  virtual bool OpenWindowWith(const std::string& name, const std::vector<std::string>& properties, std::string* error) {
    if (properties.empty()) return OpenWindow(name, error);
    *error = "this target opens windows without properties";
    return false;
  }
  /// The module-qualified names of every window class the client has registered; none for a
  /// target without a window manager.
  virtual std::vector<std::string> WindowClasses() { return {}; }
  /// Closes the window in front as its close button does, whether or not it has finished
  /// opening; false with the reason when there is none.
  virtual bool CloseFront(std::string* error) {
    *error = "no window manager to close a window";
    return false;
  }
  /// Loads the module of a window that places itself without the window manager (a test
  /// window) and calls its `Show`; false with the reason. A target without such windows has none.
  virtual bool ShowWindow(const std::string& name, std::string* error) {
    *error = "no window that shows itself is called " + name;
    return false;
  }

  /// Every command the game server received, in order.
  virtual const std::vector<SentCommand>& Sent() = 0;
  /// The sounds that reached the sound output, in order, each by the name of its file without
  /// the extension ("click"); none for a target without sound.
  virtual const std::vector<std::string>& Heard() {
    static const std::vector<std::string> none;
    return none;
  }
  /// Lets go of what `Sent` and `Heard` hold so far, so that a long run of scripts does not keep
  /// every command and sound of the run; false for a target that keeps them, whose lists stay as
  /// they were.
  virtual bool Forget() { return false; }
  /// The error reports received so far from the `from`th on, their messages (secrets masked).
  virtual std::vector<std::string> Reports(size_t from) = 0;
  /// Errors that reached the loop and had no report made of them.
  virtual std::vector<std::string> Uncaught() = 0;

  /// Makes sure the stand-in has this account; false with the reason.
  virtual bool SetPlayer(const std::string& email, const std::string& password, const std::string& name,
                         std::string* error) = 0;
  /// Gives the stand-in's account of that e-mail the experience at the start of `level`; false
  /// with the reason. A target without a stand-in has no accounts to change.
  virtual bool SetPlayerLevel(const std::string& email, int level, std::string* error) {
    *error = "no stand-in to give " + email + " level " + std::to_string(level);
    return false;
  }
  /// Gives the stand-in's account `gold=N` or the stock `BOOSTER=N`; false with the reason.
  virtual bool SetPlayerGoods(const std::string& email, const std::string& word, std::string* error) {
    *error = "no stand-in to give " + email + " " + word;
    return false;
  }
  /// How the stand-in's robots play from now on ("right", "wrong", "slow", "random").
  virtual bool SetRobots(const std::string& play, std::string* error) {
    *error = "no stand-in whose robots play " + play;
    return false;
  }
  /// Gives the stand-in's account of that e-mail a running win series of `wins` first places
  /// (and as long a series without a loss), so that the next match may break it; false with
  /// the reason.
  virtual bool SetPlayerSeries(const std::string& email, int wins, std::string* error) {
    *error = "no stand-in to give " + email + " a series of " + std::to_string(wins);
    return false;
  }
  /// Lets the next match that the stand-in's waiting hall begins start at the rules' start state
  /// `state` (a war in `round`), with the seed `seed` of its chance (0: the stand-in's own);
  /// false with the reason. A target without a stand-in has no matches.
  virtual bool SetNextMatch(int state, int round, uint64_t seed, std::string* error) {
    *error = "no stand-in to begin a match in state " + std::to_string(state) + ", round " + std::to_string(round) +
             ", seed " + std::to_string(seed);
    return false;
  }
  /// Gives the next friendly room with a code place that code; false with the reason.
  virtual bool SetNextRoomCode(const std::string& code, std::string* error) {
    *error = "no stand-in to give a friendly room the code " + code;
    return false;
  }
  /// Sets one field of the stand-in's fault plan, or clears it with field "clear".
  virtual bool SetFault(const std::string& field, const std::string& value, std::string* error) = 0;
  /// Sends elements to the logged-in player with the next listen answer.
  virtual bool Inject(const std::string& elements, std::string* error) = 0;
  /// Sends the logged-in player one of the messages the stand-in has sent so far, damaged; false
  /// with the reason when nobody is logged in or nothing is recorded yet.
  virtual bool InjectDamaged(std::string* error) {
    *error = "no stand-in to send damaged messages";
    return false;
  }
  /// Has the stand-in damage its next `answers` game answers and `web` web answers (the error
  /// reports' excepted).
  virtual void DamageNext(int answers, int web) {
    (void)answers;
    (void)web;
  }
  /// The answers still to be damaged, game and web together.
  virtual int DamagePending() { return 0; }
  /// The e-mail and password of the stand-in's first player, for `$EMAIL` and `$PASSWORD`.
  virtual std::string Email() = 0;
  virtual std::string Password() = 0;
  /// An attribute of the last element `tag` that the game server sent the client, for
  /// `$TAG(TAG.ATTRIBUTE)`; empty when none was sent or it lacks the attribute.
  virtual std::string TagAttribute(const std::string& tag, const std::string& attribute) {
    (void)tag;
    (void)attribute;
    return "";
  }
  /// Whether the stand-in runs inside the driver, where the script sees and damages every
  /// answer; a client of a running stand-in shared with others does not.
  virtual bool StandinInside() const { return true; }
  /// Where the clients of one stand-in leave each other their signals (`signal NAME`).
  virtual std::filesystem::path SignalFolder() { return {}; }
};

}  // namespace drive
