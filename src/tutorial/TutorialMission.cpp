/*
 * Plays one tutorial mission from the text in the player record. The text is parsed and turned
 * into pages while the window is prepared; each click on the next button then moves the page index
 * on. Going past the last page closes the window, but for an ended mission copies of the booster
 * icon first fly to the avatar. Closing releases the dispatcher's mission action and, unless the
 * mission is still running, reports it to the server.
 */
#include "tutorial/TutorialMission.h"

#include <charconv>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "tutorial/Tutorial.h"
#include "tutorial/TutorialHost.h"
#include "tutorial/TutorialWin.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/VuzoIconset.h"
#include "uibase/widgets/WidgetText.h"

namespace tutorial {

namespace {

constexpr const char* ICON_SYMBOL = "uibase.VuzoIconset";
constexpr double FLIGHT_LIFT = 30;
constexpr double FLIGHT_PEAK_SCALE = 3;

// Searches from the start after each removal, so a match formed by joining the remains goes too:
// removing "ab" from "aabb" leaves nothing. The part must not be empty, or the loop would never
// end.
std::string RemoveAll(std::string text, const std::string& part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part)) text.erase(at, part.size());
  return text;
}

std::string ReplaceFirst(const std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

}  // namespace

// Reads "id,status;booster=count", with the mission mark stripped from the head:
// "TUTORIALMISSION:12,START;GOLD=3" gives id "12", status "START", booster "GOLD" and count 3.
// Absent pieces keep the defaults of the record.
MissionText MissionText::Parse(const std::string& text) {
  MissionText m;
  const auto parts = syscode::Sys::Split(text, ';');
  const auto head = syscode::Sys::Split(RemoveAll(parts[0], Tutorial::MISSION_MARK), ',');
  m.id = head[0];
  if (head.size() > 1) m.status = head[1];
  if (parts.size() > 1) {
    const auto booster = syscode::Sys::Split(parts[1], '=');
    m.booster = booster[0];
    int count = 0;
    if (booster.size() > 1) {
      const std::string& n = booster[1];
      // Parsing stops at the first character that is no digit, so "3x" counts as 3; text without a
      // leading number, or a number too large for an int, gives 0.
      auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), count);
      if (ec != std::errc()) count = 0;
    }
    m.count = count;
  }
  return m;
}

// Each pair holds the character's line first and the player's reply second. An unknown status
// gives no page, which makes the window close once open.
std::vector<std::pair<std::string, std::string>> TutorialMission::PageOf(const MissionText& m) {
  if (m.status == "START" || m.status == "FIRSTRUN" || m.status == RUNNING) {
    const std::string line = syscode::Lang::Get("tmission_" + uibase::AsciiLower(m.booster) + "_start_1");
    return {{ReplaceFirst(line, "$num", std::to_string(m.count)), syscode::Lang::Get("ok_get_it")}};
  }
  if (m.status == END) return {{syscode::Lang::Get("tmission_generic_end_1"), syscode::Lang::Get(THANKS_ID)}};
  return {};
}

// Goes through the host, so a replaced hook sees the request; the dispatcher's current action and
// class stay as they were.
void TutorialMission::StartMe() { TutorialHost::Current().open(SYMBOL); }

void TutorialMission::Prepare(const std::shared_ptr<syscode::WinProperties>&) {
  // Parsed first, because the pages and the widgets below are filled from it. The member is also
  // what the report after closing reads, whatever the player record holds by then.
  mission = MissionText::Parse(syscode::Sys::mydata.tutorialmission);
  texts = PageOf(mission);
  if (auto avatar = Child<syscode::AvatarMov>("AVATAR")) avatar->ShowUID(syscode::Sys::mydata.id);
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(mission.booster);
  if (auto icon = Child<uibase::VuzoIconset>("ICON")) icon->Set(mission.booster);
  if (auto next = Child<uibase::VuzoButton>("BTN_NEXT")) {
    next->AddEventClick(rt::Bind(this, &TutorialMission::OnNextClicked));
    next->SetIcon("PLAY");
  }
  if (auto counter = Child<rt::Container>("CNT"))
    if (auto field = uibase::LabelField(counter->ChildByName("FIELD")))
      syscode::Util::SetText(*field, "X" + std::to_string(std::max(mission.count, 0)));
  DrawPage();
}

void TutorialMission::AfterOpen() {
  if (texts.empty()) syscode::WinMgr::CloseWindow(this);
}

void TutorialMission::DrawPage() {
  if (texts.empty()) return;  // closed as soon as it has opened
  // With a single page the first click already gets here: index 1 against size 1.
  if (index >= int(texts.size())) {
    if (mission.status == END && !texts.empty()) {
      BoosterAnim();
    } else {
      syscode::WinMgr::CloseWindow(this);
    }
    return;
  }
  if (index < 0) index = 0;
  if (auto npc = Child<uibase::VuzoCharacters>("NPC")) npc->Set(mission.booster);
  if (auto bg = ChildByName("BOOSTERBG")) bg->SetVisible(index > 0);
  const std::string& name = syscode::Sys::mydata.name;
  auto place = [this](const char* bubble, const std::string& text) {
    auto holder = Child<rt::Container>(bubble);
    if (auto field = holder ? uibase::LabelField(holder->ChildByName("FIELD")) : nullptr)
      syscode::Util::SetText(*field, text);
  };
  place("NPCTEXT", syscode::Lang::WithName(texts[size_t(index)].first, name));
  place("AVATARTEXT", syscode::Lang::WithName(texts[size_t(index)].second, name));
  syscode::Imitation::UpdateAll(this);
}

void TutorialMission::OnNextClicked() {
  ++index;
  DrawPage();
}

void TutorialMission::BoosterAnim() {
  // Another click would run past the last page again and start a second round of flights.
  if (auto next = Child<uibase::VuzoButton>("BTN_NEXT")) next->SetEnabled(false);
  auto icon = ChildByName("ICON");
  auto avatar = ChildByName("AVATAR");
  double delay = FIRST_DELAY;
  for (int k = 0; k < std::max(mission.count, 0) && icon && avatar; ++k) {
    // Grows before each flight, so boosters leave one after another: the third starts at
    // FIRST_DELAY plus three times STEP_DELAY. After the loop it holds the last start, from which
    // the closing time is reckoned; with no flights that is FIRST_DELAY alone.
    delay += STEP_DELAY;
    auto flyer = std::dynamic_pointer_cast<uibase::VuzoIconset>(syscode::WinMgr::MakeSymbol(ICON_SYMBOL));
    if (!flyer) break;
    flyer->Set(mission.booster);
    flyer->SetX(icon->X());
    flyer->SetY(icon->Y());
    flyer->SetScale(icon->ScaleX());
    // All flyers are created at once but start at different times; each stays hidden until its own
    // flight begins.
    flyer->SetVisible(false);
    AddChild(flyer);
    rt::Tween::To(flyer, FLIGHT_SECONDS, {{"x", avatar->X()}, {"y", avatar->Y()}, {"scale", 1}},
                  {.ease = rt::Ease::SineInOut,
                   .delay = delay,
                   .bezierThrough = {{{"x", icon->X()}, {"y", icon->Y() - FLIGHT_LIFT}},
                                     {{"x", avatar->X()}, {"y", avatar->Y()}, {"scale", FLIGHT_PEAK_SCALE}}},
                   .onStart = [flyer] { flyer->SetVisible(true); },
                   .onComplete = [flyer] { flyer->SetVisible(false); }});
  }
  // The close waits for the last booster; a window already closed by the back key is left alone.
  rt::Tween::DelayedCall(delay + FLIGHT_SECONDS, rt::Bind(this, [this] {
                           if (mc.get() == this) Hide();
                         }));
}

void TutorialMission::Hide() { syscode::WinMgr::CloseWindow(this); }

// The dispatcher's action is cleared without a report, then the mission is reported here under its
// own id, for example "TUTORIALMISSION:12". A running mission or one without an id sends nothing.
void TutorialMission::AfterClose() {
  Tutorial::MissionWindowClosed();
  if (mission.status == RUNNING || mission.id.empty()) return;
  syscode::Comm::SendCommand("SEENWINDOW",
                             rt::XmlAttributes{{"WINDOW", std::string(Tutorial::MISSION_MARK) + mission.id}});
}

static const syscode::WinRegistration<TutorialMission> TUTORIAL_MISSION(TutorialMission::SYMBOL);

}  // namespace tutorial
