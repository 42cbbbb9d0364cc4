/*
 * Connects the services below the mirroring to the static functions and state of Imitation.
 * ProvidedMirror keeps no state of its own: each answer is read from Imitation at the time of the
 * call, so it follows later changes there. Provide hands out plain pointers to the mirror and the
 * text editor.
 */
#include "syscode/imitation/CoreMirror.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/ImitationRtlEditor.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/UtilHost.h"

namespace syscode {

namespace {

class ProvidedMirror : public MirrorApi {
 public:
  // Until a stage is set the default size is given, so callers can ask before the mirroring has
  // started.
  int StageWidth() const override { return Imitation::stage ? Imitation::stage->StageWidth() : DEFAULT_STAGE_WIDTH; }
  int StageHeight() const override { return Imitation::stage ? Imitation::stage->StageHeight() : DEFAULT_STAGE_HEIGHT; }
  std::shared_ptr<rt::Container> Root() const override { return Imitation::rootmc; }
  void GotoFrame(rt::Clip& clip, int frame) override { Imitation::GotoFrame(clip, frame); }
  void SetColor(rt::DisplayObject& object, uint32_t rgb) override { Imitation::SetColor(object, rgb); }
  void CollectChildren(rt::Container& parent) override { Imitation::CollectChildren(&parent); }
  void CollectChildrenAll(rt::Container& layer) override { Imitation::CollectChildrenAll(&layer); }
  // Two steps in order: the parent's children are collected again, and then the scale of the
  // holder is set.
  void BitmapSwapped(rt::DisplayObject& holder, rt::Container& parent) override {
    Imitation::CollectChildren(&parent);
    Imitation::SetBitmapScale(holder, -1);
  }
  void DispatchGlobalEvent(const std::string& name) override { Imitation::DispatchGlobalEvent(name); }
  void UnfreezeEvents() override { Imitation::UnFreezeAllEvents(); }
  void UpdateFrame() override { Imitation::UpdateFrame(); }
  void Stop() override { Imitation::Stop(); }
  void Restart() override { Imitation::Restart(); }
  bool UsesGpu() const override { return Imitation::usegpu; }
  std::string DriverInfo() const override { return Imitation::driverinfo; }
};

}  // namespace

// Both objects are function statics because the receivers get bare pointers, which must outlast
// this call. A second call registers the same two objects again.
void CoreMirror::Provide() {
  static ProvidedMirror mirror;
  MirrorApi::Provide(&mirror);
  static ImitationRtlEditor editor;
  UtilHost::Current().rtl_editor = &editor;
}

}  // namespace syscode
