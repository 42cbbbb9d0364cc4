/*
 * Plays a whole billing cycle on this machine: a fixed catalogue, purchases with signed data, and
 * an inventory that survives a restart. Purchase, QueryInventory and Consume share one list, which
 * Opened loads from the file on first use and Keep writes back in full after a change. Answers are
 * computed during the call but delivered through Later. A purchase stays in the list until Consume
 * removes it.
 */
#include "syscode/platform/SimulatedStore.h"

#include <array>

#include "runtime/codec/Base64.h"
#include "runtime/codec/Bytes.h"
#include "runtime/codec/Hex.h"
#include "runtime/codec/Rsa.h"
#include "runtime/device/AtomicFile.h"
#include "runtime/loop/Loop.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// A gold pack: its size, its price, and the gold and bonus gold it brings (twice as much in a
/// double pack), which the back end credits. The shop shows a bonus only on its second row, so
/// the three smaller packs, on the first row, carry theirs in their gold.
struct Pack {
  const char* size;
  const char* price;
  int gold;
  int bonus;
};
// `size` is also the tail of the item id, so changing it renames the item: "9" is sold as normal_9
// and double_9.
constexpr std::array<Pack, 6> PACKS = {{{"1", "0,99 €", 10000, 0},
                                        {"2", "1,99 €", 22000, 0},
                                        {"5", "4,99 €", 60000, 0},
                                        {"9", "8,99 €", 90000, 25000},
                                        {"19", "18,99 €", 190000, 70000},
                                        {"49", "48,99 €", 490000, 210000}}};
constexpr const char* PACKAGE_NAME = "fr.velmora.game";
constexpr size_t PURCHASE_TOKEN_BYTES = 16;

}  // namespace

SimulatedStore::SimulatedStore(rt::Loop& loop, Options options) : loop_(loop), options_(std::move(options)) {}

void SimulatedStore::Later(std::function<void()> fn) { loop_.Post(rt::Bind(this, std::move(fn))); }

rt::Value SimulatedStore::Item(const std::string& id) {
  for (const Pack& pack : PACKS) {
    for (const std::string kind : {"normal", "double"}) {
      if (id != kind + "_" + pack.size) continue;
      // A double pack multiplies the gold and the bonus but not the price: double_9 brings 180000
      // plus 50000 at the same 8,99 €.
      const int times = kind == "double" ? 2 : 1;
      std::string title = Util::FormatNumber(pack.gold * times) + " pièces d’or";
      if (pack.bonus > 0) title += " + " + Util::FormatNumber(pack.bonus * times) + " en cadeau";
      return rt::Value::MakeRecord({{"id", id},
                                    {"title", title},
                                    {"description", "Des pièces d'or pour bâtir et défendre votre royaume."},
                                    {"price", pack.price}});
    }
  }
  return nullptr;
}

void SimulatedStore::Start(const std::string& /*storekey*/, std::function<void()> ready) { Later(std::move(ready)); }

void SimulatedStore::QueryItems(const std::vector<std::string>& ids, Answer answer) {
  rt::Value items = rt::Value::MakeList();
  for (const std::string& id : ids) {
    // An unknown id is skipped without a gap, so the answer may be shorter than the request and
    // must be matched by `id`, not by position.
    if (rt::Value item = Item(id); !item.IsNull()) items.Push(std::move(item));
  }
  Later([answer = std::move(answer), items = std::move(items)] { answer(items); });
}

rt::Value SimulatedStore::MakePurchase(const std::string& id, const std::string& payload) {
  const int64_t now = loop_.GetClock().EpochMs();
  // The counter keeps two orders of the same millisecond apart. It starts again with each store
  // object, where the time tells the orders apart.
  const std::string order = "SIM." + std::to_string(now) + "." + std::to_string(++orders_);
  std::vector<uint8_t> token(PURCHASE_TOKEN_BYTES);
  for (uint8_t& byte : token) byte = static_cast<uint8_t>(loop_.GetRandom().NextInt(0, 255));
  const rt::Value data = rt::Value::MakeRecord({{"orderId", order},
                                                {"packageName", PACKAGE_NAME},
                                                {"productId", id},
                                                {"purchaseTime", now},
                                                {"purchaseState", 0},
                                                {"developerPayload", payload},
                                                {"purchaseToken", rt::Hex::Encode(token)}});
  // The record is turned into text once, and that same text is both signed and handed out as
  // `data`. Building it a second time for either use would risk a signature that does not fit.
  const std::string text = data.ToJson();
  std::string sign;
  // A key that does not decode, or a signing that fails, leaves `sign` empty; the purchase is
  // still made.
  if (auto key = rt::Base64::Decode(options_.signer); key && !key->empty()) {
    if (auto signature = rt::Rsa::SignSha256(*key, rt::AsBytes(text))) sign = rt::Base64::Encode(*signature);
  }
  return rt::Value::MakeRecord({{"token", payload}, {"id", id}, {"data", text}, {"trid", order}, {"sign", sign}});
}

void SimulatedStore::Purchase(const std::string& id, const std::string& payload, Answer answer) {
  // The result stays empty, which the answer reports as a failure, when purchases are cancelled,
  // the id is unknown or the list is full. With 99 purchases held one more is accepted; with 100
  // it is refused.
  std::optional<rt::Value> result;
  if (!options_.cancel_purchases && !Item(id).IsNull() && Opened().size() < MAX_UNCONSUMED) {
    rt::Value purchase = MakePurchase(id, payload);
    Opened().push_back(purchase);
    // The purchase counts only once it is on disk. If the write fails it is taken off the list
    // again, so that memory and file agree and the buyer is not told of a purchase the next start
    // would not know.
    if (Keep())
      result = rt::Value::MakeList({std::move(purchase)});
    else
      Opened().pop_back();
  }
  Later([answer = std::move(answer), result = std::move(result)] { answer(result); });
}

void SimulatedStore::QueryInventory(Answer answer) {
  // The list is gathered now, so a purchase made or consumed before the answer is delivered does
  // not show in it.
  rt::Value list = rt::Value::MakeList();
  for (const rt::Value& purchase : Opened()) list.Push(purchase);
  Later([answer = std::move(answer), list = std::move(list)] { answer(list); });
}

void SimulatedStore::Consume(const std::string& id) {
  std::vector<rt::Value>& all = Opened();
  for (auto it = all.begin(); it != all.end(); ++it) {
    if ((*it)["id"].Text("") != id) continue;
    // Only the first match goes, which is the oldest: of two held purchases of normal_1, one
    // remains. The erase also invalidates the iterator, so the loop must not continue after it.
    all.erase(it);
    Keep();
    return;
  }
}

std::vector<rt::Value> SimulatedStore::Unconsumed() { return Opened(); }

std::vector<rt::Value>& SimulatedStore::Opened() {
  if (unconsumed_) return *unconsumed_;
  // The list is created before the file is read, so that every early return below has one to give
  // and a failed read is not tried again on the next call.
  unconsumed_.emplace();
  rt::AtomicFile::ClearStaleTemporaries(options_.file);  // left by a run that was killed while it wrote
  const auto bytes = rt::AtomicFile::Read(options_.file, MAX_FILE_BYTES);
  if (!bytes) return *unconsumed_;
  const auto list = rt::Value::ParseJson({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
  if (!list || !list->IsList()) {
    Util::DebugConsole("SimulatedStore: " + options_.file.string() + " is damaged; starting with no purchases");
    return *unconsumed_;
  }
  for (const rt::Value& purchase : list->Items()) {
    // Consume finds a purchase by `id`, and crediting needs its `data`, so an entry without both
    // as text is left out, and the next Keep drops it from the file too.
    if (purchase.IsRecord() && purchase["id"].IsText() && purchase["data"].IsText()) unconsumed_->push_back(purchase);
  }
  return *unconsumed_;
}

// Rewrites the whole file from the list. Purchase relies on the false result to undo its addition.
bool SimulatedStore::Keep() {
  rt::Value list = rt::Value::MakeList();
  for (const rt::Value& purchase : Opened()) list.Push(purchase);
  const std::string text = list.ToJson();
  if (rt::AtomicFile::Write(options_.file, rt::AsBytes(text))) return true;
  Util::DebugConsole("SimulatedStore: cannot write " + options_.file.string());
  return false;
}

}  // namespace syscode
