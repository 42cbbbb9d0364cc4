/*
 * Connects the children of a chat panel to a chat buffer and to the owner's handlers. `Wire`
 * leaves two listeners on the stage and keeps them in the object, so that `Unwire` can remove the
 * same two; the other functions are static and look the children up by name at each call. The
 * buffer's `top` and `fullheight`, measured against the mask's height, decide where the scroll bar
 * stands and whether it shows.
 */
#include "uibase/widgets/ChatPanel.h"

#include <algorithm>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/ChatBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

using syscode::Imitation;
using syscode::Util;

void ChatPanel::Wire(rt::Container& panel, const syscode::ChatBuffer& buffer, Handlers handlers,
                     const char* input_name) {
  // Without this a second `Wire` would overwrite the stored listeners, and `Unwire` could no
  // longer remove the earlier pair.
  Unwire();
  if (auto* send = dynamic_cast<VuzoButton*>(panel.ChildByName("BTNSEND").get())) {
    send->SetIcon(SEND_ICON);
    send->AddEventClick([send = handlers.send](syscode::TouchEvent&) {
      if (send) send();
    });
  }
  // Return sends the line typed in this panel's input, and no other field's.
  std::weak_ptr<rt::TextField> typed_in = Input(panel, input_name);
  // The listener sits on the stage and not on the field, so it holds the field weakly: once the
  // field has gone, `lock` gives null and the event is left alone.
  textlistener_ = std::make_shared<std::function<void(rt::Event&)>>([send = handlers.send, typed_in](rt::Event& event) {
    const auto input = typed_in.lock();
    if (!input || !Imitation::IsReturnIn(event, *input)) return;
    event.PreventDefault();
    if (send) send();
  });
  Imitation::AddStageEventListener(rt::events::TEXT_INPUT, textlistener_);
  if (auto prototype = panel.Find("MESSAGES.ITEMS.PROTOTYPE")) prototype->SetVisible(false);
  if (auto input = Input(panel, input_name)) {
    input->SetType(rt::TextType::Input);
    input->SetMultiline(true);
    input->SetRestrict(syscode::Config::GetChatRestrictChars());
    Util::RTLEditSetup(*input);
  }
  const double maskheight = MaskHeight(panel);
  if (auto bar = std::dynamic_pointer_cast<ScrollBarMov>(panel.ChildByName("SCROLLBAR"))) {
    // The bar starts at the end of the lines: 500 units of lines under a mask of 200 give position
    // 300, the last one that still fills the mask.
    bar->Set(buffer.fullheight, maskheight, buffer.fullheight - maskheight);
    bar->OnScroll = std::move(handlers.scroll);
    if (auto mask = panel.ChildByName("MASK")) bar->SetScrollRect(mask);
    bar->isaligned = false;
    bar->buttonstep = SCROLL_STEP;
    bar->SetVisible(buffer.fullheight > maskheight);
  }
  if (auto mask = panel.ChildByName("MASK"))
    if (auto messages = panel.ChildByName("MESSAGES")) Imitation::SetMaskedMov(*mask, messages.get());
  wheellistener_ = std::make_shared<std::function<void(rt::Event&)>>(std::move(handlers.wheel));
  Imitation::AddStageEventListener(rt::events::MOUSE_WHEEL, wheellistener_);
}

void ChatPanel::Unwire() {
  if (textlistener_) Imitation::RemoveStageEventListener(rt::events::TEXT_INPUT, textlistener_);
  if (wheellistener_) Imitation::RemoveStageEventListener(rt::events::MOUSE_WHEEL, wheellistener_);
  textlistener_ = nullptr;
  wheellistener_ = nullptr;
}

double ChatPanel::MaskHeight(const rt::Container& panel) {
  auto mask = panel.ChildByName("MASK");
  return mask ? mask->Height() : 0;
}

std::shared_ptr<rt::TextField> ChatPanel::Input(const rt::Container& panel, const char* name) {
  return Util::FieldOf(panel.ChildByName(name));
}

void ChatPanel::UpdateScrollBar(rt::Container& panel, const syscode::ChatBuffer& buffer) {
  auto bar = std::dynamic_pointer_cast<ScrollBarMov>(panel.ChildByName("SCROLLBAR"));
  if (!bar) return;
  const double maskheight = MaskHeight(panel);
  bar->SetVisible(buffer.fullheight > maskheight);
  // During a drag the player's hand decides the position, so only the visibility follows the
  // buffer.
  if (!bar->dragging) bar->Set(buffer.fullheight, maskheight, buffer.top);
}

bool ChatPanel::NearEnd(const rt::Container& panel, const syscode::ChatBuffer& buffer, double lines) {
  // With 500 units of lines, a mask of 200, a line height of 20 and `lines` 2 the limit is 260: a
  // top of 261 is near the end, 260 is not. Lines shorter than the mask can make the limit
  // negative, and then a top of 0 counts as near.
  return buffer.top > buffer.fullheight - MaskHeight(panel) - lines * buffer.default_line_height;
}

void ChatPanel::ScrollToEnd(rt::Container& panel, syscode::ChatBuffer& buffer, double slack) {
  const double mask = MaskHeight(panel);
  // Lines that fit the mask stay at 0 instead of going negative. With 500 units, a mask of 200 and
  // a slack of 10 the top is 310; the bar is given the length 510, so that 310 is its end too.
  buffer.top = std::max(0.0, buffer.fullheight - mask + slack);
  if (auto bar = std::dynamic_pointer_cast<ScrollBarMov>(panel.ChildByName("SCROLLBAR"))) {
    bar->Set(buffer.fullheight + slack, mask, buffer.top);
    bar->SetVisible(buffer.fullheight > mask);
  }
}

}  // namespace uibase
