/*
 * Forwards the part interfaces of the match to the classes that do the work, nearly all through
 * static functions or a static `mc`, so the adapters hold no state of their own. `OwnParts` makes
 * one static adapter of each kind and returns a table of plain pointers to them;
 * `MatchParts::Current` keeps one changeable copy of that table, and `Reset` writes the own
 * adapters back into it. Callers get a reference, so a pointer replaced in the table counts from
 * the next call through it. The question slots and the screen read `mc` anew at each call and so
 * follow whichever window or screen is up.
 */
#include "velmora/game/MatchParts.h"

#include "runtime/display/Clip.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Main.h"
#include "velmora/hall/Standings.h"
#include "velmora/hall/Waithall.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

namespace {
class MapView final : public MapPart {
 public:
  void Update() override { Map::Update(); }
  void StartAreaSelection() override { Map::StartAreaSelection(); }
  void StopAreaSelection() override { Map::StopAreaSelection(); }
  void SqAddMapChanges() override { Map::sqadd_MapChanges(); }
  void ShowAvailableAreas(bool show) override { Map::ShowAvailableAreas(show); }
  bool AlignToStage() override {
    if (!Map::mc) return false;
    Map::AlignMap();
    return true;
  }
  void LetGoOfPicks() override { Map::LetGoOfPicks(); }
};

class ScoreBoxes final : public StandingsPart {
 public:
  bool ShowEmotion(int seat, int emoticon) override { return Standings::ShowEmotion(seat, emoticon); }
  // The box is looked up first, so a seat without one gives no value and `BoxPosition` is asked
  // only about a box that exists.
  std::optional<rt::Point> BoxPosition(int seat) override {
    if (!Standings::Box(seat)) return std::nullopt;
    return Standings::BoxPosition(seat);
  }
  void SetVisible(bool visible) override { Standings::SetVisible(visible); }
  void SetCurrent(int current, int defender) override {
    Standings::current_player = current;
    Standings::defender_player = defender;
  }
  void SqAddScoreChange(int player, double points) override { Standings::sqadd_ScoreChange(player, points); }
  void SqAddReorderBoxes() override { Standings::sqadd_ReorderBoxes(); }
};

class WaitingHall final : public HallPart {
 public:
  void Init() override { Waithall::Init(); }
  void Hide() override { Waithall::Hide(); }
  void DrawScreen() override { Waithall::DrawScreen(); }
};

/// A question window class with a static `mc`, whichever window of it is up.
template <class W>
class QuestionSlot : public QuestionPart {
 public:
  bool Visible() override { return W::mc && W::mc->Visible(); }
  void Show() override {
    if (W::mc) W::mc->Show();
  }
  void Hide() override {
    if (W::mc) W::mc->Hide();
  }
  // Called on the class and not through `mc`, so unlike its neighbours it runs even while no
  // window is up.
  void Dispose() override { W::Dispose(); }
  void Align() override {
    if (W::mc) W::mc->AlignFunc();
  }
  void StartInput() override {
    if (W::mc) W::mc->StartInput();
  }
  void SqAddShowQuestion() override {
    if (W::mc) W::mc->sqadd_ShowQuestion();
  }
  void SqAddHideQuestion() override {
    if (W::mc) W::mc->sqadd_HideQuestion();
  }
  std::shared_ptr<rt::Clip> Clip() override { return W::mc; }
  void ShowTowers() override {
    if (W::mc) W::mc->ShowTowers();
  }
};

// The window classes name their evaluation step differently, so the template leaves this call open
// and each slot supplies its own.
class ChoiceSlot final : public QuestionSlot<MCQuestionMov> {
 public:
  void SqAddEvaluation() override {
    if (MCQuestionMov::mc) MCQuestionMov::mc->sqadd_Evaluation();
  }
};

class TipSlot final : public QuestionSlot<GuessQuestionMov> {
 public:
  void SqAddEvaluation() override {
    if (GuessQuestionMov::mc) GuessQuestionMov::mc->sqadd_Evaluate();
  }
};

class MatchChat final : public ChatPart {
 public:
  void Hide() override { IngameChat::Hide(); }
};

class GameScreen final : public ScreenPart {
 public:
  rt::Container* Screen() override { return Main::mc.get(); }
  rt::DisplayObject* Part(const char* name) override { return Main::mc ? Main::mc->ChildByName(name).get() : nullptr; }
};

// The adapters are function statics, so every call returns the same addresses and the table's raw
// pointers hold without an owner. The values must follow the field order of `MatchParts`: `mcq`
// and `tip` share a type, so the compiler would accept them swapped.
MatchParts OwnParts() {
  static MapView map;
  static ScoreBoxes standings;
  static WaitingHall hall;
  static ChoiceSlot mcq;
  static TipSlot tip;
  static MatchChat chat;
  static GameScreen screen;
  return {&map, &standings, &hall, &mcq, &tip, &chat, &screen};
}
}  // namespace

MatchParts& MatchParts::Current() {
  static MatchParts parts = OwnParts();
  return parts;
}

void MatchParts::Reset() { Current() = OwnParts(); }

}  // namespace velmora
