// The chat server of the emulated lobby: a main room with canned users and lines, the private
// rooms that the client opens, the echo of the client's own lines, and the tags that tell the
// client what is new. Rooms are numbered from 1 (the main room); a closed room keeps its number.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/value/Value.h"

namespace syscode {

class RuzaChat {
 public:
  static constexpr int MAIN_ROOM = 1;
  /// The time stamp that every written line carries.
  static constexpr const char* LINE_TIME = "1371483998";

  /// The client's own user, as its shared player record names it.
  struct User {
    std::string id;
    std::string name;
  };

  RuzaChat();

  /// True for the names of the lobby chat's commands.
  static bool IsChatCommand(const std::string& name);
  /// Carries out a chat command and gives the tags of the lobby answer that follows it. A room
  /// number that names no open room changes nothing.
  std::string Apply(const std::string& name, const rt::Value& tag, const User& own);
  /// The chat tags of a lobby answer: on the first of a visit the main room and its lines, later
  /// the private rooms and their new lines. `wrote_private` tells whether a private line went out.
  std::string Tags(const User& own, bool& wrote_private);
  /// A `PCHATROOM` tag for every open private room, in room order.
  std::string RoomList() const;
  /// Ends a lobby visit: the main room is filled again at the next one.
  void EndVisit(const User& own);

  bool Active() const { return active_; }

 private:
  struct Line {
    std::string uid, name, msg;
  };
  struct Room {
    bool open = true;
    std::vector<std::string> users;
    std::vector<Line> messages;
    size_t written = 0;  ///< lines already written to the client
  };

  /// The room of a number that a request gave, or null when it names no open room.
  Room* OpenRoom(int64_t number);
  std::string LineTag(int room, size_t mid, const Line& line) const;
  std::string AddUser(const rt::Value& tag, const User& own);

  bool active_ = false;
  std::vector<Room> rooms_;  // 0 unused, 1 the main room
};

}  // namespace syscode
