/*
 * Fills the chat hooks with defaults that pass commands to Comm, clicks to Imitation and windows
 * to WinMgr. One shared ChatHost is built on first use, and callers reach it through Current, so a
 * hook replaced there applies to later calls everywhere until Reset.
 */
#include "syscode/chat/ChatHost.h"

#include "runtime/display/Clip.h"
#include "runtime/text/TextField.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinObj.h"

namespace syscode {

namespace {

/// The first text field of the button: its caption.
std::shared_ptr<rt::TextField> CaptionOf(rt::DisplayObject& button) {
  auto* holder = dynamic_cast<rt::Container*>(&button);
  if (!holder) return nullptr;
  // The search goes depth first in child order, so a field nested in an earlier child wins over a
  // direct field that comes later.
  for (const auto& child : holder->Children()) {
    if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
    if (auto inner = CaptionOf(*child)) return inner;
  }
  return nullptr;
}

std::shared_ptr<WinProperties> PropertiesOf(const rt::Value& values) {
  auto properties = std::make_shared<WinProperties>();
  if (values.IsRecord()) properties->values = values;
  properties->fadeIn = Util::StringVal(values["fadeIn"]);
  properties->fadeOut = Util::StringVal(values["fadeOut"]);
  return properties;
}

ChatHost Defaults() {
  ChatHost host;
  host.send_command = [](const std::string& command, const rt::XmlAttributes& attributes,
                         const std::function<void(int)>& onresult) {
    CommResult result;
    // The wrapper drops the XML node, as chat callers need only the code. Without a callback,
    // result stays an empty function.
    if (onresult) result = [onresult](int code, const pugi::xml_node&) { onresult(code); };
    Comm::SendCommand(command, attributes, result);
  };
  host.add_click = [](rt::DisplayObject& object, TouchFunction onclick) {
    Imitation::AddEventClick(object, std::move(onclick));
  };
  host.set_button = [](rt::DisplayObject& button, const std::string& caption, TouchFunction onclick) {
    // A button without a text field gets no caption but is still armed below.
    if (auto field = CaptionOf(button)) {
      field->SetText(caption);
      // A button keeps its caption hidden until it is given one.
      for (rt::DisplayObject* part = field.get(); part && part != &button; part = part->Parent())
        part->SetVisible(true);
    }
    Imitation::AddEventClick(button, std::move(onclick));
    Imitation::UpdateAll(&button);
  };
  host.open_window = [](const std::string& window, const rt::Value& properties) {
    WinMgr::OpenWindow(window, PropertiesOf(properties));
  };
  // A current window counts as shown only once it has its clip; replace_window makes the same
  // test, because it needs that clip to replace.
  host.window_shown = [] { return WinMgr::currentwindow && WinMgr::currentwindow->mc; };
  host.replace_window = [](const std::string& window, const rt::Value& properties) {
    if (WinMgr::currentwindow && WinMgr::currentwindow->mc)
      WinMgr::ReplaceWindow(WinMgr::currentwindow->mc.get(), window, PropertiesOf(properties));
    else
      WinMgr::OpenWindow(window, PropertiesOf(properties));
  };
  return host;
}

}  // namespace

ChatHost& ChatHost::Current() {
  // Created at the first call, which avoids depending on the order in which static objects are
  // initialised.
  static ChatHost host = Defaults();
  return host;
}

// Assigns into the same object, so references obtained from Current stay valid and see the default
// hooks.
void ChatHost::Reset() { Current() = Defaults(); }

}  // namespace syscode
