// The first link of the boot chain: loads the loading screen's module file and hands it the
// entry clip and the boot record.
#pragma once

#include <memory>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/Transfer.h"
#include "runtime/value/Value.h"
#include "syscode/modules/ClassSpace.h"

namespace app {

class EntryClip;

class BootLoader final : public rt::Owner {
 public:
  static constexpr const char* LOADER_PATH = "assets/loader/loader11.vmod";

  /// Loads the loading screen and starts it on `entry`; returns at once. `entry` must outlive
  /// the boot loader.
  void StartBoot(const std::shared_ptr<EntryClip>& entry, rt::Value bootparams);

 private:
  void OnComplete(const std::shared_ptr<rt::Container>& root, syscode::ClassSpace::Failure failure,
                  const std::string& error);
  /// To the debug output and into the entry clip's text child BLINFO, when it has one.
  void Log(const std::string& line) const;
  /// Without the loading screen nothing can follow: the reason is shown on the entry clip for a
  /// moment, then the program closes as a failed start.
  void Fail(const std::string& line);

  std::weak_ptr<EntryClip> entry_;
  rt::Value bootparams_;
  rt::Transfer loading_;
  rt::Timer exit_;
};

}  // namespace app
