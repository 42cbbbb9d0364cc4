/*
 * Draws the player's missions and badges as a column of row clips and scrolls them behind a mask.
 * Start asks for the building graphics, and DrawRows, called back when they are there, has
 * BuildMissionRows work out the rows, adds a clip for each and then sets up the scroll bar. The
 * bar reports its position to OnScroll, which moves the rows' container. Init has to run before
 * Start, since it looks up the clips that the other steps use. rows_ both stops a second drawing
 * and tells Destroy where the countdowns are.
 */
#include "uibase/missions/MissionList.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/NumberText.h"
#include "syscode/util/Util.h"
#include "uibase/buildings/Building.h"
#include "uibase/missions/VuzoWeeklyTimer.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {
// Added to the height of the rows for the scroll range: rows 300 high count as 302.
constexpr double CONTENT_MARGIN = 2;
constexpr const char* STATUE_CLASS = "StatueBadge";
/// A badge's level: $1 is its number.
constexpr const char* LEVEL_TEXT = "missions_level";

const rt::SymbolClasses::Registration<MissionList> REGISTRATION("uibase.MissionList");

void SetLabel(rt::Clip& clip, const char* child, const std::string& text, bool rtl = false) {
  const auto field = LabelField(clip.ChildByName(child));
  if (!field) return;
  if (rtl)
    syscode::Util::SetText(*field, text);
  else
    field->SetText(text);
}

void Hide(rt::Clip& clip, const char* child) {
  if (const auto found = clip.ChildByName(child)) found->SetVisible(false);
}

std::string Number(double value) { return syscode::NumberText::Format(value); }
}  // namespace

void MissionList::Init() {
  items_ = Child<rt::Clip>("LISTITEMS");
  mask_ = ChildByName("MASK");
  bar_ = Child<ScrollBarMov>("SBAR");
}

// Without a match object the count is 0, and then AddShieldMission adds no row, because no number
// of done areas is below 0.
int MissionList::AreaCount() {
  const syscode::MatchApi* match = syscode::MatchApi::Get();
  return match ? match->AreaCount() : 0;
}

void MissionList::Start() {
  if (started) return;
  // The resting position is taken before any scrolling, as OnScroll measures from it. The mask
  // stays hidden until SetUpScrollBar needs it.
  if (items_) oy_ = items_->Y();
  if (mask_) mask_->SetVisible(false);
  Building::LoadGFX(rt::Bind(this, &MissionList::DrawRows));
  started = true;
}

void MissionList::DrawRows() {
  if (!items_ || !rows_.empty()) return;
  MissionInputs inputs;
  inputs.areanum = AreaCount();
  inputs.rlresetremaining = syscode::Sys::rlresetremaining;
  inputs.rlresettimeref = syscode::Sys::rlresettimeref;
  // Until a player record has arrived the id is NO_PLAYER, and the list then gets no rows.
  inputs.hasrecord = syscode::Sys::mydata.id != syscode::MyData::NO_PLAYER;
  for (const MissionRow& row : BuildMissionRows(syscode::Sys::mydata, inputs))
    if (const auto clip = AddRow(row)) rows_.push_back(clip);
  syscode::Imitation::CollectChildrenAll(items_.get());
  SetUpScrollBar();
  // Collected once more after the mask and the bar are in place, from the parent if there is one
  // and otherwise from the list itself.
  syscode::Imitation::CollectChildrenAll(Parent() ? static_cast<rt::DisplayObject*>(Parent()) : this);
}

std::shared_ptr<rt::Clip> MissionList::AddRow(const MissionRow& row) {
  auto clip = syscode::ClassSpace::Create(ROW_SYMBOL);
  if (!clip) return nullptr;
  // rows_ does not hold this clip yet, so its size is the row's index: with rows 40 high the third
  // starts at 2 * (40 + 5) = 90. A row whose clip could not be created is not counted and leaves
  // no gap.
  clip->SetY(static_cast<double>(rows_.size()) * (clip->Height() + ROW_GAP));
  items_->AddChild(clip);
  if (row.kind == MissionRow::Kind::Mission)
    FillMission(*clip, row);
  else
    FillBadge(*clip, row);
  return clip;
}

void MissionList::FillTexts(rt::Clip& clip, const MissionRow& row) {
  SetLabel(clip, "LABEL", row.label, true);
  if (const auto bar = clip.Child<rt::Clip>("BAR")) {
    if (const auto text = bar->Child<rt::Clip>("FIELD"))
      if (const auto field = LabelField(text->ChildByName("FIELD")))
        field->SetText(Number(row.num1) + "/" + Number(row.num2));
    // The strip's scale is the share done: 3 of 10 gives 0.3 and 12 of 10 stays at 1. A target of
    // 0, as an unknown badge type has, gives an empty strip instead of a division by zero.
    if (const auto strip = bar->ChildByName("STRIP"))
      strip->SetScaleX(row.num2 > 0 ? std::clamp(row.num1 / row.num2, 0.0, 1.0) : 0.0);
  }
}

// Missions and badges share one row symbol, so the parts that only a badge uses, the second icon,
// the level labels and the timer, are hidden here.
void MissionList::FillMission(rt::Clip& clip, const MissionRow& row) {
  for (const char* icon : {"ICON1", "ICON2"})
    if (const auto found = clip.Child<rt::Clip>(icon)) found->GotoAndStop(row.type);
  FillTexts(clip, row);
  Hide(clip, "ILABEL1");
  Hide(clip, "ILABEL2");
  Hide(clip, "ICON2");
  if (const auto chests = clip.Child<rt::Clip>("CHESTS")) chests->GotoAndStop(row.chest);
  Hide(clip, "TIMER_SMALL");
}

// The icon only marks the place: the statue is put at its position plus a fixed offset, and
// FillBadge hides the icon itself.
std::shared_ptr<Building> MissionList::AddStatue(rt::Clip& clip, const char* icon, const MissionRow& row, int level) {
  const auto place = clip.ChildByName(icon);
  auto statue = Building::Create(STATUE_CLASS);
  clip.AddChild(statue);
  statue->SetScale(STATUE_SCALE);
  if (place) statue->SetPosition(place->X() + STATUE_DX, place->Y() + STATUE_DY);
  statue->SetLevel(1);
  if (const auto graph = std::dynamic_pointer_cast<rt::Clip>(statue->BUILDINGGRAPH)) {
    graph->GotoAndStop(row.type);
    // Frames count from 1, so level 0 shows the first rank frame.
    if (const auto rank = graph->Child<rt::Clip>("LEVEL")) rank->GotoAndStop(std::max(level, 1));
  }
  return statue;
}

void MissionList::FillBadge(rt::Clip& clip, const MissionRow& row) {
  syscode::Util::StopAllChildrenMov(&clip);
  // At level 3 the row shows levels 3 and 4; at the top level the cap makes both statues and both
  // labels show the same level.
  const int next = std::min(row.level + 1, syscode::Config::BADGE_LEVELS);
  const auto reached = AddStatue(clip, "ICON1", row, row.level);
  // AddStatue gives every statue level 1, so a badge not yet reached is set back to 0 afterwards.
  if (row.level == 0) reached->SetLevel(0);
  AddStatue(clip, "ICON2", row, next);
  Hide(clip, "ICON1");
  Hide(clip, "ICON2");
  FillTexts(clip, row);
  SetLabel(clip, "ILABEL1", syscode::Lang::Get(LEVEL_TEXT, rt::Value(std::to_string(row.level))));
  SetLabel(clip, "ILABEL2", syscode::Lang::Get(LEVEL_TEXT, rt::Value(std::to_string(next))));
  Hide(clip, "CHESTS");
  const auto timer = clip.Child<VuzoWeeklyTimer>("TIMER_SMALL");
  if (timer) timer->SetVisible(false);
  // The countdown runs from the moment the seconds arrived, not from the moment of drawing.
  if (!row.countdown || !timer || row.rlresetremaining == 0) return;
  // Both values must be set before Start, which draws the remaining time at once and makes the
  // hidden timer visible.
  timer->rlresetremaining = row.rlresetremaining;
  timer->rlresettimeref = row.rlresettimeref;
  timer->Start();
}

void MissionList::SetUpScrollBar() {
  if (!mask_) return;
  mask_->SetVisible(true);
  syscode::Imitation::CollectChildrenAll(this);
  // The display tree masks the rows too, so that the tree drawn by itself shows what the mirror
  // shows.
  items_->SetMask(mask_);
  syscode::Imitation::SetMaskedMov(*mask_, items_.get(), false, true);
  syscode::Imitation::AddEventMask(*mask_, *items_);
  if (!bar_) return;
  // The bar compares the height of the content with the height of the visible area, so the rows
  // must have been added before this.
  bar_->Set(items_->Height() + CONTENT_MARGIN, mask_->Height(), 0);
  bar_->SetScrollRect(mask_);
  bar_->OnScroll = rt::Bind(this, &MissionList::OnScroll);
  bar_->UpdateLayout();
  bar_->UpdateThumb();
}

void MissionList::OnScroll(double position) {
  // Measured from the resting position and not from the last one, so steps do not add up: with oy_
  // 10, position 30 puts the rows at -20.
  items_->SetY(oy_ - position);
  syscode::Imitation::CollectChildrenAll(Parent() ? static_cast<rt::DisplayObject*>(Parent()) : this);
}

void MissionList::Destroy() {
  // A timer's own Destroy takes it out of its row, so a second call finds none. Mission rows lose
  // their hidden timer too.
  for (const auto& row : rows_)
    if (const auto timer = row->Child<VuzoWeeklyTimer>("TIMER_SMALL")) timer->Destroy();
}

}  // namespace uibase
