/*
 * Shows the player's tournament on one of two pages: the announcement with its joining conditions,
 * or the waiting page with results and chat. Tags from the core reach the live window through a
 * small adapter; the last tournament tag is kept, and SetActiveType redraws the current page from
 * it. Prepare holds the opening back for a fixed time, and AfterClose stops the timers and
 * listeners. Chat lines live in a buffer shared by successive windows and are drawn only while the
 * waiting page is active.
 */
#include "tournament/TournamentWin.h"

#include <algorithm>
#include <cmath>

#include "collation/FrenchCollation.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "syscode/api/TournamentApi.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/link/ResultCode.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/HeaderTabs.h"
#include "uibase/widgets/ScrollBarMov.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"
#include "uibase/widgets/WidgetText.h"
#include "uibase/widgets/WindowButtons.h"
#include "uibase/widgets/WindowParts.h"

namespace tournament {

using syscode::Imitation;
using syscode::Lang;
using syscode::Sys;
using syscode::Util;

namespace {

constexpr const char* CHAT = "CHAT";
constexpr const char* INPUT = "INPUT_CHAT";
constexpr const char* DEFAULT_CHARACTER = "MESSENGER";
/// The picture slots of the skin: three pictures, then the character, then a name that keeps
/// the character from being drawn.
constexpr int CHARACTER_SLOT = 4;
constexpr int KEEP_CHARACTER_SLOT = 5;

const syscode::WinRegistration<TournamentWin> WINDOW(TournamentWin::SYMBOL);
const rt::SymbolClasses::Registration<uibase::HeaderTabs> TABS("tournament.Tabs");

/// The tournament window for the core's tag loop.
class Window final : public syscode::TournamentApi {
 public:
  bool WindowOpen() const override { return TournamentWin::mc != nullptr; }
  void TakeTournament(const rt::Value& tag) override { TournamentWin::tagproc_TOURNAMENT(tag); }
  void TakeChatLine(const rt::Value& tag) override { TournamentWin::tagproc_CHATMSG(tag); }
};
// The initialiser runs for its side effect, handing the core its way to the window. The object is
// a static local, so the pointer stays valid after the lambda returns.
const bool PROVIDED = [] {
  static Window window;
  syscode::TournamentApi::Provide(&window);
  return true;
}();

int Integer(const rt::Value& value) { return syscode::IntVal(value); }
std::string Text(const rt::Value& value) { return Util::StringVal(value); }

/// A refused tournament command, said after the window has gone: its code, or in words the gold
/// that was short.
void ShowRefusal(int result) {
  // The code depends on no window, because the callers close theirs right after sending the
  // command.
  if (result == syscode::RESULT_OK) return;
  const std::string text = result == syscode::RESULT_NOT_ENOUGH_GOLD
                               ? Lang::Get("tournament_error_gold")
                               : Lang::Get("tournament_error_code", std::to_string(result));
  syscode::UIBase::ShowMessage(Lang::Get("tournament_error"), text);
}

}  // namespace

syscode::VuzoChatMessageBuffer& TournamentWin::ChatBuffer() {
  // Made on first use and kept until the program ends, so the buffer carries over from one window
  // to the next.
  static const auto buffer = std::make_shared<syscode::VuzoChatMessageBuffer>();
  return *buffer;
}

void TournamentWin::DrawScreen() {
  if (!mc) syscode::WinMgr::OpenWindow(SYMBOL);
}

void TournamentWin::Hide() {
  if (!mc) return;
  // The listener goes before the close is asked for, so no tag batch redraws the chat while the
  // window animates out.
  mc->tagsprocessed_ = rt::ScopedConnection();
  syscode::WinMgr::CloseWindow(mc.get());
}

void TournamentWin::tagproc_TOURNAMENT(const rt::Value& tag) {
  // Held for the call: a tournament that the tag ends closes the window while it draws.
  const std::shared_ptr<TournamentWin> window = mc;
  if (!window) return;
  window->tournament_tag_ = tag;
  // Until AfterOpen a new tag is only stored; after that it redraws the page already chosen.
  if (!window->opening_) window->SetActiveType(window->currenttype_);
}

void TournamentWin::tagproc_CHATMSG(const rt::Value& tag) {
  // Lines of other channels are dropped, and so are lines that come while the waiting page is not
  // active.
  if (!mc || Text(tag["PCH"]) != CHAT_PCH || !mc->active_) return;
  auto prototype = mc->Part("CHAT.MESSAGES.ITEMS.PROTOTYPE");
  ChatBuffer().AddChatMessage(tag, prototype.get());
  mc->UpdateChatScrollBar();
  mc->UpdateChatPos();
  // A speaker the cache did not know shows once fetched: the rows are drawn again then.
  syscode::Extdata::GetSheduledData(rt::Bind(mc.get(), &TournamentWin::RefreshChat));
}

void TournamentWin::RefreshChat() {
  auto chat = Part(CHAT);
  // The data may arrive after the window has closed or gone back to the announcement, so this is
  // checked again here.
  if (mc.get() != this || !active_ || !chat) return;
  Imitation::FreeBitmapAll(Part("CHAT.MESSAGES.ITEMS").get());
  DrawChatMessages(true);
  Imitation::UpdateAll(chat.get());
}

bool TournamentWin::Joined() const { return Text(tournament_tag_["JOINED"]) == "1"; }
bool TournamentWin::IsOpen() const { return Text(tournament_tag_["OPEN"]) == "1"; }

void TournamentWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  syscode::VuzoChatMessageBuffer& buffer = ChatBuffer();
  // The buffer outlives the window, so its settings are put in place at each opening.
  buffer.num = CHAT_ROWS;
  buffer.clanchat = false;
  tagsprocessed_ = Imitation::AddGlobalListener(Sys::TAGSPROCESSED, rt::Bind(this, &TournamentWin::OnTagsProcessed));
  // The manager now keeps the window unopened until WindowDataArrived, which the timer below
  // calls. The early return needs this too: the window is not shown before it is closed.
  if (properties) properties->waitfordata = true;
  // After giving up the kept list is empty: without a record there is nothing to show.
  if (Sys::tag_tournament.Size() == 0 || !Sys::tag_tournament[0].IsRecord()) {
    // Closing waits for the next frame, because the manager is still in the middle of preparing
    // this window.
    rt::Loop::Current().AfterNextFrame(rt::Bind(this, [this] { syscode::WinMgr::CloseWindow(this); }));
    return;
  }
  tournament_tag_ = Sys::tag_tournament[0];
  uibase::WindowButtons::SetUpClose(*this, "BTNCLOSE", rt::Bind(this, &TournamentWin::OnClose));
  if (auto help = Child<uibase::VuzoButton>("BTNHELP")) {
    help->SetIcon(uibase::WindowButtons::HELP_ICON);
    help->AddEventClick([](syscode::TouchEvent&) { uibase::WindowButtons::OpenHelp(HELP_TAB, HELP_SUBTAB); });
  }
  if (auto leave = Child<uibase::VuzoButton>("BTNLEAVE")) {
    leave->SetIcon("LEAVE");
    leave->AddEventClick(rt::Bind(this, &TournamentWin::OnLeave));
  }
  parts_.SetText("LEAVETXT", Lang::Get("i_give_up"));
  parts_.Show("TABS", false);
  opening_ = true;
  Imitation::GotoFrame(*this, "CLEAR");
  // The timer alone releases the window: it opens after SKIN_WAIT_MS whether or not the skin's
  // pictures have come.
  release_ =
      rt::Loop::Current().After(SKIN_WAIT_MS, rt::Bind(this, [this] { syscode::WinMgr::WindowDataArrived(this); }));
  // JOINED other than "1" starts on the announcement; JOINED "1" with OPEN "1" starts on the
  // waiting page.
  if (!Joined()) {
    SetUpTabs(false);
  } else if (IsOpen()) {
    SetUpTabs(true);
  }
}

void TournamentWin::SetUpTabs(bool joined_open) {
  auto tabs = Child<uibase::HeaderTabs>("TABS");
  // Without tabs there is nothing to call back, so the page is drawn directly.
  if (!tabs) return SetActiveType(joined_open ? WAIT : PROMO);
  tabs->Set({"tournament_state_1", "tournament_state_2"}, {"PERGAMEN", "SANDGLASS"},
            rt::Bind(this, &TournamentWin::SetActiveType), joined_open ? WAIT : PROMO);
}

void TournamentWin::AfterOpen() {
  if (auto tabs = Child<uibase::HeaderTabs>("TABS")) {
    tabs->SetVisible(true);
    // The waiting page can be chosen only by a player who is in a tournament that is open. This is
    // decided from the tag held when the opening ends.
    const bool both = IsOpen() && Joined();
    if (auto second = tabs->TabClip(WAIT)) {
      if (both)
        tabs->UnlockTab(second);
      else
        tabs->LockTab(second);
    }
  }
  opening_ = false;
}

void TournamentWin::AfterClose() {
  // Timers and the listener are dropped here because others may still hold the clip; a countdown
  // left running could ask to close a window already gone. With active_ false, late chat callbacks
  // return early.
  tournamenttimer_ = rt::Timer();
  release_ = rt::Timer();
  tagsprocessed_ = rt::ScopedConnection();
  active_ = false;
  if (auto chat = Part(CHAT)) Imitation::EnableInput(*chat, false);
  panel_.Unwire();
}

void TournamentWin::SetActiveType(int type) {
  if (!tournament_tag_.IsRecord()) return;
  // The former type is read before it is overwritten: a new tag on the waiting page goes from WAIT
  // to WAIT and so skips the full redraw of the chat.
  const int before = currenttype_;
  currenttype_ = type;
  if (type == PROMO) return DrawPromo();
  DrawWait();
  if (before != WAIT) DrawChat();
}

void TournamentWin::GotoPage(const char* label) {
  // A redraw of the same page keeps its clips. A change always passes through CLEAR, so each page
  // is entered from the same frame, and its new children are collected afterwards.
  if (CurrentFrameLabel() == label) return;
  Imitation::GotoFrame(*this, "CLEAR");
  Imitation::GotoFrame(*this, label);
  Imitation::CollectChildrenAll(this);
}

void TournamentWin::ApplySkin() {
  syscode::Config::external_skin_path = Text(tournament_tag_["SKIN_PATH"]);
  // "a|b|c|d" fills slots 1 to 4, the fourth being the character. Path and list are written before
  // the calls below name the clips to fill, and LoadSkin comes last.
  syscode::Config::external_skin[SKIN] = Sys::Split(Text(tournament_tag_["SKIN_IMAGES"]), '|');
  Sys::ExternalSkin(SKIN, Find("ID1"), 1);
  Sys::ExternalSkin(SKIN, Find("ID2"), 2, false);
  Sys::ExternalSkin(SKIN, Find("ID3"), 3, false);
  Sys::ExternalSkin(SKIN, Find("NPC"), CHARACTER_SLOT);
  Sys::LoadSkin(SKIN);
}

void TournamentWin::DrawPromo() {
  // Chat lines are ignored from here on, and the next visit to the waiting page counts as a first
  // one and draws the chat in full.
  active_ = false;
  // The skin and the strip's scale are taken only on entering the page. On a later redraw the
  // strip is already shortened, and reading it again would multiply the shares: half of a half
  // leaves a quarter.
  if (CurrentFrameLabel() != "PROMO") {
    GotoPage("PROMO");
    ApplySkin();
    // The strip is drawn at its full width; its fill is a part of that.
    if (auto strip = Find("PLAYERSBAR.STRIP")) strip_scale_ = strip->ScaleX();
  }
  if (auto join = Child<uibase::VuzoButton>("BTNJOIN")) {
    join->SetIcon("PIPE");
    join->AddEventClick(rt::Bind(this, &TournamentWin::OnJoin));
  }
  parts_.SetText("JOINTXT", Lang::Get("join"));
  // Three cases exclude one another: open and not joined shows the join parts, open and joined the
  // leave parts, not open the notice in their place.
  const bool open = IsOpen(), joined = Joined();
  for (const char* part : {"BTNJOIN", "JOINTXT", "JOINBG"}) parts_.Show(part, open && !joined);
  for (const char* part : {"BTNLEAVE", "LEAVETXT", "LEAVEBG"}) parts_.Show(part, open && joined);
  parts_.Show("BEFOREJOIN", !open);
  if (!open) parts_.SetText("BEFOREJOIN", Lang::Get("tournament_before_join"));
  const std::vector<std::string>& skins = syscode::Config::external_skin[SKIN];
  // Slots count from 1 and the vector from 0: "a|b|c|d|x" has "x" at index 4 and keeps the skin's
  // own character, while "a|b|c|d" has no fifth entry and a character is drawn.
  const bool keep = skins.size() >= KEEP_CHARACTER_SLOT && !skins[KEEP_CHARACTER_SLOT - 1].empty();
  if (!keep)
    if (auto npc = std::dynamic_pointer_cast<uibase::VuzoCharacters>(Find("NPC"))) {
      const std::string character = Text(tournament_tag_["CHARACTER"]);
      npc->Set(character.empty() ? DEFAULT_CHARACTER : character);
    }
  parts_.SetText("GOLD", Util::FormatNumber(Util::NumberVal(tournament_tag_["GOLD"])));
  // The no-break space keeps the colon on the same line as its label, as French typography wants.
  parts_.SetText("MINXPLEVEL", Lang::Get("min_lvl") + "\u00a0: " + Text(tournament_tag_["MINXPLEVEL"]));
  parts_.SetText("BOOSTERS", Lang::Get(Integer(tournament_tag_["BOOSTERS"]) != 0 ? "tournament_booster_usage_1"
                                                                                 : "tournament_booster_usage_2"));
  parts_.SetText("MAXPLAYERS", Text(tournament_tag_["MAXPLAYERS"]));
  parts_.SetText("MINPLAYERS", Text(tournament_tag_["MINPLAYERS"]));
  const int players = Integer(tournament_tag_["PLAYERS"]);
  const int places = Integer(tournament_tag_["MAXPLAYERS"]);
  parts_.SetText("PLAYERSBAR.TXT", std::to_string(players));
  // 48 players for 64 places give 0.75 of the full scale. More players than places stop at 1, and
  // no places give 0 instead of a division by zero.
  if (auto strip = Find("PLAYERSBAR.STRIP"))
    strip->SetScaleX(strip_scale_ * (places > 0 ? std::clamp(static_cast<double>(players) / places, 0.0, 1.0) : 0.0));
  // This can ask to close the window at once, when less than a second remains and the player has
  // not joined; the lines below still run on it.
  StartCountdown("TIME");
  parts_.SetText("TITLE", Text(tournament_tag_["TITLE"]));
  parts_.SetText("DESC", Text(tournament_tag_["DESCRIPTION"]));
  for (int i = 1; i <= 4; ++i)
    parts_.SetText("TOURNAMENT_RULE_" + std::to_string(i), Lang::Get("tournament_rule_" + std::to_string(i)));
  DrawConditions();
}

void TournamentWin::DrawConditions() {
  // Gold and level may just equal what is asked, but the players must be fewer than the places: 64
  // of 64 is full. Frame 1 marks a condition met, frame 2 one that is not, and joining needs all
  // three.
  const bool gold = Sys::mydata.gold >= Util::NumberVal(tournament_tag_["GOLD"]);
  const bool level = Sys::mydata.xplevel >= Util::NumberVal(tournament_tag_["MINXPLEVEL"]);
  const bool room = Integer(tournament_tag_["PLAYERS"]) < Integer(tournament_tag_["MAXPLAYERS"]);
  parts_.Frame("GOLDCHECK", gold ? 1 : 2);
  parts_.Frame("XPCHECK", level ? 1 : 2);
  parts_.Frame("PLAYERSCHECK", room ? 1 : 2);
  if (auto join = Child<uibase::VuzoButton>("BTNJOIN")) join->SetEnabled(gold && level && room);
}

void TournamentWin::DrawWait() {
  // The skin belongs to the announcement: it is cleared on entering this page, and DrawPromo
  // applies it anew on the way back.
  if (CurrentFrameLabel() != "WAIT") {
    GotoPage("WAIT");
    Sys::ClearSkin(SKIN);
  }
  parts_.SetText("RUNNINGGAMES", Util::FormatNumber(SEATS * Integer(tournament_tag_["RUNNINGGAMES"])));
  const std::vector<std::string> rankings = Sys::Split(Text(tournament_tag_["RANKINGS"]), ',');
  // Fields without a value are emptied, so nothing stays from an earlier tag: "120,45" fills the
  // first two and blanks the others.
  for (size_t i = 0; i < 4; ++i) parts_.SetText("RANKINGS" + std::to_string(i), i < rankings.size() ? rankings[i] : "");
  const std::vector<std::string> placings = Sys::Split(Text(tournament_tag_["PLACINGS"]), ',');
  for (int i = 1; i <= STEPS; ++i) {
    const size_t at = static_cast<size_t>(i - 1);
    // "1,3" puts S1 on frame 1 and S2 on frame 3. A step with no entry, or with a value outside 1
    // to 3, goes to the not-played frame and shows its own number.
    int placing = at < placings.size() ? Integer(rt::Value(placings[at])) : 0;
    if (placing < 1 || placing > 3) placing = NOT_PLAYED_FRAME;
    const std::string step = "S" + std::to_string(i);
    parts_.Frame(step, placing);
    if (placing == NOT_PLAYED_FRAME) parts_.SetText(step + ".TXT", std::to_string(i));
  }
  const int level = Integer(tournament_tag_["LEVEL"]);
  // Level 2 shows frame "L2" if there are that many chests; level 0 or one above CHESTS shows the
  // frame without a chest and hides the pipe.
  const bool chest = level >= 1 && level <= CHESTS;
  parts_.Frame("CHESTS", chest ? syscode::FrameRef("L" + std::to_string(level)) : syscode::FrameRef(NO_CHEST_FRAME));
  parts_.Show("PIPE", chest);
  const int penalty = Integer(tournament_tag_["PENALTY"]);
  // A penalty picks the frame of its own number; zero, a negative or one that reaches
  // NO_PENALTY_FRAME shows the frame for none.
  parts_.Frame("PENALTY", penalty > 0 && penalty < NO_PENALTY_FRAME ? penalty : NO_PENALTY_FRAME);
  for (const char* part : {"BTNLEAVE", "LEAVETXT", "LEAVEBG"}) parts_.Show(part, true);
  for (const char* part : {"BTNJOIN", "JOINTXT", "JOINBG", "BEFOREJOIN"}) parts_.Show(part, false);
  parts_.SetText("LEAVETXT", Lang::Get("i_give_up"));
  StartCountdown("TIMEWAIT");
  // One of these is enough to end the tournament for the player: too many penalties, a closed
  // tournament or the last step reached. OnLeave reads the result and then leaves without asking.
  tend_ =
      penalty >= END_PENALTIES || Integer(tournament_tag_["CLOSED"]) > 0 || Integer(tournament_tag_["STEP"]) >= STEPS;
  // This has to follow StartCountdown, which starts the timer and writes the same field; otherwise
  // the next tick would overwrite the closing text.
  if (tend_) {
    tournamenttimer_ = rt::Timer();
    countdown_.clear();
    parts_.SetText("TIMEWAIT", Lang::Get("tournament_end_txt"));
    parts_.SetText("LEAVETXT", Lang::Get("exit"));
  }
  ActivateChat();
}

void TournamentWin::StartCountdown(const char* field) {
  // Each tag brings a new remaining time, counted from its arrival by the local clock. Assigning
  // the timer replaces the one of the former page, and clearing countdown_ makes the first text be
  // written even if it equals the last one, as the field may be another. The direct call fills the
  // field without waiting for a tick.
  tournamentreftime_ = rt::Loop::Current().NowMs();
  tournamentremsec_ = Util::NumberVal(tournament_tag_["REMAINING"]);
  tournamentremmov_ = uibase::LabelField(Find(field));
  countdown_.clear();
  tournamenttimer_ = rt::Loop::Current().Every(TICK_MS, rt::Bind(this, &TournamentWin::UpdateCountdown));
  UpdateCountdown();
}

void TournamentWin::UpdateCountdown() {
  if (tournamentreftime_ <= 0 || !tournamentremmov_) return;
  // The time is worked out from the start, not by counting ticks, so late ticks add no error: 90
  // seconds remaining and 30400 ms gone give 90 - 30 = 60.
  const double elapsed = std::round(static_cast<double>(rt::Loop::Current().NowMs() - tournamentreftime_) / 1000.0);
  const double s = tournamentremsec_ - elapsed;
  std::string text = Util::FormatRemaining(rt::Value(s), false);
  // Below one second the timer stops and the field goes blank. As the elapsed time is rounded, 90
  // seconds end after 89.5.
  if (s < 1) {
    tournamenttimer_ = rt::Timer();
    text = " ";
  }
  if (text != countdown_) {
    countdown_ = text;
    Util::SetText(*tournamentremmov_, text);
  }
  // An announcement whose time has run out has nothing more to offer a player who is not in.
  if (s < 1 && !Joined()) syscode::WinMgr::CloseWindow(this);
}

void TournamentWin::OnJoin() {
  // The answer can come after the window has closed, so its handler captures nothing of it.
  syscode::Comm::SendCommand("ENTERTOURNAMENT", {{"ID", Text(tournament_tag_["ID"])}},
                             [](int result, const auto&) { ShowRefusal(result); });
  syscode::WinMgr::CloseWindow(this);
}

void TournamentWin::OnClose() {
  // A player who has joined only sends the request, and the window stays up; closing it is not
  // done here. One who has not joined just closes it.
  if (Joined()) return syscode::Comm::SendCommand("CHANGEWAITHALL", {{"WH", "GAME"}});
  syscode::WinMgr::CloseWindow(this);
}

void TournamentWin::OnLeave() {
  if (tend_) return GiveUp();
  syscode::UIBase::AskYesNo(Lang::Get("i_give_up"), Lang::Get("tournament_exit_msg"), Lang::Get("yes"), Lang::Get("no"),
                            rt::Bind(this, [this](const rt::Value& answer) {
                              // The first item of the answer is the number of the pressed button,
                              // and 1 is "yes", the first of the two captions.
                              if (Util::NumberVal(answer[0]) == 1) GiveUp();
                            }));
}

void TournamentWin::GiveUp() {
  // The kept tag is emptied as well, so a window opened before a new one comes finds no record in
  // Prepare and closes again.
  Sys::tag_tournament = rt::Value::MakeList();
  syscode::Comm::SendCommand("EXITTOURNAMENT", {{"WH", "GAME"}}, [](int result, const auto&) { ShowRefusal(result); });
  syscode::WinMgr::CloseWindow(this);
}

// ---- The chat ----

void TournamentWin::DrawChat() {
  auto chat = Part(CHAT);
  if (!active_ || !chat) return;
  if (auto prototype = Find("CHAT.MESSAGES.ITEMS.PROTOTYPE")) prototype->SetVisible(false);
  // The mask stays: the lines are masked by it; the bar shows once they overflow.
  parts_.Show("CHAT.SCROLLBAR", false);
  if (auto avatar = Part<syscode::AvatarMov>("CHAT.CHAT_AVATAR")) {
    avatar->internal_flipped = true;
    avatar->DisableClick();
    avatar->ShowUID(Sys::mydata.id);
  }
  // Old row images are released before the rows are drawn anew. The scroll bar and position come
  // after, as they depend on the lines now in the buffer.
  Imitation::FreeBitmapAll(Part("CHAT.MESSAGES.ITEMS").get());
  DrawChatMessages(true);
  UpdateChatScrollBar();
  UpdateChatPos();
}

void TournamentWin::ActivateChat() {
  auto chat = Part(CHAT);
  if (!chat) return;
  const bool first = !active_;
  // Set before DrawChat, which returns at once while active_ is false. Every tag on the waiting
  // page comes through here, but only the first one draws the chat in full.
  active_ = true;
  panel_.Wire(*chat, ChatBuffer(),
              {.send = rt::Bind(this, &TournamentWin::SendChat),
               .scroll = rt::Bind(this,
                                  [this](double position) {
                                    // Scrolling moves the top of the buffer first, then redraws
                                    // without a refresh.
                                    ChatBuffer().top = position;
                                    DrawChatMessages(false);
                                  }),
               .wheel = {}},
              INPUT);
  if (auto send = Part<uibase::VuzoButton>("CHAT.BTNSEND")) send->SetEnabled(true);
  if (auto bar = Part<uibase::ScrollBarMov>("CHAT.SCROLLBAR")) bar->dragging = true;
  Imitation::EnableInput(*chat, true);
  if (first) DrawChat();
}

void TournamentWin::SendChat() {
  auto chat = Part(CHAT);
  auto input = chat ? uibase::ChatPanel::Input(*chat, INPUT) : nullptr;
  if (!active_ || !input) return;
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  // The length is taken after the clean-up and in characters, not bytes, so an accented letter
  // counts once. Text that is too short stays in the field; only sent text is cleared.
  if (collation::CharacterCount(text) < static_cast<size_t>(MIN_CHAT)) return;
  syscode::Comm::SendCommand("CHATMSG", {{"MSG", text}, {"PCH", CHAT_PCH}});
  Util::SetRTLEditText(*input, "");
}

void TournamentWin::DrawChatMessages(bool refresh) {
  auto chat = Part(CHAT);
  if (!active_ || !chat) return;
  ChatBuffer().DrawMessages(*chat, refresh);
}

void TournamentWin::UpdateChatScrollBar() {
  if (auto chat = Part(CHAT)) uibase::ChatPanel::UpdateScrollBar(*chat, ChatBuffer());
}

void TournamentWin::UpdateChatPos() {
  auto chat = Part(CHAT);
  // A reader near the end follows new lines; one who has scrolled further up keeps the position,
  // and only the visible rows are redrawn.
  if (chat && uibase::ChatPanel::NearEnd(*chat, ChatBuffer(), NEAR_END_LINES)) return ScrollChatToEnd();
  DrawChatMessages(false);
}

void TournamentWin::ScrollChatToEnd() {
  if (auto chat = Part(CHAT)) uibase::ChatPanel::ScrollToEnd(*chat, ChatBuffer(), END_SLACK);
  DrawChatMessages(false);
}

void TournamentWin::OnTagsProcessed() {
  if (mc.get() != this) return;
  // The first batch after the listener was added is only noted; drawing begins with the second.
  if (!firstprocessed) {
    firstprocessed = true;
    return;
  }
  if (currenttype_ != WAIT || !active_) return;
  // The first pass that gets this far goes to the newest line whatever the position; later ones
  // leave that to UpdateChatPos.
  if (!chatshown) {
    chatshown = true;
    ScrollChatToEnd();
  }
  parts_.Show("CHAT.MESSAGES.ITEMS", true);
  DrawChatMessages(false);
  UpdateChatScrollBar();
  UpdateChatPos();
}

}  // namespace tournament
