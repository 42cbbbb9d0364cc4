/*
 * Turns a server price code into the look of a booster button and applies it. LookOf is a pure
 * mapping that touches no button; Setup stores the booster and its code, moves to the look's
 * frame, and then dresses the label, the plate and the picture it finds there. Missing children
 * are skipped, so a button with fewer parts can still be set up.
 */
#include "syscode/guessquestion/BoosterButton.h"

#include "runtime/display/Clip.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

const rt::SymbolClasses::Registration<BoosterButton> BOOSTER_BUTTON("velmora.BoosterButton");

// The label may be the text field itself or a container with a field named "FIELD" inside;
// anything else, null included, gives null, which callers must check.
std::shared_ptr<rt::TextField> FieldOf(const std::shared_ptr<rt::DisplayObject>& child) {
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

}  // namespace

void BoosterButton::Init() { Util::StopAllChildrenMov(this); }

BoosterLook BoosterButton::LookOf(int code) {
  using Label = BoosterLook::Label;
  if (code > 0)
    return {"FORGOLD", Label::Price, "mcqWinHelpButtonCaptionColorForGold", "MCQHelpButtonActiveBg", true, true};
  if (code == 0)
    return {"INSTOCK", Label::Stock, "mcqWinHelpButtonCaptionColorInStock", "MCQHelpButtonActiveBg", true, true};
  if (code == USED)
    return {"USED", Label::Applied, "mcqWinHelpButtonCaptionColorUsed", "MCQHelpButtonInactiveBg", true, false};
  if (code == LOCKED) return {"LOCKED", Label::Keep, "", "MCQHelpButtonInactiveBg", true, false};
  BoosterLook nogold{"NOGOLD", Label::NoGold, "mcqWinHelpButtonCaptionColorNoGold", "MCQHelpButtonInactiveBg",
                     true,     false};
  // LOCKED itself has already returned above, so this shows -1, -3 and -4 and hides codes such as
  // NOT_OFFERED (-9).
  nogold.shown = code > LOCKED;
  return nogold;
}

void BoosterButton::Setup(const std::shared_ptr<BoosterButton>& button, const std::string& type, int code) {
  if (!button) return;
  button->atype = type;
  button->price = code;
  const BoosterLook look = LookOf(code);
  // The frame comes first, so that the children looked up below are those of the new frame.
  button->GotoAndStop(look.frame);
  const auto field = FieldOf(button->ChildByName("LABEL"));
  if (field) {
    switch (look.label) {
      case BoosterLook::Label::Price: field->SetText(std::to_string(code)); break;
      case BoosterLook::Label::Stock: {
        const auto& stock = Sys::mydata.freehelps;
        const auto index = Config::helpindexes().find(type);
        // An unknown booster gets index 0, which the test below treats as no stock: index 1 shows
        // entry 1 of the list, while index 0 or one past the end shows "0".
        const size_t at = index == Config::helpindexes().end() ? 0 : static_cast<size_t>(index->second);
        field->SetText(at < stock.size() && at > 0 ? stock[at] : "0");
        break;
      }
      case BoosterLook::Label::Applied: field->SetText(Lang::Get("applied")); break;
      // Leaves whatever text the label already holds.
      case BoosterLook::Label::Keep: break;
      case BoosterLook::Label::NoGold: field->SetText(NO_GOLD_LABEL); break;
    }
    if (!look.colour.empty()) Util::SwapTextcolor(*field, look.colour, SKIN_MODULE);
  }
  if (auto base = button->Child<rt::Container>("BASE")) {
    if (auto plate = base->ChildByName("BG")) Util::SwapSkin(plate, SKIN_MODULE, look.plate);
  }
  button->ShowIcon();
}

void BoosterButton::ShowIcon() {
  const auto base = Child<rt::Container>("BASE");
  const auto icon = base ? base->Child<rt::Clip>("ICON") : nullptr;
  // A picture clip without a frame named after the booster stays where it is.
  if (icon && icon->HasLabel(atype)) icon->GotoAndStop(atype);
}

std::string BoosterButton::LabelText() const {
  const auto field = FieldOf(ChildByName("LABEL"));
  return field ? field->Text() : std::string();
}

}  // namespace syscode
