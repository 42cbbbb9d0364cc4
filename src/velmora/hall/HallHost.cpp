/*
 * Keeps a single set of sound callbacks, built on first use; a reset assigns over it, so
 * references to the host stay valid but replaced callbacks are lost.
 */
#include "velmora/hall/HallHost.h"

#include "syscode/sound/Sounds.h"

namespace velmora {

namespace {

HallHost Defaults() {
  HallHost host;
  host.play_effect = [](const std::string& name) { syscode::Sounds::PlayEffect(name); };
  host.play_music = [](const std::string& name) { syscode::Sounds::PlayMusic(name); };
  host.stop_music = [](const std::string& name) { syscode::Sounds::StopMusic(name); };
  return host;
}

}  // namespace

HallHost& HallHost::Current() {
  static HallHost host = Defaults();
  return host;
}

void HallHost::Reset() { Current() = Defaults(); }

}  // namespace velmora
