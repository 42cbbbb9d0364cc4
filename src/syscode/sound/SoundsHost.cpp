#include "syscode/sound/SoundsHost.h"

#include <memory>

#include "runtime/device/ProcessPaths.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr size_t MAX_SOUND_FILE_BYTES = 8 << 20;

/// Reads a file of the application's folder and answers after the next frame event, as a loader
/// answers later: the sounds of a tag then come in one a frame, each decoded in a frame of its
/// own, rather than all in the frame of the screen that asks for them.
void LoadFromAppFolder(const std::string& address, SoundsHost::LoadDone done) {
  auto result = std::make_shared<rt::LoadResult>();
  result->address = address;
  if (auto bytes =
          rt::AppFolder(rt::ProcessPaths::AppFilesFolder()).Read(address, MAX_SOUND_FILE_BYTES, &result->error)) {
    result->ok = true;
    result->data = std::move(*bytes);
  }
  rt::Loop::Current().AfterNextFrame([result, done = std::move(done)] { done(*result); });
}

SoundsHost Defaults() {
  SoundsHost host;
  host.siteid = [] { return std::string("fr"); };
  host.appbaseurl = [] { return std::string(rt::AppFolder::SCHEME); };
  host.load = LoadFromAppFolder;
  host.trace = [](int /*code*/, const std::string& line) { Util::DebugConsole(line); };
  return host;
}

}  // namespace

SoundsHost& SoundsHost::Current() {
  static SoundsHost host = Defaults();
  return host;
}

void SoundsHost::Reset() { Current() = Defaults(); }

}  // namespace syscode
