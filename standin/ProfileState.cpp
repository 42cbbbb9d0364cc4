/*
 * Answers questions about a player's friend entries and turns the profile into JSON and back. The
 * friend methods share one unsorted vector in which an id can appear with several flags, so an
 * entry is matched by id and flag together. ToJson and FromJson must agree on the key names and on
 * the two-number form of a friend entry.
 */
#include "standin/ProfileState.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace standin {

std::string ProfileState::OwnedText() const {
  char text[20];
  // A 64-bit value needs at most 16 hexadecimal digits and a terminator, so 20 characters suffice.
  // Skins 1 and 11 set bits 0 and 10, which gives "401".
  std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(owned));
  return text;
}

// The pointers lead into the vector itself, so adding an entry or calling Unlink can leave them
// dangling.
std::vector<FriendLink*> ProfileState::LinksTo(int64_t id) {
  std::vector<FriendLink*> links;
  for (FriendLink& link : friends)
    if (link.id == id) links.push_back(&link);
  return links;
}

void ProfileState::Unlink(int64_t id, int flag) {
  std::erase_if(friends, [id, flag](const FriendLink& link) { return link.id == id && link.flag == flag; });
}

bool ProfileState::Has(int64_t id, int flag) const {
  return std::any_of(friends.begin(), friends.end(),
                     [id, flag](const FriendLink& link) { return link.id == id && link.flag == flag; });
}

// INVITATION and BLOCKED entries stay out of the count.
size_t ProfileState::Counted() const {
  return size_t(std::count_if(friends.begin(), friends.end(), [](const FriendLink& link) {
    return link.flag == FriendLink::INVITED || link.flag == FriendLink::FRIEND;
  }));
}

nlohmann::json ProfileState::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const FriendLink& link : friends) list.push_back({link.id, link.flag});
  return {{"country", country},
          {"soldier", soldier},
          {"owned", owned},
          {"newsletter", newsletter},
          {"first_login_ms", first_login_ms},
          {"friends_seeded", friends_seeded},
          {"friends", list}};
}

ProfileState ProfileState::FromJson(const nlohmann::json& json) {
  ProfileState p;
  if (!json.is_object()) return p;
  if (auto c = json.find("country"); c != json.end() && c->is_string() && c->get<std::string>().size() <= 3)
    p.country = c->get<std::string>();
  if (auto s = json.find("soldier"); s != json.end() && s->is_number_integer())
    p.soldier = std::clamp(s->get<int>(), FIRST_SKIN, SKINS);
  // Bit 0 is forced on so that skin 1, the default, is owned whatever was stored: 4 becomes 5.
  if (auto o = json.find("owned"); o != json.end() && o->is_number_unsigned()) p.owned = o->get<uint64_t>() | 1;
  if (auto n = json.find("newsletter"); n != json.end() && n->is_boolean()) p.newsletter = n->get<bool>();
  if (auto f = json.find("first_login_ms"); f != json.end() && f->is_number_integer())
    p.first_login_ms = std::max<int64_t>(0, f->get<int64_t>());
  if (auto s = json.find("friends_seeded"); s != json.end() && s->is_boolean()) p.friends_seeded = s->get<bool>();
  if (auto list = json.find("friends"); list != json.end() && list->is_array()) {
    for (const auto& item : *list) {
      if (!item.is_array() || item.size() != 2 || !item[0].is_number_integer() || !item[1].is_number_integer())
        continue;
      const int flag = item[1].get<int>();
      if (flag < FriendLink::INVITED || flag > FriendLink::BLOCKED) continue;
      p.friends.push_back({item[0].get<int64_t>(), flag});
      // Reading stops at 1000 entries, whatever their flags; later ones are dropped.
      if (p.friends.size() >= FRIEND_LIMIT * 2) break;
    }
  }
  return p;
}

}  // namespace standin
