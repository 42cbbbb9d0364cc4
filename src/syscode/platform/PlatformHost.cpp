#include "syscode/platform/PlatformHost.h"

#include "runtime/device/BrowserLauncher.h"
#include "syscode/config/Config.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

PlatformHost Defaults() {
  PlatformHost host;
  host.format_get_params_stoc = [](rt::Value params) {
    if (!params.IsRecord()) params = rt::Value::MakeRecord();
    params.Set("stoc", Config::stoc);
    return Util::FormatGetParams(&params, true);
  };
  host.external_call = [](const std::string& name, const rt::Value& args) { return Util::ExternalCall(name, args); };
  host.open_browser = [](const std::string& address) {
    static rt::BrowserLauncher launcher;
    launcher.Open(address);
  };
  return host;
}

}  // namespace

PlatformHost& PlatformHost::Current() {
  static PlatformHost host = Defaults();
  return host;
}

void PlatformHost::Reset() { Current() = Defaults(); }

}  // namespace syscode
