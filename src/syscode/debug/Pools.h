// The object pool and the bitmap pool of the core. Nothing in the game pools its objects: the
// display tree and the mirror reuse what they can by themselves. Both stay empty; the debug
// overlay shows their counters, which read 0.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace syscode {

struct Pool {
  /// Pooled objects by key, each list with its class name.
  struct Entry {
    std::string classname;
    std::vector<std::shared_ptr<void>> objects;
  };
  static inline std::map<std::string, Entry> pool;
  static inline int64_t stat_pop = 0, stat_push = 0, stat_new = 0;
};

struct BitmapDataPool {
  static constexpr const char* LABEL = "BitmapDataPool";
  static inline std::vector<std::shared_ptr<void>> pool;
  static inline size_t max_size = 50;
  static inline bool enabled = false;
  static inline int64_t stat_pop = 0, stat_push = 0, stat_new = 0;
};

}  // namespace syscode
