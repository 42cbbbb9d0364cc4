// The monkey: a script of random play, made from a seed. A guest logs in, and then for the
// minutes asked random taps, drags, keys, typed texts, resizes and deactivations go into the
// window while the stand-in drops, delays, duplicates, splits and cuts its answers. Then the
// faults stop and the script asks for the way home: the player must reach the village again
// the way a player would (`home`). The same seed makes the same script, so a failure replays.
#pragma once

#include <cstdint>
#include <string>

namespace drive {

class Monkey {
 public:
  /// The most minutes of play a monkey script may ask for.
  static constexpr int64_t MAX_MINUTES = 600;
  /// How often the monkey's window paints the stage, in ms of the virtual clock: a few times a
  /// second, so that every drawing of the play is still painted while a frame that nobody looks
  /// at costs only the game's own work; a picture of the screen paints first.
  static constexpr int64_t PAINT_INTERVAL_MS = 250;

  /// The script text of the monkey of `seed`, with `minutes` of random play on the virtual clock.
  static std::string Script(uint64_t seed, int64_t minutes);
};

}  // namespace drive
