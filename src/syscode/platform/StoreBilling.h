// The device's store billing as the platform layer sees it: item details, a purchase with a
// developer payload, the inventory of unconsumed purchases and their consumption. Answers come
// on a later turn of the loop, one per request.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace syscode {

class StoreBilling {
 public:
  /// A list of records, or nothing when the store reports a failure.
  using Answer = std::function<void(std::optional<rt::Value>)>;

  virtual ~StoreBilling() = default;

  /// Starts the service with the store account's public key; `ready` comes once it serves.
  virtual void Start(const std::string& storekey, std::function<void()> ready) = 0;
  /// Records `id`, `title`, `description`, `price` of the known ones among `ids`, in that order.
  virtual void QueryItems(const std::vector<std::string>& ids, Answer answer) = 0;
  /// A list holding the purchase: `token` (the payload), `id`, `data` (a JSON text), `trid`
  /// (the order id) and `sign` (the store's signature of `data`); nothing when cancelled.
  virtual void Purchase(const std::string& id, const std::string& payload, Answer answer) = 0;
  /// The purchase records the store still holds unconsumed.
  virtual void QueryInventory(Answer answer) = 0;
  /// Forgets the unconsumed purchase of that item; no answer.
  virtual void Consume(const std::string& id) = 0;
};

}  // namespace syscode
