// The result window's pages behind the tab strip (podium, conquer bonus, opponent bonus, series,
// clan bonus, answer statistics, missions, chat) and the division panel beside them.
#include <cmath>
#include <cstdio>
#include <functional>
#include <utility>

#include "gameover/GameOver.h"
#include "gameover/GameOverChat.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/lang/LeagueCaption.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/missions/MissionList.h"
#include "uibase/widgets/ClanShield.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace gameover {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr int TAB_COUNT = 8;
// Tab numbers count from 1 while the vectors in DrawTabs count from 0, so the chat tab sits at
// index CHAT_TAB - 1.
constexpr int CHAT_TAB = 8;
// On the podium, frames 1 to 3 belong to the player numbers, and this one follows them for a place
// whose player is not shown.
constexpr int UNKNOWN_FRAME = 4;
constexpr double DIVISION_ROW_HEIGHT = 40;
constexpr int LEAGUE_CROWNS = 8;
/// The series markers reach this far beyond their first and last match.
constexpr double SERIES_MARGIN = 4;
// Entry t - 1 belongs to tab t here and in ICONS, so both tables have to keep the same order.
const char* const TITLES[TAB_COUNT] = {"gameover_tab1", "gameover_tab2", "gameover_tab3", "gameover_tab4",
                                       "gameover_tab5", "gameover_tab6", "missions",      "chat"};
const char* const ICONS[TAB_COUNT] = {"GAME_OVER_TAB1", "GAME_OVER_TAB2", "GAME_OVER_TAB3", "GAME_OVER_TAB4",
                                      "CLAN",           "GAME_OVER_TAB6", "SWORDS",         "HELP_CHAT"};

std::string Latin(const std::string& name) { return syscode::Romanization::ToLatin(name); }

std::string Num(double value) { return Util::NumberToText(value); }

std::string OneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

// Tabs and pages take their figures through this choice, which keeps them on the same record
// within one view.
const GameOverRecord& GameOver::PageRecord() const { return SavingView() ? save : data; }

void GameOver::OnVuzoTabClick(int tab) { SetActivePage(tab); }

// Translates the clicked position through `tabs` into a page number. If `tabs` held 1 and 8,
// position 2 would open page 8. A position outside the list gives page 0, for which everything is
// hidden and nothing drawn.
void GameOver::SetActivePage(int tab) {
  // The strip calls back through a bound method, so a call can reach a window that is no longer
  // the current one; it must not draw then.
  if (mc.get() != this) return;
  const int page = tab >= 1 && tab <= static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(tab - 1)] : 0;
  currentpage = page;
  auto pageclip = std::dynamic_pointer_cast<rt::Container>(Part("PAGE"));
  if (!pageclip) return;
  Util::StopAllChildrenMov(pageclip.get());
  // Each page draw only shows its own part, so without this step the previous page would stay
  // visible under the new one.
  for (const auto& child : pageclip->Children()) child->SetVisible(false);
  if (!tabsdrawn_) DrawTabs();
  DrawPage(page);
  Imitation::UpdateAll(pageclip.get());
}

// Runs until it has found the strip once: the flag is set after the lookup, so a strip that is
// missing now is tried again at the next page change.
void GameOver::DrawTabs() {
  auto strip = std::dynamic_pointer_cast<uibase::HeaderTabs>(Part("TABS"));
  if (!strip) return;
  tabsdrawn_ = true;
  std::vector<std::string> titles(std::begin(TITLES), std::end(TITLES));
  std::vector<std::string> icons(std::begin(ICONS), std::end(ICONS));
  strip->Set(titles, icons, rt::Bind(this, &GameOver::OnVuzoTabClick), 1);
  const GameOverRecord& r = PageRecord();
  // One gain for each of the first five tabs, in tab order. Up to TIP_LEVELS the first tab shows a
  // fixed 100 instead of the record's base experience.
  const double values[5] = {Level() <= TIP_LEVELS ? 100 : r.basexp, r.pppxp, r.opplevelxp, r.xpcw + r.xpcw2, r.allyxp};
  std::vector<std::shared_ptr<rt::Clip>> order;
  for (int t = 1; t <= TAB_COUNT; ++t) {
    auto tab = strip->TabClip(t);
    // A missing tab is left out, which shifts the ones after it. That is why the code below uses
    // fixed positions in `order` only when all eight were found.
    if (!tab) continue;
    order.push_back(tab);
    if (t >= 3 && t <= 7 && Level() < TIP_LEVELS + 1) strip->LockTab(tab);
    if (t <= 5) strip->SetValue(tab, Num(values[t - 1]));
  }
  std::vector<bool> visible(order.size(), true);
  if (order.size() == TAB_COUNT) visible[CHAT_TAB - 1] = chat_visible;
  syscode::MatchApi* match = syscode::MatchApi::Get();
  bool friendlychat = false;
  // Chat after a friendly game needs the player's own seat and at least one opponent's seat with
  // `chatstate` 0. A seat can be null, so each is tested before its state is read.
  if (framelabel == FRIENDLY && match && match->iam() != 0) {
    const syscode::MatchSeat* me = match->SeatOf(match->iam());
    const syscode::MatchSeat* o1 = match->SeatOf(match->myopp1());
    const syscode::MatchSeat* o2 = match->SeatOf(match->myopp2());
    friendlychat = me && me->chatstate == 0 && ((o1 && o1->chatstate == 0) || (o2 && o2->chatstate == 0));
  }
  if (order.size() == TAB_COUNT && friendlychat) {
    // The chat tab moves to second position, right after the podium. Tabs 2 to 7 still go into the
    // list, but hidden, so the strip receives all eight.
    std::vector<std::shared_ptr<rt::Clip>> reordered = {order[0], order[CHAT_TAB - 1]};
    std::vector<bool> shown = {true, chat_visible};
    for (int t = 2; t <= 7; ++t) {
      reordered.push_back(order[static_cast<size_t>(t - 1)]);
      shown.push_back(false);
    }
    strip->Reorder(reordered, shown);
  } else if (!IsNormalKind() || Level() < syscode::Config::ULL_CHAT) {
    // Other kinds of match and players below the chat level get no visible tab at all.
    strip->Reorder(order, std::vector<bool>(order.size(), false));
  } else {
    strip->Reorder(order, visible);
  }
}

// Relies on SetActivePage having hidden the page's children. An unknown number, including 0, draws
// nothing.
void GameOver::DrawPage(int page) {
  ShowPart("PAGE.TITLE", false);
  const GameOverRecord& r = PageRecord();
  switch (page) {
    case 1: DrawPodium(r); break;
    case 2: DrawConquer(r); break;
    case 3: DrawOpponent(r); break;
    case 4: DrawSeries(r); break;
    case 5: DrawClan(r); break;
    case 6: DrawQuestions(r); break;
    case MISSIONS_PAGE: DrawMissions(); break;
    case CHAT_PAGE: DrawChatPage(); break;
    default: break;
  }
}

// Walks the places, not the players: `placings` gives the player number for each place, and that
// number also picks the clip's frame. With placings 2, 1, 3 and `iam` 1, P1 shows frame 2 and the
// player stands on P2.
void GameOver::DrawPodium(const GameOverRecord& r) {
  ShowPart("PAGE.PODIUM", true);
  const bool left = Sys::screen == "LEFTGAME";
  syscode::MatchApi* match = syscode::MatchApi::Get();
  const bool tournamentavatar = match && (match->roomtype() == "M" || match->roomtype() == "T");
  for (int place = 1; place <= GameOverRecord::PLACES; ++place) {
    const int p = r.placings[static_cast<size_t>(place)];
    // Two cases are unknown: a place without a player, and, on the LEFTGAME screen, every place
    // except the player's own.
    const bool unknown = p == 0 || (left && p != r.iam);
    const std::string clip = "PAGE.PODIUM.P" + std::to_string(place);
    std::string name;
    int64_t userid = 0;
    bool opponentdoll = false;
    if (p == r.iam) {
      name = Lang::Get("me");
      userid = Sys::mydata.id;
    } else {
      // Whatever is not `opp1` falls to the second opponent, even player number 0. That does no
      // harm, because an unknown place gets an empty name, no experience and a cleared avatar.
      const GameOverOpponent& o = p == r.opp1 ? r.opp[0] : r.opp[1];
      name = Latin(o.name);
      userid = o.userid;
      opponentdoll = SavingView();
    }
    // Tournament names come from the tag by player number, `NAME2` for player 2, and replace the
    // name chosen above, the player's "me" included.
    if (gametype == "TOURNAMENT") name = Util::StringVal(prop["tag"]["NAME" + std::to_string(p)]);
    GotoFrameOf(clip, unknown ? UNKNOWN_FRAME : p);
    SetText(clip + ".NAME", unknown ? "" : name);
    const bool showxp = IsNormalKind() && Level() > TIP_LEVELS && !unknown;
    const double basexp = p == r.iam ? r.basexp : (p == r.opp1 ? r.opp[0] : r.opp[1]).basexp;
    for (const char* part : {"XP", "C_XP", "XP_BG"})
      ShowPart("PAGE.PODIUM." + std::string(part) + std::to_string(place), showxp);
    if (showxp) {
      SetText("PAGE.PODIUM.XP" + std::to_string(place), Num(basexp));
      SetLangText("PAGE.PODIUM.C_XP" + std::to_string(place), "xp");
    }
    GotoFrameOf(clip + ".AVATAR", unknown ? UNKNOWN_FRAME : p);
    auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(Part(clip + ".AVATAR.AVATAR"));
    if (!avatar) continue;
    avatar->anim = tournamentavatar;
    if (unknown) {
      avatar->Clear();
      GotoFrameOf(clip + ".AVATAR.AVATAR", 3);
    } else if (opponentdoll) {
      avatar->ShowDoll();
    } else {
      avatar->ShowUID(rt::Value(userid));
    }
  }
  // These four parts lie outside PAGE, so hiding the page's children does not touch them.
  // DrawChatPage hides them, and the podium has to bring them back.
  if (framelabel == FRIENDLY)
    for (const char* part : {"INFO", "INFOBG", "INFO2", "INFOBG2"}) ShowPart(part, true);
}

// Row 1 is the player and rows 2 and 3 are the opponents, so row 3 reads `opp[1]`. For row 1 `o`
// is null, which is why every use of it is guarded by `own`.
void GameOver::DrawConquer(const GameOverRecord& r) {
  ShowPart("PAGE.CONQUER", true);
  for (int i = 1; i <= GameOverRecord::PLACES; ++i) {
    const std::string row = "PAGE.CONQUER.U" + std::to_string(i);
    const bool own = i == 1;
    const GameOverOpponent* o = own ? nullptr : &r.opp[static_cast<size_t>(i - 2)];
    const int player = own ? r.iam : (i == 2 ? r.opp1 : r.opp2);
    GotoFrameOf(row, own ? 1 : 2);
    // A player number of 0 would name no frame, so it is raised to 1.
    GotoFrameOf(row + ".BG", std::max(player, 1));
    SetText(row + ".NAME", own ? Latin(Sys::mydata.name) : Latin(o->name));
    SetText(row + ".POINTS", Num(own ? r.points : o->points));
    const double basexp = own ? r.basexp : o->basexp;
    SetText(row + ".BASEXP", Num(basexp) + " " + Lang::Get("xp"));
    SetLangText(row + ".C_XP", "xp");
    // The shares run from 0 to 1, so 0.3333 is shown as "33.3%".
    SetText(row + ".PER", OneDecimal((own ? r.pointpercent : o->ppp) * 100) + "%");
    // An opponent's gain is rounded here, while the player's is shown as the record holds it.
    SetText(row + ".XP", Num(own ? r.pppxp : std::round(o->pppxp)));
    auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(Part(row + ".AVATAR"));
    if (!avatar) continue;
    if (!own && SavingView())
      avatar->ShowDoll();
    else
      avatar->ShowUID(rt::Value(own ? Sys::mydata.id : o->userid));
  }
}

// Shows how the opponents' levels turn into a bonus: their average level is taken as a percentage
// of the base experience. Levels 40 and 60 with a base of 300 give an average of 50 and a result
// of 150. The result is worked out here, not read from `opplevelxp`.
void GameOver::DrawOpponent(const GameOverRecord& r) {
  ShowPart("PAGE.OPPONENT", true);
  for (int k = 1; k <= 2; ++k) {
    const GameOverOpponent& o = r.opp[static_cast<size_t>(k - 1)];
    const std::string user = "PAGE.OPPONENT.USER" + std::to_string(k);
    GotoFrameOf(user, std::max(k == 1 ? r.opp1 : r.opp2, 1));
    SetText(user + ".LEVEL", Lang::Get("level_n", Num(o.xplevel)));
    SetText(user + ".NAME", Latin(o.name));
    if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(Part(user + ".AVATAR"))) {
      if (SavingView())
        avatar->ShowDoll();
      else
        avatar->ShowUID(rt::Value(o.userid));
    }
  }
  const double average = r.opp[0].xplevel / 2 + r.opp[1].xplevel / 2;
  SetLangText("PAGE.OPPONENT.C_BASEXP", "base_xp");
  SetText("PAGE.OPPONENT.BASEXP", Num(r.basexp));
  SetLangText("PAGE.OPPONENT.C_AVG", "average_level");
  SetText("PAGE.OPPONENT.AVG", Num(average));
  SetText("PAGE.OPPONENT.PER", Num(average) + " %");
  SetText("PAGE.OPPONENT.RESULT", "+ " + Num(std::round(r.basexp * average / 100)) + " " + Lang::Get("xp"));
}

void GameOver::DrawSeries(const GameOverRecord& r) {
  ShowPart("PAGE.SERIAL", true);
  constexpr int SHOWN = 10;
  // S1 holds the newest match and S10 the oldest; slots beyond the end of `lastplaces` are hidden.
  for (int s = 1; s <= SHOWN; ++s) {
    const std::string slot = "PAGE.SERIAL.S" + std::to_string(s);
    const bool has = static_cast<size_t>(s) <= r.lastplaces.size();
    ShowPart(slot, has);
    // The mask keeps the place and drops the marker bit: 10, which is 8 + 2, gives frame 2. A
    // place of 0 is raised to frame 1.
    if (has) GotoFrameOf(slot, std::max(r.lastplaces[static_cast<size_t>(s - 1)] & 3, 1));
  }
  auto mark = [this](const char* name, double series) {
    const std::string marker = std::string("PAGE.SERIAL.") + name;
    ShowPart(marker, series > 0);
    if (series <= 0) return;
    // The marker starts under S10, the oldest match; it spans the series up to S1, the newest.
    auto obj = Part(marker + ".OBJ");
    // A series longer than the ten slots is cut to S10, so its marker covers the whole row.
    auto oldest = Part("PAGE.SERIAL.S" + std::to_string(static_cast<int>(std::min(10.0, series))));
    auto newest = Part("PAGE.SERIAL.S1");
    auto start = Part("PAGE.SERIAL.S10");
    if (obj && oldest && newest && start) {
      // The position is relative to S10. With slots 28 wide and 30 apart from S10 at 0, a series
      // of 3 starts at S3 (210) and ends with S1 (298): the marker gets x 206 and width 96, which
      // leaves the margin on both sides.
      obj->SetX(oldest->X() - start->X());
      obj->SetWidth(newest->X() + newest->Width() - oldest->X() + 2 * SERIES_MARGIN);
      obj->SetX(obj->X() - SERIES_MARGIN);
    }
  };
  mark("WON", r.curcwins);
  mark("NOLOSS", r.curcwins2);
  SetLangText("PAGE.SERIAL.C_ALLWINS", "serial_win+:");
  SetLangText("PAGE.SERIAL.C_ALLNOLOSS", "serial_noloss+:");
  SetText("PAGE.SERIAL.ALLWINS", Num(r.curcwins));
  SetText("PAGE.SERIAL.ALLNOLOSS", Num(r.curcwins2));
  SetLangText("PAGE.SERIAL.SERIALWIN", "serial_win_bonus");
  SetLangText("PAGE.SERIAL.SERIALNOLOSS", "serial_noloss_bonus");
  const bool broken = framelabel == BROKEN && issaving;
  ShowPart("PAGE.SERIAL.BROKEN", broken);
  // Frame 2 stands for a broken series without a loss, frame 1 for a broken win series; if both
  // counts are set, frame 2 wins.
  if (broken) GotoFrameOf("PAGE.SERIAL.BROKEN", r.curcwins2 > 0 ? 2 : 1);
  SetText("PAGE.SERIAL.NUM1", Num(r.xpcw));
  SetText("PAGE.SERIAL.NUM2", Num(r.xpcw2));
  SetText("PAGE.SERIAL.RESULT", "+" + Num(r.xpcw + r.xpcw2) + " " + Lang::Get("xp"));
}

// Exactly one of the two parts, CLAN and NO_CLAN, is shown. An absent alliance and a null one both
// count as no clan.
void GameOver::DrawClan(const GameOverRecord& r) {
  const rt::Value& alliance = clanprop["alliance"];
  const bool clan = static_cast<bool>(alliance) && !alliance.IsNull();
  ShowPart("PAGE.CLAN", clan);
  ShowPart("PAGE.NO_CLAN", !clan);
  if (!clan) {
    SetLangText("PAGE.NO_CLAN.LABEL", "gameover_noclan");
    return;
  }
  // The gain before the clan bonus: base 300, conquer 60, opponent 150 and series 40 make 550. The
  // bonus and the final total are not derived from it here but come from the record, the total as
  // the server's text.
  const double sum = r.basexp + r.pppxp + r.opplevelxp + r.xpcw + r.xpcw2;
  const std::string xp = Lang::Get("xp");
  SetText("PAGE.CLAN.V1", Num(r.basexp));
  SetText("PAGE.CLAN.V2", Num(r.pppxp));
  SetText("PAGE.CLAN.V3", Num(r.opplevelxp));
  SetText("PAGE.CLAN.V4", Num(r.xpcw + r.xpcw2));
  SetText("PAGE.CLAN.ALLXP", Num(sum));
  SetText("PAGE.CLAN.C_XP", xp);
  SetLangText("PAGE.CLAN.C_ACTIVENUM", "active_members+:");
  SetText("PAGE.CLAN.ACTIVENUM", Util::StringVal(alliance["actives"]));
  SetLangText("PAGE.CLAN.C_CLAN_BONUS", "clan_bonus");
  if (auto shield = std::dynamic_pointer_cast<rt::Clip>(Part("PAGE.CLAN.SHIELD")))
    uibase::ClanShield::Draw(*shield, Util::NumberVal(alliance["shield"]));
  SetText("PAGE.CLAN.ALLXP2", Num(sum) + " " + xp);
  SetText("PAGE.CLAN.PER", Num(r.allylevel) + "%");
  SetText("PAGE.CLAN.RESULT", Num(r.allyxp));
  SetText("PAGE.CLAN.RESULT_XP", xp);
  SetLangText("PAGE.CLAN.C_TOTAL_XP", "total_xp");
  SetText("PAGE.CLAN.RESULT2", Num(sum) + " " + xp);
  SetText("PAGE.CLAN.PER2", Num(r.allyxp) + " " + xp);
  SetText("PAGE.CLAN.ALL_RESULT", r.xp);
  SetText("PAGE.CLAN.ALL_RESULT_XP", xp);
}

void GameOver::DrawQuestions(const GameOverRecord& r) {
  ShowPart("PAGE.QUESTION", true);
  struct Row {
    const char* name;
    const char* caption;
    std::string value;
  };
  // The share of right answers in percent, kept to two decimals and rounded to a whole number in
  // the row below: 2 of 3 gives 66.67, shown as "67%". Without answers it is 0, which avoids
  // dividing by zero.
  const double ratio = r.answercount > 0 ? std::round(10000 * r.goodanswers / r.answercount) / 100 : 0;
  // The last row is an average, so a count of 0 shows a dash in place of a percentage.
  const Row rows[] = {
      {"ANSCNT", "your_answer_count", Num(r.answercount)},
      {"GOODANSCNT", "your_good_answer_count", Num(r.goodanswers)},
      {"ANSRATIO", "your_good_answer_ratio", Num(std::round(ratio)) + "%"},
      {"TIPCNT", "your_tip_count", Num(r.tipcount)},
      {"GOODTIPCNT", "your_won_tip_count", Num(r.tipwins)},
      {"TIPRATIO", "avg_tip_precision",
       r.tipvepcount > 0 ? Num(std::round(r.tipveptotal / r.tipvepcount)) + "%" : std::string("-")},
  };
  for (const Row& row : rows) {
    const std::string base = std::string("PAGE.QUESTION.") + row.name;
    SetLangText(base + ".CAPTION", row.caption);
    SetText(base + ".VALUE", row.value);
  }
}

// The list is started again each time the page is opened.
void GameOver::DrawMissions() {
  auto list = std::dynamic_pointer_cast<uibase::MissionList>(Part("PAGE.MISSION_LIST"));
  if (!list) return;
  list->SetVisible(true);
  list->SetCacheAsBitmap(false);
  list->Start();
}

void GameOver::DrawChatPage() {
  auto chat = Part("PAGE.CHAT");
  if (!chat) return;
  chat->SetVisible(true);
  chat->SetCacheAsBitmap(false);
  // The chat has its own current instance, which can be null even when the page's chat part
  // exists.
  if (GameOverChat::mc) GameOverChat::mc->GoBottom();
  if (framelabel == FRIENDLY)
    for (const char* part : {"INFO", "INFOBG", "INFO2", "INFOBG2"}) ShowPart(part, false);
}

// Works in two steps. It collects the members and asks for their user data, then sets up the list
// without rows; OnDivisionUsers fills in the rows when the data call answers.
void GameOver::DrawDivision() {
  // No league yet (0), or one the server damaged, shows no league part at all.
  const double league = Sys::mydata.league;
  const std::string caption = syscode::LeagueCaption(league);
  SetText("LEAGUE.C_ACTLEAGUE", caption);
  const bool showleague = !caption.empty() && Level() >= TIP_LEVELS;
  ShowPart("LEAGUE", showleague);
  // The frames run against the league number: league 1 shows frame 7 and league 7 shows frame 1.
  if (showleague) GotoFrameOf("LEAGUE.CROWN", LEAGUE_CROWNS - static_cast<int>(league));

  division_.clear();
  const rt::Value& lines = Sys::tag_division["LINE"];
  // Keeps the two fields a row needs. The user is requested here, ahead of the GetSheduledData
  // call below, and the result is ignored because the row asks again when it is drawn.
  auto addmember = [this](const rt::Value& line) {
    division_.push_back(rt::Value::MakeRecord({{"UID", line["UID"]}, {"XP", line["XP"]}}));
    syscode::Extdata::GetUserData(line["UID"]);
  };
  // `LINE` is a list for several members but a plain record for a single one, so both shapes are
  // accepted; anything else leaves the division empty.
  if (lines.IsList())
    for (const rt::Value& line : lines.Items()) addmember(line);
  else if (lines.IsRecord())
    addmember(lines);
  auto list = std::dynamic_pointer_cast<uibase::List>(Part("DIVISIONLIST.LINES"));
  if (!list) return;
  // The function is run before DrawDivisionOutOfSight returns, so capturing the local `list` by
  // reference is valid; it must not be stored for later.
  DrawDivisionOutOfSight(list, [this, &list] {
    list->Set("DLINE_", rt::Value::MakeList(), DIVISION_ROW_HEIGHT, 1, {}, rt::Bind(this, &GameOver::DrawDivisionRow),
              Part("DIVISIONLIST.MASK"), std::dynamic_pointer_cast<uibase::ScrollBarMov>(Part("DIVISIONLIST.SB")));
  });
  syscode::Extdata::GetSheduledData(rt::Bind(this, &GameOver::OnDivisionUsers));
}

// The answer can come after the window was replaced, hence the check of `mc`. The items mainly
// give the list its length: DrawDivisionRow reads `division_` by index, so both must keep the same
// order.
void GameOver::OnDivisionUsers() {
  auto list = std::dynamic_pointer_cast<uibase::List>(Part("DIVISIONLIST.LINES"));
  if (!list || mc.get() != this) return;
  rt::Value items = rt::Value::MakeList();
  for (const rt::Value& member : division_) items.Push(member);
  DrawDivisionOutOfSight(list, [&list, &items] {
    list->SetItems(items, true);
    list->Draw(true);
  });
}

// Brackets a draw between Begin and End of `divisionsight_`, with OnDivisionShown as the callback
// handed to End. Without the panel, only the draw itself runs.
void GameOver::DrawDivisionOutOfSight(const std::shared_ptr<uibase::List>& list, const std::function<void()>& draw) {
  auto panel = std::dynamic_pointer_cast<rt::Container>(Part("DIVISIONLIST"));
  if (panel) divisionsight_.Begin(*panel, {list});
  draw();
  if (panel) divisionsight_.End(rt::Bind(this, &GameOver::OnDivisionShown));
}

void GameOver::OnDivisionShown() {
  // Both the empty setup and the later fill end here. The exchange clears the flag as it reads it,
  // so one wait is reported to the window manager only once.
  if (std::exchange(divisionwait_, false)) syscode::WinMgr::WindowDataArrived(this);
}

// Fills one row clip for a member index counted from 0. An index outside `division_` hides the row
// and clears its avatar, so no earlier member's picture remains in it.
void GameOver::DrawDivisionRow(rt::Clip& row, int index) {
  auto field = [&row](const char* name) { return Util::FieldOf(row.ChildByName(name)); };
  auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(row.ChildByName("AVATAR"));
  auto show = [&row](const char* name, bool visible) {
    if (auto child = row.ChildByName(name)) child->SetVisible(visible);
  };
  if (index < 0 || index >= static_cast<int>(division_.size())) {
    row.SetVisible(false);
    if (avatar) divisionsight_.ClearAvatar(*avatar);
    return;
  }
  row.SetVisible(true);
  const rt::Value& member = division_[static_cast<size_t>(index)];
  const syscode::ExtUser* user = syscode::Extdata::GetUserData(member["UID"]);
  // A user can be null or not loaded yet; the row then stays visible with empty texts, no arrows
  // and no avatar.
  const bool known = user && user->loaded == syscode::Extdata::LOADED_KNOWN;
  const double up = Util::NumberVal(Sys::tag_division["UP"]);
  const double down = Util::NumberVal(Sys::tag_division["DOWN"]);
  const double count = static_cast<double>(division_.size());
  if (auto f = field("COUNT")) f->SetText(known ? std::to_string(index + 1) + "." : "");
  if (auto f = field("NAME")) f->SetText(known ? Latin(user->name) : "");
  if (auto f = field("XP"))
    f->SetText(known ? Util::FormatNumber(Util::NumberVal(member["XP"])) + " " + Lang::Get("xp") : "");
  // The first UP places and the last DOWN places are marked. With 20 members, UP 5 and DOWN 4,
  // places 1 to 5 show UP and places 17 to 20 show DOWN.
  show("UP", known && index + 1 <= up);
  show("DOWN", known && index + 1 > count - down);
  // The avatar is set and cleared through `divisionsight_`, the object that also brackets the
  // list's draw, and not on the clip directly.
  if (avatar) {
    if (known)
      divisionsight_.ShowAvatar(*avatar, member["UID"]);
    else
      divisionsight_.ClearAvatar(*avatar);
  }
  Imitation::UpdateAll(&row);
}

}  // namespace gameover
