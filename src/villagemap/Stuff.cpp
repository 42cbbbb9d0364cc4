/*
 * Fills the three tables in the constructor from constant rows, so nothing is loaded and each
 * Stuff object holds its own copy. The placed items go in by group: 19 buildings, 40 farms, 6
 * statues and 17 woods, 82 in all. Placed turns numeric cells into the decimal texts that the
 * records keep. The edit pieces get no cell, and the farm levels are expanded from blocks of ten.
 */
#include "villagemap/Stuff.h"

#include <array>
#include <utility>

namespace villagemap {

namespace {

struct Row {
  const char* building;
  const char* booster;
  const char* label;
  int x, y;
  std::optional<int> uls;
  const char* size;
  const char* type;
};

constexpr auto NONE = std::nullopt;

const Row BUILDINGS[] = {
    {"Castle", "CASTLE", "village_castle", 21, 48, NONE, "7x7", "win"},
    {"Blacksmith", "SELHALF", "village_blacksmith", 26, 40, 9, "3x3", "forge"},
    {"Inn", "SELANSW", "village_inn", 24, 52, 10, "3x3", "forge"},
    {"Architect", "FORTRESS", "village_architect", 28, 44, 15, "3x3", "forge"},
    {"General", "SUBJECT", "village_general", 25, 49, 14, "3x3", "forge"},
    {"Wizard", "AIRBORNE", "village_wizard", 19, 35, 13, "3x3", "forge"},
    {"Scientist", "TIPRANG", "village_scientist", 22, 33, 12, "3x3", "forge"},
    {"Petmerchant", "TIPAVER", "village_petmerchant", 20, 29, 11, "3x3", "forge"},
    {"Postoffice", "POSTOFFICE", "village_postoffice", 21, 58, NONE, "3x3", "win"},
    {"Bank", "BANK", "village_bank", 22, 55, NONE, "3x3", "win"},
    {"Library", "ATHENEUM", "village_library", 14, 44, 8, "3x3", "win"},
    {"Stonehenge", "CLAN", "village_clans", 25, 28, 0, "3x3", "win"},
    {"Ranklist", "RANKLIST", "village_ranklist", 18, 49, NONE, "3x3", "win"},
    {"Lobby", "LOBBY", "village_lobby", 13, 34, 4, "3x3", "win"},
    {"Pirate", "SERIES1", "village_pirate", 30, 23, 16, "3x3", "forge"},
    {"University", "SERIES2", "village_university", 28, 36, 17, "4x4", "forge"},
    {"StartVelmora", "START_VELMORA", "startgame", 16, 39, NONE, "4x4", "win"},
    {"FacebookFp", "FACEBOOKFP", "", 13, 64, NONE, "3x3", "win"},
    {"Camp", "CAMP", "", 25, 59, NONE, "3x3", "win"},
};

// The position in this array gives the farm its name: {23, 63} becomes FARMER1 and {33, 43}
// becomes FARMER40. Reordering the cells therefore moves the names to other places.
const std::array<std::pair<int, int>, Stuff::FARMS> FARM_CELLS = {{
    {23, 63}, {28, 54}, {29, 41}, {22, 26}, {16, 30}, {11, 39}, {11, 49}, {18, 63}, {25, 66}, {29, 57},
    {31, 38}, {23, 23}, {14, 27}, {10, 36}, {10, 52}, {17, 66}, {26, 69}, {31, 60}, {32, 35}, {25, 20},
    {13, 24}, {8, 33},  {15, 69}, {28, 66}, {29, 63}, {31, 32}, {28, 26}, {26, 23}, {11, 27}, {10, 30},
    {18, 24}, {30, 49}, {16, 21}, {32, 52}, {19, 21}, {32, 46}, {15, 18}, {33, 55}, {21, 18}, {33, 43},
}};

const std::array<std::pair<int, int>, Stuff::STATUES> STATUE_CELLS = {
    {{17, 57}, {16, 56}, {14, 59}, {14, 52}, {12, 55}, {15, 49}}};

// Drawings repeat among the woods, so each row carries its own booster name with a number at the
// end.
struct Wood {
  const char* building;
  const char* booster;
  int x, y;
};

const Wood WOODS[] = {
    {"Wood2_1x1", "WOOD2_1X1_64", 28, 17}, {"Wood2_1x1", "WOOD2_1X1_65", 29, 73}, {"Wood3_1x1", "WOOD3_1X1_66", 33, 20},
    {"Wood1_1x1", "WOOD1_1X1_70", 7, 20},  {"Wood1_1x1", "WOOD1_1X1_71", 7, 13},  {"Wood1_1x1", "WOOD1_1X1_72", 8, 17},
    {"Wood4_1x1", "WOOD4_1X1_73", 19, 14}, {"Wood2_1x1", "WOOD2_1X1_74", 13, 14}, {"Wood4_1x1", "WOOD4_1X1_75", 7, 54},
    {"Wood2_1x1", "WOOD2_1X1_76", 32, 68}, {"Wood4_1x1", "WOOD4_1X1_77", 33, 19}, {"Wood3_1x1", "WOOD3_1X1_78", 34, 20},
    {"Wood2_1x1", "WOOD2_1X1_79", 11, 78}, {"Wood3_1x1", "WOOD3_1X1_80", 18, 16}, {"Wood2_1x1", "WOOD2_1X1_81", 17, 14},
    {"Wood4_1x1", "WOOD4_1X1_87", 31, 74}, {"Wood3_1x1", "WOOD3_1X1_88", 6, 60},
};

// A piece has no cell here, because the designer chooses one by dragging it onto the map.
struct Piece {
  const char* building;
  const char* booster;
  const char* size;
};

const Piece PIECE_ROWS[] = {
    {"Wood1_1x1", "WOOD1_1X1", "1x1"},         {"Wood2_1x1", "WOOD2_1X1", "1x1"},
    {"Wood3_1x1", "WOOD3_1X1", "1x1"},         {"Wood4_1x1", "WOOD4_1X1", "1x1"},
    {"Mountain1_2x2", "MOUNTAIN1_2X2", "2x2"}, {"Mountain1_3x3", "MOUNTAIN1_3X3", "3x3"},
    {"Mountain1_4x4", "MOUNTAIN1_4X4", "4x4"}, {"Corn1_2x2", "CORN1_2X2", "2x2"},
    {"Path1_1x1", "PATH1_1X1", "1x1"},         {"Path2_1x1", "PATH2_1X1", "1x1"},
    {"Water1_1x1", "WATER1_1X1", "1x1"},
};

/// The first farm of each block of ten levels in the farm-level record.
constexpr int FARM_BLOCKS[] = {1, 11, 1, 21, 11, 31, 21, 1, 31, 11, 1, 11, 21, 31, 1, 11, 21, 31, 21, 31};

VillageItem Placed(const char* building, std::string booster, const char* label, int x, int y, std::optional<int> uls,
                   const char* size, const char* type) {
  // The values are matched to the fields of VillageItem by position, so a change in the order of
  // those fields must be made here and in the inventoryItems rows too.
  return {building, std::move(booster), label, std::to_string(x), std::to_string(y), uls, size, type};
}

}  // namespace

int VillageItem::Side() const {
  // The length is tested first, so the characters read after it exist. "4x4" gives 4, while "3x4",
  // "8x8" and "10x10" fall through to 1.
  if (size.size() == 3 && size[1] == 'x' && size[0] == size[2] && size[0] >= '1' && size[0] <= '7')
    return size[0] - '0';
  return 1;
}

Stuff::Stuff() {
  buildingsData.reserve(ITEMS);
  for (const Row& r : BUILDINGS)
    buildingsData.push_back(Placed(r.building, r.booster, r.label, r.x, r.y, r.uls, r.size, r.type));
  for (int f = 0; f < FARMS; ++f) {
    const auto [x, y] = FARM_CELLS[static_cast<size_t>(f)];
    // Farm names count from 1, so f = 0 makes FARMER1.
    buildingsData.push_back(Placed("Farmer", "FARMER" + std::to_string(f + 1), "", x, y, NONE, "3x3", "farm"));
  }
  for (int s = 0; s < STATUES; ++s) {
    const auto [x, y] = STATUE_CELLS[static_cast<size_t>(s)];
    // Statue names count from 0, unlike the farms: STATUEBADGE_0 to STATUEBADGE_5.
    buildingsData.push_back(
        Placed("StatueBadge", "STATUEBADGE_" + std::to_string(s), "", x, y, NONE, "1x1", "badgestatue"));
  }
  for (const Wood& w : WOODS)
    buildingsData.push_back(Placed(w.building, w.booster, "", w.x, w.y, NONE, "1x1", "environment"));
  // The empty x and y mark a piece that does not stand on the map.
  for (const Piece& p : PIECE_ROWS)
    inventoryItems.push_back({p.building, p.booster, "", "", "", NONE, p.size, "environment"});
  // The level runs on across the blocks while k restarts in each: level 35 is in the fourth block,
  // which starts at farm 21, so with k = 4 it maps to farm 25. Twenty blocks of ten reach level
  // 200, which maps to farm 40.
  int level = 1;
  for (int first : FARM_BLOCKS)
    for (int k = 0; k < 10; ++k) farmLevels["lvl" + std::to_string(level++)] = first + k;
}

}  // namespace villagemap
