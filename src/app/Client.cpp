/*
 * Sets up the services that the core reaches through static hooks, then builds the entry clip once
 * the client params have loaded or failed.
 */
#include "app/Client.h"

#include "app/BaseUiHooks.h"
#include "app/EntryClip.h"
#include "runtime/device/MemoryAtRest.h"
#include "runtime/device/Window.h"
#include "runtime/module/Library.h"
#include "syscode/config/Config.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/sysinit/SysInit.h"
#include "syscode/util/Util.h"

namespace app {

// The members are built in the order of their declaration: setup_ must come first, because memory_
// takes its loop and window from it.
Client::Client(ClientSetup setup)
    : setup_(std::move(setup)),
      memory_(std::make_unique<rt::MemoryAtRest>(setup_.loop, setup_.window)),
      library_(std::make_unique<rt::Library>()) {
  syscode::ClassSpace::Install(library_.get(), &setup_.loader);
  syscode::SysInit::Install({.loop = &setup_.loop,
                             .http = &setup_.http,
                             .loader = &setup_.loader,
                             .window = &setup_.window,
                             .connect_base_ui = [] { BaseUiHooks::Install(); }});
}

Client::~Client() {
  // The window outlives the client, so its stage would keep the entry clip; ClassSpace is then
  // cleared before the library it points to is destroyed.
  if (entry_ && entry_->Parent()) entry_->Parent()->RemoveChild(entry_.get());
  syscode::ClassSpace::Install(nullptr, nullptr);
}

void Client::Start() {
  const std::string params = syscode::Util::StringVal(setup_.bootparams["clientparams"]);
  if (params.empty()) return BuildEntry();
  // Failures are the start-up's to handle; the entry is built either way.
  params_ = syscode::Config::LoadClientParams(
      setup_.loader, params, [this] { BuildEntry(); }, [this](const std::string&) { BuildEntry(); });
}

void Client::BuildEntry() {
  // Keeps a second call from putting another entry clip on the stage.
  if (entry_) return;
  entry_ = rt::Make<EntryClip>(setup_.pageparams);
  setup_.window.GetStage().AddChild(entry_);
  entry_->Construct(setup_.loop, setup_.window.StagePtr(), setup_.bootparams);
}

}  // namespace app
