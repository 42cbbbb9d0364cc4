// The core module's root clip: the loading screen hands it control once the core module file
// has loaded, and it starts the start-up sequence.
#pragma once

#include <memory>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace rt {
class Container;
}

namespace syscode {

class LoadingScreen;

class SyscodeRoot final : public rt::SymbolClip {
 public:
  /// The symbol of the core module's root.
  static constexpr const char* SYMBOL = "syscode.Module";

  /// Keeps this clip in the boot record as `syscodemc` and starts the start-up sequence.
  void Start(const std::shared_ptr<rt::Container>& root, std::shared_ptr<LoadingScreen> loader, rt::Value bootparams);
};

}  // namespace syscode
