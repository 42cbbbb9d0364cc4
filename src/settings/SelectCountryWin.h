// The country chooser: the player picks the country to fight for from the country table, by a
// search and sixteen countries a page in two columns, and OK sends the choice to the game server.
// The older settings window opens it; it keeps nothing between openings.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinProtocol.h"

namespace rt {
class TextField;
}

namespace settings {

class SelectCountryWin : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "settings.SelectCountryWin";
  static constexpr const char* READY = "SET_COUNTRY_READY";
  static constexpr int ITEMS_PER_PAGE = 16;
  /// The smallest text a country's name is shrunk to before it is cut.
  static constexpr double MIN_NAME_SIZE = 12;

  struct Item {
    std::string id;
    std::string name;
    std::string desc;
  };

  static inline std::shared_ptr<SelectCountryWin> mc;

  /// The countries of the table that a player may choose on this site, by their names in the
  /// French order, whose upper-cased names hold the upper-cased search text.
  static std::vector<Item> Filter(const std::string& search);

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  void Hide();

  void FilterList();
  void DrawList();
  void DrawSelection();
  void OnLineClick(syscode::TouchEvent& event);
  void OnPage(int direction);
  void OnOKClick();

  const std::vector<Item>& items() const { return items_; }
  const std::optional<Item>& selected() const { return selected_; }
  int firstitem() const { return firstitem_; }

 private:
  std::shared_ptr<rt::TextField> Field(const std::string& path) const;
  /// Writes a country's name into a line, fitted to it.
  void FitName(rt::TextField& field, const std::string& name);

  std::shared_ptr<syscode::WinProperties> params_;
  std::vector<Item> items_;
  std::optional<Item> selected_;
  int firstitem_ = 1;
  /// The size of the lines' text as the layout sets it.
  std::optional<double> base_name_size_;
  syscode::Util::EventHandler searchchange_;
};

}  // namespace settings
