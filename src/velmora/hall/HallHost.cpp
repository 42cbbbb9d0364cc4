#include "velmora/hall/HallHost.h"

#include "syscode/comm/Comm.h"
#include "syscode/sound/Sounds.h"

namespace velmora {

namespace {

HallHost Defaults() {
  HallHost host;
  host.send_command = [](const std::string& command, const rt::XmlAttributes& attributes,
                         syscode::CommResult onresult) {
    syscode::Comm::SendCommand(command, attributes, std::move(onresult));
  };
  host.play_effect = [](const std::string& name) { syscode::Sounds::PlayEffect(name); };
  host.play_music = [](const std::string& name) { syscode::Sounds::PlayMusic(name); };
  host.stop_music = [](const std::string& name) { syscode::Sounds::StopMusic(name); };
  host.hide_chat = [] {};
  return host;
}

}  // namespace

HallHost& HallHost::Current() {
  static HallHost host = Defaults();
  return host;
}

void HallHost::Reset() { Current() = Defaults(); }

void HallHost::Send(const std::string& command, const rt::XmlAttributes& attributes, syscode::CommResult onresult) {
  Current().send_command(command, attributes, std::move(onresult));
}

}  // namespace velmora
