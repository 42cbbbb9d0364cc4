// The simulated ad network's film: a short piece that says it is simulated, with a bar of its
// progress; watched to its end it closes itself and calls back with true, closed before with
// false.
#pragma once

#include <memory>
#include <optional>

#include "runtime/loop/Loop.h"
#include "syscode/windows/WinProtocol.h"

namespace reward {

class SimulatedVideo : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "reward.SimulatedVideo";
  static constexpr double FILM_SECONDS = 5;

  static inline std::shared_ptr<SimulatedVideo> mc;

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterClose() override;
  std::optional<bool> CanClose() override { return false; }

 private:
  void Tick();
  std::shared_ptr<syscode::WinProperties> properties_;
  double played_ = 0;
  bool watched_ = false;
  rt::Timer timer_;
};

}  // namespace reward
