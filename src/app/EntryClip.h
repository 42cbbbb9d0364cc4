// The entry clip of the build (the French Android build): it builds the platform layer, starts
// the boot chain with the build's boot record, starts the store billing with the store's key
// and sets up the ad network. It stays on the stage for the whole run; everything the game
// shows lies below the display mirroring's own root, not below it.
#pragma once

#include <memory>
#include <string>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/sysinit/EntryPoint.h"

namespace rt {
class Loop;
class Stage;
}  // namespace rt

namespace syscode {
class Android;
}

namespace app {

class BootLoader;

class EntryClip final : public rt::Clip, public syscode::EntryPoint {
 public:
  /// The entry module file's address: the application's own files.
  static constexpr const char* ENTRY_URL = "app:/vlclient11_android_fr";

  EntryClip(rt::Value pageparams);
  ~EntryClip() override;

  /// Builds the platform layer on `stage` (this clip must already stand on it), then starts
  /// the boot chain with the boot record, then the billing and the ad network.
  void Construct(rt::Loop& loop, const std::shared_ptr<rt::Stage>& stage, const rt::Value& bootparams);

  std::string EntryUrl() const override { return ENTRY_URL; }
  const rt::Value& PageParams() const override { return pageparams_; }
  syscode::Android* PlatformLayer() override { return android_.get(); }

 private:
  rt::Value pageparams_;
  std::unique_ptr<syscode::Android> android_;
  std::unique_ptr<BootLoader> boot_;
};

}  // namespace app
