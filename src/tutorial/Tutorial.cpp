#include "tutorial/Tutorial.h"

#include "runtime/codec/XmlAttributes.h"
#include "tutorial/TutorialHost.h"

#include <array>
#include <utility>

#include "syscode/api/TutorialApi.h"
#include "syscode/comm/Comm.h"
#include "syscode/diag/DBG.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace tutorial {

namespace {

constexpr const char* SEENWINDOW = "SEENWINDOW";

/// The action table: the first row whose action equals the text wins.
constexpr std::array<std::pair<const char*, const char*>, 12> WINDOWS = {{
    {"UL:SELHALF", "tutorial.Selhalf"},
    {"UL:TIPRANG", "tutorial.Tiprang"},
    {"UL:AIRBORNE", "tutorial.Airborne"},
    {"UL:SELANSW", "tutorial.Selansw"},
    {"UL:SUBJECT", "tutorial.Subject"},
    {"UL:FORTRESS", "tutorial.Fortress"},
    {"UL:TIPAVER", "tutorial.Tipaver"},
    {"WIN:CASTLE", "tutorial.Castle"},
    {"UL:TAXCOLLECT", "tutorial.Taxcollect"},
    {"LVL:LEVELUP", "tutorial.Lvlup"},
    {"GIFT:SELHALF_UP", "tutorial.SelhalfGiftUp"},
    {"UL:BADGES", "tutorial.Badges"},
}};

/// What counts as having an avatar: a custom definition in use, or a picture of the social
/// network.
bool HasAvatar() {
  const syscode::MyData& d = syscode::Sys::mydata;
  return (d.usecustomavatar && !d.customavatar.empty()) || !d.extavatar.empty();
}

/// Opens the avatar window, or, in a build without it, finishes the action at once so that no
/// tutorial waits for a window that cannot come.
bool OpenAvatar(bool withdefinition) {
  TutorialHost& host = TutorialHost::Current();
  if (!host.avatar_window_available()) {
    Tutorial::TutorialFinished();
    return false;
  }
  host.open_avatar([] { Tutorial::TutorialFinished(); }, withdefinition);
  return true;
}

}  // namespace

namespace {

/// The dispatcher as the core reaches it.
class DispatcherApi final : public syscode::TutorialApi {
 public:
  bool Check(const std::string& action) override { return Tutorial::TutorialCheck(action); }
  bool MissionCheck() override { return Tutorial::TutorialMissionCheck(); }
};

}  // namespace

void Tutorial::InstallHooks() {
  static DispatcherApi dispatcher;
  syscode::TutorialApi::Provide(&dispatcher);
}

void Tutorial::Reset() {
  currentaction.clear();
  lastaction.clear();
  currentclass.clear();
  lastclass.clear();
}

std::string Tutorial::WindowOf(const std::string& action) {
  for (const auto& [name, window] : WINDOWS)
    if (action == name) return window;
  return {};
}

bool Tutorial::TutorialCheck(const std::string& action) {
  if (action.empty()) {
    if (!currentaction.empty()) return true;
    if (syscode::Sys::mydata.action.empty()) return false;
    currentaction = syscode::Sys::mydata.action;
  } else {
    lastaction = currentaction;
    currentaction = action;
  }
  if (const std::string window = WindowOf(currentaction); !window.empty()) {
    currentclass = window;
    TutorialHost::Current().open(window);
    return true;
  }
  if (currentaction == "WIN:NAME") return OpenAvatar(!syscode::Sys::codereg);
  if (currentaction == "WIN:AVATAR") {
    if (HasAvatar()) {
      TutorialFinished();
      return false;
    }
    return OpenAvatar(true);
  }
  if (currentaction.find(MISSION_MARK) != std::string::npos) {
    currentclass = MISSION_WINDOW;
    TutorialHost::Current().open(MISSION_WINDOW);
    return true;
  }
  TutorialFinished();
  return false;
}

bool Tutorial::TutorialMissionCheck() {
  if (syscode::Sys::mydata.tutorialmission.empty()) return false;
  currentclass = MISSION_WINDOW;
  TutorialHost::Current().open(MISSION_WINDOW);
  return true;
}

void Tutorial::TutorialFinished() {
  if (currentaction.empty()) return;
  const std::string action = currentaction;
  if (action == BANK_FIRST_VISIT) {
    currentaction = lastaction;
    currentclass = lastclass;
  } else {
    currentaction.clear();
    currentclass.clear();
  }
  // The action comes from the server; it is escaped so that no text can add attributes or
  // elements to the command.
  const rt::XmlAttributes attributes{{"WINDOW", action}};
  syscode::DBG::Trace("TutorialFinished: ", "SEENWINDOW: " + attributes.Text());
  syscode::Comm::SendCommand(SEENWINDOW, attributes);
}

void Tutorial::MissionWindowClosed() {
  if (currentaction.find(MISSION_MARK) == std::string::npos) return;
  currentaction.clear();
  currentclass.clear();
}

}  // namespace tutorial
