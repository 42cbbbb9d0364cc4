/*
 * Runs the chat panel of the result window; one panel lives at a time, held by the static mc from
 * Init to Remove. Incoming tags pass from the static entry to Receive, which only adds lines to
 * the buffer; the drawing follows on the GAMETAGSPROCESSED event, so several messages can share
 * one redraw. Outgoing texts pass through Hold, which sends them or queues them while the match
 * keeps messages back, and SendBufferedMessages empties that queue once the hold is over.
 */
#include "gameover/GameOverChat.h"
#include "gameover/GameOverHost.h"

#include <algorithm>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/api/InGameChatApi.h"
#include "syscode/api/MatchApi.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "uibase/widgets/ChatPanel.h"

namespace gameover {

using syscode::Imitation;
using syscode::Util;

namespace {

void SendMessageCommand(const std::string& text) {
  syscode::Comm::SendCommand("MESSAGE", rt::XmlAttributes{{"TO", 0}, {"TEXT", text}});
}

bool HoldsMessages() {
  syscode::MatchApi* match = syscode::MatchApi::Get();
  return match && match->KeepBufferedMessages();
}

}  // namespace

// Take the buffer before RemoveInGameChat, since it is reached through the live chat window; the
// shared pointer then keeps the lines.
std::shared_ptr<syscode::ChatMessageBuffer> GameOverChat::TakeInGameBuffer() {
  syscode::InGameChatApi* chat = syscode::InGameChatApi::Get();
  return chat ? chat->Buffer() : nullptr;
}

void GameOverChat::RemoveInGameChat() {
  if (syscode::InGameChatApi* chat = syscode::InGameChatApi::Get()) chat->Remove();
}

// Evaluated afresh on each call, so a changed chat state affects the next tag. The bit test reads
// chatstate 12 (8 + 4) as off and 7 as on.
bool GameOverChat::IsChatEnabled() const {
  syscode::MatchApi* match = syscode::MatchApi::Get();
  if (!match || match->iam() == 0 || syscode::Sys::mydata.chatban || match->isminitournament()) return false;
  const syscode::MatchSeat* me = match->SeatOf(match->iam());
  return me && (me->chatstate & CHAT_OFF_BIT) == 0;
}

std::shared_ptr<rt::TextField> GameOverChat::Input() const { return uibase::ChatPanel::Input(*this); }

double GameOverChat::MaskHeight() const { return uibase::ChatPanel::MaskHeight(*this); }

// A second call while a panel lives changes nothing and ignores its buffer. The panel must already
// be owned by a shared_ptr, as shared_from_this requires; mc then keeps it alive until Remove.
void GameOverChat::Init(std::shared_ptr<syscode::ChatMessageBuffer> buffer) {
  if (mc) return;
  mc = std::static_pointer_cast<GameOverChat>(shared_from_this());
  Util::StopAllChildrenMov(this);
  chatbuf = buffer ? std::move(buffer) : std::make_shared<syscode::ChatMessageBuffer>();
  chatbuf->num = ROWS;
  chatbuf->click_enabled = false;
  DrawLines(false);
  panel_.Wire(*this, *chatbuf,
              {rt::Bind(this, &GameOverChat::OnSendClick), rt::Bind(this, &GameOverChat::OnScroll),
               rt::Bind(this, &GameOverChat::OnWheel)});
  DrawLines(true);
  tagslistener_ = Imitation::AddGlobalListener(GAMETAGSPROCESSED, rt::Bind(this, &GameOverChat::OnGameTagsProcessed));
  ShowChatState();
}

void GameOverChat::DrawLines(bool refresh) {
  if (chatbuf) chatbuf->DrawMessages(*this, refresh);
}

void GameOverChat::tagproc_MESSAGE(const rt::Value& tag) {
  if (mc) mc->Receive(tag);
}

// The match pointer needs no test of its own, because IsChatEnabled has already refused a null
// one. A tag without FROM counts as the player's own line, and lines from unknown seats or blocked
// users are dropped.
void GameOverChat::Receive(const rt::Value& tag) {
  if (!IsChatEnabled() || !chatbuf) return;
  syscode::MatchApi* match = syscode::MatchApi::Get();
  const std::string from = Util::StringVal(tag["FROM"]);
  const int seat = from.empty() ? match->iam() : syscode::IntVal(from);
  const syscode::MatchSeat* sender = match->SeatOf(seat);
  if (!sender) return;
  const rt::Value* user = syscode::Friends::GetUser(rt::Value(sender->id));
  if (user && Util::NumberVal((*user)["flag"]) == syscode::Friends::FLAG_BLOCKED) return;
  const double oldfull = chatbuf->fullheight;
  auto prototype = std::dynamic_pointer_cast<rt::Container>(Find("MESSAGES.ITEMS.PROTOTYPE"));
  if (!chatbuf->AddChatMessage(tag, prototype.get())) return;
  // The view follows a new line only if it stood within two lines of the old end, so a reader
  // further up is not pulled away. With an old height of 400, a mask of 300 and lines of 20 the
  // limit is 60: a top of 100 follows, 50 stays. The old height has to be read before the line is
  // added.
  if (chatbuf->top > oldfull - MaskHeight() - 2 * chatbuf->default_line_height)
    chatbuf->top = chatbuf->fullheight - MaskHeight();
}

void GameOverChat::OnGameTagsProcessed() {
  if (!IsChatEnabled()) return;
  DrawLines(false);
  UpdateScrollBar();
}

void GameOverChat::OnSendClick() {
  auto input = Input();
  if (!input) return;
  const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*input));
  // A text that is too short stays in the field, since the clearing comes after this check.
  if (text.size() < MIN_TEXT) return;
  Hold(text);
  Util::SetRTLEditText(*input, "");
}

void GameOverChat::Hold(const std::string& text) {
  if (HoldsMessages())
    msgbuffer.push_back(text);
  else
    SendMessageCommand(text);
}

void GameOverChat::SendText(const std::string& text) { Hold(text); }

// Counts from 1, so 1 picks entry 0; numbers outside the list are ignored.
void GameOverChat::SendEmoticon(int n) {
  if (n < 1 || n > static_cast<int>(syscode::Config::emoticons.size())) return;
  Hold(std::string(syscode::Config::emoticons[static_cast<size_t>(n - 1)]));
}

// Does nothing while the match still holds messages, so it has to be called after the hold ends.
// Clearing the queue keeps a second call from sending the texts twice.
void GameOverChat::SendBufferedMessages() {
  if (HoldsMessages()) return;
  for (const std::string& text : msgbuffer) SendMessageCommand(text);
  msgbuffer.clear();
}

void GameOverChat::SysMsg(const std::string& text) {
  if (!chatbuf) return;
  auto prototype = std::dynamic_pointer_cast<rt::Container>(Find("MESSAGES.ITEMS.PROTOTYPE"));
  chatbuf->AddSysMsg(text, prototype.get());
  GoBottom();
}

void GameOverChat::GoBottom() {
  if (!chatbuf) return;
  chatbuf->top = chatbuf->fullheight - MaskHeight();
  UpdateScrollBar();
  DrawLines(true);
}

void GameOverChat::OnScroll(double position) {
  if (!chatbuf) return;
  chatbuf->top = position;
  rt::Loop::Current().Post(rt::Bind(this, &GameOverChat::DrawLines, false));
}

void GameOverChat::OnWheel(rt::Event& event) {
  auto* wheel = dynamic_cast<rt::MouseEvent*>(&event);
  if (!wheel || !chatbuf || !Visible()) return;
  // A conversation shorter than the mask gives 0 here, which keeps the clamp's upper bound from
  // falling below its lower one. A positive delta moves up: top 100, delta 3 and lines of 20 give
  // 40.
  const double lowest = std::max(0.0, chatbuf->fullheight - MaskHeight());
  chatbuf->top = std::clamp(chatbuf->top - wheel->delta * chatbuf->default_line_height, 0.0, lowest);
  OnScroll(chatbuf->top);
  UpdateScrollBar();
}

void GameOverChat::UpdateScrollBar() {
  if (chatbuf) uibase::ChatPanel::UpdateScrollBar(*this, *chatbuf);
}

void GameOverChat::ShowChatState() {
  const bool on = IsChatEnabled();
  for (const char* part : {"INPUT", "BTNSEND", "MESSAGES"})
    if (auto child = ChildByName(part)) child->SetVisible(on);
  if (auto bar = ChildByName("SCROLLBAR")) bar->SetAlpha(on ? 1 : 0);
  Imitation::UpdateAll(this);
}

void GameOverChat::Show() {
  SetVisible(true);
  if (auto input = ChildByName("INPUT")) Imitation::EnableInput(*input, true);
  if (auto input = Input()) Imitation::SetFocus(*input);
}

void GameOverChat::Hide() {
  if (!mc) return;
  mc->SetVisible(false);
  if (auto input = mc->ChildByName("INPUT")) Imitation::EnableInput(*input, false);
}

void GameOverChat::BringToFront() {
  if (!mc) return;
  if (auto* parent = mc->Parent()) parent->SetChildIndex(mc.get(), parent->NumChildren() - 1);
}

// The local copy keeps the panel alive while its listeners are cut, and clearing mc lets a later
// Init start a new one.
void GameOverChat::Remove() {
  if (!mc) return;
  std::shared_ptr<GameOverChat> panel = mc;
  panel->tagslistener_.Disconnect();
  panel->panel_.Unwire();
  mc = nullptr;
}

}  // namespace gameover
