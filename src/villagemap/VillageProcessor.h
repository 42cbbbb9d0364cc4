// What the dispatch calls on the village module: it hands every server message whose screen is
// not a match screen to the village's static processor functions. The village takes no server
// command tags.
#pragma once

#include "syscode/sys/MainProcessor.h"

namespace villagemap {

class VillageProcessor : public syscode::MainProcessor {
 public:
  void ShowModule() override;
  void HideModule() override;
  void ProcessDataXML(const pugi::xml_node& xml) override;
};

}  // namespace villagemap
