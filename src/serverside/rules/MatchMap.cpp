/*
 * Holds a map as one neighbour mask per area, so that the match can combine sets of areas with bit
 * operations. The constructor turns lists of area numbers into those masks, and two factories
 * supply ready-made maps. Areas are numbered from 1 while the lists are indexed from 0.
 */
#include "rules/MatchMap.h"

#include <algorithm>
#include <bit>

namespace rules {

MatchMap::MatchMap(std::string id, int area_count, const std::vector<std::vector<int>>& neighbours)
    : id_(std::move(id)), area_count_(std::clamp(area_count, 1, MAX_AREAS)), neighbours_(area_count_, 0) {
  // Surplus lists are ignored, and an area without a list has no neighbours. Numbers off the map
  // are dropped. A link counts only in the direction listed, so a border must appear in the lists
  // of both areas.
  const int listed = std::min(area_count_, static_cast<int>(neighbours.size()));
  for (int i = 0; i < listed; ++i)
    for (int n : neighbours[i])
      if (IsArea(n)) neighbours_[i] |= Bit(n);
}

MatchMap MatchMap::Builtin() {
  return MatchMap("WD", 20,
                  {{2, 3, 11},
                   {1, 3, 6},
                   {1, 2, 4},
                   {3, 5},
                   {4, 7},
                   {2, 7, 9, 10},
                   {5, 6, 8, 9},
                   {7, 9},
                   {6, 7, 8, 10, 12, 13},
                   {6, 9, 11, 12},
                   {1, 10, 12},
                   {9, 10, 11, 13, 14},
                   {9, 12, 14},
                   {12, 13, 15},
                   {14}});
}

// Every border here is listed from both sides; keep it so when editing, or an area could be
// attacked from one side only.
MatchMap MatchMap::France() {
  return MatchMap("WD", 20,
                  {{2, 3, 4},                 // Picardie
                   {1, 3, 6, 7, 8},           // Normandie
                   {1, 2, 4, 8, 9},           // Île-de-France
                   {1, 3, 5, 9, 10},          // Champagne
                   {4, 10},                   // Alsace-Lorraine
                   {2, 7},                    // Bretagne
                   {2, 6, 8, 11},             // Pays de la Loire
                   {2, 3, 7, 9, 11, 12, 13},  // Centre
                   {3, 4, 8, 10, 13, 14},     // Bourgogne
                   {4, 5, 9, 14},             // Franche-Comté
                   {7, 8, 12, 16},            // Poitou
                   {8, 11, 13, 16, 17},       // Limousin
                   {8, 9, 12, 14, 17, 18},    // Auvergne
                   {9, 10, 13, 15, 18},       // Lyonnais
                   {14, 19},                  // Alpes
                   {11, 12, 17},              // Aquitaine
                   {12, 13, 16, 18},          // Midi-Pyrénées
                   {13, 14, 17, 19},          // Languedoc
                   {15, 18, 20},              // Provence
                   {19}});                    // Corse
}

// Shifting a 32-bit value by 32 is undefined in C++, so a full map takes the complement instead.
// Twenty areas give the lowest 20 bits.
AreaMask MatchMap::AllAreas() const { return area_count_ >= 32 ? ~AreaMask{0} : (AreaMask{1} << area_count_) - 1; }

int MatchMap::Count(AreaMask mask) { return std::popcount(mask); }

}  // namespace rules
