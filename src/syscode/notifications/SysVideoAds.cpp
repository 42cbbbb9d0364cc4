/*
 * Runs the offer of a video through the broker. QueryVideoAds follows the broker's two answers and
 * then sends the query. The available answer adds an item to the bar and marks the offer; the
 * unavailable one takes both back. Tapping the item opens the reward window.
 */
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/VideoBrokerApi.h"
#include "syscode/api/VillageApi.h"
#include "syscode/notifications/NotificationItems.h"
#include "syscode/state/Sys.h"

namespace syscode {
namespace {

constexpr const char* QUERY_VIDEO = "VIDEOAD_QUERY_VIDEO";
constexpr const char* VIDEO_AVAILABLE = "VIDEOAD_VIDEO_AVAILABLE";
constexpr const char* VIDEO_UNAVAILABLE = "VIDEOAD_VIDEO_UNAVAILABLE";
constexpr const char* VIDEO_ITEM = "videoad";
constexpr double VIDEO_LEVEL = 11;
/// The reward window's offer of a video.
constexpr int REWARD_VIDEO_OFFER = 1;

bool VillageShown() { return VillageApi::VillageShown(); }

/// Marks the offer and redraws the village's header and buildings when it is shown.
void SetVideoOffered(bool offered) {
  // The flag changes before the redraw, so the village is drawn with the new state.
  Sys::videoad_available = offered;
  if (VillageShown()) VillageApi::RedrawVillage();
}

void OnVideoTapped() {
  if (VillageShown()) SetVideoOffered(false);
  NotificationItems::Opens("reward.Reward", rt::Value::MakeRecord({{"type", REWARD_VIDEO_OFFER}}))();
}

}  // namespace

void Sys::QueryVideoAds() {
  VideoBrokerApi* broker = VideoBrokerApi::Get();
  if (!broker) return;
  if (mydata.xplevel < VIDEO_LEVEL) {
    // Below the level no video is asked for; the unavailable event is sent in place of the query.
    broker->Send(VIDEO_UNAVAILABLE, nullptr);
    return;
  }
  if (!videoads_listening) {
    // The flag keeps repeated queries from adding the handlers twice. Following comes before the
    // query, so an answer given during Send is not missed.
    videoads_listening = true;
    broker->Follow(VIDEO_AVAILABLE, &Sys::OnVideoAdsAvailable);
    broker->Follow(VIDEO_UNAVAILABLE, &Sys::OnVideoAdsUnavailable);
  }
  broker->Send(QUERY_VIDEO, rt::Value::MakeRecord({{"userid", mydata.id}}));
}

void Sys::RemoveVideoadsListeners() {
  if (!videoads_listening) return;
  videoads_listening = false;
  VideoBrokerApi* broker = VideoBrokerApi::Get();
  if (!broker) return;
  broker->Unfollow(VIDEO_AVAILABLE);
  broker->Unfollow(VIDEO_UNAVAILABLE);
}

void Sys::OnVideoAdsAvailable() {
  // Ready is set even when there is no bar, which stops CollectNotifications from asking again;
  // the offer itself is marked only if the item was added.
  videoads_ready = true;
  Notification item = NotificationItems::Make(VIDEO_ITEM, "VIDEOAD", "icon", "", NotificationItems::GREEN, true,
                                              "village_video_ad_notification", &OnVideoTapped);
  if (NotificationItems::Add(item)) SetVideoOffered(true);
}

void Sys::OnVideoAdsUnavailable() {
  videoads_ready = false;
  if (!NotificationItems::BarExists()) return;
  NotificationBarApi::Get()->Remove(VIDEO_ITEM);
  SetVideoOffered(false);
}

}  // namespace syscode
