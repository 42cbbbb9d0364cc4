/*
 * Asks the server for news and turns the answers into notification items. SendNotificationQueries
 * starts the queries, and each answer reaches its own handler as args[0]. A handler checks the
 * answer and either adds one item or leaves quietly. Some handlers also keep data in Sys, such as
 * the clan properties and the time of the ranking's reset, whether or not an item follows.
 */
#include <string>

#include "syscode/config/Config.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/notifications/NotificationItems.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"

namespace syscode {
namespace {

constexpr const char* MESSAGES_PHP = "client_messages.php?";
constexpr const char* WEEKLY_PHP = "client_weekly.php?";
/// The level from which the mini quiz, the weekly challenge and rewarded videos are offered.
constexpr double FEATURE_LEVEL = 11;
/// A weekly ranking with fewer players than this is not offered.
constexpr size_t WEEKLY_MIN_USERS = 5;
constexpr int MAIL_UNREAD = 0;
constexpr int WEEKLY_TAB = 4;

/// A path with its own query keys, then the login token and a random number.
std::string WithStoc(std::string path, rt::Value params = {}) {
  // The path constants here end in "?", so own keys follow directly and "&" parts them from the
  // token query. Without a record the token query comes straight after the path.
  if (params.IsRecord()) path += Util::FormatGetParams(&params) + "&";
  return path + ExtdataHost::Current().stoc_query();
}

bool Succeeded(const rt::Value& result) { return Util::NumberVal(result["error"]) == 0; }

void Post(JsQuery::Callback callback, std::string_view path, const char* cmd,
          rt::Value body = rt::Value::MakeRecord()) {
  // The body defaults to an empty record rather than an absent value, so there is always a record
  // to take the command.
  body.Set("cmd", cmd);
  JsQuery::Load(std::move(callback), rt::Value::MakeList(), WithStoc(std::string(path)), body);
}

}  // namespace

void Sys::SendNotificationQueries() {
  Post(&Sys::OnMyClanPropertiesResult, Config::CLAN_PHP, "menubutton");
  // The mail query carries its command in the path and sends no body, so it bypasses Post.
  JsQuery::Load(&Sys::CheckMailResult, rt::Value::MakeList(),
                WithStoc(MESSAGES_PHP, rt::Value::MakeRecord({{"cmd", "list"}, {"first", 0}, {"postbox", "to"}})));
  if (mydata.xplevel >= FEATURE_LEVEL) Post(&Sys::OnCheckMiniQuizResult, Config::MINIQUIZ_PHP, "qprgame");
  const double advent = Util::NumberVal(Config::sysconf["ADVENT"]);
  // Zero or a negative number in the configuration means that no calendar is running, and nothing
  // is sent.
  if (advent > 0) Post(&Sys::OnAdventResult, Config::ADVENT_PHP, "get", rt::Value::MakeRecord({{"advent", advent}}));
  CheckWeeklyChallenge();
}

void Sys::OnMyClanPropertiesResult(rt::Value& args) {
  const rt::Value& result = args[0];
  if (!Succeeded(result)) return;
  // Stored before the invitations are tested, so the properties are kept even when there is no
  // invitation to announce.
  myclanproperties = result["data"];
  if (Util::NumberVal(myclanproperties["invites"]) <= 0) return;
  NotificationItems::Add(NotificationItems::Make("claninvites", "CLAN_INVITE", "icon", "CLAN_INVITE",
                                                 NotificationItems::RED, false, "village_clan_invite_notification",
                                                 NotificationItems::Opens("clan.Clan", rt::Value::MakeRecord())));
}

void Sys::CheckMailResult(rt::Value& args) {
  const rt::Value& mails = args[0]["data"];
  bool unread = false;
  for (size_t i = 0; mails.IsList() && i < mails.Size(); ++i) {
    // Unread is marked by 0, so a missing flag is ruled out first; otherwise it could pass for an
    // unread mail. An answer that holds no list skips the loop and announces nothing.
    const rt::Value& flag = mails[i]["flag"];
    unread = unread || (!flag.IsAbsent() && Util::NumberVal(flag) == MAIL_UNREAD);
  }
  if (!unread) return;
  NotificationItems::Add(NotificationItems::UnreadMail(false));
}

void Sys::OnCheckMiniQuizResult(rt::Value& args) {
  const rt::Value& result = args[0];
  if (!Succeeded(result) || Util::NumberVal(result["data"]["status"]) != 1) return;
  NotificationItems::Add(NotificationItems::Make(
      "miniquiz", "LIBRARIAN", "character", "MINIQUIZ", NotificationItems::RED, false, "village_miniquiz_notification",
      NotificationItems::Opens("miniquiz.MiniQuiz", rt::Value::MakeRecord())));
}

void Sys::OnAdventResult(rt::Value& args) {
  const rt::Value& result = args[0];
  const rt::Value& data = result["data"];
  if (!Succeeded(result) || Util::NumberVal(data["notification"]) != 1) return;
  const rt::Value properties = rt::Value::MakeRecord({{"state", "GIFT"}, {"advent", Util::NumberVal(data["advent"])}});
  NotificationItems::Add(NotificationItems::Make(
      "advent", "GETREWARD", "icon", "ADVENT", NotificationItems::RED, true, "advent_calendar_notification",
      NotificationItems::Opens("adventcalendar.AdventCalendar", properties)));
}

void Sys::CheckWeeklyChallenge() {
  if (mydata.xplevel < FEATURE_LEVEL) {
    // The flag is also set below the level. A player who goes from level 10 to 11 is therefore not
    // asked about while it stays set; ResetNotifications clears it.
    wasshown_weeklychallenge = true;
    return;
  }
  if (wasshown_weeklychallenge) return;
  // Set before the query leaves, so another collection does not send a second one while the answer
  // is under way. A failed query is not repeated either.
  wasshown_weeklychallenge = true;
  Post(&Sys::ShowWeeklyChallenge, WEEKLY_PHP, "auto");
}

void Sys::ShowWeeklyChallenge(rt::Value& args) {
  const rt::Value& result = args[0];
  const rt::Value& data = result["data"];
  const rt::Value& closetime = data["closetime"];
  // The closing time is taken before the error test, so an answer that brings no item can still
  // update it. The remaining time only has meaning together with the clock reading stored beside
  // it, so the two are always written as a pair.
  if (!closetime.IsAbsent() && !closetime.IsNull() && Util::StringVal(closetime) != "" &&
      Util::NumberVal(closetime) != 0) {
    rlresetremaining = Util::NumberVal(closetime);
    rlresettimeref = SysHost::Current().NowMs();
  }
  if (Util::NumberVal(result["error"]) > 0) return;
  // A list of 4 players is dropped and one of 5 is offered; an answer without any list of players
  // passes.
  if (data.Has("users") && data["users"].Size() < WEEKLY_MIN_USERS) return;
  const rt::Value properties = rt::Value::MakeRecord({{"data", data}, {"type", "auto"}, {"activepage", WEEKLY_TAB}});
  NotificationItems::Add(NotificationItems::Make("weeklychallenge", "MESSENGER", "character", "WEEKLY_CHALLENGE",
                                                 NotificationItems::GREEN, false, "weekly_notification",
                                                 NotificationItems::Opens("ranklist.Ranklist", properties)));
}

}  // namespace syscode
