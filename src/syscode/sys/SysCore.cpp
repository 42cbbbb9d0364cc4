// The small operations of the shared state that the server link and the screens share.
#include "runtime/codec/XmlAttributes.h"
#include "syscode/api/ConnectionWindowsApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/config/Version.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

// One loss opens one window: further reports return at once until the window's callback has
// cleared the flag. The screen name is copied before it is cleared, because the callback needs it
// to hand the old screen to the reconnect.
void Sys::CommunicationStopped(const std::string& message) {
  if (connection_lost_visible) return;
  connection_lost_visible = true;
  const std::string remembered = screen;
  screen.clear();
  if (gsqc) gsqc->Clear();
  Sounds::StopEverything();
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->UnfreezeEvents();
  if (ConnectionWindowsApi* windows = ConnectionWindowsApi::Get()) {
    windows->ShowConnectionLost(message, [remembered] {
      connection_lost_visible = false;
      Comm::ReConnect(remembered);
    });
  }
}

void Sys::OnUpdateFrame() {
  ++frames;
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->UpdateFrame();
}

void Sys::OnStageResize() { SysHost::Current().stage_resized(); }

void Sys::ShowConnectWait() {
  if (ConnectionWindowsApi* windows = ConnectionWindowsApi::Get()) windows->ShowConnectWait();
}

void Sys::HideConnectWait() {
  if (ConnectionWindowsApi* windows = ConnectionWindowsApi::Get()) windows->HideConnectWait();
}

// Null stands for no parameters and is replaced by a local empty record. A record that is passed
// in is changed for the caller too: it gains "stoc", and a value that is not a record is
// overwritten with a fresh one.
std::string Sys::FormatGetParamsStoc(rt::Value* record, bool addrnd) {
  rt::Value empty = rt::Value::MakeRecord();
  rt::Value& params = record ? *record : empty;
  if (!params.IsRecord()) params = rt::Value::MakeRecord();
  params.Set("stoc", Config::stoc);
  return Util::FormatGetParams(&params, addrnd);
}

std::string Sys::FunnelVersion() { return std::to_string(Version::value) + "/" + Config::abtest; }

int64_t Sys::ToggleSound(int64_t mask) {
  int64_t sndvol = mydata.sndvol;
  // If one or more of the mask's bits are set, the whole mask is cleared, otherwise it is set: 5
  // with mask 1 gives 4, and 4 gives 5 again. The result is sent and returned, but mydata is not
  // changed here.
  sndvol = (sndvol & mask) != 0 ? sndvol & ~mask : sndvol | mask;
  Comm::SendCommand("SETDATA", rt::XmlAttributes{{"SNDVOL", sndvol}});
  return sndvol;
}

}  // namespace syscode
