/*
 * Passes each call of the core's editor interface to the facade's static operations and keeps no
 * state, so one instance serves all fields.
 */
#include "syscode/imitation/ImitationRtlEditor.h"

#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

void ImitationRtlEditor::Setup(rt::TextField& field) { Imitation::RTLEditSetup(field); }

std::string ImitationRtlEditor::GetText(rt::TextField& field) { return Imitation::GetRTLEditText(field); }

void ImitationRtlEditor::SetText(rt::TextField& field, const std::string& text) {
  Imitation::SetRTLEditText(field, text);
}

}  // namespace syscode
