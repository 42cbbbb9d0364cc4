#include "app/BootLoader.h"

#include "app/EntryClip.h"
#include "app/Loader11.h"
#include "runtime/text/TextField.h"
#include "syscode/util/Util.h"

namespace app {

void BootLoader::StartBoot(const std::shared_ptr<EntryClip>& entry, rt::Value bootparams) {
  entry_ = entry;
  bootparams_ = std::move(bootparams);
  Log("BootLoader started. Mobile=" + std::string(bootparams_["mobile"].Bool() ? "true" : "false"));
  std::string address = syscode::Util::StringVal(bootparams_["appbaseurl"]) + LOADER_PATH;
  // A page may name another loading screen; a module file is data only, so what it loads
  // draws the screen but runs nothing of its own.
  if (auto clip = entry_.lock()) {
    const std::string page = syscode::Util::StringVal(clip->PageParams()["clienturl"]);
    if (!page.empty()) address = page;
  }
  Log("Loading: " + address);
  loading_ = syscode::ClassSpace::Load(address, rt::Bind(this, &BootLoader::OnComplete));
}

void BootLoader::OnComplete(const std::shared_ptr<rt::Container>& root, syscode::ClassSpace::Failure failure,
                            const std::string& error) {
  using Failure = syscode::ClassSpace::Failure;
  if (failure == Failure::InputOutput) return Log("BootLoader: IO Error Loading the Loader! " + error);
  if (failure == Failure::Security) return Log("BootLoader: Security Error Loading the Loader! " + error);
  Log("BootLoader: OnCompleteHandler");
  auto loader = std::dynamic_pointer_cast<Loader11>(root);
  auto entry = entry_.lock();
  if (!loader || !entry) return Log("BootLoader: Security Error Loading the Loader!");
  loader->Start(entry, bootparams_);
}

void BootLoader::Log(const std::string& line) const {
  syscode::Util::DebugConsole(line);
  auto entry = entry_.lock();
  auto info = entry ? entry->Child<rt::TextField>("BLINFO") : nullptr;
  if (info) info->SetText(line);
}

}  // namespace app
