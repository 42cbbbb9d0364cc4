// The match's state machine: every STATE tag of a running match becomes what the screen does at
// once and the animations that it queues on the global sequencer, which the server waits for
// before it sends the next turn.
#include "runtime/display/Clip.h"
#include "runtime/tween/Tween.h"
#include "syscode/modules/Modules.h"
#include "syscode/platform/Platform.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/hall/MapPick.h"
#include "velmora/hall/Standings.h"
#include "velmora/hall/WaitingGameMov.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;

namespace {
// The preparation queues its step under this name and later reports it finished under the same
// name, so both uses have to share the constant.
constexpr const char* OPENWAIT_STEP = "WAITINGGAME_OPENWAIT";
constexpr int LONG_RULES_ADVERT_ROUND = 4;
constexpr int NORMAL_RULES_ADVERT_ROUND = 6;
constexpr int FREE_AREAS_FOR_LATE_ROUNDS = 3;
// The value of lpnum in a round's third and last turn. The boxes of the standings are reordered
// after that turn in the spreading and the free areas, but after each attack in the war.
constexpr int LAST_TURN = 3;
constexpr double BOX_FLY_DELAY = 0.5;
constexpr double BOX_FLY_SECONDS = 0.6;
constexpr double ROUNDS_GONE_BEFORE = 0.3;
constexpr double ROUNDS_GONE_AFTER = 0.7;
constexpr double PLANT_PAUSE = 0.5;

// Dereferences without a check: HandleState returns before it calls a handler when there is no
// global sequencer. Code that may run later, such as a window's callback, has to look at Sys::gsqc
// itself before using it.
syscode::SqControl& Sq() { return *Sys::gsqc; }
MatchParts& Parts() { return MatchParts::Current(); }

void PageCall(const char* name) { Util::ExternalCall(name); }

// The seats are stored at once, while the drawing of the highlight waits for its turn in the
// queue. Seats count from 1, so Highlight(0, 0) marks nobody.
void Highlight(int current, int defender) {
  Parts().standings->SetCurrent(current, defender);
  Standings::sqadd_HiliteCurrentPlayer();
}

// The points are read now, while queueing, not when the step plays. A seat without a player queues
// nothing.
void ScoreChange(int player) {
  if (const MatchPlayer* p = Game::Player(player)) Parts().standings->SqAddScoreChange(player, p->points);
}

void ScoreChanges() {
  for (int n = 1; n <= Game::SEATS; ++n) ScoreChange(n);
}

void MapChanges() { Parts().map->SqAddMapChanges(); }

// The call runs when the queue reaches it, so whatever static match state it reads, such as
// nextplayer, is that of the later moment and not of the queueing.
void QueueCall(std::function<void()> call) { Sq().AddCallBack2(std::move(call)); }

/// A marker clip of the game screen.
std::shared_ptr<rt::Clip> Soldier() { return Main::Part("ATTACKANIM"); }

// Dresses the one shared marker as a player's disc and moves it onto the given place. Without a
// place it stays where it was. Visibility is left alone: the callers hide or show the marker
// themselves.
void SetupAsDisc(int player, int value, const std::shared_ptr<rt::DisplayObject>& place) {
  auto soldier = Soldier();
  if (!soldier) return;
  if (auto* m = AreaMarkerMov::Of(soldier.get())) m->Disc(player, value);
  if (place) Util::MoveTo(*soldier, *place);
}

// Null when the seat has no player; SetupAsDisc accepts that and then does not move the marker.
std::shared_ptr<rt::DisplayObject> CastleMarkerOf(int player) {
  const MatchPlayer* p = Game::Player(player);
  return p ? Map::Marker(p->base) : nullptr;
}

void HandleLeaveButton() {
  auto leave = Main::Part("BTNLEAVEGAME");
  if (leave) leave->SetVisible(Game::LeaveButtonWanted());
}

/// Whether the screen holds a match: its players have come since the model was last reset, and
/// its state is one that a match goes through.
bool HoldsMatch() {
  if (!Game::Held(Game::tag_players)) return false;
  switch (Game::state) {
    case +MatchState::CastleChoice:
    case +MatchState::Spreading:
    case +MatchState::FreeAreas:
    case +MatchState::War:
    case +MatchState::WarTieBreak:
    case +MatchState::Preparation:
    case +MatchState::GameOver:
    case +MatchState::Closed: return true;
    default: return false;
  }
}

// In the war the answer depends on the round: round 4 counts under the long rules, but under the
// others only round 6 and later. The tie-break and the end of the game count in whatever round
// they come, the remaining states never.
bool RoundOfAdverts() {
  if (Game::state != +MatchState::War)
    return Game::state == +MatchState::WarTieBreak || Game::state == +MatchState::GameOver;
  const int from = Game::rules == Game::LONG_RULES ? LONG_RULES_ADVERT_ROUND : NORMAL_RULES_ADVERT_ROUND;
  return Game::gameround >= from;
}
}  // namespace

// The button is for a player who has no points left while exactly two players are still active, in
// the war or its tie-break.
bool Game::LeaveButtonWanted() {
  if (state != +MatchState::War && state != +MatchState::WarTieBreak) return false;
  // The seat is checked first because it is the index into players.
  if (!ValidSeat(iam) || players[static_cast<size_t>(iam)].points != 0) return false;
  if (CheckActivePlayers() != 2) return false;
  // After the result of a war round's last turn the button goes: in phase 21 with lpnum 3 it is
  // hidden, with lpnum 2 it stays.
  return !(state == +MatchState::War && phase == 21 && lpnum == LAST_TURN);
}

// Runs once per message with a STATE tag on a match screen. The handlers fill the queue and only
// the last line starts it; ProcessDataXML then looks at whether the sequencer runs to hold back
// the command and to tell the server whether the client is ready.
void Game::HandleState() {
  // ProcessCommandTag takes one command and ignores the rest until this is reset. It stands before
  // the early return, so that commands are still taken when there is no sequencer.
  commandprocessed = false;
  if (!Sys::gsqc) return;
  // Has to come before the state's handler: Handle_RECONNECT clears the sequencer and would throw
  // away the steps queued for this state.
  if (reconnect) {
    Handle_RECONNECT();
    reconnect = false;
  }
  // A friendly room's match has begun, in whichever state the server starts it: its screens take
  // over from the room's window, which cannot be open while its module is not loaded.
  if (state != +MatchState::Closed && syscode::Modules::Loaded(FRIENDLY_MODULE) &&
      syscode::WinMgr::WindowOpened(FRIENDLY_WINDOW))
    syscode::WinMgr::RemoveWindow(FRIENDLY_WINDOW);
  switch (state) {
    case +MatchState::Preparation: HandleState_PREPAREGAME(); break;
    case +MatchState::CastleChoice: HandleState_SELECTBASE(); break;
    case +MatchState::Spreading: HandleState_SPREADING(); break;
    case +MatchState::FreeAreas: HandleState_FREEAREAS(); break;
    case +MatchState::War: HandleState_WAR(); break;
    case +MatchState::WarTieBreak: HandleState_WAROVER(); break;
    case +MatchState::GameOver: HandleState_GAMEOVER(); break;
    case +MatchState::Closed: HandleState_AFTERGAME(); break;
    default: break;
  }
  if (RoundOfAdverts()) syscode::Platform::LoadInterstitial(nullptr, false);
  HandleLeaveButton();
  // A match screen without a match would leave the player nowhere: it offers the way back.
  Main::ShowWayBack(!HoldsMatch() && !ResultWindowOpen());
  // A handler that queued nothing leaves the sequencer idle, so the command of the same message is
  // processed at once. A sequencer already running is not started again.
  if (!Sq().running && !Sq().anims.empty()) Sq().Start("HandleState");
}

// Redraws the match from the model and hides the markers and overlays that earlier turns may have
// left on the screen. Parts that are absent are passed over.
void Game::UpdateGameScreen() {
  WaitingGameMov::Hide();
  Parts().map->Update();
  Standings::Update();
  PhaseDisplay::Update();
  for (const char* name : {"ATTACKANIM", "FASOLDIER1", "FASOLDIER2", "FASOLDIER3", "GAMEOVER", "SELECTRING", "QSHADER"})
    if (auto part = Main::Part(name)) part->SetVisible(false);
}

// Works in two passes. With the waiting window closed it queues a single step that opens it and
// returns; once the window is open, the second pass queues the actual preparation.
void Game::HandleState_PREPAREGAME() {
  RemoveResultWindow();
  if (!WaitingGameMov::Opened()) {
    // The match screen comes once the waiting window has opened: this handler then runs again.
    auto step = Sq().AddObj(OPENWAIT_STEP);
    step->Start = [] {
      WaitingGameMov::Open([] {
        // The second pass queues its steps before this one is reported finished, so the sequencer
        // finds them when it moves on instead of an empty queue.
        HandleState_PREPAREGAME();
        if (Sys::gsqc) Sys::gsqc->AnimFinished(OPENWAIT_STEP);
      });
    };
    return;
  }
  IngameChat::Create();
  Standings::UpdateChatButtons();
  PhaseDisplay::Init(Main::Part("PHASEDISPLAY"), Main::Part("TURNTABLE"), Main::Part("TURNSHADER"));
  syscode::WinMgr::UpdateBackground();
  Standings::ParseFramesAside();  // while the waiting window says farewell
  WaitingGameMov::sqadd_PrepareForGameIfUp();
  QueueCall([] {
    Standings::Update();
    Standings::LetGoOfFrames();
    Parts().standings->SetCurrent(nextplayer, defender);
    Standings::UpdateBoxOrder();
    Standings::HiliteCurrentPlayer();
    // The boxes fly in from the strip's origin while the waiting window closes.
    if (!WaitingGameMov::Opened()) return;
    // If the waiting window has gone by now, the boxes are not sent to the origin, and the tweens
    // below start from wherever they stand.
    for (int box = 1; box <= SEATS; ++box)
      if (auto clip = Standings::Box(box)) clip->SetPosition(0, 0);
  });
  Sq().AddDelay(BOX_FLY_DELAY);
  for (int box = 1; box <= SEATS; ++box) {
    Sq().PlayEffect("territory_select");
    auto step = Sq().AddTweenObj("BOXFLY");
    // The step owns this function, so a shared pointer to the step in its capture would keep it
    // alive for ever; hence the weak one.
    step->Start = [box, weak = std::weak_ptr<syscode::SqTweenStep>(step)] {
      auto self = weak.lock();
      auto clip = Standings::Box(box);
      if (!self) return;
      // Without a box there is no tween whose end could finish the step, so it moves on by itself
      // or the queue would stand still.
      if (!clip) return self->Next();
      // Asked for when the step starts, after the queued call above has updated the order of the
      // boxes.
      const rt::Point to = Standings::BoxPlace(box);
      self->AddTweenTo(clip, BOX_FLY_SECONDS, {{"x", to.x}, {"y", to.y}}, {.ease = rt::Ease::CubicInOut});
    };
  }
}

void Game::HandleState_SELECTBASE() {
  PhaseDisplay::Update();
  switch (phase) {
    case 0:
      PageCall("client_StartGame");
      UpdateGameScreen();
      PhaseDisplay::sqadd_ShowTurn();
      break;
    case 1:
      Highlight(nextplayer, 0);
      Parts().map->ShowAvailableAreas(true);
      // An opponent's pick brings up the waiting display at once. For my own pick the marker is
      // only made ready, as a disc of 1000 on my castle, and stays hidden while the castle on the
      // round table is shown.
      if (nextplayer != iam) {
        StartWaitForOpponentAreaSelection();
      } else if (auto soldier = Soldier()) {
        SetupAsDisc(iam, 1000, PhaseDisplay::GetCastle(iam));
        soldier->SetVisible(false);
        if (auto castle = PhaseDisplay::GetCastle(iam)) castle->SetVisible(true);
      }
      break;
    case 3:
      if (const MatchPlayer* p = Player(lpnum)) sqadd_ShieldMisson(p->base, true);
      // Only the long rules play the choice as a move of the marker to the new base; my castle on
      // the table is hidden first if the turn is mine. The map and score changes follow under
      // either rules.
      if (rules == LONG_RULES) {
        if (nextplayer == iam)
          if (auto castle = PhaseDisplay::GetCastle(iam)) castle->SetVisible(false);
        if (const MatchPlayer* p = Player(lpnum)) sqadd_SelectArea(lpnum, p->base);
        Highlight(0, 0);
      }
      MapChanges();
      ScoreChanges();
      break;
    default: break;
  }
}

void Game::HandleState_SPREADING() {
  switch (phase) {
    case 0:
      UpdateGameScreen();
      PhaseDisplay::sqadd_ShowTurn();
      if (gameround == 1) PhaseDisplay::sqadd_RoundsAppear();
      break;
    case 1:
      PhaseDisplay::sqadd_UpdateSign();
      Highlight(nextplayer, 0);
      // Queued, so that the areas light up only after the sign has been updated; the opponent's
      // waiting display below is held back in the same way.
      QueueCall([] { Parts().map->ShowAvailableAreas(true); });
      if (nextplayer != iam) {
        QueueCall([] { StartWaitForOpponentAreaSelection(); });
      } else if (auto soldier = Soldier()) {
        SetupAsDisc(iam, 200, CastleMarkerOf(iam));
        soldier->SetVisible(false);
      }
      break;
    case 2:
      PhaseDisplay::Update();
      if (nextplayer != iam) QueueCall([] { StartWaitForOpponentAreaSelection(); });
      break;
    case 3:
      PhaseDisplay::Update();
      if (const MatchPlayer* p = Player(nextplayer)) sqadd_SelectArea(nextplayer, p->selection);
      // Queued behind the selection step, which would otherwise lose its marker before it has
      // played.
      QueueCall([] { StopAttackAnim(true); });
      Sq().AddDelay(PLANT_PAUSE);
      break;
    case 4:
      Highlight(0, 0);
      Parts().mcq->SqAddShowQuestion();
      break;
    case 6: Parts().mcq->SqAddEvaluation(); break;
    case 7:
      PageCall("client_RotateBanner");
      PhaseDisplay::Update();
      Map::Combine(false);
      // The question may not be on the screen: a reconnect shows it again in phases 5 and 6, but
      // not in this one.
      if (Parts().mcq->Visible()) Parts().mcq->SqAddHideQuestion();
      sqadd_SpreadingAnim();
      QueueCall([] { Map::MoveAreaMarkersDefPos(); });
      MapChanges();
      Standings::sqadd_RestorePlayers();
      ScoreChanges();
      if (lpnum == LAST_TURN) Parts().standings->SqAddReorderBoxes();
      // The spreading's round signs leave once three or fewer areas are free, unless the last
      // round is reached. With warrounds at 6, say, and 3 areas free, they go in round 4, between
      // pauses of 0.3 and 0.7 seconds, but not in round 6.
      if (Map::GetFreeAreaNumber() <= FREE_AREAS_FOR_LATE_ROUNDS && gameround < warrounds) {
        Sq().AddDelay(ROUNDS_GONE_BEFORE);
        PhaseDisplay::sqadd_SpreadingRoundsDisappear();
        Sq().AddDelay(ROUNDS_GONE_AFTER);
      }
      break;
    default: break;
  }
}

void Game::HandleState_FREEAREAS() {
  switch (phase) {
    case 0:
      // Cleared before the redraw, so that the player of the last turn is not taken for the
      // current one while everybody answers the tip question.
      nextplayer = 0;
      UpdateGameScreen();
      PhaseDisplay::sqadd_FreeAreaAppear();
      PhaseDisplay::sqadd_ShowTurn();
      Highlight(0, 0);
      break;
    case 1: Parts().tip->SqAddShowQuestion(); break;
    case 3:
      PageCall("client_RotateBanner");
      Parts().tip->SqAddEvaluation();
      Parts().tip->SqAddHideQuestion();
      PhaseDisplay::sqadd_FreeAreasResult();
      // Tells phase 6 whether phase 4 came in between. Phase 4 clears it; if it is still set in
      // phase 6, nobody was asked to pick, and phase 6 does the highlight and pointer that phase 4
      // would have done.
      autoselected = true;
      break;
    case 4:
      autoselected = false;
      Map::Combine(false);
      Highlight(nextplayer, 0);
      if (rules == NORMAL_RULES) PhaseDisplay::sqadd_UpdateFreeAreasPointer();
      PrepareFASoldiers();
      if (nextplayer != iam) QueueCall([] { StartWaitForOpponentAreaSelection(); });
      break;
    case 6:
      Map::Combine(false);
      PrepareFASoldiers();
      StopAttackAnim();
      Parts().map->StopAreaSelection();
      if (autoselected) {
        Highlight(nextplayer, 0);
        if (rules == NORMAL_RULES) PhaseDisplay::sqadd_UpdateFreeAreasPointer();
      }
      sqadd_AttackAnimOccupy();
      MapChanges();
      if (Standings::OrderChanges()) Standings::sqadd_RestorePlayers();
      ScoreChanges();
      if (lpnum == LAST_TURN) Parts().standings->SqAddReorderBoxes();
      PhaseDisplay::sqadd_FreeAreasFinish();
      break;
    default: break;
  }
}

void Game::HandleState_WAR() {
  switch (phase) {
    case 0:
      PageCall("client_RotateBanner");
      // A round of the war opens with a multiple-choice question, whose showing lets the hidden
      // tip window's images go: they go now, before the round's turn board is made.
      if (!Parts().tip->Visible()) Parts().tip->Dispose();
      UpdateGameScreen();
      PhaseDisplay::sqadd_ShowTurn();
      if (gameround == 1) PhaseDisplay::sqadd_RoundsAppear();
      break;
    case 1:
      // The turn after a fortress was built, in phase 19, skips the pointer's update. The flag is
      // cleared below, so the skip lasts for one turn.
      if (!after_fortress) PhaseDisplay::sqadd_UpdateWarPointer();
      Highlight(nextplayer, 0);
      if (nextplayer != iam) QueueCall([] { StartWaitForOpponentAreaSelection(); });
      after_fortress = false;
      break;
    case 3:
      StopAttackAnim();
      Parts().map->StopAreaSelection();
      // Only the first seat with a selection attacks: with selections 0, 7 and 0 the step queued
      // is the attack of seat 2 on area 7. Without any selection nothing is queued.
      for (int n = 1; n <= SEATS; ++n) {
        const int area = players[static_cast<size_t>(n)].selection;
        if (area == 0) continue;
        sqadd_Attack(n, area);
        break;
      }
      break;
    case 4:
      Highlight(nextplayer, defender);
      // Called only for a player who watches the duel, not for the two who answer.
      if (iam != offender && iam != defender) PageCall("client_RotateBanner");
      QueueCall([] { Map::LetGoOfGreys(); });  // those the attack has hidden
      Parts().mcq->SqAddShowQuestion();
      break;
    case 6: Parts().mcq->SqAddEvaluation(); break;
    case 10: Parts().tip->SqAddShowQuestion(); break;
    case 12: Parts().tip->SqAddEvaluation(); break;
    case 15: sqadd_TowerDestroy(); break;
    case 17: sqadd_TowerBuild(); break;
    case 19:
      sqadd_FortressBuild();
      after_fortress = true;
      break;
    case 21: {
      // A duel can use the multiple-choice window, the tip window or both, so each is hidden only
      // if it is up.
      if (Parts().mcq->Visible()) Parts().mcq->SqAddHideQuestion();
      if (Parts().tip->Visible()) Parts().tip->SqAddHideQuestion();
      // Queued after the hiding of the windows, so the map is put together once they have gone.
      QueueCall([] {
        Map::Combine(false);
        Map::PrepareGreysAhead();
      });
      // The owner in the model decides which animation plays: the offender owning the area means
      // that the attack succeeded. Without an attacked area neither plays, but the changes of map
      // and score still follow.
      if (const MatchArea* area = Area(attackedarea)) {
        if (area->owner == offender) {
          sqadd_AttackAnimWin();
        } else {
          sqadd_AttackAnimLose();
        }
      }
      MapChanges();
      Standings::sqadd_RestorePlayers();
      ScoreChange(defender);
      ScoreChange(offender);
      Parts().standings->SqAddReorderBoxes();
      break;
    }
    default: break;
  }
  // Reached in every phase, also in those without a case of their own.
  PhaseDisplay::Order();
}

void Game::HandleState_WAROVER() {
  switch (phase) {
    case 0:
      // The tie-break is a tip question: the hidden multiple-choice window's images go now, as
      // the tip window's showing would let them go, before the turn board is made.
      if (!Parts().mcq->Visible()) Parts().mcq->Dispose();
      UpdateGameScreen();
      PhaseDisplay::sqadd_ShowTurn();
      Highlight(0, 0);
      break;
    case 1: Parts().tip->SqAddShowQuestion(); break;
    case 3: {
      Parts().tip->SqAddEvaluation();
      Parts().tip->SqAddHideQuestion();
      QueueCall([] { Map::Combine(false); });
      // ClearPerMessageTags does not clear the tip result, so it can still be read here if it came
      // with an earlier message.
      const int winner = syscode::IntVal(tag_tipresult["WINNER"]);
      const int second = syscode::IntVal(tag_tipresult["SECOND"]);
      ScoreChange(winner);
      // Seats start at 1, so a 0 means that there is no second player whose score changes.
      if (second > 0) ScoreChange(second);
      Standings::sqadd_RestorePlayers();
      Parts().standings->SqAddReorderBoxes();
      break;
    }
    default: break;
  }
  PhaseDisplay::Order();
}

void Game::HandleState_GAMEOVER() {
  if (phase != 0) return;
  PageCall("client_GameOver");
  // The clock of the last turn, a robot's pick, goes: nothing waits for a pick any more.
  Parts().map->StopAreaSelection();
  Parts().map->LetGoOfPicks();
  if (auto clock = Main::Part("MAPCLOCK")) {
    // The clock bobs and its WAIT child turns in tweens that repeat without end. They have to be
    // killed by hand, and over the whole subtree, or the child's would go on behind the hidden
    // clock.
    rt::Tween::KillTweensOf(clock.get(), rt::Tween::Scope::Subtree);
    clock->SetVisible(false);
  }
  // No question comes again: the hidden windows' images go before the last turn board is made.
  for (QuestionPart* window : {Parts().mcq, Parts().tip})
    if (!window->Visible()) window->Dispose();
  UpdateGameScreen();
  PhaseDisplay::sqadd_ShowTurn();
  Highlight(0, 0);
  sqadd_GameOverWin(true);
}

// Unlike the end of the game, which spares a window still visible, this lets both go in any case.
void Game::HandleState_AFTERGAME() {
  Parts().mcq->Dispose();
  Parts().tip->Dispose();
}

// Lines up the markers of the free areas at the round table: the shared marker takes the place of
// the current turn, and the FASOLDIER clips stand for the turns still to come.
void Game::PrepareFASoldiers() {
  auto table = PhaseDisplay::mc.lock();
  const double k = table ? table->ScaleX() : 1;
  for (int i = 1; i <= SEATS; ++i) {
    auto fasoldier = Main::Part(("FASOLDIER" + std::to_string(i)).c_str());
    if (fasoldier) {
      bool shown = i > lpnum;
      if (rules == NORMAL_RULES && state == +MatchState::FreeAreas) {
        const int mapareas = Map::areanum;
        // Under the normal rules no more markers stand than areas are left. With 20 areas and
        // three seats, round 6 leaves 20 - 18 = 2, so in turn 1 the second marker shows and the
        // third does not. The map's own count is preferred; areanum serves while it is 0.
        const int left = (mapareas > 0 ? mapareas : areanum) - SEATS * gameround;
        shown = shown && i <= std::min(SEATS, left);
      }
      fasoldier->SetVisible(shown);
    }
    std::shared_ptr<rt::Clip> clip = fasoldier;
    if (i == lpnum) {
      clip = Soldier();
      // A marker already visible is in use and keeps its look and place.
      if (!clip || clip->Visible()) continue;
      if (auto* m = AreaMarkerMov::Of(clip.get())) m->Setup(nextplayer, 200, 0);
      clip->SetVisible(true);
    } else if (fasoldier && fasoldier->Visible()) {
      // The long rules show no markers for the turns to come, so what was made visible above is
      // hidden again.
      if (rules == LONG_RULES) {
        fasoldier->SetVisible(false);
      } else if (i == 2) {
        if (auto* m = AreaMarkerMov::Of(fasoldier.get())) m->Setup(nextplayer, 200, 0);
      }
    }
    if (!clip) continue;
    if (auto container = std::dynamic_pointer_cast<rt::Container>(clip))
      if (auto value = container->ChildByName("CVALUE")) value->SetVisible(false);
    const rt::Point at = PhaseDisplay::SoldierPos(i);
    // Place, opacity and scale are set anew each time, because an earlier animation may have
    // changed them; the scale follows that of the round table.
    clip->SetPosition(at.x, at.y);
    clip->SetAlpha(1);
    clip->SetScale(k);
  }
}

// Shows that an opponent is picking: the areas open to him, his marker, the clock and the drum
// roll. It reads nextplayer when it runs, which for a queued call is later than the state's
// handler.
void Game::StartWaitForOpponentAreaSelection() {
  const int p = nextplayer;
  Parts().map->ShowAvailableAreas(true);
  if (auto soldier = Soldier()) {
    Util::StopAllChildrenMov(soldier.get());
    // The long rules put a disc on the player's castle, worth 1000 in the castle choice and 200 in
    // the spreading. Otherwise the marker is a soldier without its number, set up with 400 in the
    // war and 200 elsewhere.
    if (rules == LONG_RULES && state == +MatchState::CastleChoice) {
      SetupAsDisc(p, 1000, PhaseDisplay::GetCastle(p));
    } else if (rules == LONG_RULES && state == +MatchState::Spreading) {
      SetupAsDisc(p, 200, CastleMarkerOf(p));
    } else {
      if (auto* m = AreaMarkerMov::Of(soldier.get())) m->Setup(p, state == +MatchState::War ? 400 : 200, 0);
      if (auto value = soldier->ChildByName("CVALUE")) value->SetVisible(false);
    }
    soldier->SetVisible(true);
    // The marker is shared with the attack animations, so opacity and rotation are put back before
    // it is used again.
    soldier->SetAlpha(1);
    soldier->SetRotation(0);
  }
  Map::ShowWays(false, true);
  Map::ShowMapShields();
  PhaseDisplay::InitInfo();
  Map::AlignClock();
  ShowClock();
  MapPick::PrepareSelectRing();
  // Stopped first, so that the roll begins afresh when one wait follows another.
  syscode::Sounds::StopMusic("drum_roll_loop");
  syscode::Sounds::PlayMusic("drum_roll_loop");
}

}  // namespace velmora
