// The score boxes of the match screen: one box per player with name, avatar and level frame,
// friend or blocked mark and points, in a row at the top of the screen or in a column at its
// left side when the map is laid out vertically, ordered by points with the leader first. They
// roll their points when a score changes, move when the order changes, mark the player on turn
// and the defender, and offer to befriend or block another player from a tap on the avatar.
//
// Static, as the match screen is one. The boxes read the match through `StandingsModel`, taken
// when they draw; the queued operations only append steps to the global sequencer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/loop/Loop.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Event;
class SvgDocument;
}  // namespace rt

namespace syscode {
class AvatarAnimMov;
}  // namespace syscode

namespace velmora {

/// What the boxes read of the match.
struct StandingsModel {
  struct Seat {
    std::string name;
    int64_t id = 0;
    int xplevel = 0;
    std::string countryid;
    int actleague = 0;
    double points = 0;
  };
  std::array<Seat, 4> players{};
  int iam = 0;
  int state = 0;
  int lpnum = 0;
  /// The attacking seat of a war turn, 0 outside the war.
  int offender = 0;
  std::string roomtype;
  double boxscale = 1;
  bool verticallayout = false;
};

class Standings {
 public:
  Standings() = delete;

  static constexpr int BOXES = 3;
  static constexpr int FRAME_NORMAL = 1;
  static constexpr int FRAME_BUTTONS = 3;
  static constexpr double GAP = 4;
  /// Room kept free above the boxes for the league crown over an avatar, in box units; the map
  /// leaves the top edge's reserve, of which this is a part, to the boxes.
  static constexpr double CROWN_ROOM = 12;
  /// In a box the crown stands smaller and lower than over an avatar of its own, on the level
  /// frame's top rim, so that it keeps within that room: its scale, and its drop and its move
  /// to the middle, in avatar units.
  static constexpr double CROWN_SCALE = 0.8;
  static constexpr double CROWN_DROP = 8;
  static constexpr double CROWN_CENTRE_SHIFT = 7;
  static constexpr double CURRENT_FACTOR = 1.1;
  static constexpr double OTHER_FACTOR = 0.93;
  static constexpr double BOTH_DIVISOR = 1.05;
  static constexpr double DARK_ALPHA = 0.4;
  static constexpr double RISE_FACTOR = 1.1;
  static constexpr double SINK_FACTOR = 0.9;
  static constexpr double RISE_SECONDS = 0.15;
  static constexpr double MOVE_SECONDS = 0.5;
  static constexpr double ROLL_SECONDS = 0.95;
  static constexpr double ROLL_DONE_SECONDS = 0.98;
  static constexpr double HILITE_DELAY = 0.3;
  static constexpr double HILITE_SECONDS = 0.4;
  static constexpr double RESTORE_SECONDS = 0.5;
  static constexpr double LONG_PAUSE = 1;
  static constexpr double SHORT_PAUSE = 0.1;
  static constexpr int WAR_STATE = 4;
  static constexpr int OVER_STATE = 5;

  /// The game screen's `STANDINGS` clip, null while no game screen is up.
  static inline std::shared_ptr<rt::Clip> mc;
  /// The boxes in the order shown, leader first.
  static inline std::array<int, BOXES> boxorder{1, 2, 3};
  /// Slot positions, indexed 1 to 3.
  static inline std::array<double, BOXES + 1> boxpositionx{}, boxpositiony{};
  /// Where each player's box stands or is moving to, by player number.
  static inline std::array<double, BOXES + 1> currentx{}, currenty{};
  /// The score each box shows, or will show once its queued animations have run.
  static inline std::array<double, BOXES + 1> scores{};
  static inline int current_player = 0;
  static inline int defender_player = 0;
  /// The open friend and block buttons, if any.
  static inline std::shared_ptr<rt::Clip> buttons;
  static inline int firstframe = 1;
  /// The match as the boxes read it: the match model and the map's layout.
  static StandingsModel ModelFromGame();
  /// Avoids the highlight, as the client params' NOANIMS "STANDINGS" asks.
  static inline bool noanims = false;

  /// Set up on each new game screen with its `STANDINGS` child.
  static void Init(const std::shared_ptr<rt::Clip>& amov);
  static void Clear();
  static void SetVisible(bool avisible);
  static void UpdateLayout();
  /// Fills the boxes from the player records and refreshes the chat status bar.
  static void Update();
  /// Rebuilds the chat status bar; the in-game chat's part.
  static void UpdateChatButtons();
  static void SetPlayer(int pnum, const std::string& aname, int64_t aid, int xplevel, const std::string& countryid,
                        int actleague);
  static void SetScore(int pnum, double ascore);
  static double GetScore(int pnum);
  static void sqadd_ScoreChange(int pnum, double anewscore);
  static void ScoreAnimFinished(int pnum, double anewscore);
  /// The players ordered by score, higher first; equal scores keep the order they stand in.
  static std::array<int, BOXES> CalculateBoxOrder(const std::array<double, BOXES + 1>& ascores);
  static std::array<int, BOXES> CalculateBoxOrder() { return CalculateBoxOrder(scores); }
  static void UpdateBoxOrder();
  static void UpdateBoxOrder(const std::array<int, BOXES>& aneworder);
  static void sqadd_ReorderBoxes();
  static void sqadd_ReorderBoxes(const std::array<int, BOXES>& aneworder);
  static void HiliteCurrentPlayer();
  static void sqadd_HiliteCurrentPlayer();
  static void sqadd_RestorePlayers();
  /// The stage position of box pnum.
  static rt::Point BoxPosition(int pnum);
  static bool ShowEmotion(int pnum, int anim_id);

  /// The factor and dimming of each box under the highlight, by player number.
  struct Look {
    double factor = 1;
    double dark = 0;
    const char* mark = nullptr;  ///< "FLAG", "ATTACK", "DEFEND" or none
  };
  static std::array<Look, BOXES + 1> HighlightLooks(const StandingsModel& m);
  static std::shared_ptr<rt::Clip> Box(int pnum);
  /// The chat status bar under the boxes, which chat bubbles fly into; null while none.
  static std::shared_ptr<rt::DisplayObject> StatusBar();
  /// The place of box n (1 to 3) in the strip, for its entrance; the origin for another number.
  static rt::Point BoxPlace(int box);
  /// True when the box order by the scores the boxes show differs from that by the match's points.
  static bool OrderChanges();
  /// Sets the crown of a box's avatar on its frame's rim (see CROWN_SCALE).
  static void TuckCrown(syscode::AvatarAnimMov& avatar);

  static void Reset();
  /// The game screen has gone: the boxes' clip and the open buttons go with it.
  static void LetGoOfScreen();
  /// Has the drawings of the avatars' level frames parsed on a worker while the match is being
  /// prepared, and holds them until the boxes have made their frames (`LetGoOfFrames`): the
  /// first box to make its frame parsed them all on the loop's thread, in the frame that fills the
  /// boxes.
  static void ParseFramesAside();
  static void LetGoOfFrames();

 private:
  static StandingsModel Model();
  static void OpenButtons(int pnum);
  static void OnButton(int pnum, const std::string& which);
  static void OnStageClick(rt::Event& event);
  static void CloseButtons();
  static std::shared_ptr<std::function<void(rt::Event&)>>& StageListener();

  /// The user id of each box, by player number.
  static inline std::array<int64_t, BOXES + 1> boxids_{};
  static inline rt::Timer stagetimer_;
  static inline std::vector<std::shared_ptr<const rt::SvgDocument>> framesahead_;
  static inline uint64_t framesasked_ = 0;  // counts the asks, so that a late answer finds its own gone
};

}  // namespace velmora
