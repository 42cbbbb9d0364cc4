/*
 * Assembles the desktop's device services from a settings record. A simulated billing, social or
 * notification service is built only when its setting asks for it, and otherwise its pointer stays
 * null. The record store, the exit and the keep-awake callback are set on every call.
 */
#include "syscode/platform/DeviceServices.h"

#include "runtime/device/ScreenAwake.h"
#include "runtime/loop/Loop.h"
#include "syscode/platform/SimulatedNotifications.h"
#include "syscode/platform/SimulatedSocialNetwork.h"
#include "syscode/platform/SimulatedStore.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr const char* CANCEL = "cancel";

std::string Setting(const rt::Value& settings, const char* name) { return Util::StringVal(settings[name]); }
bool Wanted(const std::string& value) { return value == "1" || value == CANCEL; }

}  // namespace

DeviceServices DeviceServices::ForDesktop(rt::Loop& loop, const rt::Value& settings,
                                          const std::filesystem::path& data_folder, const std::string& signer) {
  DeviceServices services;
  if (const std::string store = Setting(settings, SIMSTORE); Wanted(store)) {
    services.billing = std::make_unique<SimulatedStore>(
        loop, SimulatedStore::Options{data_folder / SIMSTORE_FILE, signer, store == CANCEL});
  }
  if (const std::string social = Setting(settings, SIMSOCIAL); Wanted(social)) {
    services.social = std::make_unique<SimulatedSocialNetwork>(loop, social == CANCEL);
  }
  // Unlike the two settings above, only "1" counts here, so "cancel" leaves notifications null.
  if (Setting(settings, SIMNOTIFY) == "1") services.notifications = std::make_unique<SimulatedNotifications>();
  services.store = rt::RecordStore::ForUser(data_folder);
  // The lambda holds a reference, so the loop must outlive the returned services.
  services.exit = [&loop](int status) { loop.Quit(status); };
  services.keep_awake = [](bool on) { rt::ScreenAwake::Set(on); };
  return services;
}

}  // namespace syscode
