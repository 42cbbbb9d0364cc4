// A client session with the server emulator switched on, on the virtual clock: the real link,
// the real tag loop and the client's readers of the shared state, and a main module that asks
// for the next message at once. Every delivered listen answer is kept with its time.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ConnectionWindows.h"
#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/CommHandlerApi.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/MyTrace.h"
#include "syscode/emulator/Ruza.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/sys/ProcessorRegistry.h"
#include "syscode/util/Util.h"

namespace syscode {

/// The elements of a message, header first, as one text.
inline std::string MessageText(const pugi::xml_node& root) {
  std::ostringstream out;
  for (const pugi::xml_node& child : root.children()) child.print(out, "", pugi::format_raw);
  return out.str();
}

/// The element names of a message, joined by blanks.
inline std::string TagNames(const pugi::xml_node& root) {
  std::string names;
  for (const pugi::xml_node& child : root.children()) names += (names.empty() ? "" : " ") + std::string(child.name());
  return names;
}

class ListeningModule : public MainProcessor {
 public:
  void ShowModule() override {}
  void HideModule() override {}
  void ProcessDataXML(const pugi::xml_node&) override {
    if (relisten && !Comm::listening) Comm::Listen(ready);
  }
  bool relisten = true;
  bool ready = true;
};

/// Stands between the server session and the shared state and emulator that it talks to, and
/// shows each listen answer and each request to the test before passing it on.
class SessionTap : public CommHandlerApi, public EmulatorApi {
 public:
  std::function<void(const pugi::xml_node& message)> on_data;
  std::function<void(const std::string& text, const std::string& channel)> on_request;

  /// Puts itself in the place of the handler and the emulator provided now.
  void Insert() {
    handler_ = CommHandlerApi::Get();
    emulator_ = EmulatorApi::Get();
    CommHandlerApi::Provide(this);
    EmulatorApi::Provide(this);
  }
  void Remove() {
    if (CommHandlerApi::Get() == this) CommHandlerApi::Provide(handler_);
    if (EmulatorApi::Get() == this) EmulatorApi::Provide(emulator_);
  }

  std::string Screen() const override { return handler_->Screen(); }
  bool ConnectionLostVisible() const override { return handler_->ConnectionLostVisible(); }
  void ShowConnectWait() override { handler_->ShowConnectWait(); }
  void HideConnectWait() override { handler_->HideConnectWait(); }
  bool ConnectWaitShown() const override { return handler_->ConnectWaitShown(); }
  void CommunicationStopped(const std::string& message) override { handler_->CommunicationStopped(message); }
  void ProcessData(const pugi::xml_node& message) override {
    if (on_data) on_data(message);
    handler_->ProcessData(message);
  }
  void ProcessCommandAnswer(const pugi::xml_node& message) override { handler_->ProcessCommandAnswer(message); }
  void ArmFirstData() override { handler_->ArmFirstData(); }
  bool On() const override { return emulator_->On(); }
  void Message(const std::string& text, const std::string& channel) override {
    if (on_request) on_request(text, channel);
    emulator_->Message(text, channel);
  }

 private:
  CommHandlerApi* handler_ = nullptr;
  EmulatorApi* emulator_ = nullptr;
};

class EmulatorFixture : public ::testing::Test, public ConnectionWindows {
 protected:
  static constexpr const char* FRAME_KEY = "00112233445566778899aabbccddeeff0123456789abcdeffedcba9876543210";

  struct Delivered {
    int64_t at;
    std::string names;
    std::string text;
  };
  struct Answered {
    int result;
    std::string text;
  };

  void SetUp() override {
    // The frame key that every client params file carries; the emulator needs no server key.
    CommCrypt::Forget();
    ASSERT_TRUE(CommCrypt::SetDefaultKey(FRAME_KEY));
    Config::semuparams = rt::Value::MakeRecord({{"ENABLED", "1"}});
    InstallConnectionWindows();
    ProcessorRegistry::Register(Sys::VILLAGE_MODULE, module);
    ProcessorRegistry::Register(Sys::GAME_MODULE, module);
    Sys::Init(http, loop);
    tap.on_data = [this](const pugi::xml_node& xml) {
      listens.push_back(Delivered{loop.NowMs(), TagNames(xml), MessageText(xml)});
    };
    tap.on_request = [this](const std::string& text, const std::string& channel) {
      requests.push_back(Request{loop.NowMs(), channel, text});
    };
    tap.Insert();
  }

  void TearDown() override {
    tap.Remove();
    Sys::Shutdown();
    ProcessorRegistry::Clear();
    SysHost::Reset();
    DBG::Reset();
    MyTrace::Reset();
    Config::semuparams = rt::Value::MakeRecord();
    Config::semufeatures = rt::Value::MakeRecord();
    Config::semuplayers.clear();
    CommCrypt::Forget();
  }

  bool Wait(const std::function<bool()>& done, int64_t ms = 20000) { return loop.RunUntil(done, ms); }

  /// Logs in and waits for the first listen answer and the module's next listen.
  void LogIn() {
    Comm::Connect();
    ASSERT_TRUE(Wait([&] { return !listens.empty() && Comm::listening; }));
  }

  /// Sends a command and gives its answer, which the emulator delivers within the call.
  Answered Command(const std::string& name, const rt::XmlAttributes& attributes = {}) {
    Answered answered{-1, ""};
    Comm::SendCommand(name, attributes, [&answered](int result, const pugi::xml_node& xml) {
      answered = Answered{result, MessageText(xml)};
    });
    return answered;
  }

  /// Waits for the next listen answer after those already seen, and for the module to listen
  /// again, as the client does before it sends its next command.
  const Delivered& NextListen() {
    const size_t seen = listens.size();
    EXPECT_TRUE(Wait([&] { return listens.size() > seen && (!module->relisten || Comm::listening); }));
    return listens[seen];
  }
  /// Waits for the first listen answer that holds `part`; at most `most` answers are taken.
  std::string ListenHolding(const std::string& part, int most = 2) {
    for (int i = 0; i < most; ++i) {
      const Delivered& next = NextListen();
      if (next.text.find(part) != std::string::npos) return next.names;
    }
    return "";
  }
  /// The time at which the listen request numbered `mn` was handed over; -1 when it was not.
  int64_t ListenSentAt(int mn) const {
    const std::string header = "MN=\"" + std::to_string(mn) + "\"";
    for (const Request& request : requests) {
      if (request.channel == "L" && request.text.find(header) != std::string::npos) return request.at;
    }
    return -1;
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  std::shared_ptr<ListeningModule> module = std::make_shared<ListeningModule>();
  std::vector<Delivered> listens;
  struct Request {
    int64_t at;
    std::string channel, text;
  };
  std::vector<Request> requests;
  SessionTap tap;
  /// The connection-lost windows asked for.
  std::vector<std::string>& lost = windows;
};

}  // namespace syscode
