#include "syscode/sysinit/SyscodeRoot.h"

#include "runtime/module/SymbolClasses.h"
#include "syscode/sysinit/SysInit.h"

namespace syscode {

namespace {
const rt::SymbolClasses::Registration<SyscodeRoot> REGISTRATION(SyscodeRoot::SYMBOL);
}  // namespace

void SyscodeRoot::Start(const std::shared_ptr<rt::Container>& root, std::shared_ptr<LoadingScreen> loader,
                        rt::Value bootparams) {
  // The record keeps the clip alive for the run, as the boot record itself lives that long.
  SysInit::syscodemc = SharedAs<SyscodeRoot>();
  bootparams.Set("syscodemc", true);
  SysInit::StartLoading(root, std::move(loader), bootparams);
}

}  // namespace syscode
