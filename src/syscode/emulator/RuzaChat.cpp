/*
 * Keeps the lobby's chat rooms as lists of users and lines, each with a count of lines already
 * written, and turns them into answer tags. Apply carries out a command and returns the tags for
 * the answer that follows it. Tags serves the regular lobby answers: its first call of a visit
 * fills and writes the main room, later calls list the private rooms and write their unsent lines.
 * EndVisit makes the next call a first one again. A room's number is its index in `rooms_`, so
 * rooms are closed in place and not erased.
 */
#include "syscode/emulator/RuzaChat.h"

#include <algorithm>
#include <array>

#include "syscode/emulator/RuzaTag.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr const char* SYSTEM_UID = "-1";
constexpr const char* SYSTEM_NAME = "system";
/// The system line's form for a user who entered the room.
constexpr const char* ENTERED = "1|";

struct CannedUser {
  const char* id;
  const char* name;
};
constexpr std::array<CannedUser, 7> CANNED_USERS = {{
    {"1000000000000101", "Aurore"},
    {"1000000000000102", "Bastien"},
    {"1000000000000103", "Capucine"},
    {"1000000000000104", "Dorian"},
    {"1000000000000105", "Élise"},
    {"1000000000000106", "Fulbert"},
    {"1000000000000107", "Gaspard"},
}};
// The lines are French, with a no-break space before the marks that take one.
constexpr const char* MAIN_LINE = "Salut tout le monde\u00a0! Qui veut une partie\u00a0?";
constexpr const char* PRIVATE_LINE = "Coucou\u00a0! On joue ensemble tout à l’heure\u00a0?";

int64_t Number(const rt::Value& value) { return IntVal<int64_t>(value); }
}  // namespace

// Index 0 is a placeholder and index 1 the main room, so the first private room gets number 2.
RuzaChat::RuzaChat() : rooms_(2) {}

bool RuzaChat::IsChatCommand(const std::string& name) {
  return name == "CHATADDUSER" || name == "CHATREMOVEUSER" || name == "CHATMSG" || name == "CHATCLOSE";
}

// The pointer refers into `rooms_` and holds only until a room is added, which may move the
// vector's elements.
RuzaChat::Room* RuzaChat::OpenRoom(int64_t number) {
  if (number < MAIN_ROOM || number >= static_cast<int64_t>(rooms_.size())) return nullptr;
  Room& room = rooms_[static_cast<size_t>(number)];
  return room.open ? &room : nullptr;
}

// Any name other than the first three is handled as CHATMSG, so callers must test IsChatCommand
// beforehand.
std::string RuzaChat::Apply(const std::string& name, const rt::Value& tag, const User& own) {
  if (name == "CHATADDUSER") return AddUser(tag, own);
  if (name == "CHATREMOVEUSER") {
    if (Room* room = OpenRoom(Number(tag["CHATID"]))) {
      const std::string uid = Util::StringVal(tag["UID"]);
      // Removes every occurrence of the id, as AddUser appends without looking for one already
      // there.
      std::erase(room->users, uid);
    }
    return RoomList();
  }
  if (name == "CHATCLOSE") {
    const int64_t number = Number(tag["ID"]);
    // The main room cannot be closed. A private room is emptied but keeps its place: closing 2
    // leaves room 3 as number 3.
    if (number > MAIN_ROOM) {
      if (Room* room = OpenRoom(number)) *room = Room{false, {}, {}, 0};
    }
    return RoomList();
  }
  // CHATMSG: the client's own line, echoed.
  const int64_t number = tag.Has("PCH") ? Number(tag["PCH"]) : MAIN_ROOM;
  Room* room = OpenRoom(number);
  if (!room) return "";
  const Line line{own.id, own.name, Util::StringVal(tag["MSG"])};
  room->messages.push_back(line);
  ++room->written;
  return LineTag(static_cast<int>(number), room->written, line);
}

std::string RuzaChat::AddUser(const rt::Value& tag, const User& own) {
  const std::string uid = Util::StringVal(tag["UID"]);
  if (!tag.Has("CHATID")) return RoomList();
  const int64_t number = Number(tag["CHATID"]);
  // Number 0 asks for a new private room. Its canned line starts unwritten, so RoomList reports
  // MSTATE 0 now and the line itself goes out with the next call of Tags that writes private
  // rooms.
  if (number == 0) {
    Room room;
    room.users = {uid, own.id};
    room.messages.push_back(Line{CANNED_USERS[1].id, CANNED_USERS[1].name, PRIVATE_LINE});
    rooms_.push_back(std::move(room));
  } else if (Room* room = OpenRoom(number)) {
    room->users.push_back(uid);
  }
  return RoomList();
}

std::string RuzaChat::LineTag(int room, size_t mid, const Line& line) const {
  RuzaTag tag("CHATMSG");
  // The main room is told by leaving PCH out, the same convention that Apply uses when it reads a
  // CHATMSG.
  if (room > MAIN_ROOM) tag.Attr("PCH", room);
  return tag.Attr("MID", static_cast<int64_t>(mid))
      .Attr("MT", LINE_TIME)
      .Attr("UID", line.uid)
      .Attr("NAME", line.name)
      .Attr("MSG", line.msg)
      .Text();
}

std::string RuzaChat::RoomList() const {
  std::string tags;
  for (size_t number = MAIN_ROOM + 1; number < rooms_.size(); ++number) {
    const Room& room = rooms_[number];
    if (!room.open) continue;
    std::string uids;
    for (const std::string& uid : room.users) uids += (uids.empty() ? "" : ",") + uid;
    tags += RuzaTag("PCHATROOM")
                .Attr("ID", static_cast<int64_t>(number))
                .Attr("MSTATE", static_cast<int64_t>(room.written))
                .Attr("UIDS", uids)
                .Text();
  }
  return tags;
}

std::string RuzaChat::Tags(const User& own, bool& wrote_private) {
  wrote_private = false;
  std::string tags;
  // On the very first visit nothing is written yet: MSTATE is 0, the two lines go out as MID 0 and
  // 1, and the count becomes 2. Private rooms wait for the following call.
  if (!active_) {
    active_ = true;
    Room& main = rooms_[MAIN_ROOM];
    main.users.clear();
    for (const CannedUser& user : CANNED_USERS) main.users.emplace_back(user.id);
    main.users.push_back(own.id);
    main.messages = {Line{SYSTEM_UID, SYSTEM_NAME, std::string(ENTERED) + CANNED_USERS[3].name},
                     Line{CANNED_USERS[0].id, CANNED_USERS[0].name, MAIN_LINE}};
    std::string uids;
    for (const std::string& uid : main.users) uids += (uids.empty() ? "" : ",") + uid;
    tags += RuzaTag("CHATROOM").Attr("MSTATE", static_cast<int64_t>(main.written)).Attr("UIDS", uids).Text();
    for (size_t mid = main.written; mid < main.messages.size(); ++mid) {
      tags += LineTag(MAIN_ROOM, mid, main.messages[mid]);
    }
    // The count never falls: if 3 lines had been written before and the refilled room holds 2, it
    // stays 3.
    main.written = std::max(main.written, main.messages.size());
    return tags;
  }
  tags += RoomList();
  for (size_t number = MAIN_ROOM + 1; number < rooms_.size(); ++number) {
    Room& room = rooms_[number];
    if (!room.open) continue;
    for (size_t mid = room.written; mid < room.messages.size(); ++mid) {
      tags += LineTag(static_cast<int>(number), mid, room.messages[mid]);
      // Tells the caller to shorten the delay, so the client soon gets its next answer.
      wrote_private = true;
    }
    room.written = std::max(room.written, room.messages.size());
  }
  return tags;
}

// Private rooms, their lines and their counts outlive the visit.
void RuzaChat::EndVisit(const User& own) {
  active_ = false;
  std::erase(rooms_[MAIN_ROOM].users, own.id);
}

}  // namespace syscode
