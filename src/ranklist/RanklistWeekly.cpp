// The weekly challenge's page of the rankings: the five best players and countries of the
// week, where the player and the player's country stand, and once a run the word to the web
// back end that the page was seen.
#include <string>

#include "ranklist/Ranklist.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/WidgetText.h"

namespace ranklist {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;
using syscode::WinMgr;

namespace {

constexpr const char* WEEKLY_PHP = "client_weekly.php?";
// Players first, then countries: DrawWeekly reaches a country's item at WEEKLY_PLACES + j. For j =
// 1 that is P2 at index 1 and CP2 at index 6, so the order and the five of each must be kept.
constexpr const char* PLACE_ITEMS[] = {"P1", "P2", "P3", "P4", "P5", "CP1", "CP2", "CP3", "CP4", "CP5"};

/// A name without the blanks around it.
std::string Trimmed(const std::string& text) {
  // For " ab " first is 1 and the last non-blank is 2, so 2 - 1 + 1 = 2 characters are kept. Text
  // of blanks alone returns early, since npos cannot serve as a start for substr.
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

/// A caption followed by its colon, with the no-break space that French puts before it.
std::string Colon(const char* id) { return Lang::Get(id) + "\u00a0: "; }

}  // namespace

// Hides every part of the page first, and DrawWeekly shows again what it fills. A kept answer is
// drawn at once; otherwise the page stays empty until OnWeekly.
void Ranklist::ShowWeekly() {
  for (const char* part :
       {"TITLE", "NPC", "PLAYER", "COUNTRY", "WEEKLY_P_INFO", "WEEKLY_C_INFO", "INVITE", "C_INVITE", "C_INVITE_BG"})
    Show(part, false);
  for (const char* item : PLACE_ITEMS) Show(item, false);
  SetText("NOSCORE", "");
  if (weeklydatas_.IsRecord()) return DrawWeekly();
  LoadWeeklyChallange();
}

void Ranklist::LoadWeeklyChallange() {
  // Coming back to the tab while the request is under way sends no second one. OnWeekly clears the
  // flag on success and failure alike, so after a failure the next visit asks again.
  if (weeklyasked_) return;
  weeklyasked_ = true;
  WinMgr::ShowLoadWait();
  rt::Value params = rt::Value::MakeRecord();
  syscode::JsQuery::Load(rt::Bind(this, &Ranklist::OnWeekly), rt::Value::MakeList(),
                         WEEKLY_PHP + Sys::FormatGetParamsStoc(&params, true),
                         rt::Value::MakeRecord({{"cmd", "list"}}));
}

void Ranklist::OnWeekly(rt::Value& args) {
  weeklyasked_ = false;
  WinMgr::HideLoadWait();
  const rt::Value& result = args[0];
  // A missing "error" reads as -1 and so counts as failed, as does an answer whose data is no
  // record.
  if (Util::NumberVal(result["error"], -1) != 0 || !result["data"].IsRecord()) {
    // The player may have left the tab meanwhile, and NOSCORE is shared with the ranking pages, so
    // the message is written just on the weekly page.
    if (currenttype_ == WEEKLY) SetText("NOSCORE", Lang::Get("ranklist_unavailable"));
    return;
  }
  weeklydatas_ = result["data"];
  WeeklyUsersReady();
}

// Calls itself back through GetSheduledData until all listed players are known, looking up each of
// them in every round. Countries need no such data.
void Ranklist::WeeklyUsersReady() {
  bool missing = false;
  if (weeklydatas_["users"].IsList())
    for (const rt::Value& user : weeklydatas_["users"].Items())
      if (!syscode::Extdata::GetUserData(user["userid"])) missing = true;
  if (missing) return syscode::Extdata::GetSheduledData(rt::Bind(this, &Ranklist::WeeklyUsersReady));
  // If another tab is shown by now, nothing is drawn; weeklydatas_ keeps the answer and ShowWeekly
  // draws it on the next visit.
  if (currenttype_ == WEEKLY) {
    BeginPage();
    DrawWeekly();
    EndPage();
  }
}

void Ranklist::DrawWeekly() {
  const rt::Value& users = weeklydatas_["users"];
  // An answer without a users list counts as no players and leads to the "coming_soon" page.
  const size_t count = users.IsList() ? users.Size() : 0;
  Show("TITLE", true);
  if (count < WEEKLY_MIN_USERS) {
    // The messenger waits with the news on the empty page.
    Show("NPC", true);
    // Returns before SendSeenCmd, so this page is not reported as seen.
    return SetText("TITLE", Lang::Get("coming_soon"));
  }
  SetText("TITLE", Lang::Get("the_league_of_didodidi"));
  SetText("PLAYER", Lang::Get("personal_ranklist_short"));
  SetText("COUNTRY", Lang::Get("country"));
  Show("PLAYER", true);
  Show("COUNTRY", true);
  const rt::Value& countries = weeklydatas_["countries"];
  for (size_t j = 0; j < WEEKLY_PLACES; ++j) {
    const int place = static_cast<int>(j) + 1;
    DrawWeeklyItem(PLACE_ITEMS[j], j < count ? &users[j] : nullptr, place, false);
    // Past the check above there are at least five players, but there may be fewer countries. With
    // 3 of them, CP4 and CP5 get null and are hidden.
    const bool has = countries.IsList() && j < countries.Size();
    DrawWeeklyItem(PLACE_ITEMS[WEEKLY_PLACES + j], has ? &countries[j] : nullptr, place, true);
  }
  const rt::Value& positions = weeklydatas_["positions"];
  DrawWeeklyInfo("WEEKLY_P_INFO", positions["users"], "lets_play", "your_xp");
  DrawWeeklyInfo("WEEKLY_C_INFO", positions["countries"], "lets_country", "your_country");
  SendSeenCmd();
}

// Fills one place for a player or a country; both kinds use the same part names, and `country`
// chooses which of them show. `entry` points into weeklydatas_, and null hides the item.
void Ranklist::DrawWeeklyItem(const char* name, const rt::Value* entry, int place, bool country) {
  auto item = Child<rt::Container>(name);
  if (!item) return;
  item->SetVisible(entry != nullptr);
  if (!entry) return;
  auto show = [&item](const char* part, bool visible) {
    if (auto child = item->ChildByName(part)) child->SetVisible(visible);
  };
  auto text = [&item](const char* part, const std::string& value) {
    if (auto field = uibase::LabelField(item->ChildByName(part))) Util::SetText(*field, value);
  };
  show("FLAG", false);
  show("CNAME", false);
  // A player shows AVATAR; a country shows FRAME and CFLAG in its place.
  show("AVATAR", !country);
  show("FRAME", country);
  show("CFLAG", country);
  show("NAME", true);
  text("COUNT", std::to_string(place));
  text("NAME", syscode::Romanization::ToLatin(Trimmed(Util::StringVal((*entry)["name"]))));
  text("XP", Util::FormatNumber(Util::NumberVal((*entry)["totalxp"])) + " " + Lang::Get("xp"));
  Imitation::FreeBitmapAll(item.get());
  Imitation::UpdateAll(item.get());
  if (country) {
    if (auto flag = item->Child<uibase::CountryFlagMov>("CFLAG")) flag->Set(Util::StringVal((*entry)["countryid"]));
    return;
  }
  auto avatar = item->Child<syscode::AvatarAnimMov>("AVATAR");
  if (!avatar) return;
  avatar->Clear();
  // Before the opening the avatar stays cleared, as in the ranking rows.
  if (!windowopened) return;
  page_.DrawAvatar(avatar,
                   [shown = std::weak_ptr<syscode::AvatarAnimMov>(avatar), uid = (*entry)["userid"],
                    level = syscode::IntVal((*entry)["xplevel"]), league = syscode::IntVal((*entry)["actleague"])] {
                     auto a = shown.lock();
                     if (!a) return;
                     a->ShowUID(uid);
                     a->ShowFrame(level, league);
                   });
}

void Ranklist::DrawWeeklyInfo(const char* panel, const rt::Value& position, const char* none, const char* points) {
  auto info = Child<rt::Container>(panel);
  if (!info) return;
  info->SetVisible(true);
  std::string text;
  // Without a record the panel shows the `none` caption. Places 1 to 3 get congratulations without
  // numbers. From 4 on it writes two lines: place 12 with 900 points gives the place caption with
  // 12, then the `points` caption with 900.
  if (!position.IsRecord()) {
    text = Lang::Get(none);
  } else if (Util::NumberVal(position["rownum"]) < 4) {
    text = Lang::Get("congratulations");
  } else {
    text = Colon("your_place") + Util::FormatNumber(Util::NumberVal(position["rownum"])) + "\n" + Colon(points) +
           Util::FormatNumber(Util::NumberVal(position["totalxp"]));
    // Compared as a string, since comparing two char pointers would compare addresses. The unit is
    // added for the country alone.
    if (std::string(points) == "your_country") text += " " + Lang::Get("xp");
  }
  if (auto field = uibase::LabelField(info->ChildByName("INFO"))) Util::SetText(*field, text);
  Imitation::UpdateAll(info.get());
}

void Ranklist::SendSeenCmd() {
  if (wassent_seen) return;
  // Set before the request, whose answer the empty callback ignores. The flag is static, so one
  // request is sent per run, however often the window is opened and whatever comes of it.
  wassent_seen = true;
  rt::Value params = rt::Value::MakeRecord();
  syscode::JsQuery::Load([](rt::Value&) {}, rt::Value::MakeList(), WEEKLY_PHP + Sys::FormatGetParamsStoc(&params, true),
                         rt::Value::MakeRecord({{"cmd", "seen"}}));
}

}  // namespace ranklist
