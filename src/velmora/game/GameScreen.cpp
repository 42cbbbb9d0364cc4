// The parts of the match screen that the state machine draws at once: the waiting clock while an
// opponent picks, and the redrawing of the whole match after a reconnect.
#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Sys;
using syscode::Util;

namespace {
MatchParts& Parts() { return MatchParts::Current(); }
constexpr int WAIT_CLOCK_FRAME = 2;
constexpr double NAME_ROOM = 350;
constexpr double NAME_MARGIN = 8;
constexpr double CLOCK_POP_SECONDS = 0.5;
constexpr double CLOCK_BOB = 15;
constexpr double CLOCK_BOB_SECONDS = 0.75;
constexpr double WAIT_TURN_SECONDS = 1;

void ShowClockName(rt::Container& clock, const MatchPlayer& p) {
  auto field = Util::FieldOf(clock.ChildByName("NAME"));
  if (!field) return;
  field->SetScaleX(1);
  Util::SetText(*field, syscode::Lang::Get("xy_turns", p.name));
  const double width = field->TextWidth() + NAME_MARGIN;
  if (width > NAME_ROOM) {
    field->SetWidth(width);
    field->SetScaleX(NAME_ROOM / width);
  }
}

void AnimateClock(rt::Clip& clock) {
  auto self = std::static_pointer_cast<rt::Clip>(clock.shared_from_this());
  rt::Tween::KillTweensOf(&clock);
  const double scale = Map::clockscale > 0 ? Map::clockscale : clock.ScaleX();
  clock.SetScale(scale);
  const double y = clock.Y();
  // Its images are made at its full size before it pops up from nothing.
  syscode::Imitation::UpdateAll(&clock);
  rt::Tween::FromTo(self, CLOCK_POP_SECONDS, {{"alpha", 0}, {"scale", 0}}, {{"alpha", 1}, {"scale", scale}},
                    {.ease = rt::Ease::BounceOut});
  rt::Tween::FromTo(self, CLOCK_BOB_SECONDS, {{"y", y}}, {{"y", y + CLOCK_BOB}},
                    {.ease = rt::Ease::QuadInOut, .repeat = -1, .yoyo = true});
  if (auto wait = clock.Child<rt::Clip>("WAIT")) {
    rt::Tween::FromTo(wait, WAIT_TURN_SECONDS, {{"frame", 1}}, {{"frame", wait->TotalFrames()}},
                      {.ease = rt::Ease::Linear, .repeat = -1});
  }
}

/// The window that a reconnect in this state and phase shows again, or none.
QuestionPart* ReconnectWindow() {
  const MatchParts& parts = MatchParts::Current();
  const int state = Game::state, phase = Game::phase;
  if ((state == +MatchState::FreeAreas || state == +MatchState::WarTieBreak) && (phase == 2 || phase == 3))
    return parts.tip;
  if (state == +MatchState::War && (phase == 5 || phase == 6)) return parts.mcq;
  if (state == +MatchState::War && (phase == 11 || phase == 12)) return parts.tip;
  if (state == +MatchState::War && phase == 15) {
    if (Game::Held(Sys::tag_tipquestion)) return parts.tip;
    if (!Game::Held(Sys::tag_question))
      Sys::tag_question = rt::Value::MakeRecord({{"Q", ""}, {"OP1", ""}, {"OP2", ""}, {"OP3", ""}, {"OP4", ""}});
    return parts.mcq;
  }
  // A reconnect while the spreading round's question is asked or answered shows it again, as in
  // the war's duel.
  if (state == +MatchState::Spreading && (phase == 5 || phase == 6)) return parts.mcq;
  return nullptr;
}
}  // namespace

void Game::ShowClock() {
  auto clock = Main::Part("MAPCLOCK");
  const MatchPlayer* p = Player(nextplayer);
  if (!clock || !p) return;
  clock->SetVisible(true);
  clock->GotoAndStop(WAIT_CLOCK_FRAME);
  if (auto bg = clock->ChildByName("BG2")) Util::SwapSkin(bg, Main::SKIN_MODULE, "TimerAreaBg");
  if (auto field = Util::FieldOf(clock->ChildByName("NAME")))
    Util::SwapTextcolor(*field, "timerAreaCaptionColor", Main::SKIN_MODULE);
  ShowClockName(*clock, *p);
  if (auto avatar = clock->Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(rt::Value(p->id));
  if (auto frame = clock->Child<rt::Clip>("AFRAME")) frame->GotoAndStop(nextplayer);
  // The mirror learns of the clock's frame, skins, name and avatar frame before it pops in; the
  // images of the last turn's name are made again, or it would show beside this turn's avatar;
  // the waiting panel then stands on the clock's place, wholly on the screen.
  syscode::Imitation::GotoFrame(*clock, WAIT_CLOCK_FRAME);
  syscode::Imitation::FreeBitmapAll(clock.get());
  Map::AlignClock();
  AnimateClock(*clock);
}

void Game::Handle_RECONNECT() {
  Util::ExternalCall("client_StartGame");
  IngameChat::Create();
  Standings::UpdateChatButtons();
  UpdateGameScreen();
  Parts().mcq->Hide();
  Parts().tip->Hide();
  if (Sys::gsqc) Sys::gsqc->Clear();
  StopAttackAnim(true);
  Parts().map->StopAreaSelection();
  PhaseDisplay::Init(Main::Part("PHASEDISPLAY"), Main::Part("TURNTABLE"), Main::Part("TURNSHADER"));
  if (QuestionPart* window = ReconnectWindow()) window->Show();
  PhaseDisplay::Update();
}

}  // namespace velmora
