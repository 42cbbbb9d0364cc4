// The clans that the stand-in starts with, the scripted players who people them, the lines they
// have said and the answers they give in the clan chat.
#pragma once

#include <cstdint>
#include <vector>

namespace standin {

class ClanSeeds {
 public:
  struct Seed {
    const char* name;
    const char* intro;
    int admission;  ///< 0 by invitation, 1 by application, 2 open
    int minlevel, minleague;
    int shield;
    int64_t xp, week, prev;
    int prev_pos;
    int64_t first_folk;  ///< the id of its founder; the others follow
    int folk;
    int64_t applicant;  ///< a scripted applicant, 0 for none
    bool blocked;
    bool invites_everyone;
    std::vector<const char*> chat;
  };

  static const std::vector<Seed>& Clans();
  /// The names of the scripted players, from the first folk id on.
  static const std::vector<const char*>& Folk();
  static const std::vector<const char*>& Answers();
};

}  // namespace standin
