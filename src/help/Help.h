// The help window: ten topics as header tabs, each with a short introduction spoken by the
// librarian, a column of up to fifteen sub-topics and, for the chosen one, a page of text and
// where it has one a button that opens a web page. Every text comes from the translation
// table: a sub-topic, page or link without a translation is left out, so the help says what the
// translation file says. Screens open it as "help.Help" with a page in `tab` and `subtab`.
#pragma once

#include <memory>
#include <string>

#include "syscode/windows/WinProtocol.h"

namespace rt {
class DisplayObject;
}

namespace uibase {
class Button;
class HeaderTabs;
class ScrollBarMov;
}  // namespace uibase

namespace help {

class Help : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "help.Help";
  static constexpr int TOPICS = 10;
  static constexpr int SUBTOPICS = 15;
  /// The height of one sub-topic button in the column.
  static constexpr double SUBTOPIC_HEIGHT = 40;
  /// The column scrolls once its buttons are higher than this: nine or more.
  static constexpr double SCROLL_FROM = 350;

  /// The open window; null while it is closed.
  static inline std::shared_ptr<Help> mc;

  int paramtab = 1;
  int paramsubtab = 1;
  bool seenstartpage = false;
  int currenttab = 1;
  std::string nexttolink;
  /// The height of the visible sub-topic buttons.
  double oy = 0;

  /// Enters the window and the classes of its tab strip and sub-topic buttons in the class
  /// registry; start-up calls it once, before the help module is loaded.
  static void Register();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override {}
  /// Closes the open window, if there is one.
  static void Hide();

  /// Shows topic t from its first sub-topic, the column scrolled to the top.
  void ShowTab(int t);
  /// Shows sub-topic s of the current topic.
  void ShowSubTab(int s);
  void OnNextToClick();
  void OnScroll(double position);

  /// The translation ids of the help's texts; TT and SS are written with two digits.
  static std::string TabTitleId(int t);
  static std::string SpeechId(int t);
  static std::string SubTabId(int t, int s);
  static std::string ContentId(int t, int s);
  static std::string NextToId(int t, int s);
  /// The translation of an id, or empty when the table has none.
  static std::string Translation(const std::string& id);

 private:
  uibase::Button* SubTabButton(int s) const;
  std::shared_ptr<rt::DisplayObject> Part(const char* name) const { return ChildByName(name); }
};

}  // namespace help
