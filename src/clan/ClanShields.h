// The shield editor, page 4 for an admin or founder: the three fields, the grid of symbols six
// to a row, the large preview, and the save that sends the packed shield.
#pragma once

#include "clan/ClanPage.h"

namespace clan {

class ClanShields : public ClanPage {
 public:
  static constexpr const char* SYMBOL = "clan.ClanShields";
  static constexpr int COLUMNS = 6;
  static constexpr int ITEM_HEIGHT = 90;
  static inline bool active = false;

  void Show() override;
  /// Nothing to draw again: the page is made anew after each save.
  void Draw() override {}
  void Hide() override;

  int Symbol() const { return symbol_; }
  int Background() const { return bg_; }

 private:
  void DrawItem(rt::Clip& item, int index);
  void OnItem(rt::Clip& item, int index);
  void OnField(int n);
  void DrawPreview();
  void OnSave();

  int bg_ = 0, symbol_ = 0, count_ = 0;
};

}  // namespace clan
