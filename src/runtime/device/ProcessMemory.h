// How much memory the program holds, for the developer's overlays.
#pragma once

#include <cstdint>

namespace rt {

class ProcessMemory {
 public:
  ProcessMemory() = delete;
  /// The bytes of the program's resident memory; 0 where the system does not tell.
  static int64_t ResidentBytes();
  /// The most resident memory the program has held since it started; 0 where the system does
  /// not tell.
  static int64_t PeakResidentBytes();
};

}  // namespace rt
