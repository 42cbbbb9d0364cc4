// The hooks through which the core's services reach one another, filled in once at the start
// of the sequence. The display side (mirroring, windows, dialogs) is wired in SysInitScreens.
#include <pugixml.hpp>

#include <sstream>

#include "runtime/display/Bitmap.h"
#include "runtime/loop/Loop.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/friends/Friends.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/sound/SoundsHost.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/sysinit/SysInitScreens.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"
#include "syscode/web/MyLoader.h"
#include "syscode/web/WebHost.h"

namespace syscode {

namespace {

std::string Translate(const std::string& id) { return Lang::Get(id); }

// Serialises the element itself, tags and attributes included, not just the text inside it. The
// raw format adds no indentation or line breaks, and an empty node gives "".
std::string ElementText(const pugi::xml_node& node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// The loader and the HTTP service are taken from the record given to the sequence, so that record
// must be filled before this runs.
void ConnectWeb(const SysInit::Services& services) {
  WebHost& web = WebHost::Current();
  web.loader = services.loader;
  web.http = services.http;
  web.read_module = [](rt::ByteView bytes, const std::string& source) { return ClassSpace::Read(bytes, source); };
}

void ConnectDiagnostics(const SysInit::Services& services) {
  DiagHost& diag = DiagHost::Current();
  diag.http = services.http;
}

void ConnectState() {
  SysHost& sys = SysHost::Current();
  // Leads control back into the sequence: whoever calls this hook runs SysInit::AfterConnect.
  sys.after_connect = [] { SysInit::AfterConnect(); };
  sys.load_internal_friends = [](std::function<void()> done) { Friends::LoadInternalFriends(std::move(done)); };
}

/// The picture loader of the external skins and of the question windows' theme icons.
void ConnectSkins() {
  SysHost& sys = SysHost::Current();
  sys.load_bitmap = [](const std::string& address, std::function<void(std::shared_ptr<rt::DisplayObject>)> done) {
    // The callback moves into the inner closure, which keeps it alive after the hook itself has
    // returned. The loader's second argument is dropped, and a null picture would reach the
    // callback as a null pointer.
    MyLoader::LoadBitmap(address, [done = std::move(done)](std::shared_ptr<rt::Bitmap> picture, rt::Value&) {
      done(std::move(picture));
    });
  };
}

void ConnectServicesOfData() {
  UtilHost& util = UtilHost::Current();
  // The Config hooks here and below read their value at each call, not at wiring time, so a
  // setting that changes later is still seen.
  util.siteid = [] { return Config::siteid; };
  util.rtl = [] { return Config::rtl; };
  util.translate = Translate;

  ExtdataHost& extdata = ExtdataHost::Current();
  extdata.send_command = [](const std::string& command, const rt::XmlAttributes& attributes,
                            const ExtdataHost::CommandDone& done) {
    // The callback is copied into the closure because the hook only gets a reference to it. The
    // answer goes on as text, so the receiver holds no node of the parsed document.
    Comm::SendCommand(command, attributes,
                      [done](int result, const pugi::xml_node& answer) { done(result, ElementText(answer)); });
  };
  extdata.stoc_query = [] { return Sys::FormatGetParamsStoc(nullptr, true); };

  SoundsHost& sounds = SoundsHost::Current();
  sounds.siteid = [] { return Config::siteid; };
  sounds.appbaseurl = [] { return Util::StringVal(Config::bootparams["appbaseurl"]); };
}

}  // namespace

void SysInit::ConnectServices() {
  ConnectWeb(services_);
  ConnectDiagnostics(services_);
  ConnectState();
  ConnectSkins();
  ConnectServicesOfData();
  ModulesHost::Current().loop = services_.loop;
  SysInitScreens::ConnectDisplay();
  // Optional, and last, so that it finds the core's own hooks already filled in.
  if (services_.connect_base_ui) services_.connect_base_ui();
}

}  // namespace syscode
