// The soldier skin catalogue of the game server's store: for each skin number its price, its
// kind (for sale, locked, hidden) and its countdown, with whether the player owns it. The profile
// and the older settings window both read and browse it through this one class.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_node;
}

namespace uibase {

struct SoldierSkin {
  enum Type { FOR_SALE = 0, HIDDEN = 2 };  ///< any other type is locked
  int64_t cost = 0;
  int type = FOR_SALE;
  /// Seconds: how long a skin for sale is offered, or until a locked one becomes available.
  int64_t remaining = 0;
  bool have = false;
};

class SoldierSkins {
 public:
  using Catalogue = std::map<int, SoldierSkin>;

  /// The catalogue of the store's text ("number,cost,type,remaining" records joined by ";")
  /// over the owned skins (`owned[n]` set for skin n), each of which is listed even when the
  /// store leaves it out. A later record of a number replaces an earlier one; number 0 is none.
  static Catalogue Build(std::string_view text, const std::vector<int>& owned);
  /// The skin after (`step` 1) or before (`step` -1) `from` among 1 to `count` that the
  /// catalogue lists and does not hide, going round; `from` itself when there is none.
  static int Browse(const Catalogue& catalogue, int from, int step, int count);
  /// The catalogue's text in the store's answer to "GETSTOREITEMS " (`STORE`, `SOLDIERS`, `P`,
  /// `VALUE`), empty when any of them is missing.
  static std::string StoreText(const pugi::xml_node& answer);
  /// The seconds left of the skin's countdown, `ms_since` milliseconds after the catalogue came:
  /// rounded to the nearest second and never below 0.
  static int64_t SecondsLeft(const SoldierSkin& skin, int64_t ms_since);
  /// Whether the skin chosen at the close is sent as the one in use: above 0, another than the one
  /// in use, listed and owned.
  static bool ChoiceToSend(const Catalogue& catalogue, int chosen, int in_use);
};

}  // namespace uibase
