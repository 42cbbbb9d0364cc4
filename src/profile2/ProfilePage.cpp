/*
 * Draws the profile page from the shown player's user record, the player's own live data and the
 * friendship and skin catalogue held by the window. `Start` draws once and then ignores calls
 * until `started` is cleared; `Draw` stores the record first, because the partial drawing methods
 * and the click handlers read it from the member. Friendship and clan clicks turn the buttons off
 * and hand the request on; a finished friend operation comes back through the window, which draws
 * the page again. The skin panel works on the window's `selected_soldier`, which browsing changes
 * and buying reads, while a one-second timer keeps the time left current.
 */
#include "profile2/ProfilePage.h"

#include <algorithm>
#include <cmath>

#include "profile2/Profile2.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinClasses.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/army/CastleMov.h"
#include "uibase/army/SoldierMov.h"
#include "uibase/widgets/ClanShield.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {

using syscode::Sys;
using syscode::Util;

namespace {

const rt::SymbolClasses::Registration<ProfilePage> PAGE("profile2.ProfilePage");

constexpr const char* BANK = "bank.Bank";

// Numbers take the number formatting and everything else the string conversion, so a field may
// arrive in either form.
std::string Text(const rt::Value& value) {
  if (value.IsNumber()) return Util::NumberToText(value.Number());
  return Util::StringVal(value);
}

// A numeric id is written as a whole integer, so that commands carry its plain digits.
std::string IdText(const rt::Value& id) { return id.IsNumber() ? std::to_string(id.Integer()) : Util::StringVal(id); }

void Write(const rt::Container& parent, const char* name, const std::string& text) {
  uibase::WriteLabel(parent, name, text);
}

void Show(const rt::Container& parent, const char* name, bool shown) {
  if (auto child = parent.ChildByName(name)) child->SetVisible(shown);
}

}  // namespace

// The flag is set only once the panel is found, so a call that comes too early leaves the set-up
// to a later one. The bound steps 1 and -1 are what `OnPrevNextClick` receives.
void ProfilePage::SetUpArrows() {
  auto panel = uibase::PartOf(*this, "SOLDIERS_MC");
  if (!panel || arrows_set_) return;
  arrows_set_ = true;
  if (auto next = panel->Child<uibase::VuzoButton>("NEXTBTN")) {
    next->SetIcon("RIGHT");
    next->AddEventClick(rt::Bind(this, &ProfilePage::OnPrevNextClick, 1));
  }
  if (auto prev = panel->Child<uibase::VuzoButton>("PREVBTN")) {
    prev->SetIcon("LEFT");
    prev->AddEventClick(rt::Bind(this, &ProfilePage::OnPrevNextClick, -1));
  }
}

// Drops the countdown, which would otherwise go on calling `UpdateBuyCaption`, and empties the
// arrows' click handlers, which are bound to this page.
void ProfilePage::Destroy() {
  countdown_ = rt::Timer();
  if (auto panel = uibase::PartOf(*this, "SOLDIERS_MC")) {
    for (const char* arrow : {"NEXTBTN", "PREVBTN"})
      if (auto button = panel->Child<uibase::VuzoButton>(arrow)) button->AddEventClick({});
  }
}

// `Redraw` ends up here too, so a background change redraws the page only if `started` was cleared
// before. A null record leaves the flag alone, and the page can still start when the record
// arrives.
void ProfilePage::Start(rt::Value* record) {
  if (!record || started) return;
  started = true;
  SetUpArrows();
  Draw(*record);
}

// Outside a window the page counts as another player's.
bool ProfilePage::Own() const {
  const Profile2* window = Window();
  return window && window->OwnProfile();
}

// Runs again for each redraw, so it first hides what depends on whose profile it is and then shows
// the parts of one case. The own level and experience come from `Sys::mydata`, another player's
// from the record; the clan comes from the record in both cases.
void ProfilePage::Draw(const rt::Value& record) {
  userdata = record;
  const rt::Value& d = userdata;
  if (auto avatar = Child<syscode::AvatarAnimMov>("AVATAR")) {
    avatar->ShowUID(d["id"]);
    avatar->ShowFrame(syscode::IntVal(d["xplevel"]), syscode::IntVal(d["actleague"]));
  }
  Write(*this, "NAME", Util::StringVal(d["name"]));
  Write(*this, "LVL1", syscode::Lang::Get("lvl"));
  Write(*this, "LVL2", syscode::Lang::Get("lvl"));
  Write(*this, "XP", syscode::Lang::Get("xp"));
  // Without this reset, a leave button or guest panel from the previous drawing would stay after
  // the player's state has changed.
  for (const char* hidden : {"SOLDIERS_MC", "GUEST_PANEL", "BTN_LEAVE_CLAN", "C_LEAVE_CLAN", "EDIT_ICON"})
    Show(*this, hidden, false);
  if (auto edit = Child<uibase::VuzoIconset>("EDIT_ICON")) edit->Set("EDIT");
  const syscode::MyData& me = Sys::mydata;
  if (Own()) {
    Show(*this, "EDIT_ICON", true);
    Show(*this, "SOLDIERS_MC", true);
    Write(*this, "LVLFIELD", Util::NumberToText(me.xplevel));
    Write(*this, "NEXTLVLFIELD", Util::NumberToText(me.xplevel + 1));
    // Points and next level both at 0 count as data that has not arrived, and the bar then stays
    // at its empty width.
    DrawExperience(me.xppoints, me.xpactmin, me.xptonextlevel, me.xppoints != 0 || me.xptonextlevel != 0);
    // A clan id of 0 means no clan, and the leave button then stays hidden.
    if (Util::NumberVal(d["clan_id"]) != 0) {
      Show(*this, "C_LEAVE_CLAN", true);
      Write(*this, "C_LEAVE_CLAN", syscode::Lang::Get("exit_clan"));
      if (auto leave = Child<uibase::VuzoButton>("BTN_LEAVE_CLAN")) {
        leave->SetVisible(true);
        leave->SetIcon("X");
        leave->SetEnabled(true);
        leave->AddEventClick(rt::Bind(this, [this] { ConfirmedClanCommand("exit", "ask_quit_clan"); }));
      }
    }
  } else {
    if (auto guest = uibase::PartOf(*this, "GUEST_PANEL")) {
      guest->SetVisible(true);
      DrawGuestPanel();
      Write(*guest, "C_JEP", syscode::Lang::Get("player_power_points_abr"));
      Write(*guest, "JEP", Text(d["jep"]));
      if (auto icon = guest->Child<uibase::VuzoIconset>("JEPICON")) icon->Set("JEP" + Text(d["jeplevel"]));
    }
    Write(*this, "LVLFIELD", Util::NumberToText(Util::NumberVal(d["xplevel"])));
    Write(*this, "NEXTLVLFIELD", Util::NumberToText(Util::NumberVal(d["xplevel"]) + 1));
    DrawExperience(Util::NumberVal(d["xppoints"]), Util::NumberVal(d["xpmin"]), Util::NumberVal(d["xpmax"]),
                   d.Has("xppoints"));
  }
  Write(*this, "JEP_CAPTION", syscode::Lang::Get("jep_ext"));
  Write(*this, "JEP", Text(d["jep"]));
  if (auto icon = Child<uibase::VuzoIconset>("JEPICON")) icon->Set("JEP" + Text(d["jeplevel"]));
  DrawClan();
  DrawStatistics();
  Write(*this, "C_VEP", syscode::Lang::Get("answer_power+\u00a0:"));
  // The values are hundredths of a percent, rounded half up: 6250 gives 62.5, plus 0.5 is 63,
  // shown as 63 %.
  auto percent = [](double hundredths) { return Util::NumberToText(std::floor(hundredths / 100 + 0.5)) + "\u00a0%"; };
  // The three answer powers are read from the player's own data alone, so another player's page
  // shows a dash.
  Write(*this, "VEP", Own() ? percent(me.vep) : "-");
  Write(*this, "MCQ", Own() ? percent(me.mcq) : "-");
  Write(*this, "GUESS", Own() ? percent(me.guess) : "-");
  UpdateSoldiers();
  syscode::Imitation::CollectChildrenAll(this);
}

// Clears the avatar before asking for it again. The id comes from the window here, not from the
// stored record, so this also works before the first `Draw`.
void ProfilePage::RedrawAvatar() {
  if (auto avatar = Child<syscode::AvatarAnimMov>("AVATAR")) {
    avatar->Clear();
    if (const Profile2* window = Window()) avatar->ShowUID(rt::Value(window->uid));
  }
}

// Both numbers count from the start of the level. With 1500 points in a level from 1000 to 3000
// the label gets 500 and 2000, and the strip a scale of 0.25.
void ProfilePage::DrawExperience(double points, double start, double next, bool known) {
  Write(*this, "XPPOINTS", Util::FormatNumber(points - start) + " / " + Util::FormatNumber(next - start));
  // An empty level range counts as a full bar: the player stands at its end.
  double scale = EMPTY_BAR;
  // The comparison also guards the division against a range of zero, and the clamp keeps the strip
  // inside its bar when the points lie outside the level.
  if (known) scale = next > start ? std::clamp((points - start) / (next - start), 0.0, 1.0) : 1.0;
  if (auto bar = uibase::PartOf(*this, "XPBAR"))
    if (auto strip = bar->ChildByName("STRIP")) strip->SetScaleX(scale);
}

// Without a clan the name label tells an invited player from one with no invitation, and the
// level, plaque and shield are hidden, so nothing of a clan the player has left remains.
void ProfilePage::DrawClan() {
  const rt::Value& d = userdata;
  Write(*this, "CLAN_CAPTION", syscode::Lang::Get("clan"));
  const bool clan = Util::NumberVal(d["clan_id"]) != 0;
  if (clan) {
    Write(*this, "CLAN_NAME", Util::StringVal(d["clan_name"]));
    Write(*this, "CLAN_NUM", Text(d["clan_level"]));
  } else {
    Write(*this, "CLAN_NAME",
          syscode::Lang::Get(Util::NumberVal(d["clan_invited"]) != 0 ? "invited_to_clan" : "no_clan"));
  }
  Show(*this, "CLAN_NUM", clan);
  Show(*this, "CLAN_PLAQUE", clan);
  Show(*this, "CLAN_SHIELD", clan);
  if (auto shield = Child<rt::Clip>("CLAN_SHIELD"); shield && clan)
    uibase::ClanShield::Draw(*shield, Util::NumberVal(d["clan_shield"]));
}

// Captions end in "+" and the French colon, which takes a no-break space before it.
void ProfilePage::DrawStatistics() {
  const rt::Value& d = userdata;
  auto number = [&d](const char* key) { return Util::NumberToText(Util::NumberVal(d[key])); };
  struct Row {
    const char* caption;
    const char* id;
    const char* value;
    std::string text;
  };
  const Row rows[] = {
      {"C_FIRSTLOGIN", "firstlogin+\u00a0:", "FIRSTLOGIN", Util::StringVal(d["firstlogin"])},
      {"C_LASTGAME", "last_game+\u00a0:", "LASTGAME", Util::StringVal(d["lastgame"])},
      {"C_GAMECOUNT", "game_count+\u00a0:", "GAMECOUNT", number("gamecount")},
      {"C_GAMECOUNTSR", "game_count_separate+\u00a0:", "GAMECOUNTSR", number("gamecountsr")},
      {"C_GLORIOUSVICTORY", "glorious_victory+\u00a0:", "GLORIOUSVICTORY", number("map50pcnt")},
      {"C_FULLMAPVICTORY", "fullmap_victory+\u00a0:", "FULLMAPVICTORY", number("map100pcnt")},
      {"C_TOWERS", "towers_destroyed_per_game+\u00a0:", "TOWERS", number("rl_towers")},
      {"C_LAST_GAMES", "game_count_last30+\u00a0:", "LAST_GAMES", number("rl_gamecount")},
  };
  // Each row fills a pair of labels, so a further statistic needs one row above and its two labels
  // in the layout.
  for (const Row& row : rows) {
    Write(*this, row.caption, syscode::Lang::Get(row.id));
    Write(*this, row.value, row.text);
  }
  Write(*this, "PLACE1", number("place1cnt"));
  Write(*this, "PLACE2", number("place2cnt"));
  Write(*this, "PLACE3", number("place3cnt"));
}

// The layout names the buttons by row and colour: row 1 in 'G' is `BTN_1_G`. Not every combination
// has to exist; callers must expect null.
std::shared_ptr<uibase::VuzoButton> ProfilePage::GuestButton(int row, char colour) const {
  auto guest = uibase::PartOf(*this, "GUEST_PANEL");
  if (!guest) return nullptr;
  return guest->Child<uibase::VuzoButton>("BTN_" + std::to_string(row) + "_" + std::string(1, colour));
}

// Starts from an empty panel and lets the friendship fill rows 1 and 2 and the clan rows 3 and 4,
// so neither part has to know what the other shows.
void ProfilePage::DrawGuestPanel() {
  auto guest = uibase::PartOf(*this, "GUEST_PANEL");
  if (!guest) return;
  // The castle of the player's level; levels beyond the ten count as the camp of level 0.
  if (auto castle = guest->Child<uibase::CastleMov>("CASTLES")) {
    int level = syscode::IntVal(userdata["castlelevel"]);
    if (level < 0 || level > 9) level = 0;
    castle->Setup(level, 1, uibase::CastleMov::MAX_TOWERS);
    syscode::Imitation::SetBitmapScale(*castle, uibase::CastleMov::BITMAP_SCALE);
  }
  // Hiding comes before the rows are filled, because a row can change colour between two drawings:
  // a red cancel button would otherwise stay beside a green add button. Enabling here also undoes
  // the `SetButtonsState(false)` of the action that led to the redraw.
  for (int row = 1; row <= ROWS; ++row) {
    for (const char* c = COLOURS; *c; ++c) {
      if (auto button = GuestButton(row, *c)) {
        button->SetVisible(false);
        button->SetEnabled(true);
      }
    }
    Show(*guest, ("C_" + std::to_string(row)).c_str(), false);
  }
  Show(*guest, "FBICON", false);
  DrawFriendRows();
  DrawClanRows();
  syscode::Imitation::CollectChildrenAll(guest.get());
}

// Shows one row: the caption `C_` with the row number, and the button in the given colour. When
// the layout lacks that button, the caption stays hidden too. With `clan` set, the caption is
// preceded by the word for clan, which sets these rows apart from the friendship rows.
void ProfilePage::SetRow(int row, char colour, const char* caption, const char* icon, Action action, bool clan) {
  auto guest = uibase::PartOf(*this, "GUEST_PANEL");
  auto button = GuestButton(row, colour);
  if (!guest || !button) return;
  const std::string name = "C_" + std::to_string(row);
  Show(*guest, name.c_str(), true);
  Write(*guest, name.c_str(),
        clan ? syscode::Lang::Get("clan") + "\u00a0: " + syscode::Lang::Get(caption) : syscode::Lang::Get(caption));
  button->SetVisible(true);
  button->SetIcon(icon);
  button->AddEventClick(rt::Bind(this, [action] { action(); }));
}

// Runs one friend operation on the shown player and has the window take the friendship anew when
// it is done. The buttons stay off in between, so a second click cannot send a second request; the
// redraw turns them on again.
void ProfilePage::FriendAction(void (*operation)(const rt::Value&, std::function<void()>)) {
  const Profile2* window = Window();
  if (!window) return;
  // Without an entry in the friend lists, as for a first invitation, the window's own id text
  // names the player.
  const rt::Value id = window->friendship.IsRecord() ? window->friendship["id"] : rt::Value(window->uid);
  SetButtonsState(false);
  // The answer may come after the window has closed. The weak pointer does not keep the page
  // alive, and the callback does nothing once the page is gone.
  std::weak_ptr<rt::DisplayObject> held = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
  operation(id, [held] {
    if (held.lock() && Profile2::mc) Profile2::mc->OnFriendsChanged(true);
  });
}

void ProfilePage::DrawFriendRows() {
  const Profile2* window = Window();
  if (!window) return;
  using F = syscode::Friends;
  const rt::Value& friendship = window->friendship;
  // A player without an entry gets -1, which matches none of the cases and falls to the default
  // rows, add and block.
  const int flag = friendship.IsRecord() ? syscode::IntVal(friendship["flag"], -1) : -1;
  switch (flag) {
    case F::FLAG_INVITED:
      SetRow(1, 'Y', "cancel_invitation", "CLEAR", [this] { FriendAction(&F::CancelFriendShip); });
      break;
    case F::FLAG_FRIEND: {
      SetRow(1, 'R', "cancel_friendship", "CLEAR", [this] { AskCancelFriendship(); });
      // The mark may be a boolean or a number, hence both tests. Such a friendship shows its icon
      // and cannot be cancelled here; the button is disabled after `SetRow`, once it has been
      // shown and set up.
      if (friendship["external"].Bool() || Util::NumberVal(friendship["external"]) != 0) {
        if (auto guest = uibase::PartOf(*this, "GUEST_PANEL")) Show(*guest, "FBICON", true);
        if (auto button = GuestButton(1, 'R')) button->SetEnabled(false);
      }
      break;
    }
    case F::FLAG_INVITATION:
      SetRow(1, 'G', "accept_friendship", "PIPE_WHITE", [this] { FriendAction(&F::AddFriendShip); });
      SetRow(2, 'R', "deny_friendship", "X", [this] { FriendAction(&F::DenyFriendShip); });
      break;
    case F::FLAG_BLOCKED:
      SetRow(1, 'G', "cancel_block", "LOCK_OUT_WHITE", [this] { FriendAction(&F::CancelBlock); });
      break;
    default:
      SetRow(1, 'G', "add_friend", "INVITE_WHITE", [this] { FriendAction(&F::AddFriendShip); });
      SetRow(2, 'R', "block_user", "LOCK_WHITE", [this] { FriendAction(&F::BlockUser); });
      break;
  }
}

// The answer arrives later, so `this` may be used only after the weak pointer has shown that the
// page still exists. An answer other than 1 changes nothing, and the buttons are still on because
// only `FriendAction` turns them off.
void ProfilePage::AskCancelFriendship() {
  std::weak_ptr<rt::DisplayObject> held = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
  syscode::UIBase::AskYesNo(syscode::Lang::Get("cancel_friendship"), syscode::Lang::Get("ask_cancel_friendship"),
                            syscode::Lang::Get("yes"), syscode::Lang::Get("cancel"),
                            [this, held](const rt::Value& args) {
                              if (!held.lock() || Util::NumberVal(args[0]) != 1) return;
                              FriendAction(&syscode::Friends::CancelFriendShip);
                            });
}

// Shows the first case that applies, so the order matters: a pending signup comes before the
// invitation and the member actions. Rank 1 may kick plain members; rank 2 may also promote them
// and demote those of rank 1. For example, rank 2 facing rank 1 gets only the demote row, and the
// kick row appears once that player is back at 0.
void ProfilePage::DrawClanRows() {
  const rt::Value& d = userdata;
  const rt::Value& mine = Sys::myclanproperties;
  // A viewer without clan data has rank 0, which rules out every case but the signup.
  const int rank = mine.IsRecord() ? syscode::IntVal(mine["adminright"]) : 0;
  const std::string id = IdText(d["id"]);
  const double clan = Util::NumberVal(d["clan_id"]);
  // The test against 0 keeps two players without a clan from counting as members of the same one.
  const bool sameclan = clan != 0 && mine.IsRecord() && clan == Util::NumberVal(mine["id"]);
  const int theirs = syscode::IntVal(d["clan_adminright"]);
  if (!Util::StringVal(d["signup_time"]).empty()) {
    SetRow(
        3, 'G', "accept", "PIPE_WHITE",
        [this, id] {
          ImmediateClanCommand(rt::Value::MakeRecord({{"cmd", "accept_signup"}, {"signupid", id}}));
        },
        true);
    SetRow(
        4, 'R', "deny", "X",
        [this, id] {
          ImmediateClanCommand(rt::Value::MakeRecord({{"cmd", "alliance_delete_signup"}, {"signupid", id}}));
        },
        true);
  } else if (!Own() && rank > 0 && clan == 0 && Util::NumberVal(d["clan_invited"]) == 0) {
    SetRow(
        3, 'G', "invite", "PIPE_WHITE",
        [this, id] {
          ImmediateClanCommand(rt::Value::MakeRecord({{"cmd", "invite_send"}, {"target", id}}));
        },
        true);
  } else if (sameclan && rank == 1 && theirs == 0) {
    SetRow(
        3, 'R', "kick_klan", "X", [this] { ConfirmedClanCommand("kick", "ask_kick_clan_member"); }, true);
  } else if (sameclan && rank == 2 && theirs == 1) {
    SetRow(
        3, 'R', "demote_member", "PIPE_WHITE", [this] { ConfirmedClanCommand("revoke", "sure_cancel_admin"); }, true);
  } else if (sameclan && rank == 2 && theirs == 0) {
    SetRow(
        3, 'G', "promote_admin", "PIPE_WHITE", [this] { ConfirmedClanCommand("grant", "sure_make_admin"); }, true);
    SetRow(
        4, 'R', "kick_klan", "X", [this] { ConfirmedClanCommand("kick", "ask_kick_clan_member"); }, true);
  }
}

// Sends a command that needs no question. The answer goes to a static method of the window class
// and the callback holds no page, so it may arrive after this page is gone.
void ProfilePage::ImmediateClanCommand(rt::Value command) {
  SetButtonsState(false);
  syscode::WinMgr::ShowLoadWait();
  syscode::JsQuery::Load([](rt::Value& args) { Profile2::OnMemberRequestResult(args[0]); }, rt::Value::MakeList(),
                         std::string(Profile2::CLAN_PHP) + Sys::FormatGetParamsStoc(nullptr, true), command);
}

// Asks first and passes the answer on whatever it is; `OnSendMemberRequest` decides by it whether
// to send. The parameters are put together before the question, so the command names the player
// shown at the time of the click.
void ProfilePage::ConfirmedClanCommand(const std::string& cmd, const std::string& msgid) {
  SetButtonsState(false);
  if (auto leave = Child<uibase::VuzoButton>("BTN_LEAVE_CLAN")) leave->SetEnabled(false);
  const std::string msg = syscode::Lang::Get(msgid);
  rt::Value params = rt::Value::MakeRecord({{"cmd", cmd}, {"msg", msg}, {"target", IdText(userdata["id"])}});
  syscode::UIBase::AskYesNo(
      "", msg, syscode::Lang::Get("ok"), syscode::Lang::Get("cancel"),
      [params](const rt::Value& args) { Profile2::OnSendMemberRequest(syscode::IntVal(args[0]), params); });
}

// Covers every guest button, hidden ones included, and the leave button, so one call serves both
// kinds of profile.
void ProfilePage::SetButtonsState(bool enabled) {
  for (int row = 1; row <= ROWS; ++row)
    for (const char* c = COLOURS; *c; ++c)
      if (auto button = GuestButton(row, *c)) button->SetEnabled(enabled);
  if (auto leave = Child<uibase::VuzoButton>("BTN_LEAVE_CLAN")) leave->SetEnabled(enabled);
}

// The own page shows the skin being browsed, which need not be owned; another player's page shows
// the one in the record.
int ProfilePage::ShownSkin() const {
  const Profile2* window = Window();
  if (!window) return 1;
  return Own() ? window->selected_soldier : syscode::IntVal(userdata["soldier"]);
}

// The large soldier stands only in the own panel and always takes colour 1. The small ones are
// looked up in both panels for colours 1 to 3, and those that the layout lacks are skipped.
void ProfilePage::UpdateSoldiers() {
  auto panel = uibase::PartOf(*this, "SOLDIERS_MC");
  auto guest = uibase::PartOf(*this, "GUEST_PANEL");
  if (panel)
    if (auto large = panel->Child<uibase::SoldierMov>("SOLDIER")) UpdateSoldier(*large, 1, true);
  for (int colour = 1; colour <= 3; ++colour) {
    const std::string name = "SOLDIER" + std::to_string(colour);
    for (const auto& holder : {panel, guest})
      if (holder)
        if (auto clip = holder->Child<uibase::SoldierMov>(name)) UpdateSoldier(*clip, colour, false);
  }
}

// Every clip gets its skin and visibility; only the large one goes on to the price, lock and buy
// button, which exist once in the panel.
void ProfilePage::UpdateSoldier(uibase::SoldierMov& clip, int colour, bool large) {
  const Profile2* window = Window();
  if (!window) return;
  int skin = ShownSkin();
  // `Setup` has to come first: `mc` and `skincount`, read below, describe the clip after it.
  clip.Setup(skin, colour);
  if (!clip.mc) return;
  // A number outside the clip's range is looked up as skin 1. A skin that is in range but missing
  // from the catalogue hides the clip instead.
  if (skin < 1 || skin > clip.skincount) skin = 1;
  const auto entry = window->soldiers.find(skin);
  if (entry == window->soldiers.end()) {
    clip.SetVisible(false);
    return;
  }
  clip.SetVisible(true);
  if (!large) return;
  auto panel = uibase::PartOf(*this, "SOLDIERS_MC");
  if (!panel) return;
  const SoldierSkin& s = entry->second;
  const bool owned = Sys::mydata.OwnsSoldier(skin);
  // Ownership and sale are separate: an owned skin is opaque and has no buy block, while the lock
  // and the button's state follow the catalogue's type alone.
  clip.SetAlpha(owned ? 1 : 0.5);
  Show(*panel, "LOCK", s.type != SoldierSkin::FOR_SALE);
  if (auto lock = panel->Child<uibase::VuzoIconset>("LOCK")) lock->Set("LOCK");
  if (auto buy = uibase::PartOf(*panel, "BUY")) {
    buy->SetVisible(!owned);
    if (auto button = buy->Child<uibase::VuzoButton>("BTNBUY")) {
      button->SetIcon("CHECKOUT");
      button->SetEnabled(s.type == SoldierSkin::FOR_SALE);
      button->AddEventClick(rt::Bind(this, &ProfilePage::OnBuyClick));
    }
    Write(*buy, "PRICE", Util::FormatNumber(double(s.cost)));
  }
  UpdateBuyCaption();
  // One timer serves the panel, so none is started while one runs. Owned skins and skins without a
  // time limit need none.
  if (s.remaining > 0 && !owned && !countdown_.Active() && rt::Loop::HasCurrent())
    countdown_ = rt::Loop::Current().Every(COUNTDOWN_MS, rt::Bind(this, &ProfilePage::UpdateBuyCaption));
}

// Called for each drawing of the large soldier and then by the timer every second. It looks the
// skin up afresh each time, so it follows the window's current selection.
void ProfilePage::UpdateBuyCaption() {
  const Profile2* window = Window();
  auto panel = uibase::PartOf(*this, "SOLDIERS_MC");
  auto buy = panel ? uibase::PartOf(*panel, "BUY") : nullptr;
  if (!window || !buy) return;
  const auto entry = window->soldiers.find(window->selected_soldier < 1 ? 1 : window->selected_soldier);
  if (entry == window->soldiers.end()) return;
  const SoldierSkin& s = entry->second;
  // A skin without a time limit gets the plain caption, and a countdown left from another skin
  // ends here.
  if (s.remaining <= 0) {
    countdown_ = rt::Timer();
    return Write(*buy, "C_BUY", syscode::Lang::Get("buy_soldier"));
  }
  // The catalogue gives the time left at its arrival, so the time since then has to be taken into
  // account: arrived at 5000 and now at 65000, 60000 ms have passed. Without a loop the two are
  // equal and nothing has passed.
  const int64_t now = rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : window->reftime;
  const double left = double(SoldierSkins::SecondsLeft(s, now - window->reftime));
  // For a skin on sale the time runs to the end of the sale, otherwise to its start.
  Write(*buy, "C_BUY",
        syscode::Lang::Get(s.type == SoldierSkin::FOR_SALE ? "available_until+\u00a0:" : "available_in+\u00a0:") + " " +
            Util::FormatRemaining(rt::Value(left)));
}

// Acts only when the page's window is the open one, since the selection it changes belongs to the
// window.
void ProfilePage::OnPrevNextClick(int step) {
  Profile2* window = Profile2::mc.get();
  if (!window || window != Window()) return;
  auto panel = uibase::PartOf(*this, "SOLDIERS_MC");
  auto large = panel ? panel->Child<uibase::SoldierMov>("SOLDIER") : nullptr;
  // The number of skins is known only from a large clip that has been set up; without it the range
  // shrinks to skin 1.
  const int count = large && large->mc ? large->skincount : 1;
  // A selection of 0, the window's initial value, starts browsing from skin 1.
  const int from = std::clamp(window->selected_soldier, 1, count);
  window->selected_soldier = SoldierSkins::Browse(window->soldiers, from, step, count);
  // The old countdown has to go before the drawing, because `UpdateSoldier` starts one for the new
  // skin only if none is active.
  countdown_ = rt::Timer();
  UpdateSoldiers();
}

// Buys the skin selected at the time of the click; the price is not sent along, only the type and
// the index.
void ProfilePage::OnBuyClick() {
  const Profile2* window = Window();
  if (!window) return;
  syscode::Comm::SendCommand("BUYITEM", {{"ITEMTYPE", "SOLDIER"}, {"ITEMINDEX", window->selected_soldier}},
                             rt::Bind(this, &ProfilePage::HandleBuyResult));
}

// Only a lack of gold is handled here, by opening the bank window. Other results leave the page as
// it is, and so does a bank class that cannot be found.
void ProfilePage::HandleBuyResult(int result) {
  if (result != syscode::RESULT_NOT_ENOUGH_GOLD || !syscode::WinClasses::Find(BANK)) return;
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("funnelid", "Soldier");
  syscode::WinMgr::OpenWindow(BANK, properties);
}

}  // namespace profile2
