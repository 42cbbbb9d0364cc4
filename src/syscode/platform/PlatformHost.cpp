/*
 * Supplies the table of callbacks through which the platform facade reaches the rest of the core.
 * Current builds it from the defaults on first use and hands out the same object by reference, so
 * a callback replaced there stays in force until Reset.
 */
#include "syscode/platform/PlatformHost.h"

#include "runtime/device/BrowserLauncher.h"
#include "runtime/tween/Tween.h"
#include "syscode/comm/Comm.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

PlatformHost Defaults() {
  PlatformHost host;
  // The state callbacks read their variables at each call, so they report the present value and
  // not the one at set-up.
  host.screen = [] { return Sys::screen; };
  host.connstate = [] { return Comm::connstate; };
  host.connection_lost_visible = [] { return Sys::connection_lost_visible; };
  host.clear_sequencer = [] {
    if (Sys::gsqc) Sys::gsqc->Clear();
  };
  host.pause_tweens = [] { rt::Tween::PauseAll(); };
  host.resume_tweens = [] { rt::Tween::ResumeAll(); };
  host.stop_sounds = &Sounds::StopEverything;
  host.stop_communication = [](const std::string& reason, const std::string& info) {
    Comm::StopCommunication(reason, info);
  };
  host.reconnect = [](const std::string& screen) { Comm::ReConnect(screen); };
  host.format_get_params_stoc = [](rt::Value params) { return Sys::FormatGetParamsStoc(&params, true); };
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

// Assigns into the existing object, so references already taken from Current stay valid and see
// the defaults.
void PlatformHost::Reset() { Current() = Defaults(); }

}  // namespace syscode
