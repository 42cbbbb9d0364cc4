// The rankings' rows: friends, the division, the all-time window around the player and the
// countries, each list scrolled so that the player's own line stands in view.
#include "ranklist/Ranklist.h"

#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/lang/LeagueCaption.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "syscode/util/Util.h"
#include "uibase/widgets/ClanShield.h"
#include "uibase/widgets/CountryFlagMov.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetText.h"

namespace ranklist {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr double SHIELD_UNKNOWN_ALPHA = 0.3;

void RowText(rt::Clip& row, const char* name, const std::string& text) {
  if (auto field = uibase::LabelField(row.ChildByName(name))) Util::SetText(*field, text);
}

void RowShow(rt::Clip& row, const char* name, bool visible) {
  if (auto child = row.ChildByName(name)) child->SetVisible(visible);
}

std::string LineUid(const rt::Value& line) { return Util::StringVal(line["UID"]); }

// The player's id as text, so that it compares with what LineUid returns.
std::string Me() { return std::to_string(Sys::mydata.id); }

std::string Points(const rt::Value& line) { return Util::FormatNumber(Util::NumberVal(line["XP"])); }

// Moves a clip just when its frame differs, so drawing a row again on the same frame does not
// restart that frame.
void GotoFrameOf(rt::Clip& clip, int frame) {
  if (clip.CurrentFrame() != frame) Imitation::GotoFrame(clip, frame);
}

}  // namespace

void Ranklist::DrawShield(rt::Clip& clip, std::optional<double> value) {
  // A known shield of 0 and an unknown one are drawn from the same value and differ in alpha
  // alone, 1 against 0.3. The alpha is set in both cases because a reused row may still carry the
  // other.
  uibase::ClanShield::Draw(clip, value.value_or(0));
  clip.SetAlpha(value ? 1 : SHIELD_UNKNOWN_ALPHA);
}

// Draws one scrolling list through a row method of this class. The list must exist; its scroll
// area and bar may be missing.
void Ranklist::ShowList(const char* name, const char* prefix, const char* area, const char* bar, const rt::Value& items,
                        void (Ranklist::*draw)(rt::Clip&, int), int first) {
  auto list = ListOf(name);
  if (!list) return;
  auto scrollrect = Part(area);
  auto scrollbar = std::dynamic_pointer_cast<uibase::ScrollBarMov>(Part(bar));
  list->SetVisible(true);
  if (scrollrect) scrollrect->SetVisible(true);
  if (scrollbar) scrollbar->SetVisible(true);
  // Rows ignore the pointer except in the friends' list, where a tap may send an invitation. The
  // list is recognised by its draw method, so another clickable list needs its own case here.
  list->no_events = true;
  uibase::List::RowFunction click = {};
  if (draw == &Ranklist::DrawFriendsLine) {
    list->no_events = false;
    click = rt::Bind(this, &Ranklist::OnInviteFriend);
  }
  list->Set(prefix, items, ROW_HEIGHT, 1, click, rt::Bind(this, draw), scrollrect, scrollbar);
  // Comes after Set, which is given the scroll bar, and before Draw, so the rows are drawn once at
  // their final place. A `first` of 0 leaves the list at its top.
  if (first > 0 && list->scrollbar) list->scrollbar->ScrollTo(first);
  list->Draw(true);
}

// Needs a kept answer for the current tab and does nothing without one. A list is drawn when it
// has lines and the frame has its part, so the same code serves tabs with a division and the one
// with the personal ranking.
void Ranklist::ShowAllLines() {
  const RankLists* data = Data(currenttype_);
  if (!data || currenttype_ == WEEKLY) return;
  bool drawn = false;
  const int page = 3;
  if (data->friendslines.Size() > 0 && Part("FITEMS")) {
    friends_ = SortFriends(data->friendslines);
    // Before OnInvitable has added anyone, this gives the list its ranked rows. Later the longer
    // list stays, so a redraw keeps the friends to invite. The content of ranked rows comes from
    // friends_ in any case; from this list they take their number.
    if (extendedfriendist_.Size() < friends_.Size()) extendedfriendist_ = friends_;
    ShowList("FITEMS", "FLINE", "FSCROLLRECT", "FSB", extendedfriendist_, &Ranklist::DrawFriendsLine,
             ScrollFirst(friends_, "UID", Me(), page));
    drawn = true;
  }
  if (data->divisionlines.Size() > 0 && Part("DITEMS")) {
    ShowList("DITEMS", "DLINE", "DSCROLLRECT", "DSB", data->divisionlines, &Ranklist::DrawDivisionLine,
             ScrollFirst(data->divisionlines, "UID", Me(), 6));
    drawn = true;
  }
  if (data->personallines.Size() > 0 && Part("PITEMS")) {
    DrawPersonalLines();
    drawn = true;
  }
  if (data->countrieslines.Size() > 0 && Part("CITEMS")) {
    ShowList("CITEMS", "CLINE", "CSCROLLRECT", "CSB", data->countrieslines, &Ranklist::DrawCountryLine,
             ScrollFirst(data->countrieslines, "C", Util::StringVal(Sys::mydata.country), page));
    drawn = true;
  }
  // The message appears when no list at all could be drawn; one drawn list is enough to leave it
  // out.
  if (!drawn) SetText("NOSCORE", Lang::Get("no_score_today"));
}

// Fills the parts that friends, division and personal rows have in common. A player without data
// or with an empty name gets a blank name, no avatar and no flag, while highlight and shield
// depend on the id alone.
void Ranklist::DrawPlayer(rt::Clip& row, const rt::Value& line) {
  const syscode::ExtUser* user = syscode::Extdata::GetUserData(line["UID"]);
  const bool named = user && !user->name.empty();
  RowText(row, "NAMEE", named ? syscode::Romanization::ToLatin(user->name) : "");
  auto avatar = row.Child<syscode::AvatarMov>("AVATAR");
  if (avatar) {
    avatar->DisableClick();
    // Goes through page_ so that a page being revealed can wait for the avatar. Before the opening
    // the avatar is cleared, and AfterOpen draws the rows again.
    if (named && windowopened)
      page_.ShowAvatar(*avatar, line["UID"]);
    else
      page_.ClearAvatar(*avatar);
  }
  if (auto flag = row.Child<uibase::CountryFlagMov>("FLAG")) {
    if (named)
      flag->Set(Util::StringVal(line["C"]));
    else
      flag->Clear();
  }
  // Set to true or false each time, since a reused row may have held the player's own line before.
  RowShow(row, "HILITE", LineUid(line) == Me());
  if (auto shield = row.Child<rt::Clip>("SHIELD")) {
    // "Not found" is passed on as no value rather than 0, which DrawShield shows dimmed.
    auto known = shields_data.find(LineUid(line));
    DrawShield(*shield, known == shields_data.end() ? std::nullopt : std::optional<double>(known->second));
  }
}

// Draws one of three kinds of row by index. With 3 ranked friends and 5 rows in all, indexes 0 to
// 2 are places "1." to "3.", 3 and 4 are friends to invite, and -1 or 5 hides the row.
void Ranklist::DrawFriendsLine(rt::Clip& row, int index) {
  const int ranked = static_cast<int>(friends_.Size());
  if (index >= 0 && index < ranked) {
    row.SetVisible(true);
    GotoFrameOf(row, 1);
    const rt::Value& line = friends_[static_cast<size_t>(index)];
    RowText(row, "POSITION", std::to_string(index + 1) + ".");
    DrawPlayer(row, line);
    RowText(row, "XPCHANGE", Points(line));
  } else if (index >= ranked && index < static_cast<int>(extendedfriendist_.Size())) {
    // A friend of the social network who does not play yet, to invite.
    row.SetVisible(true);
    GotoFrameOf(row, 2);
    const rt::Value& f = extendedfriendist_[static_cast<size_t>(index)];
    // Place, points, highlight, flag and shield are reset one by one, because the clip may have
    // shown a ranked friend just before.
    RowText(row, "POSITION", "");
    RowText(row, "NAMEE", syscode::Romanization::ToLatin(Util::StringVal(f["name"])));
    RowText(row, "XPCHANGE", "");
    RowShow(row, "HILITE", false);
    if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR"))
      avatar->ShowExternal(Util::StringVal(f["invite_token"]), Util::StringVal(f["avatar"]));
    if (auto flag = row.Child<uibase::CountryFlagMov>("FLAG")) flag->Clear();
    if (auto shield = row.Child<rt::Clip>("SHIELD")) DrawShield(*shield, std::nullopt);
  } else {
    row.SetVisible(false);
    // A hidden row gives up its avatar too, so that it does not reappear with the former player's
    // picture.
    if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR")) page_.ClearAvatar(*avatar);
  }
  Imitation::UpdateAll(&row);
}

void Ranklist::DrawDivisionLine(rt::Clip& row, int index) {
  const RankLists* data = Data(currenttype_);
  if (!data) return;
  const rt::Value& lines = data->divisionlines;
  const double league = Util::NumberVal(data->division["L"]);
  const std::string caption = syscode::LeagueCaption(league);
  // Caption and crown belong to the whole division but are set with every row, and before the
  // index test, so that even a call for an empty row sets them.
  SetText("C_ACTLEAGUE", caption);
  // A league without a caption leaves the crown on the frame it has, which is NO_CROWN after
  // DrawWindow.
  if (auto crown = Child<rt::Clip>("CROWN"); crown && !caption.empty()) GotoFrameOf(*crown, static_cast<int>(league));
  if (index < 0 || index >= static_cast<int>(lines.Size())) {
    row.SetVisible(false);
    if (auto avatar = row.Child<syscode::AvatarMov>("AVATAR")) page_.ClearAvatar(*avatar);
    return;
  }
  row.SetVisible(true);
  const int n = index + 1;
  // The row's frame follows from its place counted from 1, the size of the division and the
  // division's UP and DOWN values.
  const DivisionRow frame = DivisionFrame(n, static_cast<int>(lines.Size()), Util::NumberVal(data->division["UP"]),
                                          Util::NumberVal(data->division["DOWN"]));
  // The frame is chosen before any part is looked up, so that the texts go into the parts of the
  // frame the row stays on.
  GotoFrameOf(row, static_cast<int>(frame));
  const rt::Value& line = lines[static_cast<size_t>(index)];
  DrawPlayer(row, line);
  RowText(row, "POSITION", std::to_string(n));
  RowText(row, "XPCHANGE", Points(line) + " " + Lang::Get("xp"));
  Imitation::UpdateAll(&row);
}

// Fills seven fixed rows, PLINE1 to PLINE7, without List or scrolling, so it must hide unused rows
// itself.
void Ranklist::DrawPersonalLines() {
  const RankLists* data = Data(currenttype_);
  auto items = Child<rt::Container>("PITEMS");
  if (!data || !items) return;
  const rt::Value& lines = data->personallines;
  // Without lines PITEMS stays hidden, as ClearLists left it.
  if (lines.Size() == 0) return;
  items->SetVisible(true);
  const double from = Util::NumberVal(data->personal["FROM"]);
  const double total = Util::NumberVal(data->personal["TOTAL"]);
  for (int i = 1; i <= PERSONAL_ROWS; ++i) {
    auto row = items->Child<rt::Clip>("PLINE" + std::to_string(i));
    if (!row) continue;
    // With 5 lines, PLINE6 and PLINE7 are hidden and their avatars cleared.
    if (i > static_cast<int>(lines.Size())) {
      row->SetVisible(false);
      if (auto avatar = row->Child<syscode::AvatarMov>("AVATAR")) page_.ClearAvatar(*avatar);
      continue;
    }
    row->SetVisible(true);
    GotoFrameOf(*row, 1);
    const rt::Value& line = lines[static_cast<size_t>(i - 1)];
    DrawPlayer(*row, line);
    const syscode::ExtUser* user = syscode::Extdata::GetUserData(line["UID"]);
    const bool named = user && !user->name.empty();
    RowText(*row, "XPCHANGE", named ? Points(line) : "");
    // FROM is the place of the first line, and each row adds its offset: with FROM 120, row 3
    // stands at 120 + 3 - 1 = 122.
    RowText(*row, "POSITION", PersonalPosition(from + i - 1, total));
    Imitation::UpdateAll(row.get());
  }
}

void Ranklist::DrawCountryLine(rt::Clip& row, int index) {
  const RankLists* data = Data(currenttype_);
  if (!data) return;
  const rt::Value& lines = data->countrieslines;
  if (index < 0 || index >= static_cast<int>(lines.Size())) {
    row.SetVisible(false);
    return;
  }
  row.SetVisible(true);
  const rt::Value& line = lines[static_cast<size_t>(index)];
  const std::string id = Util::StringVal(line["C"]);
  RowText(row, "POSITION", std::to_string(index + 1) + ".");
  // One test decides both flag and name, so an unknown country gets the "--" flag together with
  // the "unknown" caption.
  const bool unknown = UnknownCountry(id);
  if (auto flag = row.Child<uibase::CountryFlagMov>("FLAG")) flag->Set(unknown ? "--" : id);
  RowText(row, "COUNTRYNAME", unknown ? Lang::Get("unknown") : syscode::Extdata::CountryName(id));
  RowText(row, "XPCHANGE", Points(line));
  // Compares the id as the answer gave it, not the "--" that stands in for an unknown country.
  RowShow(row, "HILITE", id == Util::StringVal(Sys::mydata.country));
  Imitation::UpdateAll(&row);
}

}  // namespace ranklist
