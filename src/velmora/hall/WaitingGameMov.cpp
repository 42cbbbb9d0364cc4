/*
 * Runs the window shown while the player waits for a match, from opening to leaving. Prepare fills
 * it and AfterOpen starts the music and runs a pending callback. It is left either by a cancel,
 * which sends EXITROOM and goes back to the village a set time after the answer, or by the
 * sequencer once a game is being prepared.
 */
#include "velmora/hall/WaitingGameMov.h"

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/MissionList.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "velmora/hall/HallHost.h"
#include "velmora/hall/StartWindowMov.h"

namespace velmora {

namespace {

const syscode::WinRegistration<WaitingGameMov> REGISTRATION(WaitingGameMov::SYMBOL);

uibase::MissionList* Missions(const WaitingGameMov& window) {
  return dynamic_cast<uibase::MissionList*>(window.ChildByName("MISSION_LIST").get());
}

}  // namespace

void WaitingGameMov::DrawScreen() { Show(); }

void WaitingGameMov::Show() {
  if (!mc) syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<WaitingGameMov>());
}

void WaitingGameMov::Open(std::function<void()> opened) {
  if (Opened()) return opened();
  // Stored before Show, because AfterOpen picks it up. A second call before the window has opened
  // replaces the first callback.
  afteropencallback = std::move(opened);
  Show();
}

void WaitingGameMov::Hide() {
  // The pending exit and the music are stopped even when no window is open.
  exitnews_.Cancel();
  HallHost::Current().stop_music(MUSIC);
  if (!mc) return;
  if (auto* missions = Missions(*mc)) missions->Destroy();
  syscode::WinMgr::CloseWindow(mc.get());
}

void WaitingGameMov::Prepare(const std::shared_ptr<syscode::WinProperties>& /*properties*/) {
  exitnews_.Cancel();  // a wait left from an earlier window is not this one's
  if (auto* cancel = dynamic_cast<uibase::VuzoButton*>(ChildByName("BTNCANCEL").get())) {
    cancel->SetIcon("X");
    cancel->AddEventClick(rt::Bind(this, &WaitingGameMov::OnCancelClick));
  }
  if (auto* missions = Missions(*this)) missions->Start();
  tipid = TIP_PREFIX + std::to_string(syscode::Util::Random(LAST_TIP, 0));
  if (auto field = uibase::LabelField(ChildByName("LABEL"))) field->SetText(syscode::Lang::Get(tipid));
  if (auto* npc = dynamic_cast<uibase::VuzoCharacters*>(ChildByName("NPC").get())) npc->Set("VETERAN");
}

void WaitingGameMov::AfterOpen() {
  opened = true;
  if (afteropencallback) {
    // Moved out and cleared before the call, so it runs once and a callback stored during the call
    // isn't wiped.
    auto callback = std::move(afteropencallback);
    afteropencallback = nullptr;
    callback();
  }
  HallHost::Current().stop_music(MUSIC);
  HallHost::Current().play_music(MUSIC);
}

// The window never closes on request: the request becomes a cancel, and the window goes when the
// exit has been answered. With the cancel button hidden, nothing is sent.
std::optional<bool> WaitingGameMov::CanClose() {
  auto cancel = ChildByName("BTNCANCEL");
  if (cancel && cancel->Visible()) OnCancelClick();
  return false;
}

void WaitingGameMov::OnCancelClick() {
  HallHost::Current().stop_music(MUSIC);
  syscode::Comm::SendCommand("EXITROOM", {}, [](int, const pugi::xml_node&) { OnExitRoomAnswered(); });
}

void WaitingGameMov::OnExitRoomAnswered() {
  // A cancel pressed again before the first answer's wait is over does not start it anew: a
  // player who keeps pressing would otherwise never leave.
  if (exitnews_.Active()) return;
  exitnews_ = rt::Loop::Current().After(EXIT_NEWS_MS, [] {
    // The window may have gone during the wait; then the player isn't sent back to the village.
    if (!mc) return;
    Hide();
    StartWindowMov::GoBackToVillage();
  });
}

void WaitingGameMov::sqadd_PrepareForGame() {
  // Hiding the button also disarms CanClose, so the player can't leave the room while the game is
  // being prepared.
  if (auto cancel = ChildByName("BTNCANCEL")) cancel->SetVisible(false);
  auto& sequencer = *syscode::Sys::gsqc;
  sequencer.AddDelay(PREPARE_FIRST_DELAY);
  sequencer.AddDelay(PREPARE_DELAY);
  // Queued behind both delays, so the window stays until they have passed.
  sequencer.AddCallBack2([] { Hide(); });
}

}  // namespace velmora
