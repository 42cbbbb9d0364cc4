// The regulars of the stand-in's tavern: scripted players who sit in the lobby's main room, come
// and go, chat in French and answer in private rooms, so that the lobby has people in it when
// one player tries the game alone. Each has a user id, a name, a level and an avatar definition,
// so that the user lists and the chat lines show them like any other player. The first two are
// the robots Bertille and Gontran, whom every player counts among its friends.
#pragma once

#include <array>
#include <cstdint>

namespace standin {

struct ChatRegular {
  int64_t id;
  const char* name;
  int level;
  const char* avatar;
};

inline constexpr std::array<ChatRegular, 6> CHAT_REGULARS = {{
    {900001, "Bertille", 31, "2.03020401020101.0204030201"},
    {900002, "Gontran", 26, "1.02030102030201.0305020302"},
    {900201, "Clémence", 34, "2.04010203010201.0301020403"},
    {900202, "Théodore", 27, "1.01020304020101.0402010302"},
    {900203, "Margaux", 41, "2.02030101040201.0103040201"},
    {900204, "Solène", 19, "2.03040201020301.0502010203"},
}};

/// The regular of that user id, or null for any other id.
inline const ChatRegular* FindChatRegular(int64_t id) {
  for (const ChatRegular& regular : CHAT_REGULARS)
    if (regular.id == id) return &regular;
  return nullptr;
}

}  // namespace standin
