// A store that stands in for the device's billing where the setting SIMSTORE asks for it: it
// sells the game's gold packs, signs each purchase's data with the key that the params file of
// a local stand-in gives, and keeps the unconsumed purchases in a file of its own, so that a
// purchase whose crediting failed is still there at the next start.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/loop/Callback.h"
#include "syscode/platform/StoreBilling.h"

namespace rt {
class Loop;
}

namespace syscode {

class SimulatedStore final : public StoreBilling, public rt::Owner {
 public:
  /// Longest file of unconsumed purchases read.
  static constexpr size_t MAX_FILE_BYTES = 1 << 20;
  /// Most unconsumed purchases kept; a purchase beyond them is refused.
  static constexpr size_t MAX_UNCONSUMED = 100;

  struct Options {
    /// Where the unconsumed purchases are kept.
    std::filesystem::path file;
    /// The private key that signs purchase data, Base64 of its PKCS#8 form; empty leaves
    /// purchases unsigned, and the back end then refuses them.
    std::string signer;
    /// Every purchase screen is left by the player without buying.
    bool cancel_purchases = false;
  };

  /// The store answers on later turns of `loop`, which must outlive it.
  SimulatedStore(rt::Loop& loop, Options options);

  void Start(const std::string& storekey, std::function<void()> ready) override;
  void QueryItems(const std::vector<std::string>& ids, Answer answer) override;
  void Purchase(const std::string& id, const std::string& payload, Answer answer) override;
  void QueryInventory(Answer answer) override;
  void Consume(const std::string& id) override;

  /// The purchase records not yet consumed, oldest first.
  std::vector<rt::Value> Unconsumed();

 private:
  /// The catalogue's record of an item id; null for an id the store does not sell.
  static rt::Value Item(const std::string& id);
  rt::Value MakePurchase(const std::string& id, const std::string& payload);
  std::vector<rt::Value>& Opened();
  bool Keep();
  void Later(std::function<void()> fn);

  rt::Loop& loop_;
  Options options_;
  std::optional<std::vector<rt::Value>> unconsumed_;
  int orders_ = 0;
};

}  // namespace syscode
