#include "velmora/chat/ChatSeams.h"

#include "syscode/api/InGameChatApi.h"
#include "syscode/api/MatchApi.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/map/Map.h"

namespace velmora {

namespace {

/// The match model as the other modules see it: each seat copied into its record when asked.
class GameMatch : public syscode::MatchApi {
 public:
  syscode::MatchSeat* Seat(int number) override {
    if (!Game::ValidSeat(number)) return nullptr;
    const MatchPlayer& player = Game::players[static_cast<size_t>(number)];
    syscode::MatchSeat& seat = seats_[static_cast<size_t>(number)];
    seat.id = static_cast<int64_t>(player.id);
    seat.name = player.name;
    seat.xplevel = player.xplevel;
    seat.points = player.points;
    seat.chatstate = player.chatstate;
    return &seat;
  }
  int iam() const override { return Game::iam; }
  int myopp1() const override { return Game::myopp1; }
  int myopp2() const override { return Game::myopp2; }
  std::string roomtype() const override { return Game::roomtype; }
  bool isminitournament() const override { return Game::isminitournament; }
  bool KeepBufferedMessages() const override { return Game::KeepBufferedMessages(); }
  int AreaCount() const override { return Map::areanum > 0 ? Map::areanum : Game::areanum; }

 private:
  std::array<syscode::MatchSeat, SEATS + 1> seats_{};
};

/// The chat window of the match, while it lives.
class GameChat : public syscode::InGameChatApi {
 public:
  std::shared_ptr<syscode::ChatMessageBuffer> Buffer() override {
    return IngameChat::mc ? IngameChat::mc->chatbuf : nullptr;
  }
  void Remove() override { IngameChat::Remove(); }
  void Hide() override { IngameChat::Hide(); }
};

GameMatch& TheMatch() {
  static GameMatch match;
  return match;
}

GameChat& TheChat() {
  static GameChat chat;
  return chat;
}

/// The seams stand from the start; the core hands them out only while the module is loaded.
const bool PROVIDED = [] {
  ProvideChatSeams();
  return true;
}();

}  // namespace

void ProvideChatSeams() {
  syscode::MatchApi::Provide(&TheMatch());
  syscode::InGameChatApi::Provide(&TheChat());
}

}  // namespace velmora
