// The client's picture of one running match: the three players, the areas of the map and the
// position of the match in the server's state machine (state, round, phase, whose turn, who
// attacks whom). It is filled by the game module's tag pass from the server's `STATE`,
// `PLAYERS` and `RECONNECT` tags and by the hand-over of the pending command; every other part
// of the match screen, the question windows and the chats read it. Static: one match for the run.
//
// Values are read tolerantly: a missing or damaged attribute takes its default, and a seat,
// area or order position outside its table is never used as an index.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace velmora {

/// One seat of the match. `Game::players[n]` is seat n (1 to 3); entry 0 stays empty.
struct MatchPlayer {
  std::string name;
  double points = 0;
  /// Area number of the player's castle, 0 while none.
  int base = 0;
  /// Hits the castle has taken, 0 to 3.
  int basestate = 0;
  /// Area picked in the current turn, 0 for none.
  int selection = 0;
  /// Chat flags; `CHAT_OFF` set: the player has switched the chat off.
  int chatstate = 0;
  /// Kept by `Game::Reset`.
  bool connected = false;
  /// User id; negative for a robot (a robot's is replaced by -101 to -108).
  double id = -1;
  double xppoints = 0;
  double xplevel = 0;
  double gamecount = 0;
  double gamecountsr = 0;
  std::string countryid;
  double castlelevel = 1;
  /// The avatar definition string, empty for none. Kept by `Game::Reset`.
  std::string customavatar;
  double soldier = 1;
  /// Kept by `Game::Reset`.
  double actleague = 1;
  /// Address of the player's external picture. Kept by `Game::Reset`.
  std::string extavatar;
  /// The custom avatar is shown instead of the external picture. Kept by `Game::Reset`.
  bool usecustomavatar = false;

  static constexpr int CHAT_OFF = 8;
};

/// One area of the map. `Game::areas[n]` is area n (1 to `Game::areanum`); entry 0 stays empty.
struct MatchArea {
  int number = 0;
  /// 0 free, 1 to 3 the owning seat.
  int owner = 0;
  /// The area is its owner's castle.
  bool base = false;
  /// Towers still standing on a castle (3 minus the owner's `basestate`); 0 elsewhere.
  int towers = 0;
  /// Points the area is worth: 1000, 400, 300, 200 or 0.
  int value = 0;
  bool fortress = false;
  /// The 3-bit value code of the state's area text, 0 to 7.
  int valuecode = 0;
};

/// The server's match states.
enum class MatchState : int {
  None = 0,
  CastleChoice = 1,
  Spreading = 2,
  FreeAreas = 3,
  War = 4,
  WarTieBreak = 5,
  Preparation = 11,
  GameOver = 15,
  Closed = 16,
};

/// The state's number, to compare with `Game::state`: `Game::state == +MatchState::War`.
constexpr int operator+(MatchState s) { return static_cast<int>(s); }

class Game {
 public:
  Game() = delete;

  static constexpr int SEATS = 3;
  /// The view makes holders for this many areas; a map never has more.
  static constexpr int MAX_AREAS = 20;
  /// The available-areas mask names areas 1 to this.
  static constexpr int MAX_MASK_AREAS = 30;
  /// The long rules' turn order, used when a state carries none.
  static constexpr const char* DEFAULT_WARORDER = "123231312132213321";
  static constexpr int DEFAULT_WARROUNDS = 6;
  /// Elements one message may hold; the next one ends the pass with an error.
  static constexpr int MAX_MESSAGE_ELEMENTS = 500;
  /// `rules`: castles chosen in turn with spreading rounds, or drawn by the server.
  static constexpr int LONG_RULES = 0;
  static constexpr int NORMAL_RULES = 1;
  /// Every shield mission of the map done.
  static constexpr uint32_t ALL_SHIELDS = 0xFFFFFF;
  /// The robots' names and ids come from this many keys.
  static constexpr int BOT_NAMES = 8;
  static constexpr double BOT_ID_BASE = -100;
  /// Seconds allowed for a command that does not say.
  static constexpr int SELECT_TIMEOUT = 10;
  static constexpr int ANSWER_TIMEOUT = 15;
  /// A match sends news at every step, the longest of which lasts seconds; after this long
  /// without any the server no longer plays it, and the player is offered the way back.
  static constexpr int64_t SILENCE_MS = 60000;
  static constexpr const char* RESULT_WINDOW = "gameover.GameOver";

  // ---- The match model ----
  static inline std::array<MatchPlayer, SEATS + 1> players{};
  /// Entry n is area n; the list grows to the largest area number seen and never shrinks.
  static inline std::vector<MatchArea> areas = std::vector<MatchArea>(MAX_AREAS + 1);

  static inline int state = 0;
  static inline int gameround = 0;
  static inline int phase = 0;
  static inline int prevgamephase = 0;
  /// Position of the current turn within the round, 1 to 3.
  static inline int lpnum = 0;
  /// The seat on turn, 0 when nobody's.
  static inline int nextplayer = 0;
  static inline int offender = 0;
  static inline int defender = 0;
  static inline int attackedarea = 0;
  /// I am neither attacker nor defender.
  static inline bool warobserver = false;
  /// The attacked area is a castle or carries a fortress.
  static inline bool showcastleattack = false;
  static inline int areanum = MAX_AREAS;
  /// Bit n-1 set: area n may be picked now.
  static inline uint32_t availableareasmask = 0;
  /// The same, as ascending area numbers.
  static inline std::vector<int> availableareas;
  static inline std::string warorder = DEFAULT_WARORDER;
  static inline int warrounds = 4;
  /// My boosters used in this match, a bit set.
  static inline int usedhelps = 0;
  /// "C" competition, "F" friendly, "M" and "T" tournament rooms; "?" before the first state.
  static inline std::string roomtype = "?";
  /// 0 long rules (castles chosen, spreading rounds), 1 normal rules.
  static inline int rules = 0;
  static inline int sub_rules = 0;
  static inline int playercount = 3;
  static inline double gameid = 0;
  static inline double room = 0;
  static inline bool isminitournament = false;
  /// My seat and my two opponents' seats.
  static inline int iam = 0;
  static inline int myopp1 = 0;
  static inline int myopp2 = 0;
  /// The next state handling rebuilds the screen.
  static inline bool reconnect = false;
  /// Seconds for the pending pick or answer.
  static inline int clocktimeout = 15;
  /// The pending command of the current state has been taken.
  static inline bool commandprocessed = false;
  /// The question may be reported as wrong.
  static inline bool questionmarkable = false;
  /// The question is a verified one.
  static inline bool questionverified = false;

  // ---- Tag records; null while none ----
  static inline rt::Value tag_players = nullptr;
  /// Cleared at each state tag.
  static inline rt::Value tag_answerresult = nullptr;
  /// Cleared at each state tag.
  static inline rt::Value tag_tipinfo = nullptr;
  static inline rt::Value tag_tipresult = nullptr;
  static inline rt::Value tag_gameover = nullptr;
  static inline rt::Value tag_levelchange = nullptr;

  // ---- Set by the screen's parts ----
  /// Scale of the score boxes, chat bubbles and other boxes of the game screen.
  static inline double boxscale = 1;
  /// The screen of the previous message handled here.
  static inline std::string prevgamescreen;
  /// My last tip sent, -1 for none.
  static inline int mylastguess = -1;
  /// My last multiple-choice answer sent.
  static inline int mylastanswer = 0;

  // ---- Working fields of the state machine and its animations ----
  static inline bool after_fortress = false;
  static inline bool autoselected = false;
  static inline int last_wait_area = 0;
  /// Height of a soldier's jump, in map units.
  static inline double soldier_jump_height = 30;
  /// The steps of the opponent's selection animation.
  static inline int selection_anim_step = 0;

  // ---- Tags ----
  static void tagproc_STATE(const rt::Value& tag);
  static void tagproc_PLAYERS(const rt::Value& tag);
  static void tagproc_RECONNECT(const rt::Value& tag);

  // ---- Messages and the command hand-over ----
  /// One listen message: the element holding the header tag and then the message's tags.
  static void ProcessDataXML(const pugi::xml_node& xml);
  /// False when the pass ended at the element limit.
  static bool ProcessXMLTags(const pugi::xml_node& xml, bool fromcmd = false);
  /// `cmd` is the `CMD` attribute's text, `tag` the whole `CMD` record.
  static void ProcessCommandTag(const std::string& cmd, const rt::Value& tag);
  static void ScreenChanged();
  static void ClearPerMessageTags();
  /// Hands the chat lines and the mini tournament's news to the result window, once its module is
  /// loaded.
  static void HandToResultWindow(const std::string& name, const rt::Value& tag);

  // ---- Readers ----
  /// The seat of turn `lpnum` in round `round` of an order text, 0 beyond it or for no digit.
  static int DecodeWarorder(const std::string& order, int round, int lpnum);
  static int DecodeSpreadingorder(const std::string& order, int round, int lpnum);
  /// Ascending area numbers 1 to 30 whose bit (area - 1) is set.
  static std::vector<int> DecodeAvailable(uint32_t mask);
  /// The translated robot name of the key "bot_fake_name_" + (1 + n modulo 8).
  static std::string GetBotFakeName(double n);
  /// Seats whose points are above 0.
  static int CheckActivePlayers();
  /// True while a question is being answered: chats hold typed texts meanwhile.
  static bool KeepBufferedMessages();
  /// Whether `seat` is 1 to 3.
  static bool ValidSeat(int seat) { return seat >= 1 && seat <= SEATS; }
  /// Whether `area` is an area of the decoded map.
  static bool ValidArea(int area) { return area >= 1 && area <= areanum && area < static_cast<int>(areas.size()); }
  /// The area record, or null for an area outside the decoded map.
  static MatchArea* Area(int area) { return ValidArea(area) ? &areas[static_cast<size_t>(area)] : nullptr; }
  /// The player record, or null for a number that is no seat.
  static MatchPlayer* Player(int seat) { return ValidSeat(seat) ? &players[static_cast<size_t>(seat)] : nullptr; }
  /// Whether a tag record is held (a null or absent one is not).
  static bool Held(const rt::Value& tag) { return tag.IsRecord(); }

  // ---- Life cycle ----
  /// The same as `Reset`; once, when the game module is first shown.
  static void Init();
  /// Players, areas and the match's tag records back to their defaults (see the fields' notes).
  static void Reset();
  /// Everything back to process start; for tests.
  static void ResetForTests();

  /// The global event dispatched at the end of every tag pass of the game module.
  static constexpr const char* EVENT_TAGS_PROCESSED = "GAMETAGSPROCESSED";

  // ---- The game screen's layout ----
  static void AlignItems();
  /// The layout that the aligner calls: all of AlignItems after a change of the stage's size or
  /// density, else only the question windows, which are fitted inside the margins that the
  /// notification bar moves. The rest stands over the whole stage, and laying it out again would
  /// draw the map's picture anew.
  static void AlignToStage();
  /// The stage size and density of the last full layout; cleared, the next one is full.
  static inline std::array<double, 3> laidout = {};
  /// Sets `boxscale` for the stage's size, as the layout does first: the map's place follows it.
  static void UpdateBoxScale();
  static void UpdateFullscreenButton();

  // ---- The state machine ----
  static void HandleState();
  static void Handle_RECONNECT();
  static void UpdateGameScreen();
  static void HandleState_PREPAREGAME();
  static void HandleState_SELECTBASE();
  static void HandleState_SPREADING();
  static void HandleState_FREEAREAS();
  static void HandleState_WAR();
  static void HandleState_WAROVER();
  static void HandleState_GAMEOVER();
  static void HandleState_AFTERGAME();
  static void PrepareFASoldiers();
  static void StartWaitForOpponentAreaSelection();
  static void ShowClock();
  /// Whether the leave button shows after the current state.
  static bool LeaveButtonWanted();

  // ---- Animations ----
  static void StopAttackAnim(bool hide = false);
  static void sqadd_SelectArea(int pnum, int area);
  static void sqadd_Attack(int pnum, int area);
  static void sqadd_SpreadingAnim();
  static void sqadd_AttackAnimOccupy();
  static void sqadd_AttackAnimWin();
  static void sqadd_AttackAnimLose();
  static void sqadd_TowerDestroy();
  static void sqadd_TowerBuild();
  static void sqadd_FortressBuild();
  static void sqadd_ShieldMisson(int area, bool base = false);
  static void sqadd_GameOverWin(bool isgsqc);
  /// The properties record of the result window.
  static rt::Value GameOverProperties();
  /// The voice of an attack won by the offender, as I hear it; empty for none.
  static std::string ConquestVoice();
  /// Whether the result window is open, covered or on its way.
  static bool ResultWindowOpen();
  /// Takes the result window away at once, wherever it stands.
  static void RemoveResultWindow();
  static constexpr const char* FRIENDLY_MODULE = "friendlygame";
  static constexpr const char* FRIENDLY_WINDOW = "friendlygame.FriendlyGame";
  /// Starts the wait for the match's next news again; stops it off the match screens.
  static void WatchSilence();

  static inline rt::Timer silence_;
};

}  // namespace velmora
