/*
 * Shows two long generated lists in one self-placed window, to try out the recycling list with its
 * scroll bars and clicks. Show makes the window if none is live and hands over to Open, which
 * attaches it, sets up the buttons, builds the items and binds the lists to them; the lists then
 * call DrawRow for their rows. Hide undoes this, and the invite button hides the window before it
 * asks the window manager for the next one.
 */
#include "testmodule/TestModule.h"

#include "components/ButtonComponent.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/SelfShownWindows.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/WidgetText.h"

namespace testmodule {

using syscode::Imitation;

namespace {

// Show casts the new instance to TestModule, so the symbol has to be tied to this class before the
// first instance is made.
const rt::SymbolClasses::Registration<TestModule> WINDOW(TestModule::SYMBOL);
// The two lists of the layout are the base UI's recycling list.
const rt::SymbolClasses::Registration<uibase::List> WIDE_LIST("testmodule.WideList");
const rt::SymbolClasses::Registration<uibase::List> NARROW_LIST("testmodule.NarrowList");
const syscode::SelfShownWindows::Registration SHOWN(TestModule::SYMBOL, TestModule::MODULE, "assets/modules/testmodule",
                                                    [] { TestModule::Show(); });

constexpr const char* LABEL_SUFFIX = "...";
constexpr const char* CLOSE_CAPTION = "X";
constexpr const char* INVITE_CAPTION = "Inviter des amis";
constexpr int WIDE_COLUMNS = 2;
/// The gaps the layout leaves between rows.
constexpr double WIDE_ROW_GAP = 1;
constexpr double NARROW_ROW_GAP = 4;

/// The parameters that the layout gives its two push buttons.
void SetUpButtons(components::ButtonComponent* close, components::ButtonComponent* invite) {
  // Either pointer is null when the layout lacks that button or it is of another class; the other
  // one is still set up.
  if (close) {
    close->SetSkin("CANCEL");
    close->SetIconParam("X");
  }
  if (invite) {
    invite->SetSkin("OK");
    invite->SetFontSize("SMALL");
    invite->SetIconParam("INVITE_WHITE");
  }
}

}  // namespace

rt::Value TestModule::MakeItems() {
  rt::Value items = rt::Value::MakeList();
  for (int i = 1; i <= ITEM_COUNT; ++i) {
    rt::Value item = rt::Value::MakeRecord();
    item.Set("label", std::to_string(i) + LABEL_SUFFIX);
    items.Push(std::move(item));
  }
  return items;
}

void TestModule::Show(const std::string&) {
  if (!mc) {
    // The cast also yields null for an instance of another class. mc then stays null, so after the
    // throw a later Show tries again.
    mc = std::dynamic_pointer_cast<TestModule>(syscode::DisplayUtilHost::Current().new_instance(MODULE, SYMBOL));
    if (!mc) throw std::runtime_error("TestModule.Show: the module testmodule is not loaded");
  }
  mc->Open();
}

void TestModule::Open() {
  if (Imitation::rootmc) Imitation::rootmc->AddChild(SharedAs<rt::DisplayObject>());
  Imitation::AddButtonStop(*this);
  syscode::Aligner::SetAutoAlignFunc(SharedAs<rt::DisplayObject>(), {});
  auto* close = dynamic_cast<components::ButtonComponent*>(ChildByName("BTNCLOSE").get());
  auto* invite = dynamic_cast<components::ButtonComponent*>(ChildByName("BTNINVITE").get());
  SetUpButtons(close, invite);
  if (close) {
    close->SetCaption(CLOSE_CAPTION);
    close->AddEventClick([](syscode::TouchEvent&) { Hide(); });
  }
  if (invite) {
    invite->SetCaption(INVITE_CAPTION);
    invite->AddEventClick([](syscode::TouchEvent&) { OnInvite(); });
  }
  Imitation::CollectChildrenAll();
  // The items must exist before BindLists, which passes them to the lists.
  items1 = MakeItems();
  items2 = MakeItems();
  BindLists();
  syscode::SelfShownWindows::CoverScreens(*this);
}

void TestModule::BindLists() {
  auto list1 = std::dynamic_pointer_cast<uibase::List>(ChildByName("ITEMS1"));
  auto list2 = std::dynamic_pointer_cast<uibase::List>(ChildByName("ITEMS2"));
  if (!list1 || !list2) throw std::runtime_error("TestModule: the layout lacks ITEMS1 or ITEMS2");
  // The first row of each list is measured to get the distance between rows: a row 40 high gives
  // 41 in the wide list and 44 in the narrow one. Without that row only the gap is left.
  const auto row1 = list1->ChildByName("ITEM1");
  const auto row2 = list2->ChildByName("S1");
  // The function picks the member when a row is drawn, not when it is bound, so it reads the items
  // as they are then.
  auto draw = [this](int list) {
    return rt::Bind(this, [this, list](rt::Clip& row, int index) { DrawRow(list == 1 ? items1 : items2, row, index); });
  };
  auto click = [](int list) {
    return [list](rt::Clip&, int index) {
      syscode::DBG::Trace("clicked: " + std::to_string(list) + " " + std::to_string(index));
    };
  };
  list1->Set("ITEM", items1, (row1 ? row1->Height() : 0) + WIDE_ROW_GAP, WIDE_COLUMNS, click(1), draw(1),
             ChildByName("SCROLLRECT1"), std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName("SB1")));
  list2->Set("S", items2, (row2 ? row2->Height() : 0) + NARROW_ROW_GAP, 1, click(2), draw(2),
             ChildByName("SCROLLRECT2"), std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName("SB2")));
}

void TestModule::DrawRow(const rt::Value& items, rt::Clip& row, int index) {
  row.SetCacheAsBitmap(true);
  // An index outside the items, such as 999 with 999 of them, gets an empty label, so a reused row
  // does not keep its former text. The test for a negative index comes first, as the cast would
  // turn it into a huge number.
  const bool exists = index >= 0 && static_cast<size_t>(index) < items.Size();
  if (auto text = uibase::LabelField(row.ChildByName("TEXT")))
    syscode::Util::SetText(*text, exists ? items[static_cast<size_t>(index)]["label"].Text() : "");
  Imitation::Update(row);
}

void TestModule::Hide() {
  // mc is emptied first, so a second Hide during the removal returns at once, while the local
  // pointer keeps the clip alive until its alignment, parent and events are undone.
  const std::shared_ptr<TestModule> window = std::exchange(mc, nullptr);
  if (!window) return;
  syscode::Aligner::UnSetAutoAlign(window.get());
  if (const auto parent = window->ParentPtr()) parent->RemoveChild(window.get());
  Imitation::DeleteEventGroup(*window);
  syscode::SelfShownWindows::Uncover();
}

void TestModule::OnInvite() {
  // This window lies over every screen, so it goes first; otherwise it would cover the invitation.
  Hide();
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values.Set("funnelid", FUNNEL_ID);
  syscode::WinMgr::OpenWindow(INVITE_WINDOW, properties);
}

}  // namespace testmodule
