// The loading screen: the game's logo over the kingdom, the maker's and partners' logos, and
// nine step bars that the start-up fills one after the other. It loads the core module and
// hands it control, and from then on loads the module files that the core's start-up asks for,
// each as the next step on the bars.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "runtime/loop/Callback.h"
#include "runtime/loop/Loop.h"
#include "runtime/module/SymbolClip.h"
#include "runtime/net/Transfer.h"
#include "runtime/value/Value.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/sysinit/LoadingScreen.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
class TextField;
}  // namespace rt

namespace app {

class Loader11 final : public rt::SymbolClip, public syscode::LoadingScreen {
 public:
  static constexpr int BAR_COUNT = 9;
  /// The design the layout scales from; sizes stay as drawn.
  static constexpr double DESIGN_WIDTH = 800;
  static constexpr double DESIGN_HEIGHT = 480;

  /// The step names of the bars, in order.
  static const std::array<const char*, BAR_COUNT> LOADERLIST;
  /// The sites whose own game logo the art has; the others show "xe".
  static bool HasOwnLogo(const std::string& siteid);

  void Init() override;

  /// Shows the screen on the root clip and loads the core module, which gets control.
  void Start(const std::shared_ptr<rt::Container>& root, const rt::Value& bootparams);

  // The loading screen as the core's start-up sees it.
  void LoadSWF(const std::string& step, const std::string& url, ModuleCallback callback) override;
  void PrepareModule(const std::string& step) override;
  void FinishCurrentModule() override;
  void SetProgress(double ratio) override;
  void FatalError(const std::string& text) override;
  void RemoveLoader() override;
  std::shared_ptr<rt::Clip> GpuInitBar() const override { return GPUINIT; }

  int loadedmodules = 0;
  std::shared_ptr<rt::Clip> curpbmov;
  std::string curmodulename;
  std::string cururl;
  std::string siteid = "??";
  double prostatid = 0;
  std::shared_ptr<rt::Clip> GPUINIT;
  rt::Value bootparams;
  std::weak_ptr<rt::Container> rootmc;

 private:
  std::shared_ptr<rt::Clip> Bar(int number) const;
  void Layout();
  static void CoverStage(rt::DisplayObject& backdrop, double w, double h);
  /// Fire and forget, only for a page with a funnel id.
  void SendFunnel(const std::string& name) const;
  void OnCoreLoaded(const std::shared_ptr<rt::Container>& core);
  void OnModuleLoaded(std::shared_ptr<rt::Container> root, syscode::ClassSpace::Failure failure,
                      const std::string& error);
  /// A file of the chain could not be loaded: its reason stays shown for a moment, then the
  /// program closes as a failed start.
  void FailLoading(const std::string& text);

  ModuleCallback onloadcallback;
  rt::Transfer loading_;
  rt::ScopedConnection resize_;
  rt::Timer exit_;
};

}  // namespace app
