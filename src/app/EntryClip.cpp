#include "app/EntryClip.h"

#include "app/BootLoader.h"
#include "runtime/device/UserFolders.h"
#include "runtime/display/Stage.h"
#include "syscode/config/Config.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/DeviceServices.h"
#include "videoad/SimulatedAdNetwork.h"

namespace app {

EntryClip::EntryClip(rt::Value pageparams) : pageparams_(std::move(pageparams)) { SetName("vlclient11_android_fr"); }

EntryClip::~EntryClip() = default;

void EntryClip::Construct(rt::Loop& loop, const std::shared_ptr<rt::Stage>& stage, const rt::Value& bootparams) {
  // The store's signer, the store's key and the ad network's values are settings of the build,
  // read from the client params file before the entry is built.
  const auto folders = rt::UserFolders::ForApplication();
  android_ = std::make_unique<syscode::Android>(
      stage,
      syscode::DeviceServices::ForDesktop(loop, syscode::Config::settings, folders.data, syscode::Config::storesigner),
      &videoad::InitVideoAds);
  boot_ = std::make_unique<BootLoader>();
  boot_->StartBoot(SharedAs<EntryClip>(), bootparams);
  android_->CheckBillingSupport(syscode::Config::storekey);
}

}  // namespace app
