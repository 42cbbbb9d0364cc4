// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/map/Map.h"

namespace velmora {

void Map::Init() {}
void Map::SelectMap(const std::string& /*amapid*/) {}
void Map::AlignMap() {}
void Map::Clear() {}
void Map::Combine(bool /*acombine*/, std::function<void()> callback) {
  if (callback) callback();
}
void Map::Update() {}

}  // namespace velmora
