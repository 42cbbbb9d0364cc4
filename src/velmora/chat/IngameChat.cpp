/*
 * Runs the in-match chat as one shared window, `mc`, whose lines and scroll position live in
 * `chatbuf`. Incoming lines pass the filters in `Receive` and are stored there; drawing waits for
 * the event at the end of the tag pass, and a closed window gets a bubble instead. Outgoing texts
 * go through `Hold`, which either sends them or queues them in `msgbuffer` until
 * `SendBufferedMessages` is called. `Create` must have succeeded before lines are kept, and
 * `Remove` undoes its listeners before letting the window go.
 */
#include "velmora/chat/IngameChat.h"

#include <algorithm>

#include "collation/FrenchCollation.h"
#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/VuzoButton.h"
#include "velmora/chat/ChatBubbleMov.h"
#include "velmora/chat/ChatSeams.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Imitation;
using syscode::Util;

namespace {

// Ties the class to its symbol name, so that `MakeSymbol` in `Create` can yield an `IngameChat`
// and the cast there succeeds.
const rt::SymbolClasses::Registration<IngameChat> WINDOW(IngameChat::SYMBOL);

constexpr double MOBILE_SCALE = 1.5;
constexpr double HEIGHT_MARGIN = 20;
// The `VERTICAL_` pair places the window from the left and bottom edges in the vertical layout,
// the `ROW_` pair from the right edge and the top of the map otherwise.
constexpr double VERTICAL_X = 5;
constexpr double VERTICAL_BOTTOM = 130;
constexpr double ROW_RIGHT = 10;
constexpr double ROW_TOP = 15;
constexpr const char* CLOSE_ICON = "X";
/// The window's name on the mirror root, where it lies beside the game screen.
constexpr const char* WINDOW_NAME = "INGAMECHAT";

void SendMessageCommand(const std::string& text) {
  syscode::ChatHost::Current().send_command("MESSAGE", rt::XmlAttributes{{"TO", 0}, {"TEXT", text}}, {});
}

double StageWidth() { return Imitation::stage ? Imitation::stage->StageWidth() : 0; }
double StageHeight() { return Imitation::stage ? Imitation::stage->StageHeight() : 0; }

}  // namespace

// The order of the tests matters: a friendly room ("F") has the chat on whatever the player's
// `CHAT_OFF` flag says, but never without a seat, under a chat ban or in a mini tournament.
// Elsewhere the flag decides: a `chatstate` of 9 contains bit 8 and turns the chat off, 7 does
// not.
bool IngameChat::IsChatEnabled() {
  if (Game::iam == 0 || syscode::Sys::mydata.chatban || Game::isminitournament) return false;
  if (Game::roomtype == "F") return true;
  if (!Game::ValidSeat(Game::iam)) return false;
  return (Game::players[static_cast<size_t>(Game::iam)].chatstate & MatchPlayer::CHAT_OFF) == 0;
}

// Numbers start at 1 so that 0 can mean an ordinary text; `SendEmoticon` takes the same numbers.
// The whole text must match, so an emoticon inside a sentence is not found.
int IngameChat::EmoticonOf(const std::string& text) {
  const auto& emoticons = syscode::Config::emoticons;
  for (size_t i = 0; i < emoticons.size(); ++i)
    if (text == emoticons[i]) return static_cast<int>(i) + 1;
  return 0;
}

std::shared_ptr<rt::TextField> IngameChat::Input() const { return uibase::ChatPanel::Input(*this); }

double IngameChat::MaskHeight() const { return uibase::ChatPanel::MaskHeight(*this); }

void IngameChat::Create() {
  if (mc) return;
  ProvideChatSeams();
  auto window = std::dynamic_pointer_cast<IngameChat>(syscode::WinMgr::MakeSymbol(SYMBOL));
  // `mc` is set only once both the window and the root exist, so after a failure it stays null and
  // a later call can try again.
  if (!window || !Imitation::rootmc) return;
  mc = window;
  window->SetName(WINDOW_NAME);
  Imitation::rootmc->AddChild(window);
  Imitation::GotoFrame(*window, syscode::Config::mobile ? MOBILE_FRAME : DESKTOP_FRAME);
  Util::StopAllChildrenMov(window.get());
  // The buffer has to exist before `SetUp`, which hands it to the panel by reference.
  window->chatbuf = std::make_shared<syscode::ChatMessageBuffer>();
  window->chatbuf->num = ROWS;
  window->chatbuf->click_enabled = false;
  window->SetUp();
  // These switches are static and outlive a window, so each new one starts with nobody muted.
  mute1 = false;
  mute2 = false;
  disabled = false;
  window->tagslistener_ =
      Imitation::AddGlobalListener(Game::EVENT_TAGS_PROCESSED, [](rt::Event&) { OnGameTagsProcessed(); });
  if (auto* close = dynamic_cast<uibase::VuzoButton*>(window->ChildByName("BTNX").get())) {
    close->SetIcon(CLOSE_ICON);
    close->AddEventClick([](syscode::TouchEvent&) { Hide(); });
  }
  // The window starts hidden, so lines appear as bubbles until `Show` is called.
  window->SetVisible(false);
  window->UpdateChatState();
}

void IngameChat::SetUp() {
  DrawChatMessages(false);
  panel_.Wire(*this, *chatbuf,
              {rt::Bind(this, &IngameChat::OnSendClick), rt::Bind(this, &IngameChat::OnScroll),
               rt::Bind(this, &IngameChat::OnWheel)});
  // With `refresh` set the draw also happens while the chat is off, which the first call would
  // skip.
  DrawChatMessages(true);
}

void IngameChat::UpdateChatState() {
  const bool on = IsChatEnabled();
  for (const char* part : {"INPUT", "INPUTBG", "BTNSEND", "MESSAGES"})
    if (auto child = ChildByName(part)) child->SetVisible(on);
  if (auto bar = ChildByName("SCROLLBAR")) bar->SetAlpha(on ? 1 : 0);
  // The status bar's sign is the reverse of the chat parts: it shows exactly when the chat is off.
  if (auto container = std::dynamic_pointer_cast<rt::Container>(Standings::StatusBar()))
    if (auto sign = container->ChildByName("DISABLED")) sign->SetVisible(!on);
  Imitation::UpdateAll(this);
}

void IngameChat::Show() {
  if (!mc) {
    Create();
    // `Create` can fail and leave `mc` null; everything below needs the window.
    if (!mc) return;
  } else {
    BringToFront();
  }
  // Placed only when it was hidden, so calling `Show` on an open window does not undo the player's
  // dragging.
  if (!mc->Visible()) Align();
  mc->SetVisible(true);
  rt::Loop::Current().Post(rt::Bind(mc.get(), &IngameChat::TakeInput));
  Imitation::UpdateAll(mc.get());
}

void IngameChat::TakeInput() {
  // This runs from a posted call, and the window may have been hidden again since `Show` posted
  // it.
  if (!Visible()) return;
  if (auto input = ChildByName("INPUT")) Imitation::EnableInput(*input, true);
  if (auto field = Input()) Imitation::SetFocus(*field);
  StartDrag();
}

void IngameChat::StartDrag() {
  auto header = ChildByName("HEADER");
  if (!header) return;
  Imitation::AddEventMouseDown(*header, rt::Bind(this, [this](syscode::TouchEvent& event) {
    if (!Parent()) return;
    // The pointer is converted to the parent's coordinates, the ones `X` and `Y` use. Grabbed at
    // 120 with the window at 100, the offset is 20; a move to 150 then puts the window at 130.
    const rt::Point pointer = Imitation::GlobalToLocal({event.stageX, event.stageY}, *Parent());
    dragoffset_ = {pointer.x - X(), pointer.y - Y()};
    dragging_ = true;
  }));
  Imitation::AddEventMouseUp(*header, rt::Bind(this, [this] { dragging_ = false; }));
  // The move listener sits on the stage, so the drag goes on when the pointer leaves the header.
  // It is added once per window and kept, because `Remove` needs the same handler to take it off.
  if (!movelistener_) {
    movelistener_ = std::make_shared<std::function<void(rt::Event&)>>(rt::Bind(this, &IngameChat::OnPointerMove));
    Imitation::AddStageEventListener(rt::events::MOUSE_MOVE, movelistener_);
  }
}

void IngameChat::OnPointerMove(rt::Event& event) {
  auto* pointer = dynamic_cast<rt::MouseEvent*>(&event);
  if (!dragging_ || !pointer || !Parent()) return;
  const rt::Point at = Imitation::GlobalToLocal({pointer->stageX, pointer->stageY}, *Parent());
  SetPosition(at.x - dragoffset_.x, at.y - dragoffset_.y);
}

void IngameChat::Align() {
  if (!mc) return;
  const double scale = Game::boxscale * (syscode::Config::mobile ? MOBILE_SCALE : 1);
  // Back to scale 1 first, so that the height measured next is the natural one and not the result
  // of an earlier call.
  mc->SetScale(1);
  const double natural = std::max(1.0, mc->Height());
  const double wanted = std::max(1.0, Map::cleanheight - HEIGHT_MARGIN);
  // The smaller scale wins. With a natural height of 600 and a `cleanheight` of 500, 480 is wanted
  // and the limit is 0.8, even if the box scale asks for 1.5. The position below uses the scaled
  // size, so it must come after this.
  mc->SetScale(std::min(wanted / natural, scale));
  if (Map::verticallayout)
    mc->SetPosition(VERTICAL_X, StageHeight() - mc->Height() - VERTICAL_BOTTOM);
  else
    mc->SetPosition(StageWidth() - mc->Width() - ROW_RIGHT, Map::cleany + ROW_TOP);
}

void IngameChat::Hide() {
  if (!mc) return;
  mc->SetVisible(false);
  // Ends a drag in progress; otherwise pointer moves would go on shifting the hidden window.
  mc->dragging_ = false;
  if (auto input = mc->ChildByName("INPUT")) Imitation::EnableInput(*input, false);
  Imitation::UpdateAll(mc.get());
}

void IngameChat::BringToFront() {
  if (!mc || !mc->Parent()) return;
  rt::Container* parent = mc->Parent();
  parent->SetChildIndex(mc.get(), parent->NumChildren() - 1);
}

void IngameChat::Remove() {
  if (!mc) return;
  // Holds the window until the end of the method, while the parent and `mc` give up their
  // references.
  std::shared_ptr<IngameChat> window = mc;
  window->tagslistener_.Disconnect();
  window->panel_.Unwire();
  if (window->movelistener_) Imitation::RemoveStageEventListener(rt::events::MOUSE_MOVE, window->movelistener_);
  // `Hide` works through `mc`, so it has to run before `mc` is cleared.
  Hide();
  if (auto* parent = window->Parent()) parent->RemoveChild(window.get());
  mc = nullptr;
}

void IngameChat::tagproc_MESSAGE(const rt::Value& tag) {
  if (mc) mc->Receive(tag);
}

void IngameChat::Receive(const rt::Value& tag) {
  if (!IsChatEnabled() || disabled) return;
  const std::string from = Util::StringVal(tag["FROM"]);
  // A line without `FROM` counts as the player's own. Otherwise the number must read back as the
  // same text, so "02" is turned down although it looks like seat 2.
  const int seat = from.empty() ? Game::iam : syscode::IntVal(from);
  // A line from no seat of the match names nobody: it is dropped.
  if (!Game::ValidSeat(seat) || (!from.empty() && std::to_string(seat) != from)) return;
  if ((mute1 && seat == Game::myopp1) || (mute2 && seat == Game::myopp2)) return;
  const rt::Value* user = syscode::Friends::GetUser(rt::Value(Game::players[static_cast<size_t>(seat)].id));
  if (user && Util::NumberVal((*user)["flag"]) == syscode::Friends::FLAG_BLOCKED) return;

  const std::string text = Util::StringVal(tag["MSG"]);
  const int emoticon = EmoticonOf(text);
  const bool played = emoticon && MatchParts::Current().standings->ShowEmotion(seat, emoticon);
  // Taken before the line is added, because the test below asks where the view stood relative to
  // the old end.
  const double oldfull = chatbuf->fullheight;
  auto prototype = std::dynamic_pointer_cast<rt::Container>(Find("MESSAGES.ITEMS.PROTOTYPE"));
  if (!chatbuf->AddChatMessage(tag, prototype.get())) return;
  // With an old height of 200, a mask of 100 and lines of 15, the limit is 200 - 100 - 30 = 70. A
  // view at 80 jumps to the new end; one at 60 stays, as the player is reading older lines.
  if (chatbuf->top > oldfull - MaskHeight() - FOLLOW_LINES * chatbuf->default_line_height)
    chatbuf->top = chatbuf->fullheight - MaskHeight();
  // An emoticon that the standings have already played gets no bubble as well.
  if (!Visible() && !played) ShowBubble(seat, text, emoticon);
}

// `Receive` only stores lines, so several of them in one pass cost a single draw here.
void IngameChat::OnGameTagsProcessed() {
  if (!mc || !IsChatEnabled()) return;
  mc->DrawChatMessages(false);
  mc->UpdateScrollBar();
}

void IngameChat::DrawChatMessages(bool refresh) {
  if (!chatbuf || !ChildByName("MESSAGES")) return;
  if (!IsChatEnabled() && !refresh) return;
  chatbuf->DrawMessages(*this, refresh);
}

void IngameChat::OnSendClick() {
  auto input = Input();
  if (!input) return;
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  // A text that is too short stays in the field, so the player can go on typing.
  if (collation::CharacterCount(text) < MIN_TEXT) return;  // a letter with an accent is one
  Hold(text);
  Util::SetRTLEditText(*input, "");
}

void IngameChat::Hold(const std::string& text) {
  if (Game::KeepBufferedMessages())
    msgbuffer.push_back(text);
  else
    SendMessageCommand(text);
}

void IngameChat::SendText(const std::string& text) {
  // Quick texts are not cleaned; like every value they are escaped as the command is written.
  if (mc)
    mc->Hold(text);
  else
    SendMessageCommand(text);
}

void IngameChat::SendEmoticon(int number) {
  // Valid numbers run from 1 to the size of the list; number 3 sends entry 2.
  if (!mc || number < 1 || number > static_cast<int>(syscode::Config::emoticons.size())) return;
  mc->Hold(std::string(syscode::Config::emoticons[static_cast<size_t>(number - 1)]));
}

void IngameChat::SendBufferedMessages() {
  if (!mc || Game::KeepBufferedMessages()) return;
  for (const std::string& text : mc->msgbuffer) SendMessageCommand(text);
  mc->msgbuffer.clear();
}

void IngameChat::OnScroll(double position) {
  chatbuf->top = position;
  // The redraw is posted to the loop instead of being done inside the scroll callback.
  DrawLater();
}

void IngameChat::DrawLater() { rt::Loop::Current().Post(rt::Bind(this, &IngameChat::DrawChatMessages, false)); }

void IngameChat::OnWheel(rt::Event& event) {
  auto* wheel = dynamic_cast<rt::MouseEvent*>(&event);
  if (!wheel || !chatbuf) return;
  // Content shorter than the mask would give a negative limit, and `std::clamp` requires its upper
  // bound not to lie below the lower one.
  const double lowest = std::max(0.0, chatbuf->fullheight - MaskHeight());
  // A positive `delta` moves towards older lines: from 30, one step with lines of 15 gives 15, and
  // the next ones stop at 0.
  chatbuf->top = std::clamp(chatbuf->top - wheel->delta * chatbuf->default_line_height, 0.0, lowest);
  DrawLater();
  UpdateScrollBar();
}

void IngameChat::UpdateScrollBar() {
  if (chatbuf) uibase::ChatPanel::UpdateScrollBar(*this, *chatbuf);
}

void IngameChat::SysMsg(const std::string& text) {
  auto prototype = std::dynamic_pointer_cast<rt::Container>(Find("MESSAGES.ITEMS.PROTOTYPE"));
  chatbuf->AddSysMsg(text, prototype.get());
  DrawChatMessages(false);
  // Unlike `Receive`, this goes to the end wherever the view stood.
  chatbuf->top = chatbuf->fullheight - MaskHeight();
  UpdateScrollBar();
}

void IngameChat::ShowBubble(int player, const std::string& text, int emoticon) {
  rt::Container* screen = MatchParts::Current().screen->Screen();
  if (!screen || !Game::ValidSeat(player)) return;
  auto bubble = ChatBubbleMov::Make(text, emoticon);
  if (!bubble) return;
  screen->AddChild(bubble);
  const std::optional<rt::Point> box = MatchParts::Current().standings->BoxPosition(player);
  // Without a score box the offsets count from the stage's corner.
  const rt::Point at = box.value_or(rt::Point{0, 0});
  const rt::Point local = Imitation::GlobalToLocal(
      {at.x + ChatBubbleMov::OFFSET_X * Game::boxscale, at.y + ChatBubbleMov::OFFSET_Y * Game::boxscale}, *screen);
  // Keeps the bubble from starting beyond the left or top edge of the screen.
  bubble->SetPosition(std::max(local.x, ChatBubbleMov::MIN_X), std::max(local.y, 0.0));
  bubble->BubbleIn();
}

}  // namespace velmora
