// The waiting pages of the friendly-match window: the player's room with its seats, subjects
// and rules, the buttons of the player's role, and the room's chat.
#include <algorithm>

#include "friendlygame/FriendlyGame.h"
#include "runtime/codec/Utf8.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Romanization.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace friendlygame {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

/// Where a player without a name chooses one.
constexpr const char* NAME_WINDOW = "settings.AvatarWin";

// The result is null when the child is missing or is no VuzoButton, so callers test it. The
// pointer owns nothing: the container keeps the button, and after a frame jump it has to be looked
// up again.
uibase::VuzoButton* ButtonIn(const rt::Container& parent, const char* name) {
  return dynamic_cast<uibase::VuzoButton*>(parent.ChildByName(name).get());
}

/// A name as a line of the chat shows it: it enters the line's markup, so its own markup
/// characters are written as entities.
std::string SafeName(const std::string& name) { return rt::XmlAttributes::Escape(name); }

bool IsRobotChoice(const std::optional<Choice>& c) { return c && c->id == "-1"; }

}  // namespace

/// The name a seat shows in the waiting room.
static std::string SeatName(const Seat& seat, const rt::Value& room, bool creator) {
  // The name wins over the special ids, so a seat with user "-1" reads as a robot only while its
  // name is empty.
  if (!seat.name.empty()) return syscode::Romanization::ToLatin(seat.name);
  if (seat.user == "0") return "(" + Lang::Get("friendlygame_anybody") + ")";
  if (seat.user == "-1") return "(" + Lang::Get("friendlygame_robot") + ")";
  // Only the creator reads the code itself. A guest looking at the same "-2" seat falls through to
  // the general label below, as does a seat with another id and no name.
  const std::string code = Util::StringVal(room["CODE"]);
  if (seat.user == "-2" && creator && !code.empty()) return "(" + Lang::Get("friendlygame_code+\u00a0: ") + code + ")";
  return "(" + Lang::Get("friendlygame_code") + ")";
}

void FriendlyGame::ShowChat(bool shown) {
  for (const char* part : {"CHATBG", "MESSAGES", "SCROLLBAR", "CHAT_AVATAR", "BUBBLE", "BTN_CHAT_SEND"})
    uibase::ShowChild(*this, part, shown);
  // Nobody reads a room of two robots: its input stays away.
  const bool typing = shown && !(IsRobotChoice(selected[0]) && IsRobotChoice(selected[1]));
  uibase::ShowChild(*this, "INPUT", typing);
  if (auto input = Input()) Imitation::EnableInput(*input, typing);
}

void FriendlyGame::ShowWaiting() {
  if (mc) mc->DrawWaiting();
}

// Redraws the whole page from the room record, so it can be called on each change of the room. It
// counts the seats first, because the counts help to choose among the frames STARTING, NORMAL and
// CONFIRM, and the buttons are filled only after that jump.
void FriendlyGame::DrawWaiting() {
  uibase::ShowChild(*this, "BTNCLOSE", true);
  uibase::ShowChild(*this, "BTN_SHARE_CLAN", false);
  if (auto* exit = ButtonIn(*this, "BTNEXIT")) exit->SetLang("friendlygame_exit");
  const rt::Value& room = Sys::tag_activeseproom;
  if (!room.IsRecord()) return;
  uibase::ShowChild(*this, "TABS", false);
  ShowChat(true);
  LightSubjects(room, true);
  const bool longrules = Util::StringVal(room["RULES"]) == "1";
  for (int k = 1; k <= 2; ++k) {
    auto button = Part(("GAMETYPE" + std::to_string(k)).c_str());
    if (!button) continue;
    Imitation::RemoveEvents(button.get());
    // With RULES "1", k = 1 compares false with true and goes to frame 3, while k = 2 compares
    // true with true and goes to frame 4; any other value swaps the two.
    Imitation::GotoFrame(*button, (k == 2) == longrules ? 4 : 3);
    if (auto icon = uibase::ClipIn(*button, "ICON")) Imitation::GotoFrame(*icon, "VELMORA" + std::to_string(k));
  }
  const std::array<Seat, 3> seats = {Seat::Of(room, 1), Seat::Of(room, 2), Seat::Of(room, 3)};
  const bool creator = seats[0].user == std::to_string(Sys::mydata.id);
  // The choices belong to the creator. With them emptied, the test for two robots in
  // StartWaitingChat is false for a guest, whose input therefore stays open.
  if (!creator) selected = {};
  cost = 2 * SEAT_COST;
  int free = 0, ready = 0;
  std::string unconfirmed_name, waited_name;
  // Said in the chat once the page and its chat stand, so that a first stay keeps them.
  std::vector<std::string> arrivals;
  for (int n = 1; n <= 3; ++n) {
    const Seat& seat = seats[static_cast<size_t>(n - 1)];
    const std::string name = SeatName(seat, room, creator);
    if (n > 1) {
      if (seat.Free()) ++free;
      if (seat.Ready()) ++ready;
      // With two unconfirmed seats the first one's name is kept, whereas `waited_name` below ends
      // with the last: if players in seats 2 and 3 both wait, the text names seat 3.
      if (seat.state == "4" && unconfirmed_name.empty()) unconfirmed_name = name;
      const bool waiting =
          (seat.Player() || seat.user == "0" || seat.user == "-2") && seat.state != "1" && seat.state != "4";
      if (waiting && seat.Player()) waited_name = name;
    }
    // A line is due only when the state has turned to "1" since the last drawing. The next drawing
    // finds "1" remembered in `prevstates` and stays silent.
    if (seat.Player() && seat.state == "1" && prevstates[static_cast<size_t>(n - 1)] != "1")
      arrivals.push_back(Lang::Get(n == 1 ? "friendlygame_sb_created_room" : "friendlygame_sb_joined", SafeName(name)));
    prevstates[static_cast<size_t>(n - 1)] = seat.state;
  }
  const bool emptycode = seats[1].EmptyCode() || seats[2].EmptyCode();
  auto* start = ButtonIn(*this, "BTNSTART");
  auto* startbot = ButtonIn(*this, "BTNSTARTBOT");
  auto stampshow = [this] {
    if (auto stamp = Part("STAMP")) stamp->SetVisible(true);
    DrawCostStamp();
  };
  const bool hasdelay = room.Has("STARTDELAY");
  // All three conditions must hold: the room carries a delay, neither place is free and neither
  // has an empty code. Otherwise the page asks for confirmation or goes on waiting.
  if (hasdelay && free == 0 && !emptycode) {
    Imitation::GotoFrame(*this, creator ? "STARTING" : "NORMAL");
    if (creator) {
      // The jump above may have put other button objects on the page, so the pointers taken before
      // it are replaced.
      start = ButtonIn(*this, "BTNSTART");
      startbot = ButtonIn(*this, "BTNSTARTBOT");
      if (start) {
        start->SetEnabled(true);
        start->SetLang("friendlygame_startgame");
        start->AddEventClick(rt::Bind(this, &FriendlyGame::OnStart));
      }
      if (startbot) {
        startbot->SetEnabled(false);
        startbot->SetLang("friendlygame_startgame_with_ai");
      }
      uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_ready"));
      stampshow();
    } else {
      uibase::WriteLabel(*this, "INFO",
                         Lang::Get("friendlygame_waiting_start", SafeName(SeatName(seats[0], room, false))));
    }
  } else if (!Util::StringVal(room["UNCONFIRMED"]).empty()) {
    Imitation::GotoFrame(*this, "CONFIRM");
    uibase::WriteLabel(*this, "INFO",
                       Lang::Get("friendlygame_confirm_question", SafeName(SeatName(seats[0], room, false))));
    if (auto* yes = ButtonIn(*this, "BTNYES")) {
      yes->SetLang("yes");
      yes->SetEnabled(true);
      yes->AddEventClick(rt::Bind(this, &FriendlyGame::OnFriendlyConfirm));
    }
    if (auto* no = ButtonIn(*this, "BTNNO")) {
      no->SetLang("no");
      no->SetEnabled(true);
      no->AddEventClick(rt::Bind(this, &FriendlyGame::OnFriendlyNo));
    }
    uibase::ShowChild(*this, "BTNCLOSE", false);
    uibase::ShowChild(*this, "BTN_SHARE_CLAN", false);
  } else {
    Imitation::GotoFrame(*this, creator ? "STARTING" : "NORMAL");
    if (creator) {
      start = ButtonIn(*this, "BTNSTART");
      startbot = ButtonIn(*this, "BTNSTARTBOT");
      if (start) {
        start->SetEnabled(false);
        start->SetLang("friendlygame_startgame");
      }
      const bool anybody = (selected[0] && selected[0]->id == "0") || (selected[1] && selected[1]->id == "0");
      if (startbot) {
        startbot->SetLang("friendlygame_startgame_with_ai");
        startbot->AddEventClick(rt::Bind(this, &FriendlyGame::OnStart));
        // A robot can stand in when exactly one of the other seats is ready and a place was left
        // open to anybody. With `ready` at 0 or 2 the button stays disabled.
        startbot->SetEnabled(ready == 1 && anybody);
      }
      uibase::ShowChild(*this, "STAMP", false);
    }
    uibase::ShowChild(*this, "BTN_SHARE_CLAN", false);
    const std::string code = Util::StringVal(room["CODE"]);
    if (creator && !code.empty() && emptycode) {
      // Kept for OnShareClan, which builds its message from it after this drawing is over.
      room_code = code;
      uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_code_info_room", code));
      const bool inclan = Sys::myclanproperties.IsRecord() && Util::NumberVal(Sys::myclanproperties["id"]) > 0;
      if (auto* share = ButtonIn(*this, "BTN_SHARE_CLAN")) {
        share->SetLang("friendlygame_share_with_clan");
        share->AddEventClick(rt::Bind(this, &FriendlyGame::OnShareClan));
      }
      uibase::ShowChild(*this, "BTN_SHARE_CLAN", !code_shared && inclan);
    } else if (!unconfirmed_name.empty()) {
      uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_sb_not_confirmed", SafeName(unconfirmed_name)));
    } else if (!waited_name.empty()) {
      uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_waiting_sb", SafeName(waited_name)));
    } else {
      uibase::WriteLabel(*this, "INFO", Lang::Get("friendlygame_waiting_any"));
    }
  }
  // OnStart and OnFriendlyExit disable this button, so a redraw has to enable it again. On the
  // CONFIRM page BTNNO does the leaving.
  if (Page() != FRAME_CONFIRM)
    if (auto* exit = ButtonIn(*this, "BTNEXIT")) {
      exit->SetLang("friendlygame_exit");
      exit->SetEnabled(true);
      exit->AddEventClick(rt::Bind(this, &FriendlyGame::OnFriendlyExit));
    }
  // The seats live on every waiting frame: draw them on the frame now shown.
  const std::array<int, 2> shown = OthersSeats(seats, creator);
  for (size_t k = 0; k < shown.size(); ++k)
    if (auto clip = Part(k == 0 ? "OPP1" : "OPP2"))
      DrawSeat(*clip, seats[static_cast<size_t>(shown[k] - 1)], room, creator);
  StartWaitingChat();
  for (const std::string& line : arrivals) SysMsg(line);
  Imitation::FreeBitmapAll(this);
}

std::array<int, 2> FriendlyGame::OthersSeats(const std::array<Seat, 3>& seats, bool creator) {
  // The creator sees the two places it fills; anyone else sees the creator and the other place,
  // as every player of the room sees the two others.
  const std::string own = std::to_string(Sys::mydata.id);
  if (!creator) {
    if (seats[1].user == own) return {1, 3};
    if (seats[2].user == own) return {1, 2};
  }
  // Also the answer for a player found in neither place, so the result always holds two different
  // seats from 1 to 3.
  return {2, 3};
}

void FriendlyGame::DrawSeat(rt::Clip& seat, const Seat& s, const rt::Value& room, bool creator) {
  Imitation::GotoFrame(seat, 3);
  uibase::ShowChild(seat, "BTNREMOVE", false);
  uibase::WriteLabel(seat, "NAME", SeatName(s, room, creator));
  auto* avatar = dynamic_cast<syscode::AvatarMov*>(seat.ChildByName("AVATAR").get());
  if (avatar) avatar->DisableClick();
  // `rfind` from position 0 matches only at the start: "FBID.123" gives "123", and "X.FBID.123"
  // gives an empty text. Below, it only matters whether the text is empty.
  const std::string fbid = s.extid.rfind("FBID.", 0) == 0 ? s.extid.substr(5) : "";
  // The social network's picture of an invited friend is its own; the seat shows the doll.
  if (avatar && !fbid.empty())
    avatar->ShowDoll();
  else if (avatar)
    avatar->ShowUID(rt::Value(s.user));
  uibase::ShowChild(seat, "CODE", fbid.empty() && s.user == "-2");
  uibase::ShowChild(seat, "READY", s.Ready());
  uibase::ShowChild(seat, "UNCONFIRMED", s.state == "4");
  // An id of 0 or more is a player or anybody, and "-2" is a seat kept for a code. State "1",
  // arrived, or "4", unconfirmed, ends the waiting.
  const bool waits =
      (Util::NumberVal(rt::Value(s.user)) >= 0 || s.user == "-2") && s.state != "1" && s.state != "4" && s.user != "-1";
  if (auto anim = uibase::ClipIn(seat, "WAITANIM")) {
    anim->SetVisible(waits);
    if (waits)
      anim->Play();
    else
      anim->Stop();
  }
  uibase::ShowChild(seat, "INGAME", s.state == "3");
  if (auto ingame = std::dynamic_pointer_cast<rt::Container>(seat.ChildByName("INGAME")))
    uibase::WriteLabel(*ingame, "FIELD", Lang::Get("friendlygame_in_game"));
}

// ---- The buttons ----

void FriendlyGame::OnStart() {
  // Both start buttons lead here and send the same command. They are disabled first, so a second
  // click can't send it again while the answer is on its way; a later drawing sets them anew.
  for (const char* name : {"BTNSTART", "BTNSTARTBOT", "BTNEXIT"})
    if (auto* b = ButtonIn(*this, name)) b->SetEnabled(false);
  syscode::Comm::SendCommand("STARTSEPROOM");
}

void FriendlyGame::OnFriendlyExit() {
  for (const char* name : {"BTNSTART", "BTNEXIT"})
    if (auto* b = ButtonIn(*this, name)) b->SetEnabled(false);
  syscode::Comm::SendCommand("EXITROOM");
}

// Joining takes two commands: the player first changes to the hall "GAME", and CONFIRMSEPROOM goes
// out only when that answers 0. The answer's handler captures nothing, so it doesn't depend on
// this window still being there.
void FriendlyGame::OnFriendlyConfirm() {
  for (const char* name : {"BTNYES", "BTNNO"})
    if (auto* b = ButtonIn(*this, name)) b->SetEnabled(false);
  syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "GAME"}}, [](int result, const pugi::xml_node&) {
    if (result == 0) {
      syscode::Comm::SendCommand("CONFIRMSEPROOM");
    } else if (result == syscode::RESULT_NO_NAME) {
      syscode::WinMgr::OpenWindow(NAME_WINDOW);  // a player must be named before a match
    } else if (result > 0) {
      syscode::UIBase::ShowMessage(Lang::Get("error"), Lang::Get("core_refused_code", std::to_string(result)));
    }
  });
}

// Refusing an invitation is leaving the room, so the command is the one the exit button sends. On
// the village screen the window goes at once, without waiting for an answer.
void FriendlyGame::OnFriendlyNo() {
  for (const char* name : {"BTNYES", "BTNNO"})
    if (auto* b = ButtonIn(*this, name)) b->SetEnabled(false);
  syscode::Comm::SendCommand("EXITROOM");
  if (Sys::screen == "VILLAGE") Hide();
}

void FriendlyGame::OnShareClan() {
  const std::string text = Lang::Get("share_clan_code", room_code);
  syscode::Comm::SendCommand("CHATMSG", {{"MSG", text}, {"PCH", CLAN_CHANNEL}});
  syscode::Comm::SendCommand("CHATMSG", {{"MSG", text}, {"PCH", CHAT_CHANNEL}});
  uibase::ShowChild(*this, "BTN_SHARE_CLAN", false);
  code_shared = true;
}

// ---- The chat ----

std::shared_ptr<rt::TextField> FriendlyGame::Input() const { return uibase::ChatPanel::Input(*this, "INPUT"); }

double FriendlyGame::MaskHeight() const { return uibase::ChatPanel::MaskHeight(*this); }

// Sets the chat up once for each stay. DrawWaiting calls it at every drawing, and without the
// `iswaiting` test each of them would clear the lines already said.
void FriendlyGame::StartWaitingChat() {
  if (iswaiting || !chatbuf) return;
  panel_.Unwire();
  panel_.Wire(*this, *chatbuf,
              {rt::Bind(this, &FriendlyGame::OnSendClick), rt::Bind(this, &FriendlyGame::OnScrollBarScroll),
               rt::Bind(this, &FriendlyGame::HandleMouseWheel)});
  if (auto* send = ButtonIn(*this, "BTN_CHAT_SEND")) {
    send->SetIcon("PLAY");
    send->AddEventClick(rt::Bind(this, &FriendlyGame::OnSendClick));
  }
  if (auto* avatar = dynamic_cast<syscode::AvatarMov*>(ChildByName("CHAT_AVATAR").get())) {
    avatar->DisableClick();
    avatar->ShowUID(rt::Value(static_cast<double>(Sys::mydata.id)));
  }
  if (auto input = Input()) {
    input->SetRestrict(syscode::Config::GetChatRestrictChars());
    Util::RTLEditSetup(*input);
  }
  // The buffer starts empty here, so lines added before this point would be lost.
  chatbuf->Clear();
  chatbuf->top = 0;
  DrawChatMessages(true);
  const bool robots = IsRobotChoice(selected[0]) && IsRobotChoice(selected[1]);
  uibase::ShowChild(*this, "INPUT", !robots);
  if (auto input = Input()) Imitation::EnableInput(*input, !robots);
  if (auto bubble = ChildByName("BUBBLE")) bubble->SetAlpha(robots ? 0.5 : 1);
  if (auto* send = ButtonIn(*this, "BTN_CHAT_SEND")) send->SetEnabled(!robots);
  UpdateScrollBar();
  iswaiting = true;
}

// Takes a chat line from the server. The tag can come when the window is closed or on another
// page, and then the line is dropped.
void FriendlyGame::tagproc_CHATMSG(const rt::Value& tag) {
  FriendlyGame* w = mc.get();
  if (!w || !w->OnWaitingPage() || w->Tab() != TAB_CREATE || !w->chatbuf) return;
  if (Util::StringVal(tag["PCH"]) != CHAT_CHANNEL || Util::StringVal(tag["UID"]) == "-1") return;
  rt::Value line = tag;
  line.Set("TS", "");
  syscode::VuzoChatMessageBuffer& buffer = *w->chatbuf;
  const double before = buffer.fullheight;
  auto messages = std::dynamic_pointer_cast<rt::Container>(w->ChildByName("MESSAGES"));
  auto items = messages ? std::dynamic_pointer_cast<rt::Container>(messages->ChildByName("ITEMS")) : nullptr;
  auto prototype = items ? std::dynamic_pointer_cast<rt::Container>(items->ChildByName("PROTOTYPE")) : nullptr;
  buffer.AddChatMessage(line, prototype.get());
  const double mask = w->MaskHeight();
  // Follows the chat only if the reader was within two lines of its end. With 300 before, a mask
  // of 100 and lines of 20 the limit is 160: a top of 200 moves to the new bottom, while a top of
  // 150 stays where it is.
  if (buffer.top > before - mask - 2 * buffer.default_line_height) buffer.top = std::max(0.0, buffer.fullheight - mask);
}

// Adds a line of the page itself, marked by the user id "-1". The text enters as markup, so
// callers pass names through SafeName first.
void FriendlyGame::SysMsg(const std::string& text) {
  if (Page() < 2 || Page() > FRAME_CONFIRM || !chatbuf) return;
  auto messages = std::dynamic_pointer_cast<rt::Container>(ChildByName("MESSAGES"));
  auto items = messages ? std::dynamic_pointer_cast<rt::Container>(messages->ChildByName("ITEMS")) : nullptr;
  auto prototype = items ? std::dynamic_pointer_cast<rt::Container>(items->ChildByName("PROTOTYPE")) : nullptr;
  chatbuf->AddChatMessage(rt::Value::MakeRecord({{"TS", 0.0}, {"UID", "-1"}, {"NAME", ""}, {"MSG", text}}),
                          prototype.get());
  DrawChatMessages(false);
  // The top goes one line beyond the last full view: 300 high with a mask of 100 and lines of 20
  // gives 220. A short chat, say 60 high, gives -20 and is raised to 0.
  chatbuf->top = std::max(0.0, chatbuf->fullheight - MaskHeight() + chatbuf->default_line_height);
  UpdateScrollBar();
}

void FriendlyGame::OnSendClick() {
  auto input = Input();
  if (!input) return;
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  // The minimum counts the line as the server receives it, with its markup characters escaped.
  if (rt::Utf8::Decode(rt::XmlAttributes::Escape(text)).size() < MIN_TEXT) return;
  syscode::Comm::SendCommand("CHATMSG", {{"MSG", text}, {"PCH", CHAT_CHANNEL}});
  Util::SetRTLEditText(*input, "");
}

void FriendlyGame::DrawChatMessages(bool refresh) {
  // A posted redraw may run after another window has taken over `mc`, or on a frame without the
  // list; both cases are skipped.
  if (mc.get() == this && chatbuf && ChildByName("MESSAGES")) chatbuf->DrawMessages(*this, refresh);
}

void FriendlyGame::UpdateScrollBar() {
  if (Tab() == TAB_CREATE && chatbuf) uibase::ChatPanel::UpdateScrollBar(*this, *chatbuf);
}

void FriendlyGame::OnScrollBarScroll(double first) {
  if (!chatbuf) return;
  chatbuf->top = first;
  rt::Loop::Current().Post(rt::Bind(this, [this] { DrawChatMessages(false); }));
}

void FriendlyGame::HandleMouseWheel(rt::Event& event) {
  auto* wheel = dynamic_cast<rt::MouseEvent*>(&event);
  if (!wheel || !chatbuf || !OnWaitingPage()) return;
  chatbuf->top -= wheel->delta * chatbuf->default_line_height;
  // The order matters: with a chat of 60 and a mask of 100 the upper limit is -40, and the second
  // step lifts it to 0.
  chatbuf->top = std::min(chatbuf->top, chatbuf->fullheight - MaskHeight());
  chatbuf->top = std::max(chatbuf->top, 0.0);
  rt::Loop::Current().Post(rt::Bind(this, [this] { DrawChatMessages(false); }));
  // The wheel moved the top without the scroll bar, so the bar is brought up to date; in
  // OnScrollBarScroll the bar was the source.
  UpdateScrollBar();
}

}  // namespace friendlygame
