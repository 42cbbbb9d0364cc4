// The parts of the match screen that the state machine drives in order and that its tests stand
// in for: the map view, the score boxes, the waiting hall, the two question windows and the
// in-game chat. Each is a small interface that the part implements; the match reaches it through
// `MatchParts`, and calls what else it needs of those parts directly.
#pragma once

#include <memory>
#include <optional>

#include "runtime/display/Geometry.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
}  // namespace rt

namespace velmora {

/// The map view as the match drives it.
class MapPart {
 public:
  virtual ~MapPart() = default;
  /// Stops any area pick and redraws the areas from the model.
  virtual void Update() = 0;
  virtual void StartAreaSelection() = 0;
  virtual void StopAreaSelection() = 0;
  /// Queues the changes of the areas since the last message.
  virtual void SqAddMapChanges() = 0;
  virtual void ShowAvailableAreas(bool show) = 0;
  /// Lays the map view out for the stage; false while there is no view to lay out.
  virtual bool AlignToStage() = 0;
  /// The match is over: no pick comes again, so what only a pick shows may go.
  virtual void LetGoOfPicks() = 0;
};

/// The score boxes as the match and its chat drive them.
class StandingsPart {
 public:
  virtual ~StandingsPart() = default;
  /// Plays an emoticon on a seat's avatar in its score box; true when the avatar could.
  virtual bool ShowEmotion(int seat, int emoticon) = 0;
  /// The stage position of a seat's score box; none while the boxes are not shown.
  virtual std::optional<rt::Point> BoxPosition(int seat) = 0;
  virtual void SetVisible(bool visible) = 0;
  /// The player on turn and the one attacked (0: none).
  virtual void SetCurrent(int current, int defender) = 0;
  /// Queues a box's count up to a player's new points.
  virtual void SqAddScoreChange(int player, double points) = 0;
  virtual void SqAddReorderBoxes() = 0;
};

/// The waiting hall as the match's messages drive it.
class HallPart {
 public:
  virtual ~HallPart() = default;
  /// The hall's one-time set-up, when the module first shows.
  virtual void Init() = 0;
  virtual void Hide() = 0;
  virtual void DrawScreen() = 0;
};

/// One question window (multiple choice or tip); every call does nothing while it has none.
class QuestionPart {
 public:
  virtual ~QuestionPart() = default;
  virtual bool Visible() = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Dispose() = 0;
  virtual void Align() = 0;
  virtual void StartInput() = 0;
  virtual void SqAddShowQuestion() = 0;
  virtual void SqAddEvaluation() = 0;
  virtual void SqAddHideQuestion() = 0;
  /// The window's clip, for the castle hit: its EXPLOSION and BIG_AREAMARKER and third frame.
  virtual std::shared_ptr<rt::Clip> Clip() = 0;
  virtual void ShowTowers() = 0;
};

/// The in-game chat as the match drives it.
class ChatPart {
 public:
  virtual ~ChatPart() = default;
  virtual void Hide() = 0;
};

/// The game screen as the map finds the clips on it that it places: the pick clock (`MAPCLOCK`),
/// the select ring (`SELECTRING`), the round table (`PHASEDISPLAY`), the moving soldier
/// (`ATTACKANIM`), whose tweens time the arrow pulses, and the subject panel (`MHSUBJECTS`).
class ScreenPart {
 public:
  virtual ~ScreenPart() = default;
  /// The game screen, over which the overlay captions lie; null while none is made.
  virtual rt::Container* Screen() = 0;
  /// A named clip of the game screen; null without one.
  virtual rt::DisplayObject* Part(const char* name) = 0;
};

/// The parts that the match drives: the game module's own, until a test puts others in. Not owned.
struct MatchParts {
  MapPart* map;
  StandingsPart* standings;
  HallPart* hall;
  QuestionPart* mcq;
  QuestionPart* tip;
  ChatPart* chat;
  ScreenPart* screen;

  static MatchParts& Current();
  /// Back to the game module's own parts.
  static void Reset();
};

}  // namespace velmora
