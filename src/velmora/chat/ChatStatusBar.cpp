/*
 * Rebuilds the chat bar inside the score boxes from the state of the match, the player and the
 * chat window. UpdateChatButtons is the centre: it places the bar, decides whether it is offered
 * at all, and binds the parts of the frame it stands on. The tap handlers change a frame, a flag
 * or the line shown and then call it again, at once or by a timer. The state is static, so it
 * outlasts any one bar clip, and the bar itself is looked up anew each time.
 */
#include "velmora/chat/ChatStatusBar.h"

#include <algorithm>
#include <vector>

#include "runtime/codec/XmlAttributes.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/MatchApi.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/chat/ChatMessageBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/hall/Standings.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

using syscode::Imitation;
using syscode::Util;

namespace {

constexpr int COMPETITION_CHAT_UNLOCK = 3;
/// Bars and switches a player cannot use are half transparent.
constexpr double DIMMED = 0.5;
constexpr int SWITCH_FRAME = 4;
constexpr size_t MIN_BAR_TEXT = 1;

std::shared_ptr<rt::DisplayObject> Part(const rt::Container& bar, const std::string& name) {
  return bar.ChildByName(name);
}

void Show(const rt::Container& bar, const std::string& name, bool visible) {
  if (auto part = Part(bar, name)) part->SetVisible(visible);
}

void Click(const rt::Container& bar, const std::string& name, syscode::TouchFunction handler) {
  auto part = Part(bar, name);
  if (!part) return;
  // The bar is rebuilt again and again, so the old handler goes before a new one is added;
  // otherwise one tap would act several times. An empty handler just clears the part.
  Imitation::RemoveEvents(part.get());
  if (handler) Imitation::AddEventClick(*part, std::move(handler));
}

bool QuestionShown() {
  return (MCQuestionMov::mc && MCQuestionMov::mc->Visible()) ||
         (GuessQuestionMov::mc && GuessQuestionMov::mc->Visible());
}

const MatchPlayer* Seat(int seat) {
  return Game::ValidSeat(seat) ? &Game::players[static_cast<size_t>(seat)] : nullptr;
}

/// The player's record exists with the chat on, and so does at least one opponent's.
bool AnyoneCanChat() {
  const MatchPlayer* me = Seat(Game::iam);
  if (!me || me->chatstate != 0) return false;
  const MatchPlayer* o1 = Seat(Game::myopp1);
  const MatchPlayer* o2 = Seat(Game::myopp2);
  return (o1 && o1->chatstate == 0) || (o2 && o2->chatstate == 0);
}

bool CompetitionChat() {
  return Game::roomtype == "C" && !syscode::Sys::mydata.chatban &&
         syscode::Sys::mydata.Unlocked(COMPETITION_CHAT_UNLOCK);
}

bool Blocked(int seat) {
  const MatchPlayer* player = Seat(seat);
  if (!player) return false;
  const rt::Value* user = syscode::Friends::GetUser(rt::Value(syscode::ToInt<int64_t>(player->id)));
  return user && Util::NumberVal((*user)["flag"]) == syscode::Friends::FLAG_BLOCKED;
}

std::shared_ptr<rt::Clip> ClipOf(const rt::Container& bar, const std::string& name) {
  return std::dynamic_pointer_cast<rt::Clip>(Part(bar, name));
}

}  // namespace

std::shared_ptr<rt::Clip> ChatStatusBar::Bar() {
  return Standings::mc ? std::dynamic_pointer_cast<rt::Clip>(Standings::mc->ChildByName("STATUS")) : nullptr;
}

// Phases that share their quick texts share a word. The empty word makes BuildQuickTexts keep the
// set it used last.
std::string ChatStatusBar::WordOfState(int state) {
  switch (state) {
    case 1: return "base";
    case 2:
    case 3: return "spreading";
    case 4: return "war";
    case 5:
    case 15: return "end";
    default: return "";
  }
}

// The word "spreading" with 2 gives "chat_default_text_spreading2".
std::string ChatStatusBar::QuickTextId(const std::string& word, int n) {
  return "chat_default_text_" + word + std::to_string(n);
}

// This only changes the frame; callers follow it with UpdateChatButtons, some after a delay, to
// bind the parts of the new frame.
void ChatStatusBar::GoTo(int frame) {
  if (auto bar = Bar()) Imitation::GotoFrame(*bar, frame);
}

void ChatStatusBar::UpdateChatButtons() {
  auto bar = Bar();
  if (!bar) return;
  // Cleared before everything else, because BuildHome binds it again only while no question is
  // shown; a handler from an earlier build would otherwise stay active.
  Click(*bar, "CHATBTN", {});
  bar->SetVisible(true);
  bar->SetScale(Game::boxscale);

  const bool matchscreen = syscode::Sys::screen.starts_with("MAP");
  const MatchPlayer* o1 = Seat(Game::myopp1);
  const MatchPlayer* o2 = Seat(Game::myopp2);
  // Both opponents must have an id of -1 or lower: ids -1 and -2 withdraw the bar, while -1 and 12
  // do not.
  const bool tworobots = o1 && o2 && o1->id <= -1 && o2->id <= -1;
  const bool friendly = Game::roomtype == "F";
  const bool question = QuestionShown();
  const bool seat = Game::iam != 0;
  const double level = syscode::Sys::mydata.xplevel;

  const double stagewidth = Imitation::stage ? Imitation::stage->StageWidth() : 0;
  const double stageheight = Imitation::stage ? Imitation::stage->StageHeight() : 0;
  // The scale was set above because the bar's own size enters here. On a stage 1000 wide, a bar
  // 200 wide at boxscale 1 stands at x = 1000 - 200 - 4 = 796.
  if (Map::verticallayout)
    bar->SetPosition(0, stageheight - bar->Height() - BOTTOM_MARGIN * Game::boxscale);
  else
    bar->SetPosition(stagewidth - bar->Width() - RIGHT_MARGIN * Game::boxscale, 0);

  // A player whose chat is off is moved to the CHAT_OFF frame from whichever frame the bar shows.
  // This comes before the frame tests below, so that they build the switch that turns the chat on
  // again.
  if (matchscreen && seat && !IngameChat::IsChatEnabled() && level >= syscode::Config::ULL_CHAT &&
      bar->CurrentFrame() != CHAT_OFF)
    Imitation::GotoFrame(*bar, CHAT_OFF);
  // The conditional operator binds last, so the whole test before it picks the frame. Mobile
  // always gets COMPACT; on desktop HOME needs a competition chat, or a friendly match in which
  // someone can chat.
  firstframe = syscode::Config::mobile || !(CompetitionChat() || (friendly && AnyoneCanChat())) ? COMPACT : HOME;
  // The alpha also serves as a lock: OnChatClick ignores BTN2 while it is below 1.
  const bool quickdimmed = friendly && !AnyoneCanChat();
  for (const char* name : {"BTN2", "ICON2"})
    if (auto part = Part(*bar, name)) part->SetAlpha(quickdimmed ? DIMMED : 1);

  // A friendly match needs no level, but the ban, the seat, the screen, the robots and the mini
  // tournament count there too.
  const bool offered = matchscreen && !tworobots && seat && !syscode::Sys::mydata.chatban && !Game::isminitournament &&
                       (level >= syscode::Config::ULL_CHAT || friendly);
  if (!offered) {
    bar->SetVisible(false);
    Imitation::DeleteEventGroup(*bar);
    // The text listener is attached to the stage, not to the bar, so it is removed separately. The
    // pointer is kept, and BuildHome uses it again.
    if (inputlistener_) Imitation::RemoveStageEventListener(rt::events::TEXT_INPUT, inputlistener_);
    return;
  }
  const int frame = bar->CurrentFrame();
  // Either home frame is moved to firstframe, so a bar on COMPACT becomes HOME once typing is
  // possible. The other frames stay as the player left them across rebuilds.
  if (frame == HOME || frame == COMPACT) {
    Imitation::GotoFrame(*bar, firstframe);
    BuildHome(*bar, question);
    BuildLines(*bar);
  }
  if (bar->CurrentFrame() == EMOTICONS)
    for (int n = 1; n <= 3; ++n) Click(*bar, "EMO" + std::to_string(n), &ChatStatusBar::OnEmotionClick);
  if (bar->CurrentFrame() == QUICKTEXTS) BuildQuickTexts(*bar);
  if (bar->CurrentFrame() == SETTINGS) BuildSettings(*bar);
  if (bar->CurrentFrame() == CHAT_OFF) {
    if (auto disable = ClipOf(*bar, "DISABLE")) {
      Imitation::GotoFrame(*disable, SWITCH_FRAME);
      UpdateSlide(*disable, true);
    }
    Click(*bar, "DISABLE", [](syscode::TouchEvent&) { OnChatEnableClick(); });
  }
  Click(*bar, "BACKBTN", &ChatStatusBar::OnChatClick);
  Imitation::UpdateAll(bar.get());
}

void ChatStatusBar::BuildHome(rt::Clip& bar, bool question) {
  // In state 4 a player who is neither offender nor defender only watches, so the chat may be
  // opened even over a question.
  const bool passive = Game::state == 4 && Game::iam != Game::offender && Game::iam != Game::defender;
  if (Part(bar, "CHATBTN") && Part(bar, "BASE")) {
    // The question is tested again at the tap, since one may have appeared after this build.
    // Hiding an open chat window needs no such test.
    if (!question)
      Click(bar, "CHATBTN", [passive](syscode::TouchEvent&) {
        if (IngameChat::mc && IngameChat::mc->Visible())
          IngameChat::Hide();
        else if (!QuestionShown() || passive)
          IngameChat::Show();
      });
    if (bar.CurrentFrame() == HOME) {
      Click(bar, "BASE", {});
      if (!question)
        Click(bar, "BASE", [](syscode::TouchEvent&) {
          if (IngameChat::mc && IngameChat::mc->Visible()) IngameChat::Hide();
          StartTyping();
        });
      if (auto input = Part(bar, "INPUT")) Imitation::EnableInput(*input, !question);
      Show(bar, "FADE", question);
      // Removing before adding keeps a single listener through all rebuilds. The same shared
      // pointer is passed both times, so that the removal can match what was added.
      if (inputlistener_) Imitation::RemoveStageEventListener(rt::events::TEXT_INPUT, inputlistener_);
      if (!question) {
        if (!inputlistener_)
          inputlistener_ = std::make_shared<std::function<void(rt::Event&)>>(&ChatStatusBar::OnInputKey);
        Imitation::AddStageEventListener(rt::events::TEXT_INPUT, inputlistener_);
      }
      // StartTyping hides BTNUP, so a hidden arrow means that the player is typing, and a rebuild
      // in the middle of it keeps the send button.
      auto up = Part(bar, "BTNUP");
      Show(bar, "BTNSEND", up && !up->Visible());
    }
  }
  for (const char* name : {"BTN1", "BTN2", "BTN3"})
    Click(bar, name, question ? syscode::TouchFunction() : syscode::TouchFunction(&ChatStatusBar::OnChatClick));
  Click(bar, "BTNUP", &ChatStatusBar::OnArrowClick);
  Click(bar, "BTNDOWN", &ChatStatusBar::OnArrowClick);
}

void ChatStatusBar::BuildLines(rt::Clip& bar) {
  const auto buffer = IngameChat::mc ? IngameChat::mc->chatbuf : nullptr;
  const int lines = buffer ? static_cast<int>(buffer->allmsg.size()) : 0;
  // A changed count jumps to the newest line: with 5 lines the position becomes 4. An unchanged
  // count keeps the line the player paged to. An empty list gives -1, which the range test below
  // turns into an empty field.
  if (lines != chatlength) {
    chatlength = lines;
    current_pos = chatlength - 1;
  }
  // An arrow with nowhere to go is faded by alpha and not hidden, because BuildHome would read a
  // hidden BTNUP as typing.
  if (auto up = Part(bar, "BTNUP")) up->SetAlpha(current_pos > 0 ? 1 : 0);
  if (auto down = Part(bar, "BTNDOWN")) down->SetAlpha(current_pos < chatlength - 1 ? 1 : 0);
  auto field = Util::FieldOf(Part(bar, "MESSAGES"));
  if (!field) return;
  if (buffer && lines > 0 && current_pos >= 0 && current_pos < lines) {
    const syscode::ChatMessage& line = buffer->Line(static_cast<size_t>(current_pos));
    field->SetText(line.message);
    Util::SetColor(*field, syscode::MatchApi::SeatColourOf(line.userid));
  } else {
    field->SetText("");
  }
}

void ChatStatusBar::BuildQuickTexts(rt::Clip& bar) {
  const std::string word = WordOfState(Game::state);
  if (!word.empty()) chatstate = word;
  for (int n = 1; n <= 3; ++n) {
    const std::string text = syscode::Lang::Get(QuickTextId(chatstate, n));
    if (auto field = Util::FieldOf(Part(bar, "TXT" + std::to_string(n)))) field->SetText(text);
    // The handler keeps its own copy of the text, so a tap sends what this build showed even if
    // the state of the match has changed since.
    Click(bar, "MSGBTN" + std::to_string(n), [text](syscode::TouchEvent&) {
      IngameChat::SendText(text);
      GoTo(firstframe);
      UpdateChatButtons();
    });
  }
}

void ChatStatusBar::BuildSettings(rt::Clip& bar) {
  const int opponents[2] = {Game::myopp1, Game::myopp2};
  const bool muted[2] = {IngameChat::mute1, IngameChat::mute2};
  for (int k = 0; k < 2; ++k) {
    auto mute = ClipOf(bar, "MUTE" + std::to_string(k + 1));
    if (!mute) continue;
    // The clip has a frame for each seat number; a seat below 1 is raised to 1, the lowest frame.
    Imitation::GotoFrame(*mute, std::max(opponents[k], 1));
    UpdateSlide(*mute, muted[k]);
    mute->SetAlpha(Blocked(opponents[k]) ? DIMMED : 1);
    Click(bar, "MUTE" + std::to_string(k + 1), &ChatStatusBar::OnChatMute);
  }
  if (auto disable = ClipOf(bar, "DISABLE")) {
    Imitation::GotoFrame(*disable, SWITCH_FRAME);
    // The switch stands for "chat disabled", so it is off here, where the chat is on, and on in
    // the CHAT_OFF frame.
    UpdateSlide(*disable, false);
  }
  Click(bar, "DISABLE", [](syscode::TouchEvent&) { OnChatEnableClick(); });
}

void ChatStatusBar::OnChatClick(syscode::TouchEvent& event) {
  auto bar = Bar();
  if (!bar || !event.target) return;
  const std::string& name = event.target->Name();
  // One handler serves the home buttons and the back button, told apart by name. The rebuild at
  // the end binds the parts of the frame just entered.
  if (name == "BTN1") GoTo(EMOTICONS);
  if (name == "BTN2" && event.target->Alpha() >= 1) GoTo(QUICKTEXTS);
  if (name == "BTN3") GoTo(SETTINGS);
  if (name == "BACKBTN") GoTo(firstframe);
  UpdateChatButtons();
}

void ChatStatusBar::OnEmotionClick(syscode::TouchEvent& event) {
  if (!event.target) return;
  IngameChat::SendEmoticon(Util::IdFromStringEnd(event.target->Name()));
  GoTo(firstframe);
  UpdateChatButtons();
}

void ChatStatusBar::OnChatMute(syscode::TouchEvent& event) {
  if (!event.target) return;
  // The number at the end of the name picks the opponent: MUTE1 flips the first flag, MUTE2 the
  // second. The rebuild then slides the thumb to match.
  const int which = Util::IdFromStringEnd(event.target->Name());
  if (which == 1) IngameChat::mute1 = !IngameChat::mute1;
  if (which == 2) IngameChat::mute2 = !IngameChat::mute2;
  UpdateChatButtons();
}

void ChatStatusBar::OnArrowClick(syscode::TouchEvent& event) {
  if (!event.target) return;
  // The limits keep the position within 0 and chatlength - 1, the same limits by which BuildLines
  // fades the arrows.
  if (event.target->Name() == "BTNUP" && current_pos > 0) --current_pos;
  if (event.target->Name() == "BTNDOWN" && current_pos < chatlength - 1) ++current_pos;
  UpdateChatButtons();
}

void ChatStatusBar::OnInputKey(rt::Event& event) {
  const auto bar = Bar();
  const auto input = bar ? Util::FieldOf(Part(*bar, "INPUT")) : nullptr;
  // The listener hears text input from the whole stage, so anything but Return in the bar's own
  // field is left alone. Preventing the default keeps the line break out of the field, which
  // StartTyping made multiline.
  if (!input || !Imitation::IsReturnIn(event, *input)) return;
  event.PreventDefault();
  OnSendClick();
}

void ChatStatusBar::StartTyping() {
  auto bar = Bar();
  if (!bar) return;
  if (auto input = Part(*bar, "INPUT")) {
    if (auto field = Util::FieldOf(input)) field->SetType(rt::TextType::Input);
    Imitation::EnableInput(*input, true);
    if (auto field = Util::FieldOf(input)) {
      field->SetMultiline(true);
      field->SetText("");
      Imitation::SetFocus(*field);
    }
  }
  // The lines and arrows give way to the send button; OnSendClick swaps them back.
  Show(*bar, "MESSAGES", false);
  Show(*bar, "BTNSEND", true);
  Click(*bar, "BTNSEND", [](syscode::TouchEvent&) { OnSendClick(); });
  Show(*bar, "BTNUP", false);
  Show(*bar, "BTNDOWN", false);
  Imitation::UpdateAll(bar.get());
}

void ChatStatusBar::OnSendClick() {
  auto bar = Bar();
  if (!bar) return;
  auto input = Part(*bar, "INPUT");
  auto field = Util::FieldOf(input);
  if (field) {
    const std::string text = Util::CleanupChatMessage(Util::GetRTLEditText(*field));
    // A text that is empty after the clean-up is not sent, but the field is still cleared and the
    // bar still returns to the lines, so Return in an empty field simply ends the typing.
    if (text.size() >= MIN_BAR_TEXT) {
      if (IngameChat::mc && Game::KeepBufferedMessages())
        IngameChat::mc->msgbuffer.push_back(text);
      else
        syscode::ChatHost::Current().send_command("MESSAGE", rt::XmlAttributes{{"TO", 0}, {"TEXT", text}}, {});
    }
    Util::SetRTLEditText(*field, "");
  }
  if (input) Imitation::EnableInput(*input, false);
  Show(*bar, "MESSAGES", true);
  Show(*bar, "BTNSEND", false);
  Show(*bar, "BTNUP", true);
  Show(*bar, "BTNDOWN", true);
  Imitation::UpdateAll(bar.get());
}

void ChatStatusBar::OnChatEnableClick() {
  if (syscode::Sys::mydata.chatban) return;
  bool on = false;
  // In a friendly match the switch is a flag of this client and no command is sent. Elsewhere the
  // exclusive or flips only the CHAT_OFF part of the player's chatstate, and the result is read
  // back and sent to the server.
  if (Game::roomtype == "F") {
    IngameChat::disabled = !IngameChat::disabled;
    on = !IngameChat::disabled;
  } else {
    if (!Game::ValidSeat(Game::iam)) return;
    Game::players[static_cast<size_t>(Game::iam)].chatstate ^= MatchPlayer::CHAT_OFF;
    on = IngameChat::IsChatEnabled();
    syscode::ChatHost::Current().send_command("SETCHATSTATE", rt::XmlAttributes{{"ENABLED", on ? 1 : 0}}, [](int) {});
  }
  auto bar = Bar();
  if (!bar) return;
  if (on) {
    if (auto disable = ClipOf(*bar, "DISABLE")) UpdateSlide(*disable, false);
    // The 400 ms wait lets the thumb's slide of 0.2 seconds finish before the frame with the
    // switch is left.
    later_ = rt::Loop::Current().After(BACK_HOME_MS, [] {
      GoTo(firstframe);
      UpdateChatButtons();
    });
  } else {
    IngameChat::Hide();
    GoTo(CHAT_OFF);
    // Looked up after GoTo, so that the switch moved is the one on the CHAT_OFF frame.
    if (auto disable = ClipOf(*bar, "DISABLE")) UpdateSlide(*disable, true);
    later_ = rt::Loop::Current().After(REBUILD_OFF_MS, [] { UpdateChatButtons(); });
  }
  if (IngameChat::mc) IngameChat::mc->UpdateChatState();
}

void ChatStatusBar::UpdateSlide(rt::Clip& clip, bool on) {
  auto slide = std::dynamic_pointer_cast<rt::Container>(clip.ChildByName("SLIDE"));
  auto thumb = slide ? slide->ChildByName("THUMB") : nullptr;
  if (!thumb) return;
  // The list holds weak pointers, so it keeps no thumb alive, and expired entries are dropped at
  // each call. A thumb not yet in it is placed directly at 50 for on or 35 for off; a known one
  // slides there.
  const double y = on ? SLIDE_ON_Y : SLIDE_OFF_Y;
  // A switch set before slides; the first setting puts its thumb in place at once.
  std::erase_if(setswitches_, [](const std::weak_ptr<rt::DisplayObject>& known) { return known.expired(); });
  const bool known = std::any_of(setswitches_.begin(), setswitches_.end(),
                                 [&thumb](const std::weak_ptr<rt::DisplayObject>& k) { return k.lock() == thumb; });
  if (known) {
    rt::Tween::To(thumb, SLIDE_SECONDS, {{"y", y}});
  } else {
    thumb->SetY(y);
    setswitches_.push_back(thumb);
  }
}

}  // namespace velmora

// This member of Standings is defined here, so that code knowing only the score boxes can have the
// bar rebuilt.
void velmora::Standings::UpdateChatButtons() { ChatStatusBar::UpdateChatButtons(); }
