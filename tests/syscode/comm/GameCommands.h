// The game server as a window's tests need it: the session logs in through the client's
// in-process path (the one the server emulator takes), without a network, and every command that
// the window then sends is kept, in order, and answered at once with the result the test chose.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "../link/TestServerKey.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "syscode/comm/Comm.h"
#include "syscode/comm/EmulatorApi.h"
#include "syscode/link/CommCrypt.h"
#include "syscode/link/CommMessage.h"

namespace syscode {

class GameCommands : public EmulatorApi {
 public:
  GameCommands(rt::HttpClient& http, rt::Loop& loop) : loop_(loop) {
    EmulatorApi::Provide(this);
    CommCrypt::Forget();
    CommCrypt::SetDefaultKey(TEST_DEFAULT_KEY);
    Comm::Init(http, loop);
    Comm::Connect();
  }
  ~GameCommands() {
    Comm::Shutdown();
    EmulatorApi::Provide(nullptr);
    CommCrypt::Forget();
  }
  GameCommands(const GameCommands&) = delete;
  GameCommands& operator=(const GameCommands&) = delete;

  /// True once the login has been answered (after a turn of the loop).
  static bool LoggedIn() { return Comm::connstate >= LinkSession::STATE_LOGGED_IN; }

  /// The commands sent since the login, each as its element: `NAME A="1" B="2"`.
  std::vector<std::string> sent;
  /// The result code of the next answers.
  int result = 0;

  /// Stands in for the game server, as the emulator does.
  bool On() const override { return true; }
  void Message(const std::string& text, const std::string& channel) override { Take(text, channel); }

 private:
  void Take(const std::string& text, const std::string& channel) {
    if (channel != "C") return;  // the listen waits, as a server's does
    const size_t body = text.find("\r\n<");
    std::string element = body == std::string::npos ? "" : text.substr(body + 3);
    while (!element.empty() && std::string_view("/> \r\n").find(element.back()) != std::string_view::npos)
      element.pop_back();
    const bool login = element.starts_with("LOGIN");
    if (!login) sent.push_back(element);
    const size_t at = text.find("MN=\"") + 4;
    const std::string mn = text.substr(at, text.find('"', at) - at);
    const std::string answer = "<C CID=\"T1\" MN=\"" + mn + "\" R=\"" + std::to_string(login ? 0 : result) + "\" />";
    // At the next turn, as an answer from the network comes.
    loop_.Post([answer] {
      pugi::xml_document doc;
      if (CommMessage::Parse(answer, doc)) Comm::XMLReceived(CommMessage::Root(doc), "C", "TEST");
    });
  }

  rt::Loop& loop_;
};

}  // namespace syscode
