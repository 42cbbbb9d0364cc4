// The recycling list: how many rows it keeps, which rows it draws again on a scroll, where they
// stand, and what becomes of the bar as the items change.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "WidgetFixture.h"
#include "runtime/text/TextField.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

// Builds a small window by hand: a list with one template row, an area and a scroll bar. Bind
// connects them and records what the list asks for, drawn rows in drawn and clicked rows in
// clicked, so tests can check the order and number of calls.
class ListTest : public WidgetFixture {
 protected:
  // With the bar 240 high, this height gives 6 rows to a page and 7 row clips, the figures most
  // tests below count on.
  static constexpr double ROW = 40;
  static constexpr double ROW_X = 12;

  // The members are declared further down but are already made when this body runs. LINE_1 is the
  // one row supplied by hand; the list clones the others from it.
  ListTest() {
    layer->AddChild(window);
    window->AddChild(list);
    auto first = Make("uibase.ListRow");
    first->SetName("LINE_1");
    first->SetX(ROW_X);
    list->AddChild(first);
    list->RememberName("LINE_1", first);
    area->SetName("AREA");
    window->AddChild(area);
    bar->SetX(380);
    window->AddChild(bar);
  }

  static rt::Value Items(int n) {
    rt::Value items = rt::Value::MakeList();
    for (int i = 0; i < n; ++i) items.Push("Joueur " + std::to_string(i + 1));
    return items;
  }
  void Bind(int count, int columns = 1, double itemheight = ROW) {
    list->Set(
        "LINE_", Items(count), itemheight, columns, [this](rt::Clip&, int index) { clicked.push_back(index); },
        [this](rt::Clip& row, int index) {
          drawn.push_back(index);
          // The list also asks for rows past the last item, so the index must be checked before
          // items is read. Such a row is hidden and its text emptied, since the clip may have
          // shown another item before.
          const bool exists = index < static_cast<int>(list->items.Size());
          row.SetVisible(exists);
          if (const auto name = LabelField(row.ChildByName("NAME")))
            name->SetText(exists ? list->items[static_cast<size_t>(index)].Text() : "");
        },
        area, bar);
  }
  /// The item that each row shows, by the row's place from the top.
  std::map<double, int> Shown() const {
    // Rows are counted from 1 and pool from 0, hence n - 1. The map is keyed by Y, so rows side by
    // side would overwrite one another: use it with a single column.
    std::map<double, int> shown;
    for (int n = 1; n <= list->SlotCount(); ++n) shown[list->Row(n)->Y()] = list->pool[static_cast<size_t>(n - 1)];
    return shown;
  }

  std::shared_ptr<rt::Clip> window = rt::Make<rt::Clip>();
  std::shared_ptr<List> list = rt::Make<List>();
  std::shared_ptr<rt::Clip> area = Make("uibase.ListRow");
  std::shared_ptr<ScrollBarMov> bar = std::dynamic_pointer_cast<ScrollBarMov>(Make("uibase.ScrollBarMov"));
  std::vector<int> drawn;
  std::vector<int> clicked;
};

TEST_F(ListTest, ItKeepsOnePageAndARowOfClipsWhateverTheCount) {
  // The bar is 240 high: 6.48 rows of 37 (a row height of 37.5 is cut to 37).
  Bind(999, 2, 37.5);
  EXPECT_EQ(list->itemheight, 37);
  // 240 / 37 is about 6.49; with one row more that is 7.49, rounded up to 8 rows, times 2 columns.
  EXPECT_EQ(list->SlotCount(), 16) << "ceil(7.48) rows of 2";
  // The bar counts rows, not items: 999 items in 2 columns fill 500 rows, the last one half empty.
  EXPECT_DOUBLE_EQ(bar->scrollsize, 500);
  EXPECT_TRUE(bar->Visible());
  for (int n = 1; n <= 16; ++n) {
    const auto row = list->Row(n);
    ASSERT_NE(row, nullptr) << n;
    EXPECT_EQ(row->Name(), "LINE_" + std::to_string(n));
    EXPECT_EQ(row->SymbolName(), "uibase.ListRow") << "clones are fresh copies of the bottom-most child";
    // With two columns the odd numbers make up the first one.
    if (n % 2 == 1) {
      EXPECT_DOUBLE_EQ(row->X(), ROW_X) << "a clone takes the x of the first row of its column";
    }
  }
  EXPECT_EQ(list->ChildByName("LINE_16"), list->Row(16)) << "clones are found by name";
  EXPECT_EQ(drawn.size(), 16u);
}

TEST_F(ListTest, FewItemsHideTheBarAndRowsPastTheEndAreDrawnEmpty) {
  Bind(3);
  EXPECT_FALSE(bar->Visible());
  // The number of clips follows the page, not the items: 6 rows and one spare, although only 3
  // items exist.
  EXPECT_EQ(list->SlotCount(), 7);
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(list->Row(5)->Visible());
  bar->ScrollTo(2);
  Frames(2);
  EXPECT_EQ(list->first, 0) << "a list without a shown bar stays at the top";

  drawn.clear();
  list->SetItems(rt::Value::MakeList());
  EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "no items: every row past the end";
}

TEST_F(ListTest, AScrollMovesTheRowsAndDrawsOnlyWhatCameIntoView) {
  Bind(40);
  ASSERT_EQ(list->SlotCount(), 7);  // 6 rows on the page
  drawn.clear();
  bar->ScrollTo(1.5);
  EXPECT_TRUE(drawn.empty()) << "the redraw waits for the next frame";
  Frames(2);
  EXPECT_EQ(list->first, 1);
  // At 1.5 the list needs items 1 to 7 and already holds 0 to 6. The clip of item 0 is reused for
  // item 7, and the other six are moved without being drawn.
  EXPECT_EQ(drawn, (std::vector<int>{7})) << "only the newly visible item";
  const std::map<double, int> shown = Shown();
  std::map<double, int> expected;
  // Item 1 stands at -20 and item 7 at 220. Multiples of 20 are exact in a double, so they can
  // serve as map keys and be compared for equality.
  for (int i = 0; i < 7; ++i) expected[(i - 0.5) * ROW] = i + 1;
  EXPECT_EQ(shown, expected) << "half a row higher than whole rows";
}

TEST_F(ListTest, ItemsChangedInPlaceKeepOrResetThePosition) {
  Bind(40);
  bar->ScrollTo(10);
  Frames(2);
  ASSERT_EQ(list->first, 10);

  // The position stays at 10 with 12 items left, so items 10 and 11 are the last ones that the
  // seven rows can show.
  list->SetItems(Items(12), false);
  EXPECT_DOUBLE_EQ(bar->scrollsize, 40) << "without reset the range stays";
  EXPECT_DOUBLE_EQ(bar->firstpos, 10);
  EXPECT_EQ(list->first, 10);
  EXPECT_FALSE(list->Row(3)->Visible()) << "rows past the new end are drawn empty";

  list->SetItems(Items(30));
  EXPECT_EQ(list->first, 0);
  EXPECT_DOUBLE_EQ(bar->scrollsize, 30);
  EXPECT_DOUBLE_EQ(bar->firstpos, 0);
}

TEST_F(ListTest, HoverMarksOneRowAndVisibleRowsEndAtTheBar) {
  Bind(10);
  list->Hover(2);
  int hovered = 0;
  for (int n = 1; n <= list->SlotCount(); ++n) hovered += list->RowHover(*list->Row(n)) ? 1 : 0;
  EXPECT_EQ(hovered, 1);
  for (int n = 1; n <= list->SlotCount(); ++n)
    if (list->RowId(*list->Row(n)) == 2) {
      EXPECT_TRUE(list->RowHover(*list->Row(n)));
    }
  EXPECT_NE(list->GetVisibleItem(2), nullptr);
  // At the top, item 9 would begin at 9 * 40 = 360, below the bar's 240.
  EXPECT_EQ(list->GetVisibleItem(9), nullptr) << "past the bar's height";
}

TEST_F(ListTest, ADragOverTheRowsIsNoClickAndIsOverAFrameAfterTheRelease) {
  area->SetHeight(240);
  Bind(40);
  struct Case {
    double travel;
    bool clicks;
  };
  // The two cases stand on either side of the limit: 5 units of travel still count as a click, 6
  // make a drag.
  for (const Case& c : {Case{5, true}, Case{6, false}}) {
    clicked.clear();
    Press(100, 140);
    Move(100, 140 - c.travel, true);
    Frames(1);
    EXPECT_EQ(ScrollBarMov::global_dragging, !c.clicks) << c.travel;
    Release(100, 140 - c.travel);
    // The press at 140 falls in row 3, which covers 120 to 160. Both releases, at 135 and 134, are
    // in that row too, so the travel alone decides.
    EXPECT_EQ(clicked, c.clicks ? std::vector<int>{3} : std::vector<int>{}) << c.travel;
    Frames(1);
    EXPECT_FALSE(ScrollBarMov::global_dragging) << "cleared on the frame after the release";
  }
  // The content follows the pointer (a drag of one bar height moves one page); a pointer that
  // stood still in the last frame leaves no speed behind it.
  bar->Set(40, 6, 0);
  Press(100, 200);
  Move(100, 160, true);
  // The first frame takes in the move; the second sees no movement and brings the speed to zero
  // before the release.
  Frames(2);
  Release(100, 160);
  // 40 units of a 240 high bar with 6 rows to the page make exactly one row.
  EXPECT_DOUBLE_EQ(bar->firstpos, 40.0 * 6 / 240);
  EXPECT_DOUBLE_EQ(bar->velocity, 0);
  Frames(2);
  EXPECT_EQ(list->first, 1);

  // A fling goes on after the release and comes to rest on a whole row.
  Press(100, 200);
  Move(100, 160, true);
  // One frame only: the movement is still fresh at the release, so its speed carries on as a
  // fling.
  Frames(1);
  Release(100, 160);
  EXPECT_GT(bar->velocity, 0);
  Run(5000);
  // The first drag left the position at 1 and the second adds 1, so a value above 2 can only come
  // from the fling.
  EXPECT_GT(bar->firstpos, 2);
  EXPECT_NEAR(bar->firstpos, std::round(bar->firstpos), 0.05 + 1e-9) << "settled within the tolerance";
}

TEST_F(ListTest, RowsWithoutEventsTakeNoClicks) {
  area->SetHeight(240);
  list->no_events = true;
  Bind(40);
  Tap(100, 60);
  EXPECT_TRUE(clicked.empty());
  list->no_events = false;
  // Drawing again applies the changed flag to the rows on show, with no new Bind. The tap at 60
  // then answers with item 1, which covers 40 to 80.
  list->Draw();
  Tap(100, 60);
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  Tap(100, 300);
  EXPECT_EQ(clicked.size(), 1u) << "a row outside the visible area does not answer";
}

}  // namespace
}  // namespace uibase
