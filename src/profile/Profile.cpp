/*
 * Runs a player's profile window: it loads the user's record from the server, picks the frame that
 * fits the relation to that user, and fills labels and buttons there. DrawUserData is the hub: an
 * arriving record, a tab click, a friendship change and the opening or closing of a mail all lead
 * back to it, and it works out the page anew from uid_, usersdata_, friendship_ and message. The
 * mail tab keeps its list in shared state (messages, loading, pending_changes_) that static
 * functions use, so a mail query can finish after the window has changed. Queries run one at a
 * time: UpdateList and SendChange raise loading, and ProcessMessages lowers it before it starts
 * the next one.
 */
#include "profile/Profile.h"

#include <algorithm>
#include <cmath>

#include "collation/FrenchCollation.h"
#include "components/ButtonComponent.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/api/PostOfficeApi.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/mail/MailText.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/TabMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace profile {

using syscode::Friends;
using syscode::Imitation;
using syscode::Lang;
using syscode::MailQueries;
using syscode::MailText;
using syscode::Sys;
using syscode::Util;

namespace {

// These objects exist for their constructors, which register the window, the mail list and the
// tabs under their symbol names during static initialisation.
const syscode::WinRegistration<Profile> WINDOW(Profile::SYMBOL);
const rt::SymbolClasses::Registration<uibase::List> MAIL_LIST("profile.maillistcopy2");
const rt::SymbolClasses::Registration<uibase::TabMov> TABS("profile.ProfileTabs");

constexpr const char* USERDATA_PHP = "client_userdata.php?stoc=";
constexpr const char* POST_OFFICE = "postoffice.PostOffice";
constexpr const char* CLAN_WINDOW = "clan.Clan";
// Entries in Friends::all with this flag are passed over in DrawUserData, so such a user is drawn
// as having no relation at all.
constexpr int FLAG_IGNORED = 4;
constexpr int ROW_MORE = 3;
// Frame numbers of the BG clip in a list row; DrawMessageListItem picks one from the mail's kind
// and read state.
constexpr int BG_READ = 1, BG_UNREAD = 2, BG_SYSTEM = 3, BG_MORE = 4;
constexpr double SENT_INDENT = 10;
constexpr double READ_PAGE = 150;
constexpr double READ_TOP = 44;
// Serves twice in ShowMessageScroll: as the body height above which the scroll bar shows, and as
// the extra length added to the scroll range.
constexpr double READ_SCROLL_FROM = 100;
constexpr double TEXT_MARGIN = 30;
constexpr double PERCENT = 100;

// Counts both an empty text and "0" as absent. A user_id of 0 therefore opens the player's own
// profile, and a clan_id of 0 means no clan.
bool IsSet(const rt::Value& value) {
  const std::string text = Util::StringVal(value);
  return !text.empty() && text != "0";
}

std::string Number(const rt::Value& value) { return Util::FormatNumber(Util::NumberVal(value), 0, false); }

// Sends a clan command. The address is put together on each call, so it carries the stoc query of
// the current host at that moment.
void Post(const rt::Value& body, syscode::JsQuery::Callback callback) {
  syscode::JsQuery::Load(std::move(callback), rt::Value::MakeList(),
                         std::string(syscode::Config::CLAN_PHP) + syscode::ExtdataHost::Current().stoc_query(), body);
}

/// Every "<br />" with its CR LF made the CR LF alone, in any letter case.
std::string BreaksToLines(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Eight bytes are compared because "<br />" has six and CR LF two. Near the end substr returns
    // fewer bytes, which cannot match, so the tail is copied byte by byte. For example "a<br
    // />\r\nb" becomes "a\r\nb".
    const std::string lower = collation::Lower(text.substr(i, 8));
    if (lower == "<br />\r\n") {
      out += "\r\n";
      i += 8;
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

bool Profile::OwnProfile() const { return Friends::SameId(uid_, rt::Value(Sys::mydata.id)); }

std::shared_ptr<rt::TextField> Profile::Field(const char* name) const { return Util::FieldOf(ChildByName(name)); }

// The other side of the mailbox being shown. The own profile lists system messages instead of a
// conversation, and 0 stands for that partner.
rt::Value Profile::Partner() const { return OwnProfile() ? rt::Value(0) : uid_; }

// Sets up the window before it is visible and starts the request for the record. Labels and frames
// wait until UserDataProc has an answer.
void Profile::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  opening = true;
  // One arm of the conditional is a temporary, so the result is a temporary too; binding it to a
  // const reference keeps it alive to the end of the function, and the references taken from it
  // below depend on that.
  const rt::Value& values = properties ? properties->values : rt::Value();
  const rt::Value& asked = values["user_id"];
  uid_ = IsSet(asked) ? asked : rt::Value(Sys::mydata.id);
  if (auto close = Child<components::ButtonComponent>("BTNCLOSE")) {
    close->SetSkin("CANCEL");
    close->SetCaption("X");
    close->AddEventClick(rt::Bind(this, &Profile::Hide));
  }
  // Marks the window as waiting for data. While opening is true, both a failed answer and a
  // finished drawing report through WindowDataArrived, and a new exit path has to do the same.
  if (properties) properties->waitfordata = true;
  // A mail record handed in by the opener makes page 2 start on the reading frame instead of the
  // list.
  message = values["message"].IsRecord() ? values["message"] : rt::Value();
  LoadUserData();
  uibase::ShowChild(*this, "USERID", false);
  if (auto tabs = Child<uibase::TabMov>("TABS")) {
    // The second tab has one position but two meanings: system messages on the own profile, the
    // conversation with that player on another's.
    tabs->Set({"info", OwnProfile() ? "system_messages" : "mails"}, rt::Bind(this, &Profile::OnTab));
    if (Util::StringVal(values["page"]) == "MAILS") tabs->SetActiveTab(2);
  }
  mydatachange_ = Imitation::AddGlobalListener(Sys::MYDATACHANGE, rt::Bind(this, &Profile::OnMyDataChange));
}

// From here on the opening rules no longer apply: a later record is drawn at once, without the
// frame of delay and without WindowDataArrived.
void Profile::AfterOpen() {
  opening = false;
  opened_ = true;
  friendschanged_ =
      Imitation::AddGlobalListener(Sys::FRIENDSCHANGED, rt::Bind(this, [this] { OnFriendsChanged(true); }));
  // The resting position is read only now, after opening; OnEnterFrame moves the window back to
  // this x when a swipe is given up.
  xpos_ = X();
  enterframe_ = Imitation::AddGlobalListener(rt::events::ENTER_FRAME, rt::Bind(this, &Profile::OnEnterFrame));
  uibase::WriteLabel(*this, "USERID", "ID : " + Util::StringVal(uid_));
  uibase::ShowChild(*this, "USERID", true);
}

void Profile::AfterClose() { StopListening(); }

// Listeners go before the window is closed, so no global event reaches it while it is being taken
// down.
void Profile::Hide() {
  StopListening();
  Imitation::RemoveEvents(this);
  syscode::WinMgr::CloseWindow(this);
}

// Called from both Hide and AfterClose. Once compose_handler_ is reset, a further run skips the
// field loop, so calling it again does no harm to the fields.
void Profile::StopListening() {
  mydatachange_.Disconnect();
  friendschanged_.Disconnect();
  enterframe_.Disconnect();
  for (const char* name : {"MSG", "MSGTITLE"}) {
    if (auto field = Field(name); field && compose_handler_)
      Util::RemoveEventListener(*field, rt::events::CHANGE, compose_handler_);
  }
  compose_handler_.reset();
}

// ---- The user record ----

void Profile::LoadUserData() {
  const rt::Value body = rt::Value::MakeRecord({{"userid", Util::StringVal(uid_)}});
  syscode::JsQuery::Load(rt::Bind(this, &Profile::UserDataProc), rt::Value::MakeList(),
                         USERDATA_PHP + syscode::Config::stoc, body);
}

void Profile::UserDataProc(rt::Value& args) {
  // The answer arrives later, when another profile may have taken this one's place; it is then
  // dropped without drawing.
  if (mc.get() != this) return;
  const rt::Value& result = args[0];
  // A missing error entry is a failure, and so is one that cannot be read as a number, because the
  // default is 1. Only an explicit 0 lets the record through.
  if (!result.Has("error") || Util::NumberVal(result["error"], 1) != 0) {
    // A window that is still opening has to be reported before it is closed, since it was marked
    // as waiting for data in Prepare.
    if (opening) syscode::WinMgr::WindowDataArrived(this);
    Hide();
    return;
  }
  usersdata_ = result["data"];
  // A refresh of a window already open, for example after a clan command, is drawn right away. The
  // same holds when no loop is running, as there would be no next frame to wait for.
  if (!opening || !rt::Loop::HasCurrent()) return DrawArrived();
  // The first level frame since they were let go builds every level's drawings: they are parsed
  // side by side in this frame and the record drawn in the next, the window still out of sight.
  parsedahead_ = syscode::AvatarAnimMov::ParseFramesAhead();
  rt::Loop::Current().AfterNextFrame(rt::Bind(this, &Profile::DrawArrived));
}

// Second half of the opening: the window may have been replaced during the frame of delay, so the
// check from UserDataProc is made again.
void Profile::DrawArrived() {
  if (mc.get() != this) return;
  auto tabs = Child<uibase::TabMov>("TABS");
  // The tab may have been switched while the record was on its way, so the current one is asked
  // for here. Without tabs the info page is drawn.
  DrawUserData(tabs ? tabs->current : 1);
  // The frames parsed ahead are held until the drawing has used them and are let go only
  // afterwards.
  parsedahead_.clear();
  if (opening) syscode::WinMgr::WindowDataArrived(this);
}

void Profile::OnTab(int tab) { DrawUserData(tab); }

// ---- Drawing ----

void Profile::DrawUserData(int page) {
  // Cleared before the search, so that a friendship that has ended since the last drawing does not
  // linger. A null value afterwards means no relation.
  friendship_ = rt::Value();
  const rt::Value& all = Friends::all;
  for (size_t i = 0; all.IsList() && i < all.Size(); ++i) {
    if (Friends::SameId(all[i]["id"], uid_) && Util::NumberVal(all[i]["flag"], -1) != FLAG_IGNORED) {
      friendship_ = all[i];
      break;
    }
  }
  const bool friend_ = Util::NumberVal(friendship_["flag"], -1) == Friends::FLAG_FRIEND;
  const bool external = friendship_["external"].Bool();
  if (auto tabs = Child<rt::Container>("TABS")) uibase::ShowChild(*tabs, "TTAB2", friend_ || OwnProfile());
  if (auto bg = ChildByName("BG")) {
    Imitation::AddEventMouseDown(*bg, rt::Bind(this, &Profile::OnMouseDown));
    Imitation::AddEventMouseUp(*bg, rt::Bind(this, &Profile::OnMouseUp));
  }
  if (page == 2) {
    // Two questions choose among four mail frames: is a mail open, and is this the own profile.
    // With no open mail on the own profile the result is SYSTEM_MAILS; with an open mail from
    // another player it is MAIL_OPEN.
    shown_page_ =
        message.IsRecord() ? (OwnProfile() ? SYSTEM_MAIL_OPEN : MAIL_OPEN) : (OwnProfile() ? SYSTEM_MAILS : MAILS);
  } else {
    // An external entry gets the friend page even when its flag is not FLAG_FRIEND.
    shown_page_ = OwnProfile() ? OWN_INFO : (friend_ || external) ? FRIEND_INFO : OTHER_INFO;
  }
  // The frame decides which children exist, so it has to be set before the lookups below. Many of
  // those lookups allow for a child that the current frame does not have.
  Imitation::GotoFrame(*this, shown_page_);
  Util::StopAllChildrenMov(this);
  Imitation::CollectChildrenAll(this);
  // A tab can be drawn before the record has arrived. The frame is then right but empty, and
  // DrawArrived fills it later.
  if (!usersdata_.IsRecord()) return;
  if (auto avatar = Child<syscode::AvatarAnimMov>("AVATAR")) {
    avatar->ShowUID(uid_);
    avatar->ShowFrame(syscode::IntVal(usersdata_["xplevel"]), syscode::IntVal(usersdata_["actleague"]));
  }
  uibase::WriteLabel(*this, "NAME", Util::StringVal(usersdata_["name"]));
  // TOTALXP is taken from Sys::mydata, which describes the local player, so it may be shown only
  // when the loaded record is that player's own.
  const bool own_record = Friends::SameId(usersdata_["id"], rt::Value(Sys::mydata.id));
  uibase::ShowChild(*this, "TOTALXP", own_record);
  if (own_record)
    uibase::WriteLabel(*this, "TOTALXP", Lang::Get("total_xp") + " : " + Util::FormatNumber(Sys::mydata.xppoints));
  // Relies on the numbering of the pages: the mail pages must all come at or after MAILS and the
  // info pages before it.
  if (shown_page_ >= MAILS) {
    DrawMailPage(shown_page_);
  } else {
    DrawInfo(shown_page_);
  }
  Imitation::CollectChildrenAll(this);
}

void Profile::DrawInfo(int page) {
  const syscode::MyData& me = Sys::mydata;
  if (page == OWN_INFO) {
    uibase::WriteLabel(*this, "C_VEP", Lang::Get("answer_power+:"));
    uibase::WriteLabel(*this, "C_MCQ", Lang::Get("multiple_choice_answer_power+:"));
    uibase::WriteLabel(*this, "C_GUESS", Lang::Get("guess_answer_power+:"));
    // These powers are stored in hundredths of a percent. A vep of 1234 gives 12.34, is rounded to
    // 12 and shown as "12 %"; 1250 gives 12.5 and rounds up to 13.
    uibase::WriteLabel(*this, "VEP", Number(std::round(me.vep / PERCENT)) + " %");
    uibase::WriteLabel(*this, "MCQ", Number(std::round(me.mcq / PERCENT)) + " %");
    uibase::WriteLabel(*this, "GUESS", Number(std::round(me.guess / PERCENT)) + " %");
  }
  if (page == OWN_INFO || page == FRIEND_INFO) {
    uibase::WriteLabel(*this, "C_FIRSTLOGIN", Lang::Get("firstlogin+:"));
    uibase::WriteLabel(*this, "FIRSTLOGIN", Util::StringVal(usersdata_["firstlogin"]));
    uibase::WriteLabel(*this, "C_LASTGAME", Lang::Get("last_game+:"));
    uibase::WriteLabel(*this, "LASTGAME", Util::StringVal(usersdata_["lastgame"]));
    const std::pair<const char*, const char*> counts[] = {
        {"PLACE1", "place1cnt"},          {"PLACE2", "place2cnt"},          {"PLACE3", "place3cnt"},
        {"GLORIOUSVICTORY", "map50pcnt"}, {"FULLMAPVICTORY", "map100pcnt"}, {"GAMECOUNT", "gamecount"},
        {"GAMECOUNTSR", "gamecountsr"}};
    // Pairs each label with its key in the record; a new counter needs only another line in the
    // table.
    for (const auto& [child, key] : counts) uibase::WriteLabel(*this, child, Number(usersdata_[key]));
    uibase::WriteLabel(*this, "C_GAMECOUNT", Lang::Get("game_count+:"));
    uibase::WriteLabel(*this, "C_GAMECOUNTSR", Lang::Get("game_count_separate+:"));
    uibase::WriteLabel(*this, "C_FULLMAPVICTORY", Lang::Get("fullmap_victory+:"));
    uibase::WriteLabel(*this, "C_GLORIOUSVICTORY", Lang::Get("glorious_victory+:"));
    if (auto xp = Child<rt::Container>("XPINFO")) {
      // The points below come from the local player's data and would be wrong for anyone else, so
      // the block is hidden on other profiles although its labels are still written.
      xp->SetVisible(OwnProfile());
      const double level = Util::NumberVal(usersdata_["xplevel"]);
      uibase::WriteLabel(*xp, "LVLFIELD", Number(level));
      uibase::WriteLabel(*xp, "NEXTLVLFIELD", Number(level + 1));
      // Progress is counted from the start of the current level, not from zero. With 1300 points,
      // a level starting at 1000 and the next at 1500, the label reads 300 / 500 and the bar
      // scales to 0.6.
      const double done = me.xppoints - me.xpactmin;
      const double span = me.xptonextlevel - me.xpactmin;
      uibase::WriteLabel(*xp, "XPPOINTS",
                         Util::FormatNumber(done) + " / " + Util::FormatNumber(span) + " " + Lang::Get("xp"));
      // A span of zero or less gives an empty bar instead of a division by zero, and the clamp
      // keeps the bar within its frame when the points run ahead of the level limits.
      if (auto bar = xp->ChildByName("BAR")) bar->SetScaleX(span > 0 ? std::clamp(done / span, 0.0, 1.0) : 0.0);
    }
  }
  DrawButtons();
  DrawClanInfo();
  DrawClanMemberButtons();
}

// Chooses the friendship controls from friendship_, which DrawUserData has just looked up. On the
// own profile there is nothing to offer.
void Profile::DrawButtons() {
  if (OwnProfile()) return;
  const double flag = Util::NumberVal(friendship_["flag"], -1);
  const bool none = !friendship_.IsRecord();
  if (auto cancel = Child<uibase::VuzoButton>("BTNCANCELF")) {
    // An external friend cannot be given up here, so the button stays hidden for one.
    const bool shown = !none && flag == Friends::FLAG_FRIEND && !friendship_["external"].Bool();
    cancel->SetVisible(shown);
    cancel->SetLang("cancel_friendship");
    cancel->AddEventClick(rt::Bind(this, [this] {
      syscode::UIBase::AskYesNo(Lang::Get("cancel_friendship"), Lang::Get("ask_cancel_friendship"), Lang::Get("yes"),
                                Lang::Get("cancel"), rt::Bind(this, [this](const rt::Value& answer) {
                                  // The dialog answers with the number of the chosen button; 1 is
                                  // the yes button.
                                  if (Util::NumberVal(answer[0]) == 1) FriendCommand("cancel");
                                }));
    }));
  }
  auto buttons = Child<rt::Clip>("BUTTONS");
  if (!buttons) return;
  // The flag and frame names cross over: FLAG_INVITED is an invitation this player sent and leads
  // to PENDING, where it can be cancelled, while FLAG_INVITATION is one received and leads to
  // INVITED, with accept and deny. A relation with any other flag takes BLOCKED. The two tables
  // below use the same order of cases and must be kept in step with this one.
  const char* frame = none                               ? "INVITE"
                      : flag == Friends::FLAG_INVITED    ? "PENDING"
                      : flag == Friends::FLAG_INVITATION ? "INVITED"
                                                         : "BLOCKED";
  const char* info = none                               ? "friendship_info_pending"
                     : flag == Friends::FLAG_INVITED    ? "friendship_info_pending"
                     : flag == Friends::FLAG_INVITATION ? "friendship_info_invite"
                                                        : "friendship_info_blocked";
  const char* hint = none                               ? "invite_or_block"
                     : flag == Friends::FLAG_INVITED    ? "cancel_friendship"
                     : flag == Friends::FLAG_INVITATION ? "ask_friendship"
                                                        : "cancel_block";
  Imitation::GotoFrame(*buttons, std::string(frame));
  uibase::WriteLabel(*this, "INFO", Lang::Get(info));
  uibase::WriteLabel(*buttons, "INFO", Lang::Get(hint));
  // Lists the buttons of all the frames together; the lookup below skips those the current frame
  // lacks. Inviting and accepting share the action "add", as both go through AddFriendShip.
  const struct {
    const char* button;
    const char* caption;
    const char* action;
  } actions[] = {
      {"BTNINVITE", "invite", "add"}, {"BTNBLOCK", "block", "block"}, {"BTNCANCELP", "cancel_invitation", "cancel"},
      {"BTNACCEPT", "accept", "add"}, {"BTNDENY", "deny", "deny"},    {"BTNCANCELB", "cancel_block", "unblock"}};
  for (const auto& a : actions) {
    if (auto button = buttons->Child<uibase::VuzoButton>(a.button)) {
      button->SetLang(a.caption);
      // A string of its own is captured, because the handler runs long after the loop variable is
      // gone.
      const std::string action = a.action;
      button->AddEventClick(rt::Bind(this, [this, action] { FriendCommand(action); }));
    }
  }
  Imitation::CollectChildrenAll(buttons.get());
}

// Maps an action name to its request; a name that is not listed does nothing. Each request ends in
// OnFriendsChanged(false), which marks the change as made from this window.
void Profile::FriendCommand(const std::string& action) {
  auto done = rt::Bind(this, [this] { OnFriendsChanged(false); });
  if (action == "add") Friends::AddFriendShip(uid_, done);
  if (action == "cancel") Friends::CancelFriendShip(uid_, done);
  if (action == "deny") Friends::DenyFriendShip(uid_, done);
  if (action == "block") Friends::BlockUser(uid_, done);
  if (action == "unblock") Friends::CancelBlock(uid_, done);
}

void Profile::OnFriendsChanged(bool from_event) {
  if (mc.get() != this) return;
  DrawUserData(1);
  // Only a change made from this window is passed on to an open post office; one that came as a
  // FRIENDSCHANGED event is not forwarded.
  if (!from_event && syscode::WinMgr::WindowOpened(POST_OFFICE)) {
    if (syscode::PostOfficeApi* postoffice = syscode::PostOfficeApi::Get()) postoffice->OnFriendsChanged();
  }
}

// Frame 1 of the clip is for a clan member and frame 3 for a player without a clan, where a note
// appears if an invitation is pending.
void Profile::DrawClanInfo() {
  auto clan = Child<rt::Clip>("CLAN");
  if (!clan) return;
  if (IsSet(usersdata_["clan_id"])) {
    Imitation::GotoFrame(*clan, 1);
    uibase::WriteLabel(*clan, "CLAN_NAME", Util::StringVal(usersdata_["clan_name"]));
    uibase::WriteLabel(*clan, "CLAN_XP", Number(usersdata_["clan_xppoints"]) + " " + Lang::Get("xp"));
    uibase::WriteLabel(*clan, "CLAN_DAYS", Lang::Get("clan_days", Number(usersdata_["clan_days"])));
  } else {
    Imitation::GotoFrame(*clan, 3);
    uibase::WriteLabel(*clan, "CLAN_INFO", Lang::Get("no_clan"));
    uibase::WriteLabel(*clan, "INVITED", Lang::Get("invited_to_clan"));
    uibase::ShowChild(*clan, "INVITED", Util::NumberVal(usersdata_["clan_invited"]) != 0);
  }
}

// Decides which clan actions the viewer may take on this user, from both ranks and both clans. At
// most two of the three buttons are used by the cases below.
void Profile::DrawClanMemberButtons() {
  auto buttons = Child<rt::Container>("CLANBUTTONS");
  if (!buttons || !usersdata_.IsRecord()) return;
  std::shared_ptr<components::ButtonComponent> btn[3];
  for (int i = 0; i < 3; ++i) {
    btn[i] = buttons->Child<components::ButtonComponent>(("BTN_" + std::to_string(i + 1)).c_str());
    // All buttons start hidden, so a case that matches nothing leaves none over from the previous
    // drawing.
    if (btn[i]) btn[i]->SetVisible(false);
  }
  const rt::Value& clanprops = Sys::myclanproperties;
  // Without clan properties the viewer counts as having no clan and no rights, which rules out
  // every case that needs a rank.
  const double myright = clanprops.IsRecord() ? Util::NumberVal(clanprops["adminright"]) : 0;
  const double myclan = clanprops.IsRecord() ? Util::NumberVal(clanprops["id"]) : 0;
  const double clanid = Util::NumberVal(usersdata_["clan_id"]);
  const double theirright = Util::NumberVal(usersdata_["clan_adminright"]);
  // Works on the local btn array by reference and is called only within this function; the click
  // handler takes its own copy of the action, as it lives on. It also enables the button again
  // after a command had disabled it.
  auto set = [&](int n, const char* skin, const char* caption, std::function<void()> action) {
    if (!btn[n]) return;
    btn[n]->SetSkin(skin);
    btn[n]->SetLang(caption);
    btn[n]->SetEnabled(true);
    btn[n]->SetVisible(true);
    btn[n]->AddEventClick(rt::Bind(this, [action] { action(); }));
  };
  // Returns an action to run on a click instead of asking right away. The texts are copied into
  // strings so that the action does not depend on the pointers passed in.
  auto ask = [this](const char* cmd, const char* text) {
    return [this, cmd = std::string(cmd), text = std::string(text)] { AskClanCommand(cmd, text); };
  };
  // The test for a non-zero clan matters: two players without a clan both have id 0 and would
  // otherwise count as members of the same one.
  const bool same_clan = clanid != 0 && clanid == myclan;
  // The order of the cases counts. A pending signup comes before everything else, and leaving
  // comes before the rank cases, because the own profile is in the same clan too. Rank 1 may
  // remove a member of rank 0; rank 2 may also promote one, and demote a member of rank 1. With
  // ranks 2 and 1, for instance, only the demote button appears.
  if (IsSet(usersdata_["signup_time"])) {
    set(0, "OK", "accept", [this] { SendClanCommand("accept_signup", false); });
    set(1, "CANCEL", "deny", [this] { SendClanCommand("alliance_delete_signup", false); });
  } else if (!OwnProfile() && myright > 0 && clanid == 0 && Util::NumberVal(usersdata_["clan_invited"]) == 0) {
    set(0, "OK", "invite", [this] { SendClanCommand("invite_send", false); });
  } else if (clanid != 0 && OwnProfile()) {
    set(0, "CANCEL", "leave_the_clan", ask("exit", "ask_quit_clan"));
  } else if (same_clan && myright == 1 && theirright == 0) {
    set(0, "CANCEL", "kick_klan", ask("kick", "ask_kick_clan_member"));
  } else if (same_clan && myright == 2 && theirright == 1) {
    set(0, "CANCEL", "demote_member", ask("revoke", "sure_cancel_admin"));
  } else if (same_clan && myright == 2 && theirright == 0) {
    set(0, "OK", "promote_admin", ask("grant", "sure_make_admin"));
    set(1, "CANCEL", "kick_klan", ask("kick", "ask_kick_clan_member"));
  }
}

// Sends a command that needs no confirmation. The second parameter has no name and is not used.
void Profile::SendClanCommand(const std::string& cmd, bool) {
  syscode::WinMgr::ShowLoadWait();
  auto buttons = Child<rt::Container>("CLANBUTTONS");
  // Disabled so that a second click cannot send the command again; the redraw after the reload
  // enables whichever buttons still apply.
  for (const char* name : {"BTN_1", "BTN_2"}) {
    if (auto b = buttons ? buttons->Child<components::ButtonComponent>(name) : nullptr) b->SetEnabled(false);
  }
  // The same user id travels under a different key: "target" for an invitation, "signupid" for
  // accepting or refusing a signup.
  const char* key = cmd == "invite_send" ? "target" : "signupid";
  Post(rt::Value::MakeRecord({{"cmd", cmd}, {key, Util::StringVal(uid_)}}),
       rt::Bind(this, [this] { OnClanCommandReady(); }));
}

// Asks before a command that changes membership or rank. The buttons are disabled while the
// question is open, so a second one cannot be raised.
void Profile::AskClanCommand(const std::string& cmd, const std::string& confirmation) {
  auto buttons = Child<rt::Container>("CLANBUTTONS");
  for (const char* name : {"BTN_1", "BTN_2", "BTN_3"}) {
    if (auto b = buttons ? buttons->Child<components::ButtonComponent>(name) : nullptr) b->SetEnabled(false);
  }
  const std::string text = Lang::Get(confirmation);
  syscode::UIBase::AskYesNo(
      "", text, Lang::Get("ok"), Lang::Get("cancel"), rt::Bind(this, [this, cmd, text](const rt::Value& answer) {
        // Declining redraws the info page, and that is what enables the buttons again.
        if (Util::NumberVal(answer[0]) != 1) return DrawUserData(1);
        syscode::WinMgr::ShowLoadWait();
        // The text the user confirmed is sent along as msg, in the language it was shown in.
        Post(rt::Value::MakeRecord({{"cmd", cmd}, {"msg", text}, {"target", Util::StringVal(uid_)}}),
             rt::Bind(this, [this](rt::Value& args) {
               if (Util::NumberVal(args[0]["error"]) > 0) return syscode::WinMgr::HideLoadWait();
               OnClanCommandReady();
             }));
      }));
}

// Common end of the clan commands. The record is loaded again instead of being changed locally, so
// rank, clan and buttons all follow the server's state. An open clan window is dealt with even
// when this profile has been replaced meanwhile.
void Profile::OnClanCommandReady() {
  syscode::WinMgr::HideLoadWait();
  if (mc.get() == this) LoadUserData();
  // The clan window, when open, closes and fetches the clan summary again.
  if (syscode::WinMgr::WindowOpened(CLAN_WINDOW)) syscode::WinMgr::RemoveWindow(CLAN_WINDOW);
}

// Sys::mydata concerns the local player, so another player's profile has nothing to update.
void Profile::OnMyDataChange() {
  if (!OwnProfile()) return;
  if (auto avatar = Child<syscode::AvatarAnimMov>("AVATAR")) {
    avatar->Clear();
    avatar->ShowUID(uid_);
  }
}

// ---- Swipe to close ----

void Profile::OnMouseDown(syscode::TouchEvent&) {
  auto msb = Child<uibase::ScrollBarMov>("MSB");
  if (msb && msb->dragging) return;
  auto msg = Field("MSG");
  if (msg && !Util::GetRTLEditText(*msg).empty()) return;
  for (const char* name : {"MSGTITLE", "MSG"}) {
    auto field = ChildByName(name);
    if (!field) continue;
    // The pointer is measured in the field's own coordinates, so the field's area runs from 0 to
    // its width and height, edges included.
    const rt::Point local = Imitation::GetMousePos(field.get());
    if (local.x >= 0 && local.y >= 0 && local.x <= field->Width() && local.y <= field->Height()) return;
  }
  mousedown_ = true;
  mousedown_x_ = Imitation::GetMousePos().x;
}

void Profile::OnMouseUp(syscode::TouchEvent&) {
  // Reads and clears the flag in one step, so each press counts for one release and a release
  // without an armed press does nothing.
  const bool armed = std::exchange(mousedown_, false);
  // Only a movement to the left closes the window, and it must be longer than SWIPE_CLOSE; a
  // shorter one is undone by OnEnterFrame.
  if (armed && Imitation::GetMousePos().x < mousedown_x_ - SWIPE_CLOSE) Hide();
}

// Moves the window with the pointer during a swipe and brings it back afterwards. Up to
// SWIPE_START the window stays put, so a slightly unsteady click does not shake it.
void Profile::OnEnterFrame() {
  if (mc.get() != this || !opened_) return;
  auto msb = Child<uibase::ScrollBarMov>("MSB");
  if (msb && msb->dragging) return;
  const double pointer = Imitation::GetMousePos().x;
  if (mousedown_ && pointer < mousedown_x_ - SWIPE_START) {
    SetX(xpos_ + (pointer - mousedown_x_));
  } else if (X() < xpos_ - 1) {
    // Halves the remaining distance on each frame and snaps once within one unit. From 60 towards
    // 100 the steps are 80, 90, 95, 97.5, 98.75, 99.375 and then exactly 100; without the snap it
    // would only creep closer.
    SetX((X() + xpos_) / 2);
  } else if (X() != xpos_) {
    SetX(xpos_);
  }
}

// ---- The mail tab ----

void Profile::DrawMailPage(int page) {
  for (const char* name : {"CTITLE", "CMSG"}) {
    if (ChildByName(name))
      uibase::WriteLabel(*this, name, Lang::Get(std::string(name) == "CTITLE" ? "message_title+:" : "message+:"));
  }
  for (const char* name : {"MSGTITLE", "MSG"}) {
    if (auto field = Field(name)) {
      field->SetType(rt::TextType::Input);
      Util::RTLEditSetup(*field);
    }
  }
  if (auto msg = Field("MSG")) {
    msg->SetMultiline(true);
    msg->SetWordWrap(true);
  }
  if (page == MAILS || page == SYSTEM_MAILS) {
    // The list stays out of sight until ProcessMessages has rows for it, so old rows are not seen
    // under a new partner.
    uibase::ShowChild(*this, "MASK", false);
    uibase::ShowChild(*this, "MESSAGES", false);
    if (page == SYSTEM_MAILS) uibase::ShowChild(*this, "SB", false);
    UpdateList();
    if (page == MAILS) {
      if (auto send = Child<components::ButtonComponent>("BTNSEND")) {
        send->SetSkin("OK");
        send->SetFontSize("SMALL");
        send->SetLang("send");
        send->AddEventClick(rt::Bind(this, &Profile::SendMailClick));
      }
      // Puts the saved draft back, since a redraw may bring fresh fields. This has to precede
      // VerifyMessage, which reads the fields to decide on the send button.
      if (auto title = Field("MSGTITLE")) Util::SetRTLEditText(*title, mytitle);
      if (auto msg = Field("MSG")) Util::SetRTLEditText(*msg, mytext);
      ListenCompose();
      VerifyMessage();
    }
    return;
  }
  // Only a mail from a player can be answered; an open system mail is drawn without the reply
  // part.
  DrawReading(page == MAIL_OPEN);
}

void Profile::ListenCompose() {
  // One handler object is made and kept, because StopListening must hand over the same object to
  // take it off the fields. Redraws use it again instead of making another.
  if (!compose_handler_)
    compose_handler_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &Profile::OnComposeChanged));
  for (const char* name : {"MSGTITLE", "MSG"}) {
    if (auto field = Field(name)) Util::AddEventListener(*field, rt::events::CHANGE, compose_handler_, false, 0, true);
  }
}

// Copies the fields into the draft on every change, which is what lets the text survive a switch
// of tab or frame.
void Profile::OnComposeChanged() {
  if (auto title = Field("MSGTITLE")) mytitle = Util::GetRTLEditText(*title);
  if (auto msg = Field("MSG")) mytext = Util::GetRTLEditText(*msg);
  VerifyMessage();
}

// A mail can be sent when title and text both hold more than blanks and the partner is a confirmed
// friend. The last condition is tested on each call, so it follows a friendship that ends while
// writing.
void Profile::VerifyMessage() {
  auto send = Child<components::ButtonComponent>("BTNSEND");
  if (!send) return;
  auto title = Field("MSGTITLE");
  auto msg = Field("MSG");
  const bool filled = title && msg && !Util::StrTrim(Util::GetRTLEditText(*title)).empty() &&
                      !Util::StrTrim(Util::GetRTLEditText(*msg)).empty();
  send->SetEnabled(filled && Util::NumberVal(friendship_["flag"], -1) == Friends::FLAG_FRIEND);
  // A full field shows its bar.
  if (auto bar = Child<uibase::ScrollBarMov>("MSGSB")) {
    // MaxScrollV is 1 when all the text fits, so this is the number of lines beyond the visible
    // ones. The bar appears from two such lines on: a MaxScrollV of 3 shows it, 2 does not. A
    // missing field gives -1 and hides it.
    const double lines = msg ? msg->MaxScrollV() - 1 : -1;
    bar->SetVisible(lines > 1);
    if (lines > 1) bar->Set(lines + 7.5, 7, msg->ScrollV() + 1);
  }
}

// Asks for a page of mails starting at the given index; 0 starts the list over, a higher one
// continues it. A call made while a query runs is dropped, and ProcessMessages makes up for it if
// the list is still empty.
void Profile::UpdateList(int from, double scroll) {
  if (!mc) return;
  if (loading) return;
  loading = true;
  if (from == 0) {
    messages = rt::Value::MakeList();
    hasmorelines = false;
  }
  const rt::Value partner = mc->Partner();
  // The listed values come back to ProcessMessages behind the answer: partner, first index, scroll
  // position and whether this was a deletion. One mail more than a page is requested, which is how
  // it can be told that older ones exist.
  MailQueries::List(&Profile::ProcessMessages, rt::Value::MakeList({partner, from, scroll, false}),
                    syscode::MailBox::With(partner), from, LINE_LIMIT + 1);
}

// Marks or deletes a mail. It needs no particular window object, so a dialog answered late can
// still call it.
void Profile::UpdateItem(rt::Value id, int flag) {
  if (!mc) return;
  // The partner is noted now, because a queued change may go out when the window already shows
  // someone else.
  const PendingChange change{mc->Partner(), id, flag};
  // The open mail is closed first and the list drawn, which itself starts a list query. The
  // deletion then normally waits in the queue behind it, and its own answer brings the list
  // without the mail.
  if (flag == MailQueries::FLAG_DELETE) {
    message = rt::Value();
    mc->DrawUserData(2);
  }
  // A change asked for while a query runs goes out once it ends.
  if (loading) {
    pending_changes_.push_back(change);
    return;
  }
  SendChange(change);
}

// Sends one change at once; callers make sure no query is running. It works without a window too,
// in which case the scroll position is simply 0.
void Profile::SendChange(const PendingChange& change) {
  loading = true;
  auto bar = mc ? mc->Child<uibase::ScrollBarMov>("SB") : nullptr;
  MailQueries::Set(
      &Profile::ProcessMessages,
      rt::Value::MakeList({change.partner, 0, bar ? bar->firstpos : 0, change.flag == MailQueries::FLAG_DELETE}),
      syscode::MailBox::With(change.partner), change.id, change.flag);
}

// Receives the answers to both list queries and changes, told apart only by the values sent along.
void Profile::ProcessMessages(rt::Value& args) {
  // Lowered first, since the steps at the end may start another query and UpdateList would refuse
  // while it is set.
  loading = false;
  const rt::Value& answer = args[0];
  const rt::Value& partner = args[1];
  const int first = syscode::IntVal(args[2]);
  const double scroll = Util::NumberVal(args[3]);
  const bool deleted = args[4].Bool();
  // An answer belongs to the player and the list it was asked for.
  const bool shown = mc && (mc->shown_page_ == MAILS || mc->shown_page_ == SYSTEM_MAILS) &&
                     syscode::MailBox::With(mc->Partner()) == syscode::MailBox::With(partner);
  if (shown && MailQueries::Succeeded(answer)) {
    hasmorelines = MailQueries::TakePage(messages, answer["data"], first, LINE_LIMIT);
    // The marker is an entry in the list itself and becomes the row with the button for older
    // mails. It counts in messages.Size(), which LoadMoreClick allows for.
    if (hasmorelines) messages.Push(MailQueries::MoreMarker());
    uibase::ShowChild(*mc, "MASK", true);
    if (auto list = mc->Child<uibase::List>("MESSAGES")) {
      list->SetVisible(true);
      list->Set("LINE", messages, MAIL_ROW_HEIGHT, 1, rt::Bind(mc.get(), &Profile::LineClick),
                rt::Bind(mc.get(), &Profile::DrawMessageListItem), mc->ChildByName("MASK"),
                mc->Child<uibase::ScrollBarMov>("SB"));
    }
    // Scrolled only after the list has been given its rows.
    if (auto bar = mc->Child<uibase::ScrollBarMov>("SB")) bar->ScrollTo(scroll);
    Imitation::CollectChildrenAll(mc.get());
  }
  // Runs even when the list is no longer shown, as the post office window may still display the
  // deleted mail.
  if (deleted && syscode::WinMgr::WindowOpened(POST_OFFICE)) {
    if (syscode::PostOfficeApi* postoffice = syscode::PostOfficeApi::Get()) postoffice->UpdateList();
  }
  // Waiting changes go out one per answer, in the order they were asked for. The entry is copied
  // before it is erased, and the return keeps a list query from starting alongside it.
  if (!pending_changes_.empty()) {
    const PendingChange change = pending_changes_.front();
    pending_changes_.erase(pending_changes_.begin());
    SendChange(change);
    return;
  }
  // The list shown was asked for while another ran: ask for it now.
  if (mc && !shown && (mc->shown_page_ == MAILS || mc->shown_page_ == SYSTEM_MAILS) && messages.Size() == 0)
    UpdateList();
}

// Fills one row for an index. Rows are drawn again with other contents, so each path sets
// visibility, frame and position anew; an index outside the list empties the row.
void Profile::DrawMessageListItem(rt::Clip& row, int index) {
  if (index < 0 || static_cast<size_t>(index) >= messages.Size()) {
    row.SetVisible(false);
    row.Stop();
    Imitation::RemoveEvents(&row);
    return;
  }
  const rt::Value& mail = messages[static_cast<size_t>(index)];
  row.SetVisible(true);
  auto bg = row.Child<rt::Clip>("BG");
  auto kind = row.Child<rt::Clip>("KIND");
  if (MailQueries::IsMoreMarker(mail)) {
    Imitation::GotoFrame(row, ROW_MORE);
    if (bg) Imitation::GotoFrame(*bg, BG_MORE);
    if (kind) Imitation::GotoFrame(*kind, std::string("MORE"));
    for (const char* part : {"TITLE", "TIMEVALUE", "BTNDELETE"}) uibase::ShowChild(row, part, false);
    row.SetX(0);
    if (auto more = row.Child<uibase::VuzoButton>("BTNMORE")) {
      more->SetEnabled(true);
      more->SetLang("show_older_msg");
      more->AddEventClick(rt::Bind(this, &Profile::LoadMoreClick));
    }
    Imitation::RemoveEvents(&row);
    Imitation::Update(row);
    return;
  }
  // Shows again what the marker path above hides, in case this row last held the button for older
  // mails.
  for (const char* part : {"TITLE", "TIMEVALUE", "BTNDELETE"}) uibase::ShowChild(row, part, true);
  const bool system = MailQueries::IsSystemMail(mail);
  const bool read = MailQueries::IsRead(mail);
  const bool sent = Friends::SameId(mail["fromid"], rt::Value(Sys::mydata.id));
  // Background and icon follow different orders. System mail wins in both, but the icon then looks
  // at whether the mail was sent, the background only at whether it was read. A sent mail not yet
  // read has the unread background with the OUTBOX icon.
  if (bg) Imitation::GotoFrame(*bg, system ? BG_SYSTEM : read ? BG_READ : BG_UNREAD);
  if (kind) Imitation::GotoFrame(*kind, std::string(system ? "SYSBOX" : sent ? "OUTBOX" : read ? "READ" : "UNREAD"));
  row.SetX(sent ? SENT_INDENT : 0);
  uibase::WriteLabel(row, "TITLE", MailText::Plain(Util::StringVal(mail["title"])));
  uibase::WriteLabel(row, "TIMEVALUE", Util::StringVal(mail["time"]));
  if (auto del = row.Child<rt::Clip>("BTNDELETE")) {
    Imitation::GotoFrame(*del, 1);
    // The id travels with the click instead of the row index, so the right mail is meant even if
    // the list has moved on.
    Imitation::AddEventClick(*del, rt::Bind(this, &Profile::DeleteItemClick),
                             rt::Value::MakeRecord({{"id", mail["id"]}}));
    Imitation::AddEventMouseOver(*del, [](syscode::TouchEvent& e) {
      if (auto clip = std::dynamic_pointer_cast<rt::Clip>(e.target)) Imitation::GotoFrame(*clip, 2);
    });
    Imitation::AddEventMouseOut(*del, [](syscode::TouchEvent& e) {
      if (auto clip = std::dynamic_pointer_cast<rt::Clip>(e.target)) Imitation::GotoFrame(*clip, 1);
    });
  }
  Imitation::Update(row);
}

void Profile::LoadMoreClick(syscode::TouchEvent& event) {
  // Disabled at once, so impatient clicks do not ask for the same page again.
  if (auto button = std::dynamic_pointer_cast<uibase::VuzoButton>(event.target)) button->SetEnabled(false);
  auto bar = Child<uibase::ScrollBarMov>("SB");
  // The marker is the last entry and not a mail, so it is left out of the count: with 21 entries
  // the next page starts at index 20. The bar position is passed on so that the list does not jump
  // to the top.
  UpdateList(static_cast<int>(messages.Size()) - 1, bar ? bar->firstpos : 0);
}

void Profile::LineClick(rt::Clip&, int index) {
  // Letting go of a scroll drag above a row would otherwise open that mail.
  if (uibase::ScrollBarMov::global_dragging) return;
  if (index < 0 || static_cast<size_t>(index) >= messages.Size()) return;
  if (MailQueries::IsMoreMarker(messages[static_cast<size_t>(index)])) return;
  // Setting message before the redraw is what switches page 2 from the list to the reading frame.
  message = messages[static_cast<size_t>(index)];
  DrawUserData(2);
}

void Profile::DeleteItemClick(syscode::TouchEvent& event) {
  const rt::Value id = event.params["id"];
  syscode::UIBase::AskYesNo(Lang::Get("delete"), Lang::Get("ask_delete_msg"), Lang::Get("yes"), Lang::Get("no"),
                            [id](const rt::Value& answer) {
                              if (Util::NumberVal(answer[0]) == 1) UpdateItem(id, MailQueries::FLAG_DELETE);
                            });
}

// Shows the open mail, with a reply form below it when compose is set. A newly drawn mail always
// starts without its earlier messages.
void Profile::DrawReading(bool compose) {
  priorshown = false;
  // The open mail's texts as the wire has them; plain fields show them decoded once, the body's
  // HTML view takes the escaped form.
  const std::string title = MailText::Plain(Util::StringVal(message["title"]));
  const std::string text = BreaksToLines(Util::StringVal(message["text"]));
  if (compose) {
    // The reply title is built from the mail's title, except in right-to-left languages, where the
    // title is taken over unchanged.
    if (auto field = Field("MSGTITLE"))
      Util::SetRTLEditText(*field, syscode::Config::rtl ? title : MailText::AnswerTitle(title));
    if (auto msg = Field("MSG")) Util::SetRTLEditText(*msg, mytext);
    if (auto send = Child<components::ButtonComponent>("BTNSEND")) {
      send->SetSkin("OK");
      send->SetFontSize("SMALL");
      send->SetLang("answer");
      send->AddEventClick(rt::Bind(this, &Profile::SendMailClick));
    }
    ListenCompose();
    // Called directly so that the draft takes over the reply title just written and the send
    // button gets its proper state.
    OnComposeChanged();
  }
  auto box = Child<rt::Container>("MESSAGE");
  if (!box) return;
  uibase::WriteLabel(*box, "TIMEVALUE", Util::StringVal(message["time"]));
  uibase::WriteLabel(*box, "MSGTITLE", title);
  auto body = box->Child<rt::Container>("MESSAGE");
  if (auto field = body ? uibase::LabelField(body->ChildByName("TEXT")) : nullptr) {
    // Right-to-left text goes in as plain text, with its breaks turned into line ends; otherwise
    // the field gets the mail's HTML as it came.
    if (syscode::Config::rtl)
      Util::SetText(*field, MailText::Plain(text));
    else
      field->SetHtmlText(Util::StringVal(message["text"]));
  }
  // Has to follow the setting of the text, because it measures the text's height.
  ShowMessageScroll();
  if (auto prior = body ? body->Child<components::ButtonComponent>("BTNPRIOR") : nullptr) {
    prior->SetFontSize("SMALL");
    prior->SetLang("load_prior");
    prior->SetVisible(MailQueries::HasPrior(message));
    prior->AddEventClick(rt::Bind(this, &Profile::PriorClick));
  }
  if (auto close = box->Child<components::ButtonComponent>("BTNCLOSE")) {
    close->SetVisible(true);
    close->SetFontSize("SMALL");
    close->SetLang("close");
    // With message cleared, the redraw of page 2 falls back to the list.
    close->AddEventClick(rt::Bind(this, [this] {
      message = rt::Value();
      DrawUserData(2);
    }));
  }
  if (auto del = box->Child<components::ButtonComponent>("BTNDELETE")) {
    del->SetSkin("CANCEL");
    del->SetFontSize("SMALL");
    del->SetLang("delete");
    del->AddEventClick(rt::Bind(this, [this] {
      // Taken before the question is asked, since message may have been cleared or changed when
      // the answer comes.
      const rt::Value id = message["id"];
      syscode::UIBase::AskYesNo(Lang::Get("delete"), Lang::Get("ask_delete_msg"), Lang::Get("yes"), Lang::Get("no"),
                                [id](const rt::Value& answer) {
                                  if (Util::NumberVal(answer[0]) == 1) UpdateItem(id, MailQueries::FLAG_DELETE);
                                });
    }));
  }
  if (!MailQueries::IsRead(message)) {
    // The flag is set locally first, so drawing the same mail again does not send the change a
    // second time. The answer leaves this page alone, as ProcessMessages draws only on the list
    // pages.
    message.Set("flag", MailQueries::FLAG_READ);
    UpdateItem(message["id"], MailQueries::FLAG_READ);
  }
}

void Profile::ShowMessageScroll() {
  auto box = Child<rt::Container>("MESSAGE");
  auto body = box ? box->Child<rt::Container>("MESSAGE") : nullptr;
  auto field = body ? uibase::LabelField(body->ChildByName("TEXT")) : nullptr;
  if (!field) return;
  // The body grows with its text. A text height of 200 gives 230: the button for earlier messages
  // moves to y 230, the bar shows because 230 exceeds 100, and its range is 330 with a page of
  // 150. A text height of 60 gives 90 and no bar.
  const double height = field->TextHeight() + TEXT_MARGIN;
  field->SetHeight(height);
  if (auto prior = body->ChildByName("BTNPRIOR")) prior->SetY(height);
  auto bar = Child<uibase::ScrollBarMov>("MSB");
  if (!bar) return;
  bar->SetVisible(height > READ_SCROLL_FROM);
  bar->isaligned = false;
  bar->isfloat = false;
  bar->Set(height + READ_SCROLL_FROM, READ_PAGE, 0);
  bar->SetScrollRect(box->ChildByName("MASK"));
  // The bar's handler holds the body weakly, so it neither keeps a removed body alive nor moves
  // one that is gone.
  std::weak_ptr<rt::Container> weak = body;
  bar->OnScroll = [weak](double p) {
    // Scrolling down moves the body up from its start: at position 50 its y is 44 - 50 = -6.
    // Rounding keeps it on whole units.
    if (auto clip = weak.lock()) clip->SetY(READ_TOP - std::round(p));
  };
  body->SetY(READ_TOP);
}

// Switches between the mail alone and the mail with its earlier messages, as priorshown says.
void Profile::PriorClick() {
  auto box = Child<rt::Container>("MESSAGE");
  auto body = box ? box->Child<rt::Container>("MESSAGE") : nullptr;
  auto prior = body ? body->Child<components::ButtonComponent>("BTNPRIOR") : nullptr;
  if (priorshown) {
    if (auto field = body ? uibase::LabelField(body->ChildByName("TEXT")) : nullptr)
      field->SetHtmlText(Util::StringVal(message["text"]));
    ShowMessageScroll();
    priorshown = false;
    if (prior) prior->SetLang("load_prior");
    return;
  }
  // Hidden while the request runs, so it cannot be sent twice; ProcessPrior shows the button
  // again.
  if (prior) prior->SetVisible(false);
  MailQueries::Prior(rt::Bind(this, &Profile::ProcessPrior), rt::Value::MakeList(), message["priorid"]);
}

// Makes one message of the chain into HTML, dark red when addressed to the local player and dark
// blue otherwise. The CR LF after a break is dropped because the break already ends the line:
// "Hi<br />\r\nyou" becomes "Hi<br />you".
std::string Profile::FormatPriorMessage(const rt::Value& toid, const std::string& text) {
  std::string html;
  for (size_t i = 0; i < text.size();) {
    if (collation::Lower(text.substr(i, 8)) == "<br />\r\n") {
      html += "<br />";
      i += 8;
    } else {
      html += text[i++];
    }
  }
  const bool to_me = Friends::SameId(toid, rt::Value(Sys::mydata.id));
  return std::string("<font color=\"") + (to_me ? "#881100" : "#001188") + "\">" + html + "</font>";
}

void Profile::ProcessPrior(rt::Value& args) {
  // The mail may have been closed while the earlier ones were being fetched; there is then nothing
  // to add them to.
  if (mc.get() != this || !message.IsRecord()) return;
  const rt::Value& answer = args[0];
  std::string text = FormatPriorMessage(message["toid"], Util::StringVal(message["text"]));
  const std::string separator = "<br /><font color=\"#EEBBAA\">" + std::string(42, '_') + "</font><br /><br />";
  if (MailQueries::Succeeded(answer) && answer["data"].IsList()) {
    for (const rt::Value& earlier : answer["data"].Items()) {
      // The answer may contain the open mail itself, which already stands at the top.
      if (Friends::SameId(earlier["id"], message["id"])) continue;
      text += separator + FormatPriorMessage(earlier["toid"], Util::StringVal(earlier["text"]));
    }
  }
  auto box = Child<rt::Container>("MESSAGE");
  auto body = box ? box->Child<rt::Container>("MESSAGE") : nullptr;
  if (auto field = body ? uibase::LabelField(body->ChildByName("TEXT")) : nullptr) field->SetHtmlText(text);
  auto bar = Child<uibase::ScrollBarMov>("MSB");
  // Read before ShowMessageScroll, which sets the bar and the body back to the top; the reader's
  // place is restored after it.
  const double kept = bar ? bar->firstpos : 0;
  ShowMessageScroll();
  if (bar) bar->ScrollTo(kept);
  if (auto prior = body ? body->Child<components::ButtonComponent>("BTNPRIOR") : nullptr) {
    prior->SetLang("hide_prior");
    prior->SetVisible(true);
  }
  // Set even when the request failed. The body then holds just the open mail, and the next click
  // returns to the plain view.
  priorshown = true;
  Imitation::CollectChildrenAll(this);
}

void Profile::SendMailClick() {
  auto send = Child<components::ButtonComponent>("BTNSEND");
  // A click can still reach a disabled button, and the button is disabled as soon as a mail is on
  // its way, so this keeps one mail from being sent twice.
  if (!send || !send->btnenabled) return;
  send->SetEnabled(false);
  // A reply names the mail it answers; a new mail has "0" there.
  prior_msg_id = message.IsRecord() ? message["id"] : rt::Value("0");
  auto title = Field("MSGTITLE");
  auto msg = Field("MSG");
  MailQueries::Send(rt::Bind(this, &Profile::ProcessSend), rt::Value::MakeList(), uid_, prior_msg_id,
                    title ? Util::GetRTLEditText(*title) : "", msg ? Util::GetRTLEditText(*msg) : "");
}

void Profile::ProcessSend(rt::Value& args) {
  if (mc.get() != this) return;
  const rt::Value& answer = args[0];
  if (MailQueries::Succeeded(answer)) {
    // Only a mail that went out empties the draft.
    message = rt::Value();
    mytitle.clear();
    mytext.clear();
    // Back to the list, since message has just been cleared. The fields are emptied afterwards, on
    // the frame that is now shown.
    DrawUserData(2);
    for (const char* name : {"MSGTITLE", "MSG"}) {
      if (auto field = Field(name)) Util::SetRTLEditText(*field, "");
    }
    if (auto send = Child<components::ButtonComponent>("BTNSEND")) send->SetEnabled(false);
    return;
  }
  const double error = Util::NumberVal(answer["error"]);
  // A full mailbox on the other side gets its own text naming both players. For any other error
  // the server's errormsg serves as the key of the text, with a general refusal when it is empty.
  if (error == MailQueries::ERROR_MAILBOX_FULL) {
    syscode::UIBase::ShowMessage(Lang::Get("outbox"),
                                 Lang::Get("warn_partner_full", Sys::mydata.name, Util::StringVal(usersdata_["name"])));
  } else {
    const std::string id = Util::StringVal(answer["errormsg"]);
    syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get(id.empty() ? "mail_error_refused" : id));
  }
}

}  // namespace profile
