/*
 * Lets the player choose a shield as a pair: symbol_ counts from 1, with 0 for none, and bg_
 * counts from 0. Show copies the clan's shield into the page, and clicks change only these copies
 * and redraw the preview and the grid. OnSave sends the pair, and Clan takes it over when the back
 * end accepts it, so leaving the page unsaved changes nothing.
 */
#include "clan/ClanShields.h"

#include "clan/Clan.h"
#include "clan/ClanList.h"
#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/ClanShield.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"

namespace clan {

using syscode::Imitation;
using uibase::ClanShield;

void ClanShields::Show() {
  active = true;
  bg_ = Clan::shield_bg;
  symbol_ = Clan::shield_symbol;
  // Without the preview clip count_ keeps its 0 and the grid stays empty.
  if (auto preview = Part<rt::Clip>("SHIELD")) count_ = ClanShield::SymbolCount(*preview);
  rt::Value items = rt::Value::MakeList();
  for (int i = 0; i < count_; ++i) items.Push(i);
  if (auto grid = Part<uibase::List>("SHIELDS")) {
    auto bar = Part<uibase::ScrollBarMov>("SSB");
    grid->Set("S", items, ITEM_HEIGHT, COLUMNS, rt::Bind(this, &ClanShields::OnItem),
              rt::Bind(this, &ClanShields::DrawItem), Part("SHIELDS_MASK"), bar);
    if (bar) {
      bar->ScrollTo(0);
      bar->dragging = true;
    }
  }
  for (int n = 1; n <= ClanShield::FIELDS; ++n)
    if (auto radio = Part("RB_S" + std::to_string(n)))
      Imitation::AddEventClick(*radio, rt::Bind(this, [this, n] { OnField(n); }));
  DrawPreview();
  if (auto save = Part<uibase::VuzoButton>("BTNSAVE")) {
    save->SetLang("save");
    save->AddEventClick(rt::Bind(this, &ClanShields::OnSave));
    // Off until a symbol or a field is clicked, as the choice still equals the clan's shield.
    save->SetEnabled(false);
  }
  Clan::ArriveData();
}

void ClanShields::DrawPreview() {
  // The small samples need a symbol to show their field, so they borrow symbol 1 while none is
  // chosen; the large preview gets 0 instead.
  const int shown = symbol_ > 0 ? symbol_ : 1;
  for (int n = 1; n <= ClanShield::FIELDS; ++n) {
    // Clips count from 1 and fields from 0: S3 shows field 2.
    if (auto small = Part<rt::Clip>("S" + std::to_string(n))) Clan::DrawShield(*small, ClanShield::Pack(shown, n - 1));
    ShowPart("RB_S" + std::to_string(n) + ".CHECK", n - 1 == bg_);
  }
  if (auto preview = Part<rt::Clip>("SHIELD"))
    Clan::DrawShield(*preview, symbol_ > 0 ? ClanShield::Pack(symbol_, bg_) : 0);
}

void ClanShields::DrawItem(rt::Clip& item, int index) {
  if (index < 0 || index >= count_) {
    item.SetVisible(false);
    return;
  }
  item.SetVisible(true);
  // Item 0 shows frame 1 and stands for symbol 1.
  if (auto symbol = std::dynamic_pointer_cast<rt::Clip>(item.ChildByName("SYMBOL")))
    Imitation::GotoFrame(*symbol, index + 1);
  if (auto selected = item.ChildByName("SELECTED")) selected->SetVisible(index + 1 == symbol_);
  Imitation::FreeBitmapAll(&item);
}

void ClanShields::OnItem(rt::Clip&, int index) {
  if (index < 0 || index >= count_) return;
  symbol_ = index + 1;
  DrawPreview();
  if (auto save = Part<uibase::VuzoButton>("BTNSAVE")) save->SetEnabled(true);
  if (auto grid = Part<uibase::List>("SHIELDS")) grid->Draw(true);
}

void ClanShields::OnField(int n) {
  bg_ = n - 1;
  // A field cannot be saved without a symbol, so the first one is chosen with it.
  if (symbol_ == 0) symbol_ = 1;
  DrawPreview();
  if (auto save = Part<uibase::VuzoButton>("BTNSAVE")) save->SetEnabled(true);
  if (auto grid = Part<uibase::List>("SHIELDS")) grid->Draw(true);
}

void ClanShields::OnSave() {
  if (auto save = Part<uibase::VuzoButton>("BTNSAVE")) save->SetEnabled(false);
  // Rows of the kept rankings carry each clan's shield, so they are dropped and the next tab
  // switch asks for new ones.
  ClanList::DropKept();
  Clan::OnUpdateMyClanShield(rt::Value::MakeRecord({{"cmd", "update"}, {"shield", ClanShield::Pack(symbol_, bg_)}}),
                             symbol_, bg_);
}

void ClanShields::Hide() {
  if (auto bar = Part<uibase::ScrollBarMov>("SSB")) bar->Remove();
  Imitation::DeleteEventGroup(*this);
  SetVisible(false);
  active = false;
}

}  // namespace clan
