// The checked readers of the player record.
#include "syscode/state/MyData.h"

#include "syscode/state/TagReading.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

// Null stands for an index outside the list. The pointer leads into the list itself, so it must
// not be kept across a change to it.
template <class T>
const T* At(const std::vector<T>& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(index)];
}

}  // namespace

double MyData::FreeHelps(int booster) const {
  // Booster 0 is refused before the lookup, because position 0 exists but holds a filler.
  const std::string* stock = booster >= 1 ? At(freehelps, booster) : nullptr;
  return stock ? tagreading::InRange(Util::NumberVal(rt::Value(*stock))) : 0;
}

const HelpForge* MyData::Forge(int booster) const { return booster >= 1 ? At(helpforges, booster) : nullptr; }

bool MyData::Unlocked(int k) const {
  // Unlocks count from 0, so no lower check is added here.
  const std::string* item = At(uls, k);
  return item && *item == "1";
}

bool MyData::OwnsSoldier(int k) const {
  const int* owned = k >= 1 ? At(soldiers, k) : nullptr;
  return owned && *owned != 0;
}

}  // namespace syscode
