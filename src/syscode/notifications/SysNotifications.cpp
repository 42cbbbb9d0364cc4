/*
 * Decides when notifications are gathered, and makes the items that need no server query.
 * CollectNotifications checks the tutorial mission and the friend invitations on each call, and
 * asks for a video while none is ready. The server queries that follow are limited by the time of
 * the last round. ResetNotifications clears the state that these steps share with the query and
 * video handlers.
 */
#include <algorithm>
#include <array>
#include <string_view>

#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/TutorialApi.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/lang/Lang.h"
#include "syscode/notifications/NotificationItems.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"

namespace syscode {
namespace {

/// The boosters whose own icon a tutorial-mission item shows.
constexpr std::array<std::string_view, 7> MISSION_ICONS = {"SELHALF",  "SUBJECT", "TIPRANG", "FORTRESS",
                                                           "AIRBORNE", "TIPAVER", "SELANSW"};
constexpr std::string_view MISSION_MARK = "TUTORIALMISSION:";
constexpr const char* MESSENGER = "MESSENGER";
constexpr int BG_PLAIN = 1;
constexpr int BG_END = 2;

std::string RemoveAll(std::string text, std::string_view mark) {
  // The search resumes at the same index because erasing moved the remaining text there. The mark
  // must not be empty, or the loop would never end.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, mark.size());
  return text;
}

}  // namespace

void Sys::CollectNotifications() {
  CheckTutorialMission();
  CheckFriendInvites();
  if (!videoads_ready) QueryVideoAds();
  const double now = static_cast<double>(SysHost::Current().NowMs()) / 1000;
  // Both times are in seconds, and 0 means that no round has run yet. With a limit of 60, a round
  // at 100 blocks a call at 160 and lets one at 161 through.
  if (notifcollecttime != 0 && now - notifcollecttime <= Config::notifrecollectlimit) return;
  notifcollecttime = now;
  SendNotificationQueries();
}

void Sys::CheckTutorialMission() {
  if (mydata.tutorialmission.empty() || !NotificationItems::BarExists()) return;
  // "TUTORIALMISSION:id,status;booster=count": the booster part is not used by the item.
  const std::string mission = RemoveAll(Split(mydata.tutorialmission, ';')[0], MISSION_MARK);
  // For example, "TUTORIALMISSION:SELHALF,END;booster=2" has become "SELHALF,END", which gives the
  // id SELHALF, the status END and the text id "tutm_notif_END:GENERIC".
  const std::vector<std::string> parts = Split(mission, ',');
  if (parts.size() < 2 || parts[0].empty()) return;
  const std::string& id = parts[0];
  const std::string& status = parts[1];
  // A running mission has nothing to announce; a status the wording does not know would show
  // its raw id, so it announces nothing either.
  const std::string text = "tutm_notif_" + status + ":GENERIC";
  if (status == "RUNNING" || !Lang::Has(text)) return;
  const bool booster = std::find(MISSION_ICONS.begin(), MISSION_ICONS.end(), id) != MISSION_ICONS.end();
  Notification item =
      NotificationItems::Make("tutorialmission", booster ? id : MESSENGER, "icon", "TUTORIAL_MISSION",
                              NotificationItems::GREEN, false, text, [] { TutorialApi::TutorialMissionCheck(); });
  item.priority = Notification::ALERT_PRIORITY;
  item.bg = status == "END" ? BG_END : BG_PLAIN;
  if (NotificationItems::Add(item)) NotificationBarApi::Get()->SlideIn();
}

void Sys::CheckFriendInvites() {
  if (!NotificationItems::BarExists()) return;
  const rt::Value& all = Friends::all;
  // The same player may appear in several entries. If id 7 has both an invitation and a blocked
  // entry, the invitation does not count.
  const auto blocked = [&](const rt::Value& id) {
    return std::any_of(all.Items().begin(), all.Items().end(), [&](const rt::Value& f) {
      return Util::NumberVal(f["flag"]) == Friends::FLAG_BLOCKED && Friends::SameId(f["id"], id);
    });
  };
  const auto count = std::count_if(all.Items().begin(), all.Items().end(), [&](const rt::Value& f) {
    return Util::NumberVal(f["flag"]) == Friends::FLAG_INVITATION && !blocked(f["id"]);
  });
  if (count == 0) return;
  // One item stands for all the invitations, however many were counted.
  NotificationItems::Add(
      NotificationItems::Make("friendinvite", MESSENGER, "character", "FRIEND_INVITE", NotificationItems::RED, false,
                              "village_friend_inv_notification",
                              NotificationItems::Opens("profile2.Profile2", rt::Value::MakeRecord({{"page", 3}}))));
}

void Sys::ResetNotifications() {
  notifcollecttime = 0;
  wasshown_weeklychallenge = false;
  rlresetremaining = 0;
  rlresettimeref = 0;
  myclanproperties = nullptr;
  videoads_ready = false;
  videoad_available = false;
  // RemoveVideoadsListeners does nothing once this flag is down, so it has to run before the reset
  // if the broker is to drop the handlers.
  videoads_listening = false;
}

}  // namespace syscode
