// A chat layout made in code, as a chat window's module file lays it out: the visible area
// `MASK` (50 frames, 100 units high), `MESSAGES` with `ITEMS`, a measuring `PROTOTYPE` and the
// rows; a fake match for the lines sent from a seat; and recorders for what the lists send and
// open.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/display/Timeline.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "syscode/chat/ChatHost.h"
#include "syscode/config/Config.h"
#include "syscode/friends/Friends.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

/// Three seats: the player (id 7) on seat 1, opponents 8 and 9.
class FakeMatch : public MatchApi {
 public:
  FakeMatch() {
    seats[0] = {7, "Camille", 20, 0, 0};
    seats[1] = {8, "Yanis", 18, 0, 0};
    seats[2] = {9, "Gaspard", 15, 0, 0};
  }
  MatchSeat* Seat(int n) override { return n >= 1 && n <= SEATS ? &seats[static_cast<size_t>(n - 1)] : nullptr; }
  int iam() const override { return seat; }
  int myopp1() const override { return 2; }
  int myopp2() const override { return 3; }
  std::string roomtype() const override { return "C"; }
  bool isminitournament() const override { return false; }
  bool KeepBufferedMessages() const override { return hold; }
  int AreaCount() const override { return 20; }

  std::array<MatchSeat, SEATS> seats;
  int seat = 1;
  bool hold = false;
};

struct Sent {
  std::string command, attributes;
};

class ChatFixture : public ::testing::Test {
 protected:
  static constexpr double MASK_HEIGHT = 100;
  static constexpr double TEXT_WIDTH = 200;

  ChatFixture() {
    Config::ResetForTests();
    Sys::Reset();
    Friends::Reset();
    Modules::Reset();
    ChatHost::Reset();
    Sys::mydata.id = 7;
    Modules::SetModuleSwf("velmora", rt::Make<rt::Clip>());
    MatchApi::Provide(&match);
    ChatHost& host = ChatHost::Current();
    host.send_command = [this](const std::string& c, const std::string& a, std::function<void(int)> onresult) {
      sent.push_back({c, a});
      if (onresult) results.push_back(std::move(onresult));
    };
    host.add_click = [this](rt::DisplayObject& object, TouchFunction onclick) { clicks[&object] = std::move(onclick); };
    host.set_button = [this](rt::DisplayObject& button, const std::string& caption, TouchFunction onclick) {
      captions.push_back(caption);
      clicks[&button] = std::move(onclick);
    };
    host.open_window = [this](const std::string& w, const rt::Value& p) { opened.push_back({w, p}); };
    host.replace_window = [this](const std::string& w, const rt::Value& p) { replaced.push_back({w, p}); };
    host.window_shown = [] { return true; };
  }
  ~ChatFixture() override {
    MatchApi::Provide(nullptr);
    ChatHost::Reset();
    Modules::Reset();
    Friends::Reset();
    Sys::Reset();
    Config::ResetForTests();
    UtilHost::Reset();
  }

  /// A clip with `frames` empty authored frames, to which code adds children.
  static std::shared_ptr<rt::Clip> FramedClip(const std::string& name, int frames) {
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->frames.resize(static_cast<size_t>(frames));
    auto clip = rt::Make<rt::Clip>();
    clip->SetTimeline(timeline);
    clip->SetName(name);
    return clip;
  }
  static std::shared_ptr<rt::TextField> Field(const std::string& name) {
    auto field = rt::Make<rt::TextField>();
    field->SetName(name);
    field->SetWidth(TEXT_WIDTH);
    field->SetMultiline(true);
    field->SetWordWrap(true);
    return field;
  }
  /// A text child that holds its field `FIELD`, as the newer family's rows have.
  static std::shared_ptr<rt::Clip> Holder(const std::string& name) {
    auto holder = rt::Make<rt::Clip>();
    holder->SetName(name);
    holder->AddChild(Field("FIELD"));
    return holder;
  }
  static std::shared_ptr<rt::Clip> Box(const std::string& name) {
    auto box = rt::Make<rt::Clip>();
    box->SetName(name);
    box->GetGraphics().BeginFill(0xffffff);
    box->GetGraphics().DrawRect(0, 0, TEXT_WIDTH, 20);
    return box;
  }

  /// A layout whose rows are made by `row` (called with the row's name).
  std::shared_ptr<rt::Clip> Layout(int rows, const std::function<std::shared_ptr<rt::Clip>(const std::string&)>& row) {
    auto chat = rt::Make<rt::Clip>();
    auto mask = FramedClip("MASK", 50);
    mask->GetGraphics().BeginFill(0);
    mask->GetGraphics().DrawRect(0, 0, TEXT_WIDTH, MASK_HEIGHT);
    chat->AddChild(mask);
    auto messages = rt::Make<rt::Clip>();
    messages->SetName("MESSAGES");
    chat->AddChild(messages);
    auto items = rt::Make<rt::Clip>();
    items->SetName("ITEMS");
    messages->AddChild(items);
    items->AddChild(row("PROTOTYPE"));
    for (int r = 1; r <= rows; ++r) items->AddChild(row("MESSAGE" + std::to_string(r)));
    return chat;
  }
  static std::shared_ptr<rt::Clip> Items(const rt::Container& chat) {
    return std::static_pointer_cast<rt::Clip>(chat.Find("MESSAGES.ITEMS"));
  }
  static std::shared_ptr<rt::Clip> Row(const rt::Container& chat, const std::string& name) {
    return std::static_pointer_cast<rt::Clip>(Items(chat)->ChildByName(name));
  }
  static int MaskFrame(const rt::Container& chat) {
    return std::static_pointer_cast<rt::Clip>(chat.ChildByName("MASK"))->CurrentFrame();
  }

  /// Blocks a user in the friend list.
  static void Block(int64_t id) {
    Friends::all.Push(rt::Value::MakeRecord({{"id", id}, {"name", "x"}, {"flag", Friends::FLAG_BLOCKED}}));
  }

  /// Runs the click handler registered on the object.
  void Click(const std::shared_ptr<rt::DisplayObject>& object) {
    ASSERT_TRUE(clicks.count(object.get())) << object->Name() << " has no click";
    rt::Value params = rt::Value::MakeRecord();
    TouchEvent touch{object, params};
    TouchFunction handler = clicks.at(object.get());
    handler(touch);
  }

  FakeMatch match;
  std::vector<Sent> sent;
  std::vector<std::function<void(int)>> results;
  std::vector<std::string> captions;
  std::map<rt::DisplayObject*, TouchFunction> clicks;
  std::vector<std::pair<std::string, rt::Value>> opened, replaced;
};

}  // namespace syscode
