// Where the tag loop sends the tags that windows take: chat lines to the one window that shows
// them, and rewards to their window or to the notification bar.
#include "runtime/loop/Loop.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/api/TournamentApi.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/api/WindowsApi.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr const char* LANG_PREFIX = "lang:";
constexpr int REWARD_VIDEO = 2;
constexpr int REWARD_OFFER = 3;
constexpr int REWARD_PRIORITY = 100;

/// Owns the reward windows' delayed openings.
rt::Owner& Openings() {
  static rt::Owner owner;
  return owner;
}

void OpenRewardWindow(const rt::Value& properties) { WindowsApi::OpenWindow(Sys::REWARD_WINDOW, properties); }

std::string RewardText(const rt::Value& tag) {
  if (Util::StringVal(tag["TYPE"]) == "TOURNAMENT") return Lang::Get("tournament_reward_notification");
  std::string text = Util::StringVal(tag["NOTIFICATION"]);
  const size_t at = text.find(LANG_PREFIX);
  if (at == std::string::npos) return text;
  return Lang::Get(text.erase(at, std::char_traits<char>::length(LANG_PREFIX)));
}
}  // namespace

bool Sys::OutsideMatch(const std::string& s) { return s.rfind("MAP", 0) != 0 && s != "MINITOUR"; }

void Sys::RouteChat(const rt::Value& tag, const TagTargets& targets) {
  if (targets.lobby) return HandToWindow(LOBBY_WINDOW, "CHATMSG", tag);
  // Only a window whose module takes tags is asked whether it is open: asking for a window class
  // that its loaded module does not have is an error of its own.
  for (const char* window : {FRIENDLY_GAME_WINDOW, CLAN_WINDOW}) {
    if (WindowTagApi::Get(window) && WindowsApi::WindowOpened(window)) return HandToWindow(window, "CHATMSG", tag);
  }
  if (TournamentApi* window = targets.tournament ? TournamentApi::Get() : nullptr) window->TakeChatLine(tag);
}

void Sys::HandToWindow(const std::string& window, const std::string& element, const rt::Value& tag) {
  if (WindowTagApi* taker = WindowTagApi::Get(window)) taker->TakeTag(element, tag);
}

void Sys::HandleReward(const rt::Value& tag) {
  const std::string type = Util::StringVal(tag["TYPE"]);
  const bool outside = OutsideMatch(screen);
  if ((type == "VIDEOAD" || type == "TRIALPAY") && outside) {
    const rt::Value properties = rt::Value::MakeRecord(
        {{"fadeIn", "zoom_out"}, {"type", type == "VIDEOAD" ? REWARD_VIDEO : REWARD_OFFER}, {"ready", true}});
    rt::Loop::Current()
        .After(REWARD_WINDOW_DELAY_MS, rt::Bind(&Openings(), [properties] { OpenRewardWindow(properties); }))
        .Release();
    return;
  }
  if (type == "VIDEOAD") return;
  if (!NotificationBarApi::BarExists()) return;
  const std::string character = Util::StringVal(tag["CHARACTER"]);
  Notification item;
  item.name = "reward";
  item.priority = REWARD_PRIORITY;
  item.icon = character.empty() ? "GETREWARD" : character;
  item.icontype = "icon";
  item.smallicon = "GETREWARD";
  item.smallicon_color = "0xFF0000";
  item.smallicon_blink = true;
  item.text = RewardText(tag);
  item.callback = [] { OpenRewardWindow(rt::Value::MakeRecord({{"type", REWARD_OFFER}})); };
  NotificationBarApi::Get()->Add(item);
}

}  // namespace syscode
