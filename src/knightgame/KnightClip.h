// A knight of the duel on his horse: he stands still, gallops in a loop with dust at the hooves,
// or is thrown and stays on the ground. The clip's own frame actions hold the loop and the stop.
#pragma once

#include "runtime/module/SymbolClip.h"

namespace knightgame {

class KnightClip : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "knightgame.Knight";
  static constexpr const char* STAND = "STAND";
  static constexpr const char* RUN = "RUN";
  static constexpr const char* RUN_END = "RUN_END";
  static constexpr const char* BOOM = "BOOM";
  static constexpr const char* BOOM_END = "BOOM_END";
  static constexpr const char* DUST1 = "DUST1";
  static constexpr const char* DUST2 = "DUST2";

  void Init() override;

  void Stand();
  void Run();
  void Boom();
  /// The size of the dust clouds, kept for every later gallop.
  void SetDustScale(double scale);

 private:
  void StartDust();

  double dust_scale_ = 1;
};

}  // namespace knightgame
