// The facade's operations on native edit fields.
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/imitation/RtlUtil.h"

namespace syscode {

namespace {

/// The field whose scroll lines the operations read: the right-to-left editor's, else the
/// overlay.
rt::TextField* ScrollField(rt::TextField& field) {
  // A null result means that the field has no node, or that its node has neither an editor field
  // nor an overlay; callers must check for it.
  Imitator* node = Imitation::FindImitator(&field);
  if (!node) return nullptr;
  if (node->rtl_util && node->rtl_util->Field()) return node->rtl_util->Field();
  return node->input.get();
}

}  // namespace

// The object may be a container: its node passes the switch down to every input field below it.
void Imitation::EnableInput(rt::DisplayObject& object, bool enable) {
  if (Imitator* node = FindImitator(&object)) node->EnableInput(enable);
}

void Imitation::SetFocus(rt::TextField& field) {
  Imitator* node = FindImitator(&field);
  // The focus goes to the native overlay, not to the display field, so a field without an overlay
  // leaves the focus where it was.
  if (node && node->input && stage) stage->SetFocus(node->input);
}

bool Imitation::IsReturnIn(const rt::Event& event, rt::TextField& field) {
  const auto* typed = dynamic_cast<const rt::TextEvent*>(&event);
  // Looks at the first character alone: "\nab" counts as a return, "ab\n" does not.
  if (!typed || typed->text.empty() || typed->text[0] != '\n') return false;
  const rt::EventDispatcher* target = event.Target();
  if (target == &field) return true;
  const Imitator* node = FindImitator(&field);
  if (!node) return false;
  // Typing may arrive at the overlay or at the editor's hidden input, and both stand for the
  // field.
  return target == node->input.get() || (node->rtl_util && target == node->rtl_util->HiddenInput());
}

void Imitation::RTLEditSetup(rt::TextField& field) {
  if (!Config::rtl) return;
  Imitator* node = FindImitator(&field);
  if (!node) return;
  // Marked even while there is no overlay; the editor itself is built once there is one to attach
  // it to.
  node->rtl = true;
  if (node->input) {
    // A second setup of the same field reuses its editor.
    if (!node->rtl_util) node->rtl_util = std::make_unique<RtlUtil>();
    node->rtl_util->RTLEditSetup(*node->input);
    node->rtl_util->SetRTLEditText(field.Text());
    node->UpdateInput(field);
  }
}

void Imitation::SetRTLEditText(rt::TextField& field, const std::string& text) {
  // The display field takes the text in either mode; the editor follows if it has been set up.
  field.SetText(text);
  if (!Config::rtl) return;
  Imitator* node = FindImitator(&field);
  if (node && node->rtl_util && node->rtl_util->SetUp()) node->rtl_util->SetRTLEditText(text);
}

std::string Imitation::GetRTLEditText(rt::TextField& field) {
  if (!Config::rtl) return field.Text();
  Imitator* node = FindImitator(&field);
  // In right-to-left mode the editor holds the text, so a field without one reads as empty
  // whatever the field itself contains.
  if (!node || !node->rtl_util) return "";
  return node->rtl_util->GetRTLEditText();
}

void Imitation::SetScrollV(rt::TextField& field, int line) {
  if (rt::TextField* shown = ScrollField(field)) shown->SetScrollV(line);
}

}  // namespace syscode
