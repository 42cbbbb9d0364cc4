/*
 * Forwards each of the three processor calls unchanged to the static function of the same name on
 * VillageMap.
 */
#include "villagemap/VillageProcessor.h"

#include "villagemap/VillageMap.h"

namespace villagemap {

void VillageProcessor::ShowModule() { VillageMap::ShowModule(); }
void VillageProcessor::HideModule() { VillageMap::HideModule(); }
void VillageProcessor::ProcessDataXML(const pugi::xml_node& xml) { VillageMap::ProcessDataXML(xml); }

}  // namespace villagemap
