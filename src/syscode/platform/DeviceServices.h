// The device's services that the platform layer reaches: billing, the social network, local
// notifications, the encrypted store and the closing of the program. On this desktop the
// first three are absent unless a setting asks for their simulated forms.
#pragma once

#include <functional>
#include <memory>

#include "runtime/device/RecordStore.h"
#include "runtime/value/Value.h"
#include "syscode/platform/NotificationService.h"
#include "syscode/platform/SocialNetwork.h"
#include "syscode/platform/StoreBilling.h"

namespace rt {
class Loop;
}

namespace syscode {

struct DeviceServices {
  /// Each null where the device offers no such service.
  std::unique_ptr<StoreBilling> billing;
  std::unique_ptr<SocialNetwork> social;
  std::unique_ptr<NotificationService> notifications;
  std::unique_ptr<rt::RecordStore> store;
  /// Closes the program with the exit status (0 when all went well); the default quits the
  /// current loop with it.
  std::function<void(int status)> exit;
  /// Keeps the screen awake (true) or lets it blank (false).
  std::function<void(bool)> keep_awake;

  /// The settings that choose the simulated forms: SIMSTORE "1" (or "cancel" to leave every
  /// purchase screen without buying), SIMSOCIAL "1" (or "cancel"), SIMNOTIFY "1".
  static constexpr const char* SIMSTORE = "SIMSTORE";
  static constexpr const char* SIMSOCIAL = "SIMSOCIAL";
  static constexpr const char* SIMNOTIFY = "SIMNOTIFY";
  static constexpr const char* SIMSTORE_FILE = "simstore.json";

  /// The services of this desktop under `settings`; files go to `data_folder`. The encrypted
  /// store is the user's own; `signer` signs the simulated store's purchases.
  static DeviceServices ForDesktop(rt::Loop& loop, const rt::Value& settings, const std::filesystem::path& data_folder,
                                   const std::string& signer);
};

}  // namespace syscode
