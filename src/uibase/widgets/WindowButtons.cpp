/*
 * Finds a window's buttons by name, gives each its icon and click handler, and opens the help
 * window with tab and subtab in a record. A window without the button is left as it is.
 */
#include "uibase/widgets/WindowButtons.h"

#include <memory>
#include <utility>

#include "runtime/display/Container.h"
#include "runtime/value/Value.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinProtocol.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

void WindowButtons::SetUpClose(rt::Container& window, std::string_view name, std::function<void()> hide) {
  auto close = window.Child<VuzoButton>(name);
  if (!close) return;
  close->SetIcon(CLOSE_ICON);
  close->AddEventClick([hide = std::move(hide)](syscode::TouchEvent&) {
    if (hide) hide();
  });
}

void WindowButtons::SetUpHelp(rt::Container& window, int tab, std::function<bool()> allowed) {
  auto help = window.Child<VuzoButton>(HELP_BUTTON);
  if (!help) return;
  help->SetIcon(HELP_ICON);
  help->AddEventClick([tab, allowed = std::move(allowed)](syscode::TouchEvent&) {
    // The condition is asked at each tap, not at set-up, so its answer may change meanwhile. Only
    // the tab is passed, so the default subtab 1 opens.
    if (!allowed || allowed()) OpenHelp(tab);
  });
}

void WindowButtons::OpenHelp(int tab, int subtab) {
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = rt::Value::MakeRecord({{"tab", tab}, {"subtab", subtab}});
  syscode::WinMgr::OpenWindow(HELP_WINDOW, properties);
}

}  // namespace uibase
