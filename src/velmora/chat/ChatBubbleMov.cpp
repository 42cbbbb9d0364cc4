/*
 * Makes a chat bubble from its library symbol, fills it with a line or an emoticon, and runs it
 * through its life: BubbleIn starts a timer that calls BubbleOut, whose flight ends in KillMe. The
 * bubble needs a parent by the time it flies, because the landing point is measured in the
 * parent's coordinates.
 */
#include "velmora/chat/ChatBubbleMov.h"

#include "runtime/display/Clip.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/hall/Standings.h"

namespace velmora {

using syscode::Imitation;

namespace {

// Ties the symbol to this class during static initialisation; the cast in Make gives null for an
// object of another class.
const rt::SymbolClasses::Registration<ChatBubbleMov> BUBBLE(ChatBubbleMov::SYMBOL);

constexpr int REST_FRAME = 1;
constexpr int FLY_FRAME = 2;
constexpr int EMOTICONS = 3;
/// The bubble lands a little left of and above the middle of the status bar.
constexpr double LAND_DX = 20;
constexpr double LAND_DY = 15;

}  // namespace

std::shared_ptr<ChatBubbleMov> ChatBubbleMov::Make(const std::string& text, int emoticon) {
  auto bubble = std::dynamic_pointer_cast<ChatBubbleMov>(syscode::WinMgr::MakeSymbol(SYMBOL));
  if (bubble) bubble->Fill(text, emoticon);
  return bubble;
}

void ChatBubbleMov::Fill(const std::string& text, int emoticon) {
  GotoAndStop(REST_FRAME);
  auto field = syscode::Util::FieldOf(ChildByName("TEXT"));
  auto emo = std::dynamic_pointer_cast<rt::Clip>(ChildByName("EMO"));
  // Emoticon 2 empties the text and stops EMO on frame 2; 0 or 4 shows the text and hides the
  // picture.
  const bool picture = emoticon >= 1 && emoticon <= EMOTICONS;
  if (field) field->SetText(picture ? "" : text);
  if (emo) {
    emo->SetVisible(picture);
    if (picture) emo->GotoAndStop(emoticon);
  }
}

void ChatBubbleMov::BubbleIn() {
  // The bubble's pictures are made at its full size, before it grows in from nothing: made at
  // scale 0 they would show as a blur.
  Imitation::Prepare(*this);
  auto self = std::static_pointer_cast<ChatBubbleMov>(shared_from_this());
  rt::Tween::FromTo(self, GROW_SECONDS, {{"scale", 0}}, {{"scale", 1}}, {.ease = rt::Ease::BackOut});
  timer_ = rt::Loop::Current().After(SHOWN_MS, rt::Bind(this, &ChatBubbleMov::BubbleOut));
}

void ChatBubbleMov::BubbleOut() {
  Imitation::GotoFrame(*this, FLY_FRAME);
  auto bar = Standings::StatusBar();
  // With no bar to fly to, or no parent to measure in, the bubble ends here without a flight.
  if (!bar || !Parent()) {
    KillMe();
    return;
  }
  // A bar at x 100 and 200 wide gives the landing x 100 + 100 - 20 = 180.
  const rt::Rect box = bar->GetBounds(Parent());
  auto self = std::static_pointer_cast<ChatBubbleMov>(shared_from_this());
  rt::Tween::To(self, FLY_SECONDS,
                {{"x", box.x + box.width / 2 - LAND_DX}, {"y", box.y + box.height / 2 - LAND_DY}, {"scale", FLY_SCALE}},
                {.ease = rt::Ease::QuadIn, .onComplete = rt::Bind(this, &ChatBubbleMov::KillMe)});
}

void ChatBubbleMov::KillMe() {
  // The timer and the tweens call back into this bubble, so they are stopped first. It is handed
  // to the loop before it leaves its parent, as KillMe may be running from the bubble's own tween.
  // A second call finds no parent and removes nothing.
  timer_.Cancel();
  rt::Tween::KillTweensOf(this);
  if (auto* parent = Parent()) {
    rt::Loop::Current().DestroyLater(shared_from_this());
    parent->RemoveChild(this);
  }
}

}  // namespace velmora
