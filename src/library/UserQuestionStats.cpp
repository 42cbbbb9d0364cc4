/*
 * Builds the statistics column from the subject table and makes it scroll. Each Draw empties the
 * column, stacks the summary and the ten subject blocks, and only then calls ScrollColumn, which
 * needs the finished height to decide whether a bar is wanted.
 */
#include "library/UserQuestionStats.h"

#include <string>

#include "library/Library.h"
#include "runtime/display/Clip.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ScrollBarMov.h"

namespace library {

using syscode::Imitation;
using syscode::Lang;
using syscode::Util;

// Does nothing unless column, mask and bar are all found. When the column fits, only the bar is
// hidden and no scrolling is attached.
void ScrollColumn(LibraryPage& page, const char* column, const char* mask, const char* bar, double limit, double view,
                  double step) {
  auto content = page.Part(column);
  auto clip = page.Part(mask);
  auto scroll = page.Part<uibase::ScrollBarMov>(bar);
  if (!content || !clip || !scroll) return;
  // The mask stays: the layout clips the column with it whether it scrolls or not.
  const bool scrolls = content->Height() > limit;
  scroll->SetVisible(scrolls);
  if (!scrolls) return;
  // The column's present Y becomes the zero point of the scrolling, so it has to be at rest when
  // this runs. A scroll position of 40 then places it at top - 40.
  const double top = content->Y();
  scroll->Set(content->Height(), view, 0);
  scroll->isaligned = false;
  scroll->buttonstep = step;
  // The bar's handler holds the column weakly, so it doesn't keep it alive after the page has let
  // it go.
  std::weak_ptr<rt::DisplayObject> weak = content;
  scroll->OnScroll = rt::Bind(&page, [weak, top](double position) {
    if (auto shown = weak.lock()) shown->SetY(top - position);
  });
  scroll->SetScrollRect(content);
  Imitation::CollectChildrenAll(&page);
  Imitation::SetMaskedMov(*clip, content.get());
  Imitation::AddEventMask(*clip, *content);
}

void UserQuestionStats::Show() {
  Util::StopAllChildrenMov(this);
  SetVisible(true);
  active = true;
  Draw();
}

void UserQuestionStats::Draw() {
  Imitation::CollectChildrenAll(this);
  auto column = Part<rt::Container>("CONTENT.NFO");
  if (!column) return;
  // Without this, a second Draw would stack another set of blocks over the first.
  Util::RemoveChildren(column.get());
  for (int i = 0; i <= Library::THEME_COUNT; ++i) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(syscode::ClassSpace::Create(BLOCK_SYMBOL));
    if (!clip) return;
    Imitation::GotoFrame(*clip, syscode::Config::rtl ? RTL_FRAME : 1);
    // Blocks sit 175 apart: the summary at 0, subject 1 at 175 and subject 10 at 1750.
    clip->SetY(BLOCK_STEP * i);
    column->AddChild(clip);
    auto write = [&clip](const char* name, const std::string& text) {
      if (auto field = Util::FieldOf(clip->ChildByName(name))) Util::SetText(*field, text);
    };
    write("SUBJECT", Lang::Get(i == 0 ? "summary" : "question_subject_" + std::to_string(i)));
    if (auto icon = std::dynamic_pointer_cast<rt::Clip>(clip->ChildByName("THEMEICON"))) {
      // The summary belongs to no subject and hides its icon. For the others the block index is
      // both subject number and icon frame; the order of the tabs plays no part here.
      icon->SetVisible(i > 0);
      if (i > 0) Imitation::GotoFrame(*icon, i);
    }
    write("C_ACTIVE", Lang::Get("active_usq+:"));
    write("C_LASTCLOSED", Lang::Get("recently_closed_usq+:"));
    write("C_ALLCLOSED", Lang::Get("all_closed_usq+:"));
    write("C_WAITING", Lang::Get("waiting"));
    write("C_QUALIFYING", Lang::Get("qualifying"));
    write("C_FINAL", Lang::Get("final"));
    write("C_INGAME", Lang::Get("usq_state_ingame"));
    // A counter's name is both the key in the subject record and the name of the label in the
    // block, so the two have to stay the same.
    for (const char* counter : Library::Counters())
      write(counter, std::to_string(syscode::IntVal<long long>(Library::themes[i][counter])));
  }
  Imitation::CollectChildrenAll(column.get());
  Imitation::Combine(*column, true);
  ScrollColumn(*this, "CONTENT.NFO", "CONTENT.MASK", "CONTENT.SB", VIEW_LIMIT, VIEW_HEIGHT, ARROW_STEP);
}

void UserQuestionStats::Hide() {
  rt::Tween::KillTweensOf(this, rt::Tween::Scope::Subtree);
  Imitation::DeleteEventGroup(*this);
  SetVisible(false);
  active = false;
}

}  // namespace library
