// The robots that the stand-in's matches seat beside the player and that fill the player's
// division: each with a user id of its own, so that every screen that shows another user by
// id (the score boxes, the result's division list) finds the same name and face.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace standin {

/// A robot of the roster: its user id, name, avatar definition and country.
struct RobotKind {
  int64_t id;
  const char* name;
  const char* avatar;
  const char* country;
};

inline constexpr std::array<RobotKind, 6> ROBOTS = {{
    {900001, "Bertille", "2.03020401020101.0204030201", "fr"},
    {900002, "Gontran", "1.02030102030201.0305020302", "be"},
    {900003, "Aurélie", "2.05010302010301.0402050104", "ch"},
    {900004, "Maxence", "1.04020201040102.0103040203", "fr"},
    {900005, "Léontine", "2.01040103030201.0501030402", "ca"},
    {900006, "Fulbert", "1.03050302020301.0204020501", "fr"},
}};

/// The robot of that user id, or null for any other id.
inline const RobotKind* FindRobot(int64_t id) {
  for (const RobotKind& robot : ROBOTS)
    if (robot.id == id) return &robot;
  return nullptr;
}

}  // namespace standin
