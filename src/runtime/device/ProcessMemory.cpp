#include "runtime/device/ProcessMemory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace rt {

int64_t ProcessMemory::ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  if (!(statm >> size >> resident)) return 0;
  return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE));
}

int64_t ProcessMemory::PeakResidentBytes() {
  std::ifstream status("/proc/self/status");
  constexpr int64_t KIB = 1024;
  for (std::string word; status >> word;) {
    if (word != "VmHWM:") continue;
    int64_t kib = 0;
    return status >> kib ? kib * KIB : 0;
  }
  return 0;
}

void ProcessMemory::HoldCompactly() {
  // A fixed threshold also stops the allocator raising it after each large block freed, by
  // which it would put every later picture in the heap.
  mallopt(M_MMAP_THRESHOLD, PICTURE_BYTES);
  mallopt(M_ARENA_MAX, MAX_ARENAS);
}

void ProcessMemory::GiveBackFreed() { malloc_trim(0); }

}  // namespace rt
