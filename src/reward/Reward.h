// The reward chest of the camp: it offers a rewarded video (type 1), or opens the chest of a
// reward that the game server granted (type 2 for a watched video, 3 for any other), collects it
// with GETREWARD and flies the gifts into the booster and gold inventory shown below, then
// closes itself. A reward that arrives while one is being collected is kept for next time.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/loop/Loop.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class Container;
}

namespace syscode {
class SqControl;
}

namespace reward {

class Reward : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "reward.Reward";
  static constexpr int VIDEOAD = 1;
  static constexpr int AD_REWARD = 2;
  static constexpr int REWARD = 3;
  static constexpr int BOOSTERS = 12;
  /// The boosters whose gifts fly; a gift of the last series booster is not animated.
  static constexpr int ANIMATED_BOOSTERS = 11;
  static constexpr int64_t CLOSE_MS = 2000;

  static inline std::shared_ptr<Reward> mc;
  static inline rt::Value tag;
  static inline int type = VIDEOAD;
  static inline std::string id, image, message;
  static inline double gold = 0;
  struct Gift {
    std::string name;
    int value = 0;
  };
  static inline std::vector<Gift> boosters;
  static inline bool watchedafterclose = false;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  void Hide();

  /// Starts the video found by the broker.
  static void StartVideoAds();
  /// The gifts of a reward tag: every booster but the last series one with a count above 0.
  static std::vector<Gift> GiftsOf(const rt::Value& tag);
  /// The speech of a reward: a "lang:" message is looked up, any other shown as it is.
  static std::string Speech(const std::string& message);

  void Draw();
  /// The chest's button: collects the reward, or, on the video offer, closes to play the video.
  void OnChestButton(bool offer);
  void DrawBoosters();
  void Collect();
  void OnRewardCollected(int result, const rt::Value& collected);
  void NextGift();
  void AnimateBooster(const Gift& gift);
  void AnimateGold();

 private:
  std::shared_ptr<rt::Container> Part(const std::string& name) const;
  void Reveal(const std::string& slot, const std::string& caption);
  void Burst(rt::Point at);

  std::shared_ptr<syscode::WinProperties> properties_;
  std::shared_ptr<syscode::SqControl> sequencer_;
  rt::Point start_;
  bool collecting_ = false;
  rt::Timer close_;
};

}  // namespace reward
