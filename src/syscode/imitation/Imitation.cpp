#include "syscode/imitation/Imitation.h"

#include "runtime/display/Clip.h"

namespace syscode {

namespace {
rt::Value context_menu;
rt::Matrix proj;
}  // namespace

void Imitation::Init(rt::Container&, std::function<void()>) {}

bool Imitation::CheckContext() { return false; }

void Imitation::UpdateFrame() {}

void Imitation::Render() {}

void Imitation::StageResized(int, int) {}

void Imitation::Stop() {}

void Imitation::Restart() {}

void Imitation::SetContextMenu(rt::Value) {}

const rt::Value& Imitation::ContextMenu() { return context_menu; }

std::shared_ptr<rt::BitmapData> Imitation::Capture() { return {}; }

void Imitation::GotoFrame(rt::Clip&, const FrameRef&, bool) {}

void Imitation::UpdateAll(rt::DisplayObject*) {}

void Imitation::Update(rt::DisplayObject&) {}

void Imitation::CollectChildren(rt::DisplayObject*) {}

void Imitation::CollectChildrenAll(rt::DisplayObject*) {}

void Imitation::FreeBitmap(rt::DisplayObject&) {}

void Imitation::FreeBitmapAll(rt::DisplayObject*) {}

void Imitation::Combine(rt::DisplayObject&, bool) {}

void Imitation::SetMaskedMov(rt::DisplayObject&, rt::DisplayObject*, bool, bool) {}

void Imitation::SetColor(rt::DisplayObject&, uint32_t) {}

void Imitation::SetColorMultiplier(rt::DisplayObject&, const rt::ColorTransform&) {}

void Imitation::SetBoundsBorder(rt::DisplayObject&, double) {}

void Imitation::SetBitmapScale(rt::DisplayObject&, double) {}

double Imitation::CalculateBitmapScale(rt::DisplayObject&) { return 1; }

std::shared_ptr<rt::Clip> Imitation::CreateClone(rt::DisplayObject&, rt::Container&) { return {}; }

void Imitation::ChangeParent(rt::DisplayObject&, rt::Container&) {}

void Imitation::UpdateToDisplay(rt::DisplayObject*, bool) {}

void Imitation::Prepare(rt::DisplayObject&) {}

void Imitation::EnableInput(rt::DisplayObject&, bool) {}

void Imitation::SetFocus(rt::TextField&) {}

void Imitation::RTLEditSetup(rt::TextField&) {}

void Imitation::SetRTLEditText(rt::TextField&, const std::string&) {}

std::string Imitation::GetRTLEditText(rt::TextField&) { return {}; }

void Imitation::SetScrollV(rt::TextField&, int) {}

int Imitation::GetScrollV(rt::TextField&) { return 0; }

int Imitation::GetMaxScrollV(rt::TextField&) { return 0; }

void Imitation::AddEventClick(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddEventMouseDown(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddEventMouseUp(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddEventMouseOver(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddEventMouseOut(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddEventMouseMove(rt::DisplayObject&, TouchFunction, const rt::Value&) {}

void Imitation::AddButtonStop(rt::DisplayObject&) {}

void Imitation::RemoveEvents(rt::DisplayObject*) {}

void Imitation::DeleteEventGroup(rt::DisplayObject&) {}

void Imitation::AddEventGroup(rt::DisplayObject&) {}

void Imitation::FreezeEvents(rt::DisplayObject&) {}

void Imitation::UnFreezeEvents(rt::DisplayObject&) {}

void Imitation::UnFreezeAllEvents() {}

void Imitation::AddEventMask(rt::DisplayObject&, rt::DisplayObject&) {}

void Imitation::RemoveEventMask(rt::DisplayObject&) {}

rt::Point Imitation::GetMousePos(const rt::DisplayObject*) { return {}; }

void Imitation::StartDrag(rt::DisplayObject&, const rt::Rect&) {}

void Imitation::StopDrag() {}

rt::Point Imitation::GlobalToLocal(rt::Point, const rt::DisplayObject&) { return {}; }

void Imitation::HandleMouseDown(const PointerData&, const std::vector<const rt::DisplayObject*>&) {}

void Imitation::HandleMouseUp(const PointerData&, const std::vector<const rt::DisplayObject*>&) {}

void Imitation::HandleMouseMove(const PointerData&, const std::vector<const rt::DisplayObject*>&) {}

Imitation::EventHandler Imitation::AddStageEventListener(const std::string&, EventHandler) { return {}; }

void Imitation::RemoveStageEventListener(const std::string&, const EventHandler&) {}

void Imitation::DispatchStageEvent(const std::string&, rt::Event*) {}

void Imitation::AddGlobalListener(const std::string&, EventHandler) {}

void Imitation::RemoveGlobalListener(const std::string&, const EventHandler&) {}

void Imitation::DispatchGlobalEvent(const std::string&, rt::Event*) {}

ImitationStats Imitation::CollectStats(rt::DisplayObject*, bool) { return {}; }

ImitationRenderStat Imitation::GetRenderStat() { return {}; }

Imitator* Imitation::FindImitator(const rt::DisplayObject*) { return {}; }

void Imitation::RegisterImitator(const rt::DisplayObject*, Imitator*) {}

void Imitation::UnregisterImitator(const rt::DisplayObject*, const Imitator*) {}

rt::GpuContext* Imitation::Context() { return {}; }

const rt::Matrix& Imitation::ProjMatrix() { return proj; }

void Imitation::ConfigureProjection(int, int) {}

void Imitation::DrawQuad() {}

void Imitation::SetRenderTarget(Imitator*, double, double) {}

Imitator* Imitation::ActiveRenderTarget() { return {}; }

double Imitation::ActiveRenderHalfWidth() { return 1; }

double Imitation::ActiveRenderHalfHeight() { return 1; }

double Imitation::ActiveRenderPix() { return 1; }

GpuImage* Imitation::HeatImage(bool) { return {}; }

rt::Container* Imitation::InitClip() { return {}; }

Imitator* Imitation::RootNode() { return {}; }

rt::Point Imitation::StagePointer() { return {}; }

void Imitation::Reset() {}

}  // namespace syscode
