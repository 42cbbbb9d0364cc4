// The offer to save a broken win series (the SERIAL frame), with a series booster from the
// player's stock or for gold, and what the window shows after each answer.
#include "gameover/GameOver.h"
#include "gameover/GameOverHost.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/Button.h"

namespace gameover {

using syscode::Sys;
using syscode::Util;

namespace {

/// The booster list numbers the series boosters from here, and the unlock flags from here on.
constexpr int FIRST_SERIES_BOOSTER = 7;
constexpr int FIRST_SERIES_UNLOCK = 15;
/// `SERIESHELP` answers this for a saved series.
constexpr int SAVED = 0;

std::string GameId() { return Util::StringVal(Sys::tag_brokenseries["GAMEID"]); }

}  // namespace

void GameOver::DrawSerial() {
  if (framelabel != SERIAL) {
    Draw(SERIAL);
    return;
  }
  Util::StopAllChildrenMov(this);
  SetButton("BUTTONPANEL.BTNNO", "no", &GameOver::OnSerialNo);
  SetButton("BUTTONPANEL.BTNOK", "yes", &GameOver::OnSerialYes);
  ShowCharacter("SERIAL", "SERIES" + serialframeid, "DEFAULT");
  ShowCharacter("NPC", "CEREMONY_MASTER", "SAD");
  const int k = std::stoi(serialframeid);
  const bool free =
      Sys::mydata.Unlocked(k + FIRST_SERIES_UNLOCK) && Sys::mydata.FreeHelps(k + FIRST_SERIES_BOOSTER) > 0;
  GotoFrameOf("BUTTONPANEL.SELECTOR", free ? 2 : 1);
  if (free) {
    const std::string& site = syscode::Config::siteid;
    const std::string icon = "SERIES" + serialframeid + (site == "tr" || site == "xa" ? "_TR" : "");
    GotoFrameOf("BUTTONPANEL.SELECTOR.BOOSTER.ICON", icon);
    SetText("BUTTONPANEL.SELECTOR.BOOSTER.MINUS", "-1");
  } else {
    SetText("BUTTONPANEL.SELECTOR.PRICE", Util::FormatNumber(Util::NumberVal(Sys::tag_brokenseries["PRICE"])));
  }
  SetLangText("PIRATE_TXT", "serial_boosters_small_tip");
  SetText("XPCHANGE_OLD.VALUE", "+" + data.xp);
  SetText("XPCHANGE_NEW.VALUE", "+" + save.xp);
  SetLangText("XPCHANGE_OLD.XP", "xp");
  SetLangText("XPCHANGE_NEW.XP", "xp");
}

void GameOver::OnSerialYes() {
  uibase::Button* yes = ButtonAt("BUTTONPANEL.BTNOK");
  uibase::Button* no = ButtonAt("BUTTONPANEL.BTNNO");
  if (yes) yes->btnenabled = false;
  if (no) no->btnenabled = false;
  syscode::Comm::SendCommand("SERIESHELP", rt::XmlAttributes{{"CMD", "USE"}, {"GAMEID", GameId()}},
                             rt::Bind(this, &GameOver::OnSerialYesAnswer));
}

void GameOver::OnSerialYesAnswer(int result) {
  if (mc.get() != this) return;
  for (const char* path : {"BUTTONPANEL.BTNOK", "BUTTONPANEL.BTNNO"})
    if (uibase::Button* button = ButtonAt(path)) button->btnenabled = true;
  if (result == SAVED) {
    Draw(SAVE);
  } else if (result == syscode::RESULT_NOT_ENOUGH_GOLD) {
    GameOverHost::Current().open_window("bank.Bank", rt::Value::MakeRecord({{"funnelid", "GameOver"}}));
  } else {
    // Any other answer saved nothing: the offer stays, and the player hears why.
    GameOverHost::Current().show_message(syscode::Lang::Get("error"),
                                         syscode::Lang::Get("gameover_series_not_saved", result));
  }
}

void GameOver::OnSerialNo() {
  syscode::Comm::SendCommand("SERIESHELP", rt::XmlAttributes{{"GAMEID", GameId()}}, rt::Bind(this, [this] {
                               if (mc.get() != this || !issaving) return;
                               issaving = false;
                               Draw(COMPETITION);
                             }));
  Util::ExtraRequest("client_castle.php?" + Sys::FormatGetParamsStoc() + "&cmd=closecwins");
}

}  // namespace gameover
