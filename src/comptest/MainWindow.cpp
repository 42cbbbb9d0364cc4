#include "comptest/MainWindow.h"

#include <stdexcept>
#include <string>

#include "components/ButtonComponent.h"
#include "comptest/Comptest.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/SelfShownWindows.h"
#include "syscode/windows/UIBase.h"
#include "uibase/widgets/WidgetText.h"

namespace comptest {

using syscode::Imitation;

namespace {

const rt::SymbolClasses::Registration<MainWindow> REGISTRATION(MainWindow::SYMBOL);
// No module table names the movie: it comes with its own row.
const syscode::SelfShownWindows::Registration SHOWN(MainWindow::SYMBOL, Comptest::MODULE, "assets/modules/comptest",
                                                    [] { MainWindow::Show(); });

constexpr const char* TITLE = "qqcs";
constexpr const char* MESSAGE_TITLE = "Message";
constexpr const char* MESSAGE_TEXT = "Button clicked. Value=";

/// Each button: what the layout sets on it (its skin and the size of its caption; the character
/// keeps its defaults, the king with his shade), and what the window writes on it, a caption or
/// the translation of an id.
struct ButtonParameters {
  const char* name;
  const char* skin;
  const char* fontsize;
  const char* caption;
  const char* langid;
};
constexpr ButtonParameters BUTTON_PARAMETERS[MainWindow::BUTTONS] = {
    {"BTN1", "OK", "MEDIUM", nullptr, "ok"},
    {"BTN2", "NORMAL", "SMALL", "valami caption", nullptr},
    {"BTN3", "NORMAL", "MEDIUM", "continue", nullptr}};

components::ButtonComponent* ButtonOf(const rt::Container& window, const char* name) {
  return dynamic_cast<components::ButtonComponent*>(window.ChildByName(name).get());
}

std::string ValueText(const rt::Value& value) {
  const double number = syscode::Util::NumberVal(value);
  return std::to_string(static_cast<long long>(number));
}

}  // namespace

void MainWindow::Init() {
  for (const ButtonParameters& parameters : BUTTON_PARAMETERS) {
    if (auto* button = ButtonOf(*this, parameters.name)) {
      button->SetSkin(parameters.skin);
      button->SetFontSize(parameters.fontsize);
    }
  }
}

void MainWindow::Show() {
  mc =
      std::dynamic_pointer_cast<MainWindow>(syscode::DisplayUtilHost::Current().new_instance(Comptest::MODULE, SYMBOL));
  if (!mc) throw std::runtime_error("MainWindow.Show: the module comptest is not loaded");
  Imitation::AddEventGroup(*mc);
  mc->DoShow();
  syscode::Aligner::SetAutoAlign(mc);
  // Under the window manager's windows: the message window that a tap opens shows over it.
  syscode::SelfShownWindows::PlaceUnderWindows(mc);
  syscode::SelfShownWindows::CoverScreens(*mc);
}

void MainWindow::DoShow() {
  if (auto title = uibase::LabelField(ChildByName("TITLE"))) syscode::Util::SetText(*title, TITLE);
  for (int i = 0; i < BUTTONS; ++i) {
    const ButtonParameters& parameters = BUTTON_PARAMETERS[i];
    components::ButtonComponent* button = ButtonOf(*this, parameters.name);
    if (!button) continue;
    if (parameters.caption)
      button->SetCaption(parameters.caption);
    else
      button->SetLang(parameters.langid);
    rt::Value params = rt::Value::MakeRecord();
    params.Set("value", i + 1);
    button->AddEventClick(&MainWindow::OnClick, params);
  }
}

void MainWindow::OnClick(syscode::TouchEvent& event) {
  const std::string value = ValueText(event.params["value"]);
  syscode::Util::DebugConsole("OnClick: value=" + value);
  syscode::UIBase::ShowMessage(MESSAGE_TITLE, MESSAGE_TEXT + value);
}

}  // namespace comptest
