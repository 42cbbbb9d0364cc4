/*
 * Holds one character clip and puts its whole state back on every draw: scale, position, character
 * frame, figure frame, shade and ground shadow. The setters store their value and draw at once;
 * while there is no clip, Draw returns early and the stored values wait for a later draw.
 * DoEmotion works outside this state by playing the parts of the current figure.
 */
#include "components/CharacterComponent.h"

#include <algorithm>

#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"

namespace components {

namespace {
// Accepts a null parent, so lookups can be chained: without a head, the eyebrow and mouth are
// simply null.
std::shared_ptr<rt::Clip> ClipChild(const rt::Container* parent, const char* name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}
}  // namespace

CharacterComponent::CharacterComponent() : CharacterComponent("characters", "Characters", "KING", true) {}

CharacterComponent::CharacterComponent(std::string module, std::string className, std::string character,
                                       bool stopEveryDraw)
    : module_(std::move(module)),
      class_(std::move(className)),
      stop_every_draw_(stopEveryDraw),
      character_(std::move(character)) {}

void CharacterComponent::Setup() {
  mc = std::dynamic_pointer_cast<rt::Clip>(NewInstance(module_, class_));
  if (mc) {
    AddChild(mc);
    syscode::Util::StopAllChildrenMov(mc.get());
  }
  // Covers the case that nothing has drawn yet; Draw clears the flag only when it has a clip.
  rt::Tween::DelayedCall(0, rt::Bind(this, [this] {
                           if (needfirstdraw_) Draw();
                         }));
}

void CharacterComponent::Draw() {
  if (!mc) return;
  if (stop_every_draw_) syscode::Util::StopAllChildrenMov(mc.get());
  needfirstdraw_ = false;
  // The smaller ratio keeps the proportions and fits both sides: a box of 140 × 370 gives min(0.5,
  // 1) = 0.5. The art surrounds its origin, so placing that at the box's middle centres it.
  const double s = std::min(Width() / ART_WIDTH, Height() / ART_HEIGHT);
  mc->SetScaleX(s);
  mc->SetScaleY(s);
  mc->SetPosition(Width() / 2, Height() / 2);
  // Must come before the lookup of OBJ, as the character's frame decides which figure is there.
  mc->GotoAndStop(character_);
  if (const auto figure = ClipChild(mc.get(), "OBJ")) {
    figure->GotoAndStop(frame_);
    if (const auto sub = ClipChild(figure.get(), "SUBANIM")) sub->Stop();
    // Distance and blur follow the scale: at 0.5 they are 4 and 7.5.
    if (shade_)
      figure->SetFilters({rt::Filter::DropShadow(SHADE_DISTANCE * s, 45, SHADE_COLOUR, SHADE_ALPHA, SHADE_BLUR * s,
                                                 SHADE_BLUR * s, 1, 1)});
    else
      figure->SetFilters({});
  }
  if (const auto ground = mc->ChildByName("SHADOW")) ground->SetVisible(shadow_);
  syscode::Imitation::FreeBitmapAll(this);
}

void CharacterComponent::SetCharacter(const std::string& character) {
  character_ = character;
  Draw();
}

void CharacterComponent::SetFrame(int frame) {
  frame_ = frame;
  Draw();
}

void CharacterComponent::SetShade(bool shade) {
  shade_ = shade;
  Draw();
}

void CharacterComponent::SetShadow(bool shadow) {
  shadow_ = shadow;
  Draw();
}

// Any later Draw, from a setter or a change of the box, stops the figure at its chosen frame
// again, so set the character and frame first. A figure without the "DEFAULT" label is left
// untouched. An unknown emotion still starts the figure and its SUBANIM but moves no single part.
void CharacterComponent::DoEmotion(const std::string& emotion) {
  const auto figure = ClipChild(mc.get(), "OBJ");
  if (!figure || !figure->HasLabel("DEFAULT")) return;
  figure->GotoAndPlay("DEFAULT");
  // Looked up after the jump to "DEFAULT", since the frame decides which parts exist.
  const auto head = ClipChild(figure.get(), "HEA");
  const auto leg = ClipChild(figure.get(), "LEG");
  const auto hand = ClipChild(figure.get(), "HAN");
  const auto eyebrow = ClipChild(head.get(), "EYEBROW");
  const auto mouth = ClipChild(head.get(), "MOUTH");
  if (const auto sub = ClipChild(figure.get(), "SUBANIM")) sub->Play();
  if (emotion == "default") {
    if (leg) leg->GotoAndStop("DEFAULT");
    if (eyebrow) eyebrow->GotoAndPlay("DEFAULT");
    if (hand) hand->GotoAndStop(1);
  } else if (emotion == "speechStart") {
    if (mouth) mouth->GotoAndPlay("SPEECH");
    if (leg) leg->GotoAndStop("DEFAULT");
  } else if (emotion == "speechStop") {
    if (mouth) mouth->GotoAndStop("DEFAULT");
  } else if (emotion == "wait") {
    if (leg) leg->GotoAndPlay("MOVE");
    if (eyebrow) eyebrow->GotoAndPlay("MOVE");
  } else if (emotion == "showHandUp") {
    if (hand) hand->GotoAndPlay(2);
  } else if (emotion == "showHandDown") {
    if (hand) hand->GotoAndStop(1);
  }
  if (head) {
    const auto lids = head->ChildByName("EYELIDS");
    const auto eyemask = head->ChildByName("EYEMASK");
    // Hidden only as a pair; a head with just one of them keeps it visible.
    if (lids && eyemask) {
      lids->SetVisible(false);
      eyemask->SetVisible(false);
    }
  }
  syscode::Imitation::CollectChildrenAll(figure.get());
  syscode::Imitation::FreeBitmapAll(figure.get());
  syscode::Imitation::UpdateAll(figure.get());
}

}  // namespace components
