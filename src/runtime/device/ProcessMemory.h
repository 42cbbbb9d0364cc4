// How much memory the program holds, for the developer's overlays, and how the allocator is told
// to hold it.
#pragma once

#include <cstdint>
#include <utility>

namespace rt {

class ProcessMemory {
 public:
  ProcessMemory() = delete;
  /// The bytes of the program's resident memory; 0 where the system does not tell.
  static int64_t ResidentBytes();
  /// The most resident memory the program has held since it started; 0 where the system does
  /// not tell.
  static int64_t PeakResidentBytes();

  /// Sets how the allocator keeps memory; called first thing in a program, before any thread
  /// starts. Blocks of PICTURE_BYTES and more (pictures, rasters, sample buffers) get mappings of
  /// their own, which freeing hands back to the system at once, unless a free block of the heap
  /// holds them (the allocator looks there first); and the threads of the libraries share
  /// MAX_ARENAS heaps instead of one each.
  static void HoldCompactly();

  /// Hands the pages of freed memory that lie between blocks still in use back to the system.
  /// Costs a walk over the allocator's free blocks: for the moments when much has just been
  /// freed, such as a whole screen taken down.
  static void GiveBackFreed();
  /// Asks for the same at the program's next rest (see `MemoryAtRest`), for a moment when much
  /// has just been let go of but the frame should not wait for the walk, such as a window gone.
  static void GiveBackAtRest() { give_back_asked_ = true; }
  /// Whether that has been asked since the last call; clears the request.
  static bool TakeGiveBackRequest() { return std::exchange(give_back_asked_, false); }

  static constexpr int PICTURE_BYTES = 256 << 10;
  static constexpr int MAX_ARENAS = 2;

 private:
  static inline bool give_back_asked_ = false;
};

}  // namespace rt
