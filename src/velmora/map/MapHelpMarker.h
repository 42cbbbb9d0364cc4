// An area's map-booster holder: the record of the booster that the area offers during a pick
// (its type and price) and whether the offer stands. The map makes one per area and never shows
// it: an offer shows through the area's marker, the pick's candidates and the select ring.
#pragma once

#include <string>

#include "runtime/display/Clip.h"

namespace velmora {

class MapHelpMarker : public rt::Clip {
 public:
  /// True while the offer stands.
  bool active = false;
  /// "FORTRESS", "SUBJECT" or "AIRBORNE"; kept when the offer is withdrawn.
  std::string type;
  /// Gold; 0 takes it from the stock.
  int price = 0;

  /// Makes the offer; nothing is shown.
  virtual void Show(const std::string& atype, int aprice) {
    active = true;
    type = atype;
    price = aprice;
  }
  /// Withdraws the offer.
  virtual void Hide() { active = false; }
};

}  // namespace velmora
