// The game server's commands of the tutorials and the rewards: SEENWINDOW reports a tutorial,
// a mission or the shop's first visit as seen and moves the player's tutorials on; GETREWARD
// collects a waiting reward, whose chest may cost gold ("not enough gold" when it does not
// reach). Both answer with the player's new record.
#include "runtime/codec/XmlAttributes.h"
#include "standin/Commands.h"
#include "standin/PlayerTags.h"
#include "standin/ProgressNews.h"
#include "standin/Store.h"
#include "syscode/link/CommMessage.h"

namespace standin {

namespace {

constexpr uint32_t UF_SEENBANKWINDOW = 65536;
constexpr size_t MAX_ACTION = 100;

NewsSink& Sink() {
  static NewsSink sink;
  return sink;
}

std::string Get(const Attributes& a, const char* name) {
  auto it = a.find(name);
  return it == a.end() ? std::string() : it->second;
}

CommandAnswer Answer(Store& store, const Player& player, const rt::Clock& clock) {
  store.Save();
  return {RESULT_OK, PlayerTags::Both(player, clock.EpochMs())};
}

CommandAnswer SeenWindow(Store& store, const rt::Clock& clock, const GameSession& s, const Attributes& a) {
  Player* player = store.Edit(s.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  const std::string action = Get(a, "WINDOW");
  if (action.empty() || action.size() > MAX_ACTION) return {RESULT_BAD_REQUEST, ""};
  if (action == "BANK:FIRST_VISIT") {
    player->record.flags |= UF_SEENBANKWINDOW;
  } else {
    player->record.progress.Seen(action, player->record);
  }
  return Answer(store, *player, clock);
}

CommandAnswer GetReward(Store& store, const rt::Clock& clock, const GameSession& s, const Attributes& a) {
  Player* player = store.Edit(s.uid);
  if (!player) return {RESULT_NO_SESSION, ""};
  auto& rewards = player->record.progress.rewards;
  const std::string id = Get(a, "ID");
  auto it = std::find_if(rewards.begin(), rewards.end(),
                         [&id](const PendingReward& r) { return std::to_string(r.id) == id; });
  if (it == rewards.end()) return {RESULT_BAD_REQUEST, ""};
  PlayerRecord& r = player->record;
  if (r.gold < it->price) return {RESULT_NOT_ENOUGH_GOLD, ""};
  r.gold += it->gold - it->price;
  for (int b = 1; b <= PlayerRecord::BOOSTERS; ++b) r.AddStock(b, it->boosters[size_t(b - 1)]);
  rewards.erase(it);
  return Answer(store, *player, clock);
}

}  // namespace

void SetNewsSink(NewsSink sink) { Sink() = std::move(sink); }

void NewsFor(int64_t uid, std::string elements) {
  if (Sink()) Sink()(uid, std::move(elements));
}

std::string RewardTag(const PendingReward& reward) {
  auto attr = [](const char* name, const std::string& value) { return " " + rt::XmlAttributes{{name, value}}.Text(); };
  std::string tag = "<REWARD" + attr("ID", std::to_string(reward.id)) + attr("TYPE", reward.type) +
                    attr("CHEST", std::to_string(reward.chest)) + attr("GOLD", std::to_string(reward.gold));
  if (!reward.message.empty()) tag += attr("MESSAGE", reward.message);
  for (int b = 1; b <= PlayerRecord::BOOSTERS; ++b)
    if (reward.boosters[size_t(b - 1)] > 0)
      tag += attr(PlayerRecord::Boosters()[size_t(b - 1)].name, std::to_string(reward.boosters[size_t(b - 1)]));
  return tag + " />\r\n";
}

void AddProgressCommands(Commands& commands, Store& store, const rt::Clock& clock,
                         std::function<void(int64_t uid, std::string elements)> news) {
  // The sink stands while the command table holds the token, that is while its server lives.
  auto alive = std::make_shared<bool>(true);
  SetNewsSink([weak = std::weak_ptr<bool>(alive), news = std::move(news)](int64_t uid, std::string elements) {
    if (weak.lock()) news(uid, std::move(elements));
  });
  commands.Add("SEENWINDOW",
               [&store, &clock, alive](GameSession& s, const Attributes& a) { return SeenWindow(store, clock, s, a); });
  commands.Add("GETREWARD",
               [&store, &clock](GameSession& s, const Attributes& a) { return GetReward(store, clock, s, a); });
}

}  // namespace standin
