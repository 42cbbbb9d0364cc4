// The list and code pages of the friendly-match window: the open rooms with their seats, rules
// and subjects, joined or accepted from the list; and four digit wheels, turned by dragging or
// by their buttons, that join the room of the code they show.
#include <cmath>
#include <numbers>

#include "friendlygame/FriendlyGame.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace friendlygame {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

// The id as text without decimals. It must read like the ids in a room's QCATS list, because
// LightSubjects compares the two as strings.
std::string CategoryId(size_t index) { return Util::FormatNumber(Sys::questioncats[index].id, 0, false); }

// Tells whether the player is named as an opponent in the room. Seat 1 belongs to the creator and
// is not looked at, so a player's own created room does not count.
bool MySeat(const rt::Value& room) {
  const std::string me = std::to_string(Sys::mydata.id);
  return Seat::Of(room, 2).user == me || Seat::Of(room, 3).user == me;
}

/// A wheel's digit strips stand on a cylinder of this radius around this height.
constexpr double WHEEL_RADIUS = 123, WHEEL_CENTRE = 118;
/// The drawn height of one digit strip.
constexpr double STRIP_HEIGHT = 40;
// A wheel's position s counts digits, so 50 stage units of dragging turn it by one digit.
constexpr double DRAG_STEP = 50;
// Speeds are in digits per frame. BUTTON_SPEED has to stay above SETTLE_SPEED, or a button press
// would be stopped in its first frame and the wheel would fall back to the digit it left.
constexpr double BUTTON_SPEED = 0.15, FRICTION = 0.96, SETTLE_SPEED = 0.1, SETTLED = 0.01;
constexpr int REPEAT = 100;
constexpr double FADE = 0.5;

// The remainder with the sign of n, where std::fmod would keep the sign of a. Wheel positions go
// below zero freely: FlooredMod(-3, 10) gives 7 and FlooredMod(12, 10) gives 2.
double FlooredMod(double a, double n) { return a - n * std::floor(a / n); }

}  // namespace

// ---- The room list ----

void FriendlyGame::ShowRooms() {
  Imitation::GotoFrame(*this, "ROOMS");
  ShowChat(false);
  if (auto list = ListOf("ROOMS")) {
    list->Set("ROOM", rooms, ROW_HEIGHT, 1, rt::Bind(this, [this](rt::Clip&, int index) { ClickRoom(index); }),
              rt::Bind(this, [this](rt::Clip& row, int index) { DrawRoom(row, index); }), ChildByName("ROOMS_MASK"),
              std::dynamic_pointer_cast<uibase::ScrollBarMov>(ChildByName("ROOMS_SB")));
  }
  // On this page the subjects only display a room's choice, so click handlers left from another
  // page are taken off. Clips beyond the known categories are hidden: with 7 categories, SUBJECT8
  // to SUBJECT10 disappear.
  for (int i = 1; i <= SUBJECTS; ++i) {
    auto b = Part(("SUBJECT" + std::to_string(i)).c_str());
    if (!b) continue;
    Imitation::RemoveEvents(b.get());
    const bool exists = static_cast<size_t>(i) <= Sys::questioncats.size();
    Imitation::GotoFrame(*b, exists ? 3 : 1);
    if (exists)
      if (auto icon = uibase::ClipIn(*b, "ICON"))
        Imitation::GotoFrame(*icon, "THEME" + CategoryId(static_cast<size_t>(i - 1)));
    b->SetVisible(exists);
  }
  // The join button stays hidden until ClickRoom has a room to bind it to.
  uibase::ShowChild(*this, "BTN_JOIN", false);
  uibase::ShowChild(*this, "JOIN_ERROR", false);
  const bool empty = rooms.Size() == 0;
  uibase::ShowChild(*this, "CHAR", empty);
  uibase::ShowChild(*this, "TXT_NOROOM", empty);
  uibase::WriteLabel(*this, "TXT_NOROOM", Lang::Get("friendlygame_no_room"));
}

// Fills one row from the shared room list. Rows are reused for other rooms, so each branch has to
// set again whatever an earlier room may have left in the clip.
void FriendlyGame::DrawRoom(rt::Clip& row, int index) {
  Util::StopAllChildrenMov(&row);
  // The list widget works on its own copy while this reads `rooms`, which server messages change.
  // An index from the widget can therefore lie past the end, and such a row is hidden.
  if (index < 0 || index >= static_cast<int>(rooms.Size())) {
    row.SetVisible(false);
    return;
  }
  const rt::Value& room = rooms[index]["data"];
  // Frame 3 marks a room that has a seat for the player. A reused row still on frame 3 goes back
  // to 1 for a foreign room, and other frames are left as they are.
  Imitation::GotoFrame(row, MySeat(room) ? 3 : row.CurrentFrame() == 3 ? 1 : row.CurrentFrame());
  if (auto sel = row.ChildByName("SELECTED")) sel->SetAlpha(Util::StringVal(room["ID"]) == room_selected ? 1 : 0);
  for (int n = 1; n <= 3; ++n) {
    auto player = std::dynamic_pointer_cast<rt::Container>(row.ChildByName("PLAYER" + std::to_string(n)));
    if (!player) continue;
    const Seat seat = Seat::Of(room, n);
    auto* avatar = dynamic_cast<syscode::AvatarMov*>(player->ChildByName("AVATAR").get());
    if (avatar) avatar->DisableClick();
    std::string name = seat.name;
    bool code = false;
    // The order of the cases matters. A free seat is tested first, and "-2" before the general
    // test for negative ids, which would otherwise show a code place as a robot.
    if (seat.Free()) {
      name = Lang::Get("friendlygame_free_join");
      if (avatar) avatar->Clear();
    } else if (seat.user == "-2") {
      name = "(" + Lang::Get("friendlygame_code") + ")";
      code = true;
      if (avatar) avatar->ShowUID(rt::Value(-2.0));
    } else if (Util::NumberVal(rt::Value(seat.user)) < 0) {
      name = "(" + Lang::Get("friendlygame_robot") + ")";
      if (avatar) avatar->ShowUID(rt::Value(-1.0));
    } else if (avatar) {
      avatar->ShowUID(rt::Value(seat.user));
    }
    uibase::WriteLabel(*player, "NAME", syscode::Romanization::ToLatin(name));
    uibase::ShowChild(*player, "CODE", code);
  }
  if (auto icon = uibase::ClipIn(row, "ICON"))
    Imitation::GotoFrame(*icon, Util::StringVal(room["RULES"]) == "1" ? "VELMORA2" : "VELMORA1");
  row.SetVisible(true);
}

// Shows the subjects of a room: frame 4 for those played, frame 3 for the rest. An empty QCATS
// means no restriction and lights them all, while "1,3" lights only the categories with ids 1 and
// 3.
void FriendlyGame::LightSubjects(const rt::Value& room, bool) {
  const std::string qcats = Util::StringVal(room["QCATS"]);
  const std::vector<std::string> ids = Sys::Split(qcats, ',');
  for (int i = 1; i <= SUBJECTS; ++i) {
    auto b = Part(("SUBJECT" + std::to_string(i)).c_str());
    if (!b) continue;
    Imitation::RemoveEvents(b.get());
    if (static_cast<size_t>(i) > Sys::questioncats.size()) {
      Imitation::GotoFrame(*b, 1);
      b->SetVisible(false);
      continue;
    }
    const std::string id = CategoryId(static_cast<size_t>(i - 1));
    const bool lit = qcats.empty() || std::find(ids.begin(), ids.end(), id) != ids.end();
    Imitation::GotoFrame(*b, lit ? 4 : 3);
    if (auto icon = uibase::ClipIn(*b, "ICON")) Imitation::GotoFrame(*icon, "THEME" + id);
    b->SetVisible(true);
  }
}

void FriendlyGame::ClickRoom(int index) {
  if (index < 0 || index >= static_cast<int>(rooms.Size())) return;
  const rt::Value room = rooms[index]["data"];
  LightSubjects(room, true);
  // This has to be set before the list is redrawn, because DrawRoom compares each room's ID with
  // it to place the selection mark.
  room_selected = Util::StringVal(room["ID"]);
  if (auto list = ListOf("ROOMS")) list->Draw();
  uibase::ShowChild(*this, "BTN_JOIN", true);
  if (auto* join = Button("BTN_JOIN")) {
    join->SetEnabled(true);
    // A player already named in the room accepts the seat; anyone else has to ask the server for
    // one.
    if (MySeat(room)) {
      join->SetLang("accept");
      join->AddEventClick(rt::Bind(this, &FriendlyGame::OnAcceptRoom));
    } else {
      join->SetLang("join");
      // The id is captured by value, so the button keeps the clicked room even if room_selected is
      // reset to "-1" later.
      join->AddEventClick(rt::Bind(this, [this, id = room_selected] { OnJoinRoom(id); }));
    }
  }
}

void FriendlyGame::OnJoinRoom(const std::string& id) {
  // Disabled until the answer arrives, so a second click cannot send the command twice. Only a
  // refusal enables it again.
  if (auto* join = Button("BTN_JOIN")) join->SetEnabled(false);
  syscode::Comm::SendCommand("ENTERSEPROOM", {{"ROOM", id}}, rt::Bind(this, [this](int result, const pugi::xml_node&) {
                               // A refused join stays on the list and says why; the room has
                               // gone or filled meanwhile.
                               if (result != 0) {
                                 // The answer may come after the player has moved to another tab,
                                 // where the refusal has no place.
                                 if (Tab() != TAB_LIST) return;
                                 uibase::WriteLabel(*this, "JOIN_ERROR", Lang::Get("friendlygame_join_refused"));
                                 uibase::ShowChild(*this, "JOIN_ERROR", true);
                                 if (auto* join = Button("BTN_JOIN")) join->SetEnabled(true);
                                 return;
                               }
                               ClearRooms();
                               EnterWaitingPage();
                             }));
}

// No ENTERSEPROOM goes out here, since the player already holds a seat in the room. It only needs
// confirming, which is done from the first tab.
void FriendlyGame::OnAcceptRoom() {
  ClearRooms();
  if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(ChildByName("TABS")))
    tabs->SetActiveTab(tabs->TabClip(TAB_CREATE));
  OnFriendlyConfirm();
}

void FriendlyGame::OnGameTagsProcessed() {
  // Only the current window, on its list tab and past the waiting pages' frames, may touch the
  // list widgets.
  if (mc.get() != this || Tab() != TAB_LIST || Page() <= FRAME_CONFIRM) return;
  if (auto list = ListOf("ROOMS")) list->SetItems(rooms, false);
  const bool empty = rooms.Size() == 0;
  uibase::ShowChild(*this, "CHAR", empty);
  uibase::ShowChild(*this, "TXT_NOROOM", empty);
  if (empty) uibase::WriteLabel(*this, "TXT_NOROOM", Lang::Get("friendlygame_no_room"));
  // The selection follows the room's ID, not its row, so it survives a reordered list. If the room
  // is gone, the code below drops the selection, unlights the subjects and hides the join button.
  for (const rt::Value& entry : rooms.Items())
    if (Util::StringVal(entry["data"]["ID"]) == room_selected) return;
  room_selected = "-1";
  for (size_t i = 1; i <= SUBJECTS && i <= Sys::questioncats.size(); ++i)
    if (auto b = Part(("SUBJECT" + std::to_string(i)).c_str())) Imitation::GotoFrame(*b, 3);
  uibase::ShowChild(*this, "BTN_JOIN", false);
}

// ---- The code page ----

void FriendlyGame::ShowCode() {
  Imitation::GotoFrame(*this, "CODE");
  ShowChat(false);
  for (int i = 1; i <= SUBJECTS; ++i) uibase::ShowChild(*this, "SUBJECT" + std::to_string(i), false);
  if (auto tabs = std::dynamic_pointer_cast<uibase::HeaderTabs>(ChildByName("TABS"))) tabs->current = TAB_CODE;
  uibase::ShowChild(*this, "WRONG_CODE", false);
  uibase::ShowChild(*this, "CODE", false);
  uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_code_info"));
  uibase::WriteLabel(*this, "WRONG_CODE", Lang::Get("friendlygame_code_wrong"));
  if (params_ && Util::StringVal(params_->values["error"]) == "CODE") {
    uibase::ShowChild(*this, "WRONG_CODE", true);
    // Cleared once shown, so that opening the page again does not repeat the old error.
    params_->values.Set("error", "");
  }
  for (int n = 1; n <= WHEELS; ++n) {
    auto wheel = Part(("NUM" + std::to_string(n)).c_str());
    // Position 0 shows digit 0, in step with the "0" written to the label below.
    wheels[static_cast<size_t>(n - 1)] = Wheel{};
    if (!wheel) continue;
    if (auto mask = wheel->ChildByName("MASK"))
      if (auto numbers = wheel->ChildByName("NUMBERS")) Imitation::SetMaskedMov(*mask, numbers.get());
    // The label's visibility tells OnNumbersFrame whether a wheel's digit has already been
    // written. It starts as visible but fully transparent, so a wheel at rest is not announced
    // before it has been turned.
    if (auto num = wheel->ChildByName("NUM")) {
      num->SetVisible(true);
      num->SetAlpha(0);
    }
    uibase::WriteLabel(*wheel, "NUM", "0");
    Imitation::AddEventClick(*wheel, [](syscode::TouchEvent&) {});
    Imitation::AddEventMouseDown(*wheel, rt::Bind(this, [this, n](syscode::TouchEvent& e) {
      Wheel& w = wheels[static_cast<size_t>(n - 1)];
      w.down = true;
      my = e.stageY;
      pointer_y = e.stageY;
      if (auto wh = Part(("NUM" + std::to_string(n)).c_str()))
        if (auto num = wh->ChildByName("NUM")) num->SetVisible(false);
    }));
    for (int up = 0; up < 2; ++up) {
      auto button = Part(((up == 0 ? "UP" : "DOWN") + std::to_string(n)).c_str());
      if (!button) continue;
      Imitation::GotoFrame(*button, 1);
      Imitation::AddEventMouseDown(*button, rt::Bind(this, [this, n, up](syscode::TouchEvent&) {
        Wheel& w = wheels[static_cast<size_t>(n - 1)];
        (up == 0 ? w.updown : w.downdown) = true;
        // The press turns the wheel at once, however short it is; holding the button repeats it.
        w.v = up == 0 ? BUTTON_SPEED : -BUTTON_SPEED;
        keypressing = REPEAT;
      }));
    }
    DrawNumber(n);
  }
  // Listens on the stage, because the pointer may be released far from the wheel or button where
  // it was pressed. All holds end together.
  upListener_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this](rt::Event&) {
    for (Wheel& w : wheels) w.down = w.updown = w.downdown = false;
  }));
  Imitation::AddStageEventListener(rt::events::MOUSE_UP, upListener_);
  // Only notes the height. The wheel itself is moved in OnNumbersFrame, once per frame however
  // many moves arrive.
  moveListener_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, [this](rt::Event& e) {
    if (auto* m = dynamic_cast<rt::MouseEvent*>(&e)) pointer_y = m->stageY;
  }));
  Imitation::AddStageEventListener(rt::events::MOUSE_MOVE, moveListener_);
  if (auto* join = Button("BTNJOIN")) {
    join->SetLang("join");
    join->SetEnabled(true);
    join->AddEventClick(rt::Bind(this, &FriendlyGame::SendCode));
  }
  frames_ = rt::Loop::Current().AddFrameListener(rt::Bind(this, &FriendlyGame::OnNumbersFrame));
  wheels_on_ = true;
  // A login code goes out before the refresh, which must not take the page away meanwhile.
  if (!Sys::codegamecode.empty()) {
    uibase::WriteLabel(*this, "CODE", Sys::codegamecode);
    SendCode();
  }
  Loaded();
}

// Advances each wheel by its drag, its buttons or its remaining speed, brings slow wheels to rest
// on a whole digit, and rebuilds the code from the wheels' labels.
void FriendlyGame::OnNumbersFrame() {
  if (!wheels_on_) return;
  std::string code;
  // Pointer travel counts in stage units, whatever the window's size.
  const double scale =
      Imitation::stage && Imitation::stage->StageHeight() > 0 ? Imitation::stage->StageHeight() / 480.0 : 1;
  for (int n = 1; n <= WHEELS; ++n) {
    Wheel& w = wheels[static_cast<size_t>(n - 1)];
    auto wheel = Part(("NUM" + std::to_string(n)).c_str());
    // Counts down once per wheel, so by four each frame. REPEAT at 100 therefore makes a held
    // button push again on every 26th frame.
    keypressing -= 1;
    if (w.updown && keypressing < 0) {
      w.v = BUTTON_SPEED;
      keypressing = REPEAT;
    } else if (w.downdown && keypressing < 0) {
      w.v = -BUTTON_SPEED;
      keypressing = REPEAT;
    }
    auto num = wheel ? wheel->ChildByName("NUM") : nullptr;
    if (w.down) {
      // On a stage 960 high the scale is 2, so 100 pointer units turn one digit. The speed is
      // replaced each frame, so a wheel released in motion spins on, and one held still before
      // release stays put.
      w.v = (pointer_y - my) / scale / DRAG_STEP;
      w.s += w.v;
      my = pointer_y;
    } else {
      w.s += w.v;
      // One button press starts at 0.15 and falls to the settling speed in ten frames. The wheel
      // travels about 1.26 digits by then and settles on the next one.
      w.v *= FRICTION;
      if (std::abs(w.v) <= SETTLE_SPEED) {
        w.v = 0;
        const double r = std::floor(w.s + 0.5);
        // Leaves two thirds of the distance to the nearest digit each frame, for example 0.3, 0.2,
        // 0.13, until it is under SETTLED and snaps. Without the snap it would never be exactly
        // whole.
        w.s = (2 * w.s + r) / 3;
        if (std::abs(w.s - r) < SETTLED) {
          w.s = r;
          // Runs once per stop, as showing the label makes this test fail from the next frame on.
          if (num && !num->Visible() && wheel) {
            // The digit is the negated position, because the strips move down as s grows: s = 1
            // shows 9 and s = -3 shows 3.
            uibase::WriteLabel(*wheel, "NUM", std::to_string(static_cast<int>(FlooredMod(-w.s, 10))));
            num->SetVisible(true);
            num->SetAlpha(0);
            rt::Tween::To(num, FADE, {{"alpha", 1}});
            // Starts half a FADE after the first fade has ended, and leaves the digit half
            // transparent.
            rt::Tween::To(num, FADE, {{"alpha", 0.5}}, {.delay = 2 * FADE});
          }
        } else if (num) {
          num->SetVisible(false);
        }
      } else if (num) {
        num->SetVisible(false);
      }
    }
    DrawNumber(n);
    // Labels change only when a wheel settles, so a wheel still turning adds its last settled
    // digit.
    if (wheel)
      if (auto field = uibase::LabelIn(*wheel, "NUM")) code += field->Text();
  }
  uibase::WriteLabel(*this, "CODE", code);
}

// Lays the ten strips round the cylinder for the wheel's position. Each strip reaches from its own
// edge to the edge of the next one.
void FriendlyGame::DrawNumber(int n) {
  auto wheel = Part(("NUM" + std::to_string(n)).c_str());
  auto numbers = wheel ? std::dynamic_pointer_cast<rt::Container>(wheel->ChildByName("NUMBERS")) : nullptr;
  if (!numbers) return;
  // The offset centres the digit: at s = 0 strip 0 spans 4.5 to 5.5 of the 10 steps, evenly about
  // the middle.
  const double t = wheels[static_cast<size_t>(n - 1)].s + 4.5;
  auto place = [](double a) { return std::sin(-std::cos(a * std::numbers::pi / 10) * 1.2 * std::numbers::pi / 2); };
  for (int i = 0; i <= 9; ++i) {
    auto strip = numbers->ChildByName("N" + std::to_string(i));
    if (!strip) continue;
    const double a = FlooredMod(i + t, 10);
    const double p = place(a), p2 = place(a + 1);
    strip->SetY(WHEEL_CENTRE + WHEEL_RADIUS * p);
    // The extra unit closes gaps between neighbouring strips. Near the rim the curve turns back
    // and the height would become negative, which would flip the strip, so it is held at 0.
    strip->SetScaleY(std::max(0.0, (WHEEL_RADIUS * (p2 - p) + 1) / STRIP_HEIGHT));
  }
}

void FriendlyGame::SendCode() {
  auto field = uibase::LabelIn(*this, "CODE");
  // A login code takes precedence over the label, which OnNumbersFrame overwrites with the wheels'
  // digits.
  const std::string code = !Sys::codegamecode.empty() ? Sys::codegamecode : field ? field->Text() : "";
  code_asked_ = true;
  if (auto* join = Button("BTNJOIN")) join->SetEnabled(false);
  syscode::Comm::SendCommand("ENTERSEPROOM", {{"CODE", code}},
                             [](int result, const pugi::xml_node&) { OnCodeAnswer(result); });
  // Used up after one sending, so the next press of the button sends what the wheels show.
  Sys::codegamecode.clear();
}

void FriendlyGame::OnCodeAnswer(int result) {
  // The answer belongs to the player, not to the window that asked: the hall may have put a
  // new friendly window in its place meanwhile.
  FriendlyGame* w = mc.get();
  if (w) w->code_asked_ = false;
  if (result > 0) {
    if (!w) return;
    if (w->Tab() == TAB_CODE) uibase::ShowChild(*w, "WRONG_CODE", true);
    if (auto* join = w->Button("BTNJOIN")) join->SetEnabled(true);
    return;
  }
  if (result == 0) {
    // Kept in a static, so the accepted code is remembered even when no window is open to show the
    // room.
    code_sent = true;
    if (!w) return;
    w->HideMobileCode();
    // The room's news may have come before this answer: then no later message need wait.
    if (Sys::tag_activeseproom.IsRecord()) w->ShowCodeRoom();
  }
}

// Undoes what ShowCode set up for the wheels. The flag makes a repeated call harmless and also
// stops OnNumbersFrame.
void FriendlyGame::HideMobileCode() {
  if (!wheels_on_) return;
  wheels_on_ = false;
  for (int n = 1; n <= WHEELS; ++n) {
    if (auto wheel = Part(("NUM" + std::to_string(n)).c_str())) Imitation::RemoveEvents(wheel.get());
    for (const char* kind : {"UP", "DOWN"})
      if (auto button = Part((kind + std::to_string(n)).c_str())) Imitation::RemoveEvents(button.get());
  }
  // The stage outlives this page, so its listeners have to be taken off explicitly, with the same
  // handler objects that were added.
  if (upListener_) Imitation::RemoveStageEventListener(rt::events::MOUSE_UP, upListener_);
  if (moveListener_) Imitation::RemoveStageEventListener(rt::events::MOUSE_MOVE, moveListener_);
  upListener_ = moveListener_ = nullptr;
  frames_.Disconnect();
}

}  // namespace friendlygame
