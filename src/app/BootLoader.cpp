/*
 * Loads one module file and, if its root is a Loader11, starts it with the entry clip and the boot
 * record. Every failure on the way ends in Fail, which writes its reason on the stage and sets a
 * timer to exit.
 */
#include "app/BootLoader.h"

#include "app/EntryClip.h"
#include "app/Loader11.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "syscode/platform/Android.h"
#include "syscode/platform/Platform.h"
#include "syscode/util/Util.h"

namespace app {

namespace {
constexpr const char* INFO = "BLINFO";
constexpr double INFO_MARGIN = 16;
constexpr uint32_t INFO_COLOUR = 0xfff8e4;  // cream, on the empty stage
}  // namespace

void BootLoader::StartBoot(const std::shared_ptr<EntryClip>& entry, rt::Value bootparams) {
  // Held weakly because the entry clip owns this loader; a strong pointer back would keep both
  // alive for good.
  entry_ = entry;
  bootparams_ = std::move(bootparams);
  Log("BootLoader started. Mobile=" + std::string(bootparams_["mobile"].Bool() ? "true" : "false"));
  std::string address = syscode::Util::StringVal(bootparams_["appbaseurl"]) + LOADER_PATH;
  // A page may name another loading screen; a module file is data only, so what it loads
  // draws the screen but runs nothing of its own.
  if (auto clip = entry_.lock()) {
    // The page's address replaces the whole default one, base address included.
    const std::string page = syscode::Util::StringVal(clip->PageParams()["clienturl"]);
    if (!page.empty()) address = page;
  }
  Log("Loading: " + address);
  loading_ = syscode::ClassSpace::Load(address, rt::Bind(this, &BootLoader::OnComplete));
}

void BootLoader::OnComplete(const std::shared_ptr<rt::Container>& root, syscode::ClassSpace::Failure failure,
                            const std::string& error) {
  using Failure = syscode::ClassSpace::Failure;
  if (failure == Failure::InputOutput) return Fail("BootLoader: IO Error Loading the Loader! " + error);
  if (failure == Failure::Security) return Fail("BootLoader: Security Error Loading the Loader! " + error);
  Log("BootLoader: OnCompleteHandler");
  auto loader = std::dynamic_pointer_cast<Loader11>(root);
  auto entry = entry_.lock();
  // A file can load without fault and still have a root of another class, or the entry may be gone
  // by now; both count as a failed start.
  if (!loader || !entry) return Fail("BootLoader: Security Error Loading the Loader!");
  loader->Start(entry, bootparams_);
}

// Makes the text field first, since Log writes into the child named BLINFO and would otherwise
// find none. A field that already exists is used again.
void BootLoader::Fail(const std::string& line) {
  auto entry = entry_.lock();
  if (entry && !entry->ChildByName(INFO)) {
    auto info = rt::Make<rt::TextField>();
    info->SetName(INFO);
    info->SetWordWrap(true);
    info->SetMultiline(true);
    rt::TextFormat format = info->DefaultFormat();
    format.color = INFO_COLOUR;
    info->SetDefaultFormat(format);
    // Without a stage there is no size to fit, so the field keeps its own.
    if (rt::Stage* stage = entry->GetStage()) {
      info->SetPosition(INFO_MARGIN, INFO_MARGIN);
      info->SetWidth(stage->StageWidth() - 2 * INFO_MARGIN);
      info->SetHeight(stage->StageHeight() - 2 * INFO_MARGIN);
    }
    entry->AddChild(info);
  }
  Log(line);
  syscode::Android* layer = entry ? entry->PlatformLayer() : nullptr;
  // With no platform layer there is nothing to exit through, and the message simply stays.
  if (!layer) return;
  exit_ = rt::Loop::Current().After(syscode::Platform::FATAL_ERROR_SHOWN_MS,
                                    [layer] { layer->OnExitApplication(syscode::Platform::EXIT_START_FAILED); });
}

void BootLoader::Log(const std::string& line) const {
  syscode::Util::DebugConsole(line);
  auto entry = entry_.lock();
  auto info = entry ? entry->Child<rt::TextField>(INFO) : nullptr;
  if (info) info->SetText(line);
}

}  // namespace app
