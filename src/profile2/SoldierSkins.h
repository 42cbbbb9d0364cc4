// The soldier skin catalogue of the game server's store: for each skin number its price, its
// kind (for sale, locked, hidden) and its countdown, with whether the player owns it.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

namespace profile2 {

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
};

}  // namespace profile2
