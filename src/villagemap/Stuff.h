// What stands on the village map, fixed in the client: the castle, the booster workshops, the
// buildings that open the other screens, forty farms, six badge statues and the woods, each with
// its drawing, its name, its caption, its grid cell, its unlock entry, its footprint and its
// kind; beside them the pieces that the designers' edit mode places. Every village screen makes
// its own table and writes into its records.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace villagemap {

/// One placed item of the village map.
struct VillageItem {
  /// The drawing's class in the buildings graphics.
  std::string building;
  /// The item's name, unique on the map; its clip, tap area, ring and bubble are named after it.
  std::string booster;
  /// The translation id of the caption; empty for none.
  std::string label;
  /// The anchor cell, column and row, as decimal texts ("" for a piece not yet placed).
  std::string x;
  std::string y;
  /// The entry of the player's unlock list that opens the item; none where none applies.
  std::optional<int> uls;
  /// The footprint: "1x1" to "7x7".
  std::string size;
  /// "win", "forge", "farm", "badgestatue" or "environment".
  std::string type;

  /// The side of the footprint, 1 to 7; 1 for a size that is not written as N "x" N.
  int Side() const;
};

class Stuff {
 public:
  static constexpr size_t ITEMS = 82;
  static constexpr size_t PIECES = 11;
  static constexpr int FARMS = 40;
  static constexpr int STATUES = 6;

  Stuff();

  /// The map's items in their order: the order is part of the table, since a farm's picture
  /// depends on its place in it.
  std::vector<VillageItem> buildingsData;
  /// The edit mode's pieces, left to right.
  std::vector<VillageItem> inventoryItems;
  /// The farm levelled at each experience level, "lvl1" to "lvl200"; kept for the layout's
  /// record, the village levels its farms by its own rule.
  std::map<std::string, int> farmLevels;
};

}  // namespace villagemap
