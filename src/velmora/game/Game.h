// The match model: the client's picture of one running match, the three players, the areas of
// the country map and where the match stands in the server's states, rounds, phases and turns.
// It is filled from the server's STATE, PLAYERS, RECONNECT and CMD tags; every part of the match
// screen, the question windows, the chats and the result window read it. The class also carries
// the game module's handling of server messages and its state machine, whose steps run on the
// global sequencer.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace pugi {
class xml_node;
}

namespace velmora {

/// One seat of the match.
struct GamePlayer {
  std::string name;
  double points = 0;
  /// The area of the player's castle; 0 while none.
  int base = 0;
  /// Hits the castle has taken, 0 to 3.
  int basestate = 0;
  /// The area picked in the current turn; 0 for none.
  int selection = 0;
  /// Chat flags; CHAT_OFF set when the player has switched the chat off.
  int chatstate = 0;
  bool connected = false;
  /// The user id; negative for a robot.
  int64_t id = -1;
  double xppoints = 0;
  double xplevel = 0;
  double gamecount = 0;
  double gamecountsr = 0;
  std::string countryid;
  double castlelevel = 1;
  std::string customavatar;
  double soldier = 1;
  double actleague = 1;
  std::string extavatar;
  bool usecustomavatar = false;
};

/// One area of the map.
struct GameArea {
  int number = 0;
  /// 0 free, 1 to 3 the owning seat.
  int owner = 0;
  /// The area is its owner's castle.
  bool base = false;
  /// Towers still standing on a castle; 0 elsewhere.
  int towers = 0;
  int value = 0;
  bool fortress = false;
  /// The three-bit value code of the area's byte, 0 to 7.
  int valuecode = 0;
};

class Game {
 public:
  Game() = delete;

  // ---- States of the server's match ----
  enum State : int {
    NONE = 0,
    SELECTBASE = 1,
    SPREADING = 2,
    FREEAREAS = 3,
    WAR = 4,
    WAROVER = 5,
    PREPAREGAME = 11,
    GAMEOVER = 15,
    AFTERGAME = 16,
  };
  /// `rules`: castles chosen in turn with spreading rounds, or drawn by the server.
  static constexpr int LONG_RULES = 0;
  static constexpr int NORMAL_RULES = 1;
  static constexpr int SEATS = 3;
  /// The chat flag of a player who has switched the chat off.
  static constexpr int CHAT_OFF = 8;
  /// The turn order of the long rules: six rounds of three turns.
  static constexpr const char* LONG_RULES_ORDER = "123231312132213321";
  static constexpr int LONG_RULES_ROUNDS = 6;
  static constexpr int DEFAULT_AREAS = 20;
  /// Every shield mission of the map done.
  static constexpr uint32_t ALL_SHIELDS = 0xFFFFFF;
  /// The most areas an available-areas mask can name.
  static constexpr int MASK_AREAS = 30;
  /// The robots' names and ids come from this many keys.
  static constexpr int BOT_NAMES = 8;
  static constexpr int64_t BOT_ID_BASE = -100;
  /// The most elements one message may hold; the next one ends its handling as a fault.
  static constexpr int MAX_TAGS = 500;
  /// Seconds allowed for a command that does not say.
  static constexpr int SELECT_TIMEOUT = 10;
  static constexpr int ANSWER_TIMEOUT = 15;
  /// The global event after each message's tags are in the model.
  static constexpr const char* TAGSPROCESSED = "GAMETAGSPROCESSED";

  // ---- The players and areas ----
  /// Seats 1 to 3; entry 0 stays empty.
  static inline std::array<GamePlayer, SEATS + 1> players{};
  /// Areas 1 to `areanum`; entry 0 stays empty. Records beyond `areanum` keep their last contents.
  static inline std::vector<GameArea> areas = std::vector<GameArea>(DEFAULT_AREAS + 1);

  // ---- Where the match stands ----
  static inline int state = 0;
  static inline int gameround = 0;
  static inline int phase = 0;
  static inline int prevgamephase = 0;
  static inline int lpnum = 0;
  static inline int nextplayer = 0;
  static inline int offender = 0;
  static inline int defender = 0;
  static inline int attackedarea = 0;
  static inline bool warobserver = false;
  static inline bool showcastleattack = false;
  static inline int areanum = DEFAULT_AREAS;
  static inline uint32_t availableareasmask = 0;
  static inline std::vector<int> availableareas;
  static inline std::string warorder;
  static inline int warrounds = 4;
  static inline int usedhelps = 0;
  static inline std::string roomtype = "?";
  static inline int rules = LONG_RULES;
  static inline int sub_rules = 0;
  static inline int playercount = SEATS;
  static inline double gameid = 0;
  static inline double room = 0;
  static inline bool isminitournament = false;
  static inline int iam = 0;
  static inline int myopp1 = 0;
  static inline int myopp2 = 0;
  static inline bool reconnect = false;
  static inline int clocktimeout = ANSWER_TIMEOUT;
  static inline bool commandprocessed = false;
  static inline bool questionmarkable = false;
  static inline bool questionverified = false;

  // ---- Tag records of the match ----
  static inline rt::Value tag_players;
  /// Cleared at each STATE: only what arrived since.
  static inline rt::Value tag_answerresult;
  static inline rt::Value tag_tipinfo;
  static inline rt::Value tag_tipresult;
  static inline rt::Value tag_gameover;
  static inline rt::Value tag_levelchange;

  // ---- Shared with the screen's parts ----
  /// The common scale of the score boxes, chat bubbles and other boxes of the game screen.
  static inline double boxscale = 1;
  static inline std::string prevgamescreen;
  static inline int mylastguess = -1;
  static inline int mylastanswer = 0;

  // ---- Working fields of the state machine and its animations ----
  static inline bool after_fortress = false;
  static inline bool autoselected = false;
  static inline int last_wait_area = 0;
  static inline int selection_anim_step = 0;
  /// The height of a soldier's jump, in marker units.
  static inline double soldier_jump_height = 30;

  // ---- The model ----
  /// The same as Reset; run once, at the module's first showing.
  static void Init();
  /// Empties the players, the areas and the match's tag records; the rest stays until its next tag.
  static void Reset();
  static void tagproc_STATE(const rt::Value& tag);
  static void tagproc_PLAYERS(const rt::Value& tag);
  static void tagproc_RECONNECT(const rt::Value& tag);
  /// The seat of turn `lpnum` of round `round` in an order text; 0 beyond it or for no digit.
  static int DecodeWarorder(const std::string& order, int round, int lpnum);
  static int DecodeSpreadingorder(const std::string& order, int round, int lpnum);
  /// The areas 1 to 30 whose bit is set, ascending.
  static std::vector<int> DecodeAvailable(uint32_t mask);
  static std::string GetBotFakeName(int64_t n);
  /// The number of seats whose points are above 0.
  static int CheckActivePlayers();
  /// True while a question is being answered: chats hold typed texts meanwhile.
  static bool KeepBufferedMessages();
  /// True for a seat number 1 to 3.
  static bool IsSeat(int seat) { return seat >= 1 && seat <= SEATS; }
  /// The area record, or null for a number outside 1 to `areanum`.
  static GameArea* Area(int number);
  /// The player record, or null for a number that is no seat.
  static GamePlayer* Player(int seat);

  // ---- Messages ----
  /// One listen message on a screen of the module: its header tag first, then its tags.
  static void ProcessDataXML(const pugi::xml_node& xml);
  /// The module's own pass over a message's tags. False when it ended at the tag limit.
  static bool ProcessXMLTags(const pugi::xml_node& xml, bool fromcmd = false);
  /// The pending command of the current STATE; taken once.
  static void ProcessCommandTag(const std::string& cmd, const rt::Value& tag);
  static void ScreenChanged();
  static void ClearPerMessageTags();

  // ---- The game screen's layout ----
  static void AlignItems();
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
  static constexpr const char* RESULT_WINDOW = "gameover.GameOver";
  /// Whether the result window is open, covered or on its way.
  static bool ResultWindowOpen();
  /// Takes the result window away at once, wherever it stands.
  static void RemoveResultWindow();
  /// The voice an outcome of an attack won by the offender plays; empty for none.
  static std::string ConquestVoice();
};

}  // namespace velmora
