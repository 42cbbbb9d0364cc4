// The lobby's rooms and users, kept for the whole run: which room a server line belongs to, the
// folding of friendly-game shares, the main chat's user list and its order, the private rooms
// as the server lists them, and the unread markers.
#include <algorithm>
#include <sstream>

#include "collation/FrenchCollation.h"
#include "lobby/Lobby.h"
#include "runtime/loop/Loop.h"
#include "syscode/api/WindowTagApi.h"
#include "syscode/friends/Friends.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"

namespace lobby {

using syscode::Sys;
using syscode::Util;

namespace {

// An empty text gives no parts, but empty parts inside or at the end are kept. `getline` reports
// nothing after a final separator, so that last part is added by hand: "a,b," gives "a", "b" and
// "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  if (text.back() == separator) parts.emplace_back();
  return parts;
}

// An entry is fields joined by `^`, the id first and the name second. Fields that are missing come
// out empty, so a short entry such as "7^Anna" still gives a user.
ChatUser UserOf(const std::string& entry) {
  const std::vector<std::string> fields = Split(entry, '^');
  auto field = [&](size_t i) { return i < fields.size() ? fields[i] : std::string(); };
  return ChatUser{field(0), field(1), field(2)};
}

std::string MyId() { return std::to_string(Sys::mydata.id); }

// The whole text must be a number: "12" gives 12, while "12x" stops after two of three characters
// and gives 0. Empty text and numbers too long for `stoll` throw and give 0 too, which callers
// treat as no room.
int RoomId(const std::string& text) {
  try {
    size_t used = 0;
    const long long id = std::stoll(text, &used);
    return used == text.size() ? static_cast<int>(id) : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

/// The room of a chat tag: the private room its `PCH` names, else the main room.
std::shared_ptr<ChatRoomData> RoomOf(const rt::Value& tag) {
  // A `PCH` that is unreadable or names a room not in the list falls through to the main room, so
  // its line still appears somewhere. The result is null as long as there is no main room.
  const std::string pch = Util::StringVal(tag["PCH"]);
  if (!pch.empty()) {
    auto it = Lobby::privateroomsbyid.find(RoomId(pch));
    if (it != Lobby::privateroomsbyid.end()) return it->second;
  }
  return Lobby::mainroom;
}

/// The lobby's taker of the core's tags while its window is open.
class LobbyTags : public syscode::WindowTagApi {
 public:
  void TakeTag(const std::string& element, const rt::Value& tag) override {
    if (element == "CHATMSG") Lobby::tagproc_CHATMSG(tag);
    if (element == "HIDEMSG") Lobby::tagproc_HIDEMSG(tag);
    if (element == "MCUL") Lobby::tagproc_MCUL(tag);
    if (element == "PCHATS") Lobby::tagproc_PCHATS(tag);
    if (element == "PCHUSERS") Lobby::tagproc_PCHUSERS(tag);
  }
};

}  // namespace

// The sort is stable, so users whose names compare equal keep the order they came in.
void Lobby::SortByName(std::vector<ChatUser>& users) {
  std::stable_sort(users.begin(), users.end(),
                   [](const ChatUser& a, const ChatUser& b) { return collation::FrenchLess(a.name, b.name); });
}

void Lobby::Register() {
  // Static, because `Provide` is given a bare pointer that has to stay valid after this method
  // returns.
  static LobbyTags tags;
  syscode::WindowTagApi::Provide(SYMBOL, &tags);
}

// The number is a rank: `tagproc_MCUL` sorts by it from high to low, so invitations (4) come
// first, then external friends (2), other friends (1) and strangers (0).
int Lobby::getfriendvalue(const std::string& id) {
  const rt::Value* record = syscode::Friends::GetUser(rt::Value(id));
  if (!record) return 0;
  if (Util::NumberVal((*record)["flag"]) == syscode::Friends::FLAG_INVITATION) return 4;
  const rt::Value& external = (*record)["external"];
  // The flag is accepted as a true value or as the text "1" or "true".
  if (external.Bool() || Util::StringVal(external) == "1" || Util::StringVal(external) == "true") return 2;
  return 1;
}

std::shared_ptr<ChatRoomData> Lobby::NewChatRoom(int id) {
  auto room = std::make_shared<ChatRoomData>();
  room->pch = id;
  // Each room gets its buffer here, and the code that adds, hides and draws lines uses it without
  // a null check.
  room->buffer = std::make_shared<syscode::VuzoChatMessageBuffer>();
  room->buffer->num = CHAT_ROWS;
  return room;
}

void Lobby::Reset() {
  mainroom = NewChatRoom(ChatRoomData::MAIN);
  privaterooms.clear();
  privateroomsbyid.clear();
  // Set directly and not through `SetActiveRoom`, so nothing is redrawn here. The new main room is
  // another object than the remembered `share_room`, so the next share starts a fresh line.
  activeroom = mainroom;
}

// ---- Lines ----

void Lobby::tagproc_CHATMSG(const rt::Value& tag) {
  std::shared_ptr<ChatRoomData> room = RoomOf(tag);
  if (!room) return;
  rt::Value line = tag;
  const std::string share = syscode::Lang::Get("created_a_friendly_game", "");
  const std::string message = Util::StringVal(tag["MSG"]);
  // An empty phrase has to be ruled out first: `find` would report it at position 0 of every
  // message, and every line would count as a share.
  const size_t at = share.empty() ? std::string::npos : message.find(share);
  if (at == std::string::npos) {
    AddChatMessage(*room, line);
    return;
  }
  line.Set("FG", 1);
  const std::string name = std::string(message).erase(at, share.size());
  const int64_t now = rt::Loop::Current().NowMs();
  // A share folds into the line of the last one only within the same room: the remembered
  // position means nothing in another room's list.
  const bool folds = last_friendlygame_share > now && share_room.lock() == room;
  if (!folds) {
    // The window runs from the first share of a group and is not extended by later ones. That
    // first share is an ordinary line, so the counter starts at 0, the second share shows "+1" and
    // the third "+2".
    friendlygame_share_counter = 0;
    last_friendlygame_share = now + SHARE_MERGE_MS;
    AddChatMessage(*room, line);
    // The line just added is the last one, so its index is the size less one.
    friendlygame_share_message_id = static_cast<int>(room->buffer->allmsg.size()) - 1;
    share_room = room;
    return;
  }
  ++friendlygame_share_counter;
  const int index = friendlygame_share_message_id;
  // Catches -1, left by an empty list, and a list that has become shorter than the remembered
  // index.
  if (index < 0 || index >= static_cast<int>(room->buffer->allmsg.size())) return;
  syscode::VuzoChatMessage& folded = room->buffer->Line(static_cast<size_t>(index));
  // The name comes from the newest message, so the folded line names the latest player to share.
  folded.message = syscode::Lang::Get("created_friendly_games", name, "+" + std::to_string(friendlygame_share_counter));
  // The formatted text is stored apart from the message and has to be made again after the message
  // changes.
  folded.formattedmsg = folded.FormatMessage();
  DrawChatMessages(true);
}

void Lobby::AddChatMessage(ChatRoomData& room, const rt::Value& tag) {
  if (!mc) return;
  // Read before the line is added, since the scroll test below needs the old height.
  const double before = room.buffer->fullheight;
  auto prototype = std::dynamic_pointer_cast<rt::Container>(mc->Find("MESSAGES.ITEMS.PROTOTYPE"));
  room.buffer->AddChatMessage(tag, prototype.get());
  if (activeroom.get() == &room) {
    room.showblinker = false;
    // Follows the new line only if the view was within two lines of the old end. With an old
    // height of 1000, a mask of 300 and lines of 20, `end` is 660: a top of 670 jumps to the new
    // end, a top of 600 stays for a user reading further up.
    const double end = before - mc->MaskHeight() - 2 * room.buffer->default_line_height;
    if (room.buffer->top > end) room.buffer->top = room.buffer->fullheight - mc->MaskHeight();
  } else {
    room.showblinker = !mc->first;
  }
}

void Lobby::tagproc_HIDEMSG(const rt::Value& tag) {
  if (auto room = RoomOf(tag)) HideChatMessage(*room, tag);
}

void Lobby::HideChatMessage(ChatRoomData& room, const rt::Value& tag) {
  if (!mc) return;
  room.buffer->HideChatMessage(tag);
  DrawChatMessages(true);
}

void Lobby::DrawChatMessages(bool refresh) {
  if (mc && activeroom) activeroom->buffer->DrawMessages(*mc, refresh);
}

// ---- Users ----

void Lobby::tagproc_MCUL(const rt::Value& tag) {
  if (!mc || !mainroom) return;
  const std::string full = Util::StringVal(tag["FULL"]);
  // A full list replaces the map and an absent one leaves it alone. Changes in `CH` are applied
  // afterwards, so one tag may carry both.
  if (!full.empty()) {
    userlist.clear();
    for (const std::string& entry : Split(full, '|')) {
      ChatUser user = UserOf(entry);
      userlist[user.id] = user;
    }
  }
  for (const std::string& entry : Split(Util::StringVal(tag["CH"]), '|')) {
    // `substr(1)` would throw on an empty entry.
    if (entry.empty()) continue;
    ChatUser user = UserOf(entry.substr(1));
    // The first character is the action: `-` removes the user, any other adds or replaces the
    // entry under that id.
    if (entry[0] == '-')
      userlist.erase(user.id);
    else
      userlist[user.id] = user;
  }
  std::vector<ChatUser> users;
  for (const auto& [id, user] : userlist)
    if (id != MyId()) users.push_back(user);
  SortByName(users);
  // The second sort is stable too, so the order by name survives among users of equal rank:
  // friends Anna and Zoe stay in that order, ahead of a stranger called Bea.
  std::stable_sort(users.begin(), users.end(),
                   [](const ChatUser& a, const ChatUser& b) { return getfriendvalue(a.id) > getfriendvalue(b.id); });
  mainroom->users = std::move(users);
  mc->DrawUsers();
}

void Lobby::tagproc_PCHATS(const rt::Value& tag) {
  if (!mc || !mc->window_opened || !mainroom) return;
  const std::string ids = Util::StringVal(tag["IDS"]);
  // Commas on both ends make the search match whole numbers: in ",12,30," room 12 is found as
  // ",12,", but room 2 is not.
  const std::string test = "," + ids + ",";
  for (size_t i = 0; i < privaterooms.size();) {
    std::shared_ptr<ChatRoomData> room = privaterooms[i];
    if (test.find("," + std::to_string(room->pch) + ",") != std::string::npos) {
      ++i;
      continue;
    }
    // The index stays put after an erase, because the next room has moved into this place. The
    // local `room` keeps the removed one alive for the comparison below.
    privaterooms.erase(privaterooms.begin() + static_cast<std::ptrdiff_t>(i));
    privateroomsbyid.erase(room->pch);
    if (room != activeroom) {
      if (mc) mc->DrawTabs();
      continue;
    }
    // The active room has gone, so the one that moved into its place takes over, else the one
    // before it, else the main room. If the successor is unlisted too, the next pass removes it in
    // turn.
    if (i < privaterooms.size())
      SetActiveRoom(privaterooms[i]);
    else if (i > 0)
      SetActiveRoom(privaterooms[i - 1]);
    else
      SetActiveRoom(mainroom);
  }
  for (const std::string& text : Split(ids, ',')) {
    const int id = RoomId(text);
    // Skips unreadable numbers and rooms already known, including an id repeated within the same
    // list.
    if (id == 0 || privateroomsbyid.contains(id)) continue;
    std::shared_ptr<ChatRoomData> room = NewChatRoom(id);
    privaterooms.push_back(room);
    privateroomsbyid[id] = room;
    if (id == ChatRoomData::FRIENDLY_GAME) follownewroom = true;
    // The flag serves one new room only: it is cleared before the switch, and further rooms just
    // get a tab.
    if (follownewroom) {
      follownewroom = false;
      SetActiveRoom(room);
    } else if (mc) {
      mc->DrawTabs();
    }
  }
}

void Lobby::tagproc_PCHUSERS(const rt::Value& tag) {
  auto it = privateroomsbyid.find(RoomId(Util::StringVal(tag["PCH"])));
  // Unlike a chat line, a user list for an unknown room is dropped and does not fall back to the
  // main room.
  if (it == privateroomsbyid.end()) return;
  ChatRoomData& room = *it->second;
  room.uids = Split(Util::StringVal(tag["UIDS"]), ',');
  room.users.clear();
  for (const std::string& id : room.uids) {
    auto user = userlist.find(id);
    // Names come from the main chat's map, so ids not in it stay in `uids` but are missing from
    // `users`.
    if (id != MyId() && user != userlist.end()) room.users.push_back(user->second);
  }
  SortByName(room.users);
  if (!mc) return;
  mc->DrawTabs();
  if (activeroom.get() == &room) mc->RefreshRoom(room);
}

void Lobby::SetActiveRoom(const std::shared_ptr<ChatRoomData>& room) {
  // Set before the window check, so the choice holds without a window and the drawing below
  // already sees the new room.
  activeroom = room;
  listfilter.clear();
  if (!mc) return;
  mc->CorrectFirstPrivate();
  mc->DrawActiveRoom(true);
  // The field is emptied along with `listfilter`, so the new room's list starts unfiltered.
  if (auto search = mc->SearchField()) Util::SetRTLEditText(*search, "");
  mc->FilterItems();
}

}  // namespace lobby
