// The round table beside the map, one cell for every turn of every round coloured by the player
// on turn, with a pointer on the current turn, the castles still to be placed, the label of the
// long rules' free-area rounds and the info bubble that says whose turn it is; and the turn board
// that drops in at the start of a state and names it aloud. The state machine redraws them and
// queues their animations on the global sequencer; the moving soldiers take their places here.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Geometry.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
}  // namespace rt

namespace velmora {

/// The round table's view of the match at its last redraw.
struct PhaseView {
  int state = 0;
  int linplayer = 0;
  int gameround = 0;
  int curplayer = 0;
};

class PhaseDisplay {
 public:
  PhaseDisplay() = delete;

  static constexpr int ROWS = 7;
  static constexpr int CELLS = 3;
  /// The frame of a cell whose player is not known yet.
  static constexpr int UNKNOWN_FRAME = 4;
  static constexpr const char* LONG_FRAME = "LONG";
  static constexpr const char* NORMAL_FRAME = "NORMAL";

  /// Not owned: children of the game screen, which goes first.
  static inline std::weak_ptr<rt::Clip> mc;
  static inline std::weak_ptr<rt::Clip> turnmc;
  static inline std::weak_ptr<rt::Clip> turnshader;
  static inline bool aligned = false;
  static inline std::string keyframename = NORMAL_FRAME;
  static inline int gamerules = 1;
  static inline int warrounds = 4;
  static inline PhaseView gs;

  static void Init(const std::shared_ptr<rt::Clip>& amc, const std::shared_ptr<rt::Clip>& aturnmc,
                   const std::shared_ptr<rt::Clip>& aturnshader);
  static void Update();
  /// Puts the table beneath the question windows.
  static void Order();
  static void sqadd_ShowTurn();
  static void InitInfo();
  /// The stage point above the table where the soldier of a turn waits.
  static rt::Point SoldierPos(int lpnum);
  static void sqadd_RoundsAppear();
  static void sqadd_SpreadingRoundsDisappear();
  static void sqadd_FreeAreaAppear();
  static void sqadd_FreeAreasResult();
  static void sqadd_UpdateFreeAreasPointer();
  static void sqadd_FreeAreasFinish();
  static void sqadd_UpdateSign();
  static void sqadd_UpdateWarPointer();
  /// The x of a cell in the table, and on the stage.
  static double RoundPlayerX(int r, int p);
  static double RoundPlayerGlobalX(int r, int p);
  static std::shared_ptr<rt::Clip> GetCastle(int pnum);

  /// The caption key and voice of a state's turn board; empty for a state without one.
  static std::string TurnCaption(int state, int rules);
  static std::string TurnVoice(int state);
  /// Whether cell p of row r shows, for the state and rules of the last redraw.
  static bool CellVisible(int r, int p);
  /// The frame a cell shows for an order digit.
  static int CellFrame(const std::string& order, int r, int p);
  static std::shared_ptr<rt::Clip> Cell(int r, int p);

 private:
  static void ColourBaseSelection(rt::Clip& table);
  static void ColourCells(rt::Clip& table, const std::string& order, bool rows);
  static void PlacePointer(rt::Clip& table);
  static void ResizeBackground(rt::Clip& table);
};

}  // namespace velmora
