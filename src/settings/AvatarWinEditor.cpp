// The avatar window's editor: the preview, the tabs, the picker, the colours, the sex buttons,
// the part animations and the choice of the social network's picture.
#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "settings/AvatarWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/Platform.h"
#include "syscode/state/Sys.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace settings {

using syscode::AvatarFactory;
using syscode::Imitation;

namespace {

/// The preview: the avatar drawn at this share of its design size, its bottom middle here.
constexpr double PREVIEW_SCALE = 70.0 / 250.0;
constexpr double PREVIEW_X = 35, PREVIEW_Y = 70;
/// A picker symbol is the part at a fifth of its size, a little higher than its place.
constexpr double SYMBOL_SCALE = 0.2;
constexpr double SYMBOL_RAISE = 2;
constexpr double DIMMED = 0.3;
constexpr double STEP_SECONDS = 0.15;
constexpr double PRESSED = 0.9;

/// The tabs whose picker symbols take their own colour; the others take the skin's.
bool Coloured(const std::string& prop) {
  return prop == "BACK" || prop == "HEAD" || prop == "HAIR" || prop == "EYE" || prop == "FACIAL";
}

/// The colour property of a tab and its table for a sex; none for the nose, ear and mouth.
struct ColourTable {
  // Null marks a tab without colours; callers test it before they look up or set the property.
  const char* property = nullptr;
  const uint32_t* colours = nullptr;
  size_t size = 0;
};

// Keeps a pointer into the given array and copies nothing, so the array must outlive the result.
// The callers pass AvatarFactory's own tables.
template <size_t N>
ColourTable Table(const char* property, const std::array<uint32_t, N>& colours) {
  return {property, colours.data(), N};
}

ColourTable ColoursOf(const std::string& prop, int sex) {
  if (prop == "HEAD") return Table("headcolor", AvatarFactory::head_colors);
  if (prop == "HAIR") return Table("haircolor", AvatarFactory::hair_colors);
  if (prop == "EYE") return Table("eyecolor", AvatarFactory::eye_colors);
  if (prop == "BACK") return Table("backcolor", AvatarFactory::back_colors);
  // The one tab whose table depends on the sex. Both tables share facialcolor, so the same number
  // can mean another colour for the other sex.
  if (prop == "FACIAL")
    return sex == 2 ? Table("facialcolor", AvatarFactory::female_hairdecor_colors)
                    : Table("facialcolor", AvatarFactory::male_facial_colors);
  return {};
}

// Turns a tab name into its property name, "HEAD" into "head". The cast to unsigned char is needed
// because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::shared_ptr<rt::Clip> ClipOf(const std::shared_ptr<rt::DisplayObject>& object) {
  return std::dynamic_pointer_cast<rt::Clip>(object);
}

}  // namespace

// Connects the controls once; the drawing methods only change how they look. The "v" sent with a
// click is a button name for the sexes, a tab name for the tabs, and a number from 1 for the
// picker and the swatches. Missing children are skipped. The last call selects the first tab and
// so draws the preview for the first time.
void AvatarWin::BuildEditor() {
  for (const char* sex : {"MALE_BTN", "FEMALE_BTN"}) {
    if (auto button = Button(sex)) {
      // The icon is the name up to the underscore: "MALE_BTN" gives "MALE" and "FEMALE_BTN" gives
      // "FEMALE".
      button->SetIcon(std::string(sex).substr(0, std::string(sex).find('_')));
      button->AddEventClick(rt::Bind(this, &AvatarWin::OnSexClick), rt::Value::MakeRecord({{"v", sex}}));
    }
  }
  for (size_t i = 0; i < PROPNAMES.size(); ++i) {
    const auto tab = ChildByName("TAB" + std::to_string(i + 1));
    if (!tab) continue;
    if (auto icon = ClipOf(std::static_pointer_cast<rt::Container>(tab)->ChildByName("ICON")))
      Imitation::GotoFrame(*icon, "AVATAR_PROP" + std::to_string(i + 1));
    // The tab's own area takes the tap: a part's picture may reach over the tab beside it.
    const auto hit = std::static_pointer_cast<rt::Container>(tab)->ChildByName("HIT");
    Imitation::AddEventClick(hit ? *hit : *tab, rt::Bind(this, &AvatarWin::OnTabClick),
                             rt::Value::MakeRecord({{"v", PROPNAMES[i]}}));
  }
  for (int i = 1; i <= PICKER_BUTTONS; ++i)
    if (auto b = Find("ITEMS.B" + std::to_string(i)))
      Imitation::AddEventClick(*b, rt::Bind(this, &AvatarWin::OnPickerClick), rt::Value::MakeRecord({{"v", i}}));
  for (int i = 1; i <= SWATCHES; ++i)
    if (auto c = ChildByName("C" + std::to_string(i)))
      Imitation::AddEventClick(*c, rt::Bind(this, &AvatarWin::OnSwatchClick), rt::Value::MakeRecord({{"v", i}}));
  // A player with a social network's picture may choose it instead of the built-in avatar.
  const std::string& picture = syscode::Sys::mydata.extavatar;
  // Without a picture the box gets no click handler, and ShowEditor keeps it hidden.
  if (!picture.empty()) {
    if (auto fb = std::dynamic_pointer_cast<syscode::AvatarMov>(ChildByName("FBAVATAR")))
      fb->ShowExternal(std::to_string(syscode::Sys::mydata.id), picture);
    // A network that only stands in for a real one says so under its picture.
    if (auto frame = std::dynamic_pointer_cast<rt::Container>(ChildByName("FBAVATARFRAME"))) {
      const bool simulated = syscode::Platform::SocialSimulated();
      uibase::ShowChild(*frame, "NOTE_BG", simulated);
      uibase::ShowChild(*frame, "NOTE", simulated);
      if (simulated) uibase::WriteLabel(*frame, "NOTE", syscode::Lang::Get("settings_social_simulated"));
    }
    if (auto box = ClipOf(ChildByName("CB_CUSTOM"))) {
      Imitation::GotoFrame(*box, "FACEBOOK");
      Imitation::AddEventClick(*box, rt::Bind(this, &AvatarWin::OnCustomClick));
    }
  }
  SetCurrentTab("HEAD");
}

// The tick's visibility is itself the state; no flag is kept beside it. Code that hides or shows
// the tick therefore also changes what StoreAvatar sends.
bool AvatarWin::CustomTicked() const {
  const auto tick = Find("CB_CUSTOM.BOX.CHECK");
  return !syscode::Sys::mydata.extavatar.empty() && tick && tick->Visible();
}

// Undoes everything OnCustomClick does: the tick and the network's picture go, the built-in avatar
// returns, and the dimmed controls become opaque. DrawAvatar calls it, so any edit ends with the
// built-in avatar chosen.
void AvatarWin::ChooseBuiltIn() {
  if (auto tick = Find("CB_CUSTOM.BOX.CHECK")) tick->SetVisible(false);
  if (auto fb = ChildByName("FBAVATAR")) fb->SetVisible(false);
  if (auto frame = ChildByName("FBAVATARFRAME")) frame->SetVisible(false);
  if (auto avatar = ChildByName("AVATAR")) avatar->SetVisible(true);
  if (auto frame = ChildByName("BTNAVATAR")) frame->SetVisible(true);
  for (const char* name : {"MALE_BTN", "FEMALE_BTN", "ITEMS"})
    if (auto child = ChildByName(name)) child->SetAlpha(1);
  for (size_t i = 1; i <= PROPNAMES.size(); ++i)
    if (auto tab = ChildByName("TAB" + std::to_string(i))) tab->SetAlpha(1);
  for (int i = 1; i <= SWATCHES; ++i)
    if (auto c = ChildByName("C" + std::to_string(i))) c->SetAlpha(1);
}

void AvatarWin::OnCustomClick() {
  if (syscode::Sys::mydata.extavatar.empty()) return;
  // A second click on the box works as a toggle and goes back to the built-in avatar.
  if (CustomTicked()) return ChooseBuiltIn();
  if (auto tick = Find("CB_CUSTOM.BOX.CHECK")) tick->SetVisible(true);
  for (const char* name : {"FBAVATAR", "FBAVATARFRAME"})
    if (auto child = ChildByName(name)) child->SetVisible(true);
  for (const char* name : {"AVATAR", "BTNAVATAR"})
    if (auto child = ChildByName(name)) child->SetVisible(false);
  // The editor stays usable: any edit goes back to the built-in avatar.
  for (const char* name : {"MALE_BTN", "FEMALE_BTN", "ITEMS"})
    if (auto child = ChildByName(name)) child->SetAlpha(DIMMED);
  for (size_t i = 1; i <= PROPNAMES.size(); ++i)
    if (auto tab = ChildByName("TAB" + std::to_string(i))) tab->SetAlpha(DIMMED);
  for (int i = 1; i <= SWATCHES; ++i)
    if (auto c = ChildByName("C" + std::to_string(i))) c->SetAlpha(DIMMED);
}

// Frame 1 shows a tab as selected and frame 2 as not selected. The redraw is needed because the
// picker and the swatches depend on current_prop_.
void AvatarWin::SetCurrentTab(const std::string& prop) {
  current_prop_ = prop;
  for (size_t i = 0; i < PROPNAMES.size(); ++i)
    if (auto tab = ClipOf(ChildByName("TAB" + std::to_string(i + 1))))
      Imitation::GotoFrame(*tab, PROPNAMES[i] == prop ? 1 : 2);
  DrawAvatar();
}

void AvatarWin::OnTabClick(syscode::TouchEvent& event) {
  ChooseBuiltIn();
  SetCurrentTab(event.params["v"].Text());
}

// Brings the preview, the picker and the swatches in line with properties_; call it after each
// change to them. The preview clip is created once, on the first call that finds the factory
// ready, and later calls only update it. Until then the picker and swatches are still redrawn.
void AvatarWin::DrawAvatar() {
  ChooseBuiltIn();
  if (AvatarFactory::Ready()) {
    if (!avatarmc_) {
      // Kept beside the clip because updating, the idle animation and PlayPartAnim all reach the
      // single parts through it.
      avatarmembers_ = std::make_shared<syscode::AvatarMembers>();
      avatarmc_ = AvatarFactory::CreateAvatarMov(properties_, avatarmembers_);
      if (auto holder = std::dynamic_pointer_cast<rt::Container>(ChildByName("AVATAR"))) {
        avatarmc_->SetScale(PREVIEW_SCALE);
        avatarmc_->SetPosition(PREVIEW_X, PREVIEW_Y);
        holder->AddChild(avatarmc_);
        Imitation::CollectChildren(holder.get());
      }
    }
    AvatarFactory::UpdateProperties(*avatarmc_, properties_, avatarmembers_);
    AvatarFactory::StartAnim(avatarmembers_);
  }
  // TAB7 is the FACIAL tab, the only one whose icon differs by sex, so the frame set in
  // BuildEditor is replaced on each redraw.
  if (auto icon = ClipOf(Find("TAB7.ICON")))
    Imitation::GotoFrame(*icon, properties_.sex == 2 ? "AVATAR_PROP7_2" : "AVATAR_PROP7_1");
  DrawPicker();
  DrawSwatches();
}

// Refills the eight buttons with the parts of the current tab and records in pickvalues_ which
// part each one stands for. Buttons beyond the number of parts are hidden, and all of them stay
// hidden while the editor is closed.
void AvatarWin::DrawPicker() {
  const auto symbols = AvatarFactory::NewSymbols(current_prop_, properties_.sex);
  const std::string prop = Lower(current_prop_);
  const int* value = properties_.Field(prop);
  const ColourTable own = ColoursOf(current_prop_, properties_.sex);
  const int* ownindex = own.property ? properties_.Field(own.property) : nullptr;
  const bool coloured = Coloured(current_prop_) && own.size > 0 && ownindex;
  // Stored colours count from 1, the tables from 0. Values below 1 fall back to the first entry
  // and values past the end to the last: with ten colours, 3 reads entry 2, 0 reads entry 0 and 12
  // reads entry 9.
  const size_t colourindex = static_cast<size_t>(std::max(1, coloured ? *ownindex : properties_.headcolor) - 1);
  const uint32_t tint = coloured
                            ? own.colours[std::min(colourindex, own.size - 1)]
                            : AvatarFactory::head_colors[std::min(colourindex, AvatarFactory::head_colors.size() - 1)];
  for (int i = 1; i <= PICKER_BUTTONS; ++i) {
    const auto button = ClipOf(Find("ITEMS.B" + std::to_string(i)));
    if (!button) continue;
    // The old symbol goes first, otherwise each redraw would stack another one on the button.
    if (auto old = button->ChildByName("SYMBOL")) button->RemoveChild(old.get());
    const auto& symbol = static_cast<size_t>(i) <= symbols.size() ? symbols[size_t(i - 1)] : nullptr;
    button->SetVisible(editoropen_ && symbol != nullptr);
    if (!symbol) continue;
    // For HEAD the button's position is the part number. For other tabs the number is looked up
    // from the symbol with the sex and the head, since the position in the list need not equal it.
    const int buttonvalue =
        current_prop_ == "HEAD" ? i : AvatarFactory::GetSymbolIndex(properties_.sex, properties_.head, *symbol);
    pickvalues_[size_t(i - 1)] = buttonvalue;
    // Frame 2 marks the part now worn. If the property has no field, value is null and no button
    // is marked.
    Imitation::GotoFrame(*button, value && *value == buttonvalue ? 2 : 1);
    symbol->SetName("SYMBOL");
    // Position and scale shrink by the same factor, so the symbol keeps its place relative to the
    // button's origin: a part at (40, -100) lands at (8, -22). The factors apply to the symbol's
    // current values, so this must run just once per symbol.
    symbol->SetPosition(symbol->X() * SYMBOL_SCALE, symbol->Y() * SYMBOL_SCALE - SYMBOL_RAISE);
    symbol->SetScaleX(symbol->ScaleX() * SYMBOL_SCALE);
    symbol->SetScaleY(symbol->ScaleY() * SYMBOL_SCALE);
    if (auto clip = ClipOf(symbol)) {
      clip->GotoAndStop(1);
      if (auto base = clip->ChildByName("BASE")) Imitation::SetColor(*base, tint);
    }
    button->AddChild(symbol);
    Imitation::CollectChildren(button.get());
  }
}

// A tab without colours has a table of size 0, so all its swatches are hidden. Frame 2 marks the
// chosen colour, frame 1 the others.
void AvatarWin::DrawSwatches() {
  const ColourTable table = ColoursOf(current_prop_, properties_.sex);
  const int* index = table.property ? properties_.Field(table.property) : nullptr;
  for (int i = 1; i <= SWATCHES; ++i) {
    const auto swatch = ClipOf(ChildByName("C" + std::to_string(i)));
    if (!swatch) continue;
    const bool shown = static_cast<size_t>(i) <= table.size;
    swatch->SetVisible(editoropen_ && shown);
    if (!shown) continue;
    Imitation::GotoFrame(*swatch, index && *index == i ? 2 : 1);
    if (auto colour = swatch->ChildByName("COLOR")) Imitation::SetColor(*colour, table.colours[size_t(i - 1)]);
  }
}

void AvatarWin::ShowEditor(bool open) {
  // Set first, because DrawPicker and DrawSwatches at the end read it to decide whether anything
  // shows.
  editoropen_ = open;
  for (size_t i = 1; i <= PROPNAMES.size(); ++i)
    if (auto tab = ChildByName("TAB" + std::to_string(i))) tab->SetVisible(open);
  if (auto items = ChildByName("ITEMS")) items->SetVisible(open);
  if (auto bg = ChildByName("EDITOR_BG")) bg->SetVisible(open);
  // The messenger and the editor take turns: one shows while the other is hidden.
  if (auto character = ChildByName("CHAR")) character->SetVisible(!open);
  if (auto box = ChildByName("CB_CUSTOM")) box->SetVisible(open && !syscode::Sys::mydata.extavatar.empty());
  // Follows the tick and not the editor, so a chosen picture stays in view after the editor is
  // closed.
  const bool picture = CustomTicked();
  for (const char* name : {"FBAVATAR", "FBAVATARFRAME"})
    if (auto child = ChildByName(name)) child->SetVisible(picture);
  // The picker and the swatches announce their own changes; the rest of the window only
  // shows or hides and keeps its images.
  DrawPicker();
  DrawSwatches();
}

void AvatarWin::OnEditorButton() {
  const auto items = ChildByName("ITEMS");
  // A missing ITEMS counts as closed, so the click then opens the editor.
  ShowEditor(!(items && items->Visible()));
}

void AvatarWin::PressFeedback(rt::DisplayObject& button) {
  const auto target = button.SharedAs<rt::DisplayObject>();
  // A tap during the animation is skipped. Otherwise the half-shrunk scale, say 0.95, would be
  // taken as the resting size and the button would stay smaller.
  if (rt::Tween::IsTweening(target.get())) return;
  const double sx = target->ScaleX(), sy = target->ScaleY();
  // Shrinks to nine tenths and returns, 0.15 seconds each way. The captured pointer keeps the
  // button alive until the way back has started.
  rt::Tween::To(target, STEP_SECONDS, {{"scaleX", sx * PRESSED}, {"scaleY", sy * PRESSED}},
                {.onComplete = rt::Bind(target.get(), [target, sx, sy] {
                   rt::Tween::To(target, STEP_SECONDS, {{"scaleX", sx}, {"scaleY", sy}});
                 })});
}

void AvatarWin::OnPickerClick(syscode::TouchEvent& event) {
  if (!event.target) return;
  PressFeedback(*event.target);
  const int64_t index = event.params["v"].Integer(0);
  if (index < 1 || index > PICKER_BUTTONS) return;
  const int value = pickvalues_[size_t(index - 1)];
  // Zero is the starting value of pickvalues_, for a button that has not been given a part yet.
  if (value <= 0) return;
  AvatarFactory::SetProperty(properties_, Lower(current_prop_), value);
  // Redrawn before the animation, which looks up the part by its new number.
  DrawAvatar();
  PlayPartAnim(current_prop_);
}

void AvatarWin::OnSwatchClick(syscode::TouchEvent& event) {
  if (!event.target) return;
  PressFeedback(*event.target);
  const ColourTable table = ColoursOf(current_prop_, properties_.sex);
  if (!table.property) return;
  // Swatch numbers are the colour numbers themselves, so no lookup like pickvalues_ is needed.
  // Tabs without colours have already returned above.
  properties_.Set(table.property, static_cast<int>(event.params["v"].Integer(1)));
  DrawAvatar();
  PlayPartAnim(current_prop_);
}

// Rolls new parts for the present sex first and then switches to the chosen one, so tapping the
// sex already worn also changes the look. The second PlayHeadAnim does nothing while the first
// stretch is still running.
void AvatarWin::OnSexClick(syscode::TouchEvent& event) {
  const int sex = event.params["v"].Text() == "FEMALE_BTN" ? 2 : 1;
  AvatarFactory::RandomizeProperties(properties_, properties_.sex);
  DrawAvatar();
  PlayHeadAnim();
  AvatarFactory::ChangeSex(properties_, sex);
  DrawAvatar();
  PlayHeadAnim();
  ChooseBuiltIn();
}

// Stretches the head to 1.1 of its width and 0.95 of its height, then back. A running tween on the
// head blocks a new one, so the scale read here is the resting one.
void AvatarWin::PlayHeadAnim() {
  if (!avatarmc_) return;
  const auto head = avatarmc_->ChildByName("HEAD");
  if (!head || rt::Tween::IsTweening(head.get())) return;
  const double sx = head->ScaleX(), sy = head->ScaleY();
  rt::Tween::To(head, STEP_SECONDS, {{"scaleX", sx * 1.1}, {"scaleY", sy * 0.95}},
                {.onComplete = rt::Bind(head.get(), [head, sx, sy] {
                   rt::Tween::To(head, STEP_SECONDS, {{"scaleX", sx}, {"scaleY", sy}});
                 })});
}

void AvatarWin::PlayPartAnim(const std::string& tab) {
  if (tab == "HEAD") return PlayHeadAnim();
  if (!avatarmembers_) return;
  const std::string prop = Lower(tab);
  const int* value = properties_.Field(prop);
  // Part numbers start at 1 and Part takes an index from 0, so a value below 1 has nothing to
  // animate.
  if (!value || *value < 1) return;
  std::vector<std::shared_ptr<rt::Clip>> parts = {avatarmembers_->Part(prop, *value - 1)};
  // Hair is made of two clips, "hair" and "hairb"; both must move or they would come apart.
  if (prop == "hair") parts.push_back(avatarmembers_->Part("hairb", *value - 1));
  const bool hair = prop == "hair";
  for (const auto& part : parts) {
    if (!part || rt::Tween::IsTweening(part.get())) continue;
    // The part stretches about the middle of its own bounds and comes back.
    const rt::Rect bounds = part->GetBounds(part->Parent());
    const double x = part->X(), y = part->Y(), sx = part->ScaleX(), sy = part->ScaleY();
    const double wide = hair ? 1.1 : 1.33, low = hair ? 0.9 : 0.75;
    const double cx = bounds.x + bounds.width / 2, cy = bounds.y + bounds.height / 2;
    // Moves the origin so that the middle stays put while the part scales. With x = 0 and bounds
    // from 10 to 30, the middle is 20 and nx is 20 - 20 * 1.33 = -6.6; the part then spans 6.7 to
    // 33.3, still centred on 20. Hair also jumps up by 10.
    const double nx = cx - (cx - x) * wide, ny = cy - (cy - y) * low - (hair ? 10 : 0);
    rt::Tween::To(part, STEP_SECONDS, {{"x", nx}, {"y", ny}, {"scaleX", sx * wide}, {"scaleY", sy * low}},
                  {.onComplete = rt::Bind(part.get(), [part, x, y, sx, sy] {
                     rt::Tween::To(part, STEP_SECONDS, {{"x", x}, {"y", y}, {"scaleX", sx}, {"scaleY", sy}});
                   })});
  }
}

}  // namespace settings
