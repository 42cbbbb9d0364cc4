// The map a match is played on: its id, its areas numbered from 1 and who neighbours whom.
// Neighbourhood is read one way only (area a lists b), as the maps hand it over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rules {

/// A set of areas: bit n - 1 stands for area n.
using AreaMask = uint32_t;

class MatchMap {
 public:
  /// Masks travel as six hexadecimal digits, so no area above this can be offered.
  static constexpr int MAX_AREAS = 24;

  /// `neighbours[n - 1]` lists the neighbours of area n; numbers without an area are dropped.
  /// The area count is clamped to 1..MAX_AREAS.
  MatchMap(std::string id, int area_count, const std::vector<std::vector<int>>& neighbours);

  /// The map in force until a map is handed over: id "WD", 20 areas of which 16 to 20
  /// neighbour nothing.
  static MatchMap Builtin();
  /// The twenty areas of France, id "WD", with their land borders (Corse borders Provence).
  static MatchMap France();

  const std::string& id() const { return id_; }
  int area_count() const { return area_count_; }
  bool IsArea(int area) const { return area >= 1 && area <= area_count_; }
  /// The areas that `area` lists as its neighbours; 0 for a number without an area.
  AreaMask NeighboursOf(int area) const { return IsArea(area) ? neighbours_[area - 1] : 0; }
  AreaMask AllAreas() const;

  static AreaMask Bit(int area) { return area >= 1 && area <= 32 ? AreaMask{1} << (area - 1) : 0; }
  static int Count(AreaMask mask);

 private:
  std::string id_;
  int area_count_;
  std::vector<AreaMask> neighbours_;
};

}  // namespace rules
