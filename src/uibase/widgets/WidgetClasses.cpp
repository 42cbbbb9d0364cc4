/*
 * Ties symbol names of the art to the widget classes that drive them, by registering for each name
 * a factory that makes the object.
 */
#include "uibase/widgets/WidgetClasses.h"

#include "runtime/module/SymbolClasses.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/ShineEffect.h"
#include "uibase/widgets/TabMov.h"
#include "uibase/widgets/UniqueButton.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"

namespace uibase {

namespace {
// Registers one class under several symbol names. Each call of a factory makes a new object, so
// instances of the same symbol share no state through it; `T` must be constructible without
// arguments.
template <class T>
void Register(std::initializer_list<const char*> symbols) {
  for (const char* symbol : symbols) rt::SymbolClasses::Register(symbol, [] { return std::make_shared<T>(); });
}
}  // namespace

// The names must match the art's symbols exactly. Another skin of a widget listed here needs only
// its name in that widget's list, while a new widget needs its own line and its header.
void RegisterWidgetClasses() {
  // Every plain button of the art, whatever its size and colour.
  Register<VuzoButton>({"uibase.vuzo_button_1x1_ok", "uibase.vuzo_button_1x1_normal", "uibase.vuzo_button_1x1_cancel",
                        "uibase.vuzo_button_1x1_normal_header", "uibase.vuzo_button_1x1_cancel_header",
                        "uibase.vuzo_button_2x1_ok", "uibase.vuzo_button_2x1_cancel", "uibase.vuzo_button_3x1_ok",
                        "uibase.vuzo_button_3x1_normal", "uibase.vuzo_button_3x1_cancel",
                        "uibase.vuzo_button_triangle_normal_left", "uibase.vuzo_button_triangle_normal_right",
                        "uibase.GreenButton", "uibase.RedButton", "uibase.GoldButton", "uibase.BlueButton",
                        "uibase.SmallGreenButton", "uibase.CloseButton"});
  Register<UniqueButton>({"uibase.UniqueButton"});
  // The skins of the bar are the same bar in other colours.
  Register<ScrollBarMov>({"uibase.ScrollBarMov", "uibase.ScrollBarMov2", "uibase.ScrollBarMov3", "uibase.ScrollBarMov6",
                          "uibase.ScrollBarMov7", "uibase.ScrollBarMov8", "uibase.ScrollBarMov9"});
  Register<HeaderTabs>({"uibase.HeaderTabs"});
  Register<TabMov>({"uibase.TabMov"});
  Register<VuzoIconset>({"uibase.VuzoIconset"});
  Register<VuzoCharacters>({"uibase.VuzoCharacters"});
  Register<CountryFlagMov>({"uibase.CountryFlagMov"});
  // Uses the constant that `ShineEffect::Attach` creates its clip by, so the two names cannot
  // drift apart; `Attach` returns null if the object made is not a `ShineEffect`.
  Register<ShineEffect>({ShineEffect::SYMBOL});
}

}  // namespace uibase
