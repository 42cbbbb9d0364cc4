/*
 * Shows the mini tournament's bracket in a window drawn from static fields that the tags fill. The
 * code relies on an order for each message: ClearPerMessageTags, then TakeTag for its tags, then
 * DrawScreen, which opens the window or redraws the open one. While the window opens, opening_
 * holds redraws back; AfterOpen then draws the games again with their avatars and starts the tick
 * of the countdown. AfterClose puts the static state back to zero.
 */
#include "minitournament/MinitournamentWin.h"

#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/MiniTournamentApi.h"
#include "syscode/api/ResultApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"
#include "uibase/widgets/WindowParts.h"

namespace minitournament {

using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using syscode::WinMgr;

namespace {

constexpr const char* SCREEN = "MINITOUR";
constexpr const char* RESULT_WINDOW = "gameover.GameOver";
constexpr const char* REMAINING = "REMAINING";
constexpr const char* GAMESRUNNING = "GAMESRUNNING";
constexpr const char* FINISHED_FRAME = "FINISHED";
constexpr int GAMES_PER_ROUND = 9;
/// The game clip's frames: a game of the current round, of another round, an empty slot.
constexpr int CURRENT_GAME = 1;
constexpr int OTHER_GAME = 2;
constexpr int EMPTY_SLOT = 3;
/// The games' background: another game, the player's game, a game over.
constexpr int BG_OTHER = 1;
constexpr int BG_MINE = 2;
constexpr int BG_OVER = 3;
constexpr double INTRO_ALPHA = 0.2;
constexpr double PHASE_SECONDS = 2;
constexpr double MARKER_FADE_SECONDS = 0.8;
constexpr double MARKER_BOB_SECONDS = 0.3;
constexpr double MARKER_BOB = 8;
constexpr int MARKER_BOBS = 5;
constexpr const char* MARKERS[] = {"SWORD", "CANNON", "FLAG", "SHIELD", "TOWER"};

const syscode::WinRegistration<MinitournamentWin> WINDOW(MinitournamentWin::SYMBOL);

/// The bracket for the game module and the waiting hall.
class Bracket final : public syscode::MiniTournamentApi {
 public:
  void ClearPerMessageTags() override { MinitournamentWin::ClearPerMessageTags(); }
  void TakeTag(const std::string& element, const rt::Value& tag) override {
    if (element == "GAMEROOM") MinitournamentWin::tagproc_GAMEROOM(tag);
    if (element == "MINITOUR") MinitournamentWin::tagproc_MINITOUR(tag);
    if (element == "MTGAME") MinitournamentWin::tagproc_MTGAME(tag);
  }
  void DrawScreen() override { MinitournamentWin::DrawScreen(); }
  void Hide() override { MinitournamentWin::Hide(); }
  int State() const override { return MinitournamentWin::state; }
};
// The flag exists for its initializer, which runs with the file's static initialization. The
// object is a function-local static, so the pointer handed over stays valid after the lambda
// returns.
const bool PROVIDED = [] {
  static Bracket bracket;
  syscode::MiniTournamentApi::Provide(&bracket);
  return true;
}();

// Round 1 has no round number in its clip names: its game 4 is "GAME4", while the second game of
// round 2 is "GAME2_2".
std::string GameName(int round, int n) {
  return round == 1 ? "GAME" + std::to_string(n) : "GAME" + std::to_string(round) + "_" + std::to_string(n);
}

std::string Me() { return std::to_string(Sys::mydata.id); }

/// A caption followed by its colon, with the no-break space that French puts before it.
std::string Colon(const char* id) { return Lang::Get(id) + "\u00a0:"; }

}  // namespace

// Just the two tags that DoDrawScreen tests for presence are dropped; the games and the numbers
// read from MINITOUR last into later messages.
void MinitournamentWin::ClearPerMessageTags() {
  gameroom_tag = rt::Value();
  minitournament_tag = rt::Value();
}

void MinitournamentWin::tagproc_GAMEROOM(const rt::Value& tag) {
  gameroom_tag = tag;
  if (!mc || Sys::screen == SCREEN) return;
  // Taken even while the window is opening, so the ticks that AfterOpen starts count from the new
  // value. The drawing below waits until opening_ is false.
  mc->StartCountdown(Util::NumberVal(tag["REMAINING"]));
  if (mc->opening_) return;
  mc->SetStatePanel(REMAINING, Colon("remaining_time_to_start"));
  mc->UpdateCountdown();
}

void MinitournamentWin::tagproc_MINITOUR(const rt::Value& tag) {
  minitournament_tag = tag;
  state = syscode::IntVal(tag["STATE"]);
  currentround = syscode::IntVal(tag["CURRENTROUND"]);
  currentlyplaying = syscode::IntVal(tag["PLAYING"]);
  iamout = Util::NumberVal(tag["IAMOUT"]) != 0;
  remaining = Util::NumberVal(tag["REMAINING"]);
}

void MinitournamentWin::tagproc_MTGAME(const rt::Value& tag) {
  const int round = RoundOf(tag);
  if (round == 0) return;
  // DrawScreen raises this flag, so the first game tag after a redraw empties all three rounds,
  // and the tags that follow build a new set. A message without MTGAME tags leaves the old games
  // in place.
  if (resetgames) {
    for (auto& list : games) list.clear();
    resetgames = false;
  }
  auto& list = games[static_cast<size_t>(round - 1)];
  // The index is the order of arrival within the round, from 1; the same order picks the clip in
  // DrawGames.
  list.push_back(ReadGame(tag, static_cast<int>(list.size()) + 1));
}

void MinitournamentWin::DrawScreen() {
  if (!mc) {
    // A player who is out sees the result first; the bracket follows once it has closed.
    if (iamout && WinMgr::WindowOpened(RESULT_WINDOW)) return;
    WinMgr::OpenWindow(SYMBOL);
  } else {
    mc->DoDrawScreen();
  }
  // The lists are just marked as old here, not emptied, since AfterOpen still draws from them.
  resetgames = true;
}

void MinitournamentWin::Hide() {
  if (mc) WinMgr::CloseWindow(mc.get());
}

void MinitournamentWin::Reset() {
  state = currentround = currentlyplaying = 0;
  remaining = 0;
  iamout = false;
  for (auto& list : games) list.clear();
  resetgames = false;
  ClearPerMessageTags();
}

std::shared_ptr<rt::Clip> MinitournamentWin::Clip(const std::string& path) const {
  return std::dynamic_pointer_cast<rt::Clip>(Find(path));
}

void MinitournamentWin::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  windowopened = false;
  Util::StopAllChildrenMov(this);
  parts_.Show("BOUNDS", false);
  uibase::WindowButtons::SetUpClose(*this, "BTNBACK", rt::Bind(this, &MinitournamentWin::OnBack));
  if (auto help = Child<uibase::VuzoButton>("BTNHELP")) {
    help->SetIcon(uibase::WindowButtons::HELP_ICON);
    help->AddEventClick([](syscode::TouchEvent&) { uibase::WindowButtons::OpenHelp(HELP_TAB, HELP_SUBTAB); });
  }
  parts_.Show("INTRO", false);
  if (auto npc = std::dynamic_pointer_cast<uibase::VuzoCharacters>(Find("INTRO.NPC"))) npc->Set("GENERAL");
  DrawTrophies();
  DoDrawScreen();
  // Set last, since DoDrawScreen returns at once while it is true.
  opening_ = true;
}

void MinitournamentWin::AfterOpen() {
  opening_ = false;
  windowopened = true;
  // This pass differs from the one in Prepare: windowopened is now true, so the seats' avatars are
  // shown.
  DrawGames();
  timer_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &MinitournamentWin::UpdateCountdown));
}

void MinitournamentWin::AfterClose() {
  timer_ = rt::Timer();
  windowopened = false;
  Reset();
}

// Both commands leave the window open; it goes when Hide is called. On another screen of the
// waiting hall the player leaves the room with EXITROOM, on the MINITOUR screen by changing to the
// GAME hall.
void MinitournamentWin::OnBack() {
  // Opened by a link away from the waiting hall (over the village), no answer of the server
  // would take it away: it closes.
  if (!Sys::InWaitingHall(Sys::screen)) return Hide();
  if (Sys::screen != SCREEN) return syscode::Comm::SendCommand("EXITROOM", {});
  syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "GAME"}});
}

void MinitournamentWin::EnableBack(bool enabled) {
  if (auto back = Child<uibase::VuzoButton>("BTNBACK")) back->SetEnabled(enabled);
}

// Keeps the moment and the seconds left at that moment. UpdateCountdown works out the rest from
// the loop's time, so late ticks add no drift.
void MinitournamentWin::StartCountdown(double seconds) {
  reftime = rt::Loop::Current().NowMs();
  remsec = seconds;
}

void MinitournamentWin::SetStatePanel(const char* frame, const std::string& caption) {
  parts_.Frame("MTOURSTATE", frame);
  // The conversion to std::string makes this compare the text; two const char pointers would
  // compare addresses.
  if (std::string(frame) == REMAINING) parts_.SetText("MTOURSTATE.C_REMAINING", caption);
}

// Takes the first case that fits: waiting in a room, then no tournament tag, then the tournament's
// state. Away from the MINITOUR screen a GAMEROOM tag therefore wins over a MINITOUR tag of the
// same message.
void MinitournamentWin::DoDrawScreen() {
  if (opening_) return;
  parts_.SetText("LOGO.TITLE", Lang::Get("minitournament"));
  if (!gameroom_tag.IsAbsent() && !gameroom_tag.IsNull() && Sys::screen != SCREEN) {
    // Waiting in the room for the start.
    SetStatePanel(REMAINING, Colon("remaining_time_to_start"));
    StartCountdown(Util::NumberVal(gameroom_tag["REMAINING"]));
    UpdateCountdown();
    DrawPage();
    return EnableBack(true);
  }
  if (minitournament_tag.IsAbsent() || minitournament_tag.IsNull()) {
    SetStatePanel(REMAINING, "");
    // Cleared along with the field: UpdateCountdown skips a text equal to countdown_, so a stale
    // copy would leave the field blank if the same time came again.
    countdown_.clear();
    parts_.SetText("MTOURSTATE.REMAINING", "");
    return EnableBack(true);
  }
  // During the countdown and the games the button works only for a player who is out; the last
  // branch below enables it for everyone.
  EnableBack(iamout);
  if (state == COUNTDOWN) {
    SetStatePanel(REMAINING, Colon(currentround <= 1 ? "remaining_time_to_start" : "remaining_to_next_game"));
    StartCountdown(remaining);
    UpdateCountdown();
  } else if (state == RUNNING) {
    parts_.Frame("MTOURSTATE", GAMESRUNNING);
    parts_.SetText("MTOURSTATE.C_STATE", Lang::Get(currentround == 3   ? "final"
                                                   : currentround == 2 ? "semi_final"
                                                                       : "qualifying"));
    parts_.SetText("MTOURSTATE.C_INGAMEPLAYERS", Colon("currently_playing"));
    parts_.SetText("MTOURSTATE.INGAMEPLAYERS", Util::FormatNumber(currentlyplaying));
  } else {
    EnableBack(true);
    parts_.Frame("MTOURSTATE", FINISHED_FRAME);
    parts_.SetText("MTOURSTATE.CAPTION", Lang::Get("minitournament_finished"));
  }
  DrawPage();
}

void MinitournamentWin::UpdateCountdown() {
  if (opening_) return;
  auto panel = Clip("MTOURSTATE");
  if (!panel || panel->CurrentFrameLabel() != REMAINING) return;
  // With 90 seconds left at the start and 30.4 passed, 30 is taken off and 60 is shown. Once the
  // rounded time is past 90 the text is empty.
  const double elapsed = std::round(static_cast<double>(rt::Loop::Current().NowMs() - reftime) / 1000.0);
  const bool running = reftime > 0 && remsec > 0 && elapsed <= remsec;
  const std::string text = running ? Util::FormatRemaining(rt::Value(remsec - elapsed)) : "";
  if (text == countdown_) return;
  countdown_ = text;
  parts_.SetText("MTOURSTATE.REMAINING", text);
}

void MinitournamentWin::DrawTrophies() {
  const syscode::ResultApi* result = syscode::ResultApi::Get();
  const syscode::ResultApi::MiniTournamentResult last =
      result ? result->LastMiniTournament() : syscode::ResultApi::MiniTournamentResult{};
  const std::string xp = "+" + Util::FormatNumber(last.prize_xp) + " " + Lang::Get("xp");
  const std::vector<std::string>& cups = Sys::mydata.mtcups;
  // The first fit counts: a place in a finished final, then being out, then the cup collection.
  // With fewer than three cup entries the panel is hidden, as the loop below reads three.
  if (last.round == 3 && state == FINISHED && last.place > 0) {
    parts_.Frame("TROPHIES", "WIN");
    parts_.Frame("TROPHIES.CUP", last.place);
    parts_.SetText("TROPHIES.XP", xp);
    parts_.SetText("TROPHIES.CAPTION", Lang::Get("your_trophies"));
  } else if (iamout && last.place > 1 && last.round > 0) {
    parts_.Frame("TROPHIES", "OUT");
    parts_.SetText("TROPHIES.OUTTEXT", Lang::Get("try_next_time"));
    parts_.SetText("TROPHIES.C_YOURPLACE", Lang::Get("your_place"));
    parts_.SetText("TROPHIES.YOURPLACE", PlaceRange(last.round, last.place));
    // PlaceRange has no range for the final, so the field is hidden there; round 2 with place 3
    // shows "7-9".
    parts_.Show("TROPHIES.YOURPLACE", last.round < 3);
    parts_.SetText("TROPHIES.C_XP", Lang::Get("you_got"));
    parts_.SetText("TROPHIES.XP", xp);
  } else if (cups.size() >= 3) {
    parts_.Frame("TROPHIES", "NOTFINISHED");
    bool any = false;
    for (int i = 1; i <= 3; ++i) {
      const double count = Util::NumberVal(rt::Value(cups[static_cast<size_t>(i - 1)]));
      any = any || count > 0;
      parts_.SetText("TROPHIES.C" + std::to_string(i), Util::FormatNumber(count));
      parts_.Frame("TROPHIES.ICON" + std::to_string(i), count > 0 ? 1 : 2);
    }
    parts_.SetText("TROPHIES.CAPTION", Lang::Get(any ? "your_trophies" : "collect_trophies"));
  } else {
    parts_.Show("TROPHIES", false);
  }
}

// Each branch sets the alpha and the three visibilities itself, so the result doesn't depend on
// the state drawn before. TOP3 takes the place of the final's clip, GAME3_1, once the tournament
// is finished.
void MinitournamentWin::DrawPage() {
  DrawGames();
  auto content = Find("CONTENT");
  if (state == FINISHED) {
    if (content) content->SetAlpha(1);
    parts_.Show("INTRO", false);
    parts_.Show("CONTENT.GAME3_1", false);
    parts_.Show("TOP3", true);
    DrawTop3();
  } else if (state == NONE) {
    if (content) content->SetAlpha(INTRO_ALPHA);
    parts_.Show("INTRO", true);
    parts_.SetText("INTRO.SPEECH", Lang::Get("minitournament_info2"));
    parts_.Show("TOP3", false);
    parts_.Show("CONTENT.GAME3_1", true);
  } else {
    if (content) content->SetAlpha(1);
    parts_.Show("INTRO", false);
    parts_.Show("TOP3", false);
    parts_.Show("CONTENT.GAME3_1", true);
  }
}

void MinitournamentWin::DrawGames() {
  for (int round = 1; round <= ROUNDS; ++round) {
    const auto& list = games[static_cast<size_t>(round - 1)];
    for (int n = 1; n <= GAMES_PER_ROUND; ++n) {
      auto clip = Clip("CONTENT." + GameName(round, n));
      if (!clip) continue;  // rounds 2 and 3 have fewer games
      // A slot past the end of the list gets a null game, which DrawGame shows as empty. A tenth
      // game in a round would not be drawn.
      DrawGame(*clip, round, n <= static_cast<int>(list.size()) ? &list[static_cast<size_t>(n - 1)] : nullptr);
    }
  }
}

void MinitournamentWin::DrawGame(rt::Clip& clip, int round, const BracketGame* game) {
  if (!game) {
    syscode::Imitation::GotoFrame(clip, EMPTY_SLOT);
    return;
  }
  syscode::Imitation::GotoFrame(clip, round == currentround ? CURRENT_GAME : OTHER_GAME);
  // All the markers are hidden first; PlaceMarker then shows at most two, one for the player who
  // acts and one for the defender.
  for (const char* marker : MARKERS)
    if (auto m = clip.ChildByName(marker)) m->SetVisible(false);
  if (auto phase = clip.Child<rt::Container>("PHASE")) {
    if (auto strip = phase->ChildByName("STRIP"))
      rt::Tween::To(strip, PHASE_SECONDS, {{"scaleX", FillFraction(*game)}});
  }
  bool mine = false;
  for (int k = 1; k <= 3; ++k) {
    const BracketSeat& seat = game->seats[static_cast<size_t>(k - 1)];
    auto box = clip.Child<rt::Clip>("SCORE" + std::to_string(k));
    if (!box) continue;
    syscode::Imitation::GotoFrame(*box, k);
    const bool me = seat.userid == Me();
    mine = mine || me;
    if (auto avatar = box->Child<syscode::AvatarMov>("AVATAR")) {
      avatar->DisableClick();
      if (windowopened && !seat.userid.empty())
        avatar->ShowUID(seat.userid);
      else
        avatar->Clear();
    }
    if (auto field = uibase::LabelField(box->ChildByName("SCORE")))
      Util::SetText(*field, Util::FormatNumber(seat.points));
    if (auto castle = box->Child<rt::Clip>("CASTLE")) syscode::Imitation::GotoFrame(*castle, 1 + seat.basestate);
    if (auto rank = box->Child<rt::Clip>("RANK")) {
      rank->SetVisible(game->state == GAME_OVER);
      // Frame 1 is kept for the player's own win; another player's win is frame 2, second place 3
      // and third place 4, whoever holds it.
      if (game->state == GAME_OVER) syscode::Imitation::GotoFrame(*rank, seat.place == 1 && me ? 1 : seat.place + 1);
    }
  }
  // Seats count from 1 here; the 0 that ReadGame gives for a missing value places no marker.
  if (game->curplayer >= 1 && game->curplayer <= 3) {
    const char* acting =
        game->state == GAME_WAR ? (game->baseattack && game->defender > 0 ? "CANNON" : "SWORD") : "FLAG";
    PlaceMarker(clip, acting, game->curplayer);
  }
  if (game->defender >= 1 && game->defender <= 3)
    PlaceMarker(clip, game->baseattack ? "TOWER" : "SHIELD", game->defender);
  if (auto bg = clip.Child<rt::Clip>("BG"))
    syscode::Imitation::GotoFrame(*bg, mine ? BG_MINE : game->state == GAME_OVER ? BG_OVER : BG_OTHER);
  // The scores are outlined texts, drawn into the images of their boxes: those are made anew.
  syscode::Imitation::FreeBitmapAll(&clip);
  syscode::Imitation::UpdateAll(&clip);
}

void MinitournamentWin::PlaceMarker(rt::Clip& game, const char* name, int seat) {
  auto marker = game.ChildByName(name);
  auto box = game.ChildByName("SCORE" + std::to_string(seat));
  if (!marker || !box) return;
  marker->SetVisible(true);
  // The position serves as memory: if the marker already stands at this box's x, a redraw leaves
  // its animation alone. This works because the bob changes y alone, and as long as the boxes
  // differ in x.
  if (marker->X() == box->X()) return;
  // A marker that moves to another seat comes in and bobs above its box.
  rt::Tween::KillTweensOf(marker.get());
  marker->SetX(box->X());
  marker->SetY(box->Y() - marker->Height() / 2);
  rt::Tween::FromTo(marker, MARKER_FADE_SECONDS, {{"alpha", 0}}, {{"alpha", 1}});
  rt::TweenOptions bob;
  // 5 * 2 - 1 = 9 repeats make ten runs of 0.3 seconds, five up and five back, so with yoyo the
  // marker ends at its resting y after 3 seconds.
  bob.repeat = MARKER_BOBS * 2 - 1;
  bob.yoyo = true;
  rt::Tween::To(marker, MARKER_BOB_SECONDS, {{"y", marker->Y() - MARKER_BOB}}, bob);
}

void MinitournamentWin::DrawTop3() {
  const auto& final_round = games[ROUNDS - 1];
  if (final_round.empty()) return;
  const BracketGame& final_game = final_round.front();
  const std::vector<int> order = SeatsByPlace(final_game);
  for (int i = 1; i <= 3; ++i) {
    // The order turns a place into a seat index. If the third seat won, order[0] is 2: the
    // winner's name comes from seats[2] and BORDER1 goes to frame 3, while the prize goes by
    // place.
    const BracketSeat& seat = final_game.seats[static_cast<size_t>(order[static_cast<size_t>(i - 1)])];
    const std::string n = std::to_string(i);
    if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(Find("TOP3.AVATAR" + n))) {
      avatar->DisableClick();
      if (windowopened && !seat.userid.empty()) avatar->ShowUID(seat.userid);
    }
    parts_.SetText("TOP3.NAME" + n, seat.name);
    parts_.SetText("TOP3.XP" + n, Util::FormatNumber(PRIZES[static_cast<size_t>(i - 1)]) + " " + Lang::Get("xp"));
    parts_.Frame("TOP3.BORDER" + n, order[static_cast<size_t>(i - 1)] + 1);
  }
}

}  // namespace minitournament
