#include "syscode/sound/SoundsHost.h"

#include <memory>

#include "runtime/device/ProcessPaths.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/AppFolder.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr size_t MAX_SOUND_FILE_BYTES = 8 << 20;

/// Reads a file of the application's folder and answers on the next turn, as a loader does.
void LoadFromAppFolder(const std::string& address, SoundsHost::LoadDone done) {
  auto result = std::make_shared<rt::LoadResult>();
  result->address = address;
  if (auto bytes =
          rt::AppFolder(rt::ProcessPaths::ExecutableFolder()).Read(address, MAX_SOUND_FILE_BYTES, &result->error)) {
    result->ok = true;
    result->data = std::move(*bytes);
  }
  rt::Loop::Current().Post([result, done = std::move(done)] { done(*result); });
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
