/*
 * Guards access to the running match by its module's load state, and finds a player's seat colour
 * through it.
 */
#include "syscode/api/MatchApi.h"

#include "syscode/config/Config.h"
#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* GAME_MODULE = "velmora";
}  // namespace

MatchApi* MatchApi::Get() { return provided_ && Modules::Loaded(GAME_MODULE) ? provided_ : nullptr; }

void MatchApi::Provide(MatchApi* match) { provided_ = match; }

uint32_t MatchApi::SeatColourOf(const std::string& userid) {
  MatchApi* match = Get();
  if (!match || match->iam() == 0) return 0;
  uint32_t colour = 0;
  for (int seat : {match->iam(), match->myopp1(), match->myopp2()}) {
    const MatchSeat* record = match->SeatOf(seat);
    // The range test also protects the colour table's index; ids are compared as decimal text, so
    // "42" matches id 42.
    if (seat >= 1 && seat <= SEATS && record && std::to_string(record->id) == userid)
      colour = Config::playercolorcodes[static_cast<size_t>(seat)];
  }
  return colour;
}

}  // namespace syscode
