#include "Monkey.h"

#include <array>
#include <random>
#include <sstream>
#include <string_view>

namespace drive {

namespace {

constexpr int FIRST_WIDTH = 800;
constexpr int FIRST_HEIGHT = 480;
constexpr int64_t MS_PER_MINUTE = 60000;
/// How long the client runs between two moves of the monkey, at most.
constexpr int64_t MAX_PAUSE_MS = 2500;
constexpr int64_t MIN_PAUSE_MS = 50;
/// How long the way home may take once the faults have stopped: long enough to sit out a whole
/// match that the monkey may have started.
constexpr const char* HOME_TIME = "20m";

/// The keys the monkey presses; the back key comes up more often than the rest.
constexpr std::array<std::string_view, 14> KEYS = {"Escape",    "Escape", "Escape", "Back", "Enter", "Tab",    "Space",
                                                   "Backspace", "Left",   "Down",   "a",    "7",     "Ctrl+a", "Menu"};
/// Texts the monkey types: words, numbers, a long run, accents and markup.
constexpr std::array<std::string_view, 6> TEXTS = {"bonjour",      "1453",      "-99999999999999999999",
                                                   "<b>&amp;</b>", "éàç€ 日本", "%s%n{}"};
/// The names of what a player taps on a window: its buttons, tabs and list entries. `poke`
/// picks one of those shown.
constexpr std::array<std::string_view, 4> BUTTONS = {"BTN*", "BTN*", "TAB*", "ITEM*"};
/// The bound of the numbers that pick one of several things shown (`poke`, `visit`).
constexpr int64_t BIG = 1000000;
/// Window sizes it may drag the window to: small, tall, wide and large.
constexpr std::array<std::pair<int, int>, 6> SIZES = {
    {{480, 320}, {800, 480}, {1280, 720}, {600, 900}, {1920, 1080}, {1024, 600}}};

class Writer {
 public:
  explicit Writer(uint64_t seed) : random_(seed) {}

  int64_t Below(int64_t bound) { return static_cast<int64_t>(random_() % static_cast<uint64_t>(bound)); }
  int64_t Between(int64_t low, int64_t high) { return low + Below(high - low + 1); }

  void Line(const std::string& line) { out_ << line << "\n"; }
  void Pause() {
    const int64_t ms = Between(MIN_PAUSE_MS, MAX_PAUSE_MS);
    elapsed_ += ms;
    Line("wait " + std::to_string(ms) + "ms");
  }

  /// One random move of the player's or of the stand-in's.
  void Move() {
    const int64_t roll = Below(100);
    if (roll < 14) return Tap();
    if (roll < 20) return Line("poke HIT_* " + std::to_string(Below(BIG)));
    if (roll < 28)
      return Line("poke " + std::string(BUTTONS[Below(BUTTONS.size())]) + " " + std::to_string(Below(BIG)));
    if (roll < 56) return Line("visit " + std::to_string(Below(BIG)));
    if (roll < 61) return Drag();
    if (roll < 71) return Line("press " + std::string(KEYS[Below(KEYS.size())]));
    if (roll < 74) return Line("type \"" + Quoted(TEXTS[Below(TEXTS.size())]) + "\"");
    if (roll < 77) return Resize();
    if (roll < 79) return Deactivate();
    if (roll < 97) return Fault();
    Line("fault clear");
  }

  std::string Text() const { return out_.str(); }
  int64_t Elapsed() const { return elapsed_; }

 private:
  static std::string Quoted(std::string_view text) {
    std::string quoted;
    for (char c : text) {
      if (c == '"' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return quoted;
  }

  void Tap() { Line("tap " + std::to_string(Below(width_)) + " " + std::to_string(Below(height_))); }

  void Drag() {
    Line("drag " + std::to_string(Below(width_)) + " " + std::to_string(Below(height_)) + " " +
         std::to_string(Between(-width_ / 2, width_ / 2)) + " " + std::to_string(Between(-height_ / 2, height_ / 2)));
  }

  void Resize() {
    const auto [width, height] = SIZES[Below(SIZES.size())];
    width_ = width;
    height_ = height;
    Line("resize " + std::to_string(width) + " " + std::to_string(height));
  }

  void Deactivate() {
    Line("deactivate");
    Pause();
    Line("activate");
  }

  /// A fault of the stand-in's on its next answers, or a freeze that a later move lifts.
  void Fault() {
    switch (Below(7)) {
      case 0: return Line("fault drop " + std::to_string(Between(1, 3)));
      case 1: return Line("fault duplicate " + std::to_string(Between(1, 3)));
      case 2: return Line("fault split " + std::to_string(Between(1, 3)));
      case 3: return Line("fault close 1");
      case 4: return Line("fault delay_ms " + std::to_string(Below(4) * Between(100, 4000)));
      case 5: return Line("fault garble 1");
      default:
        Line("fault freeze true");
        Pause();
        Line("fault freeze false");
    }
  }

  std::mt19937_64 random_;
  std::ostringstream out_;
  int64_t elapsed_ = 0;
  int width_ = FIRST_WIDTH;
  int height_ = FIRST_HEIGHT;
};

}  // namespace

std::string Monkey::Script(uint64_t seed, int64_t minutes) {
  Writer w(seed);
  w.Line("# The monkey of seed " + std::to_string(seed) + ", " + std::to_string(minutes) + " minutes of random play.");
  w.Line("seed " + std::to_string(seed));
  w.Line("size " + std::to_string(FIRST_WIDTH) + " " + std::to_string(FIRST_HEIGHT));
  // A connection that the stand-in cuts is reported as a stop of the communication; that is the
  // client telling the truth about the faults, not a fault of its own.
  w.Line("allow report LOGOUT");
  w.Line("wait window uibase.LoginScreen 2m");
  w.Line("wait child PANEL_INPUT/BTN_GUEST 20s");
  w.Line("tap PANEL_INPUT/CHECK_1");
  w.Line("tap PANEL_INPUT/CHECK_2");
  w.Line("tap PANEL_INPUT/BTN_GUEST");
  w.Line("wait window villagemap.VillageMap 1m");
  while (w.Elapsed() < minutes * MS_PER_MINUTE) {
    w.Move();
    w.Pause();
  }
  w.Line("fault clear");
  w.Line("activate");
  w.Line(std::string("home ") + HOME_TIME);
  return w.Text();
}

}  // namespace drive
