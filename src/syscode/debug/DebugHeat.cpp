#include "syscode/debug/DebugHeat.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr uint32_t SHEET = 0x000000;
constexpr double SHEET_ALPHA = 0.5;
constexpr uint32_t BOX = 0xffff00;
constexpr double BOX_ALPHA = 0.1;
constexpr rt::LineStyle CHANGED_CACHED{1, 0xff0000, 0.8};
constexpr rt::LineStyle INSIDE_CACHED{1, 0x00ff00, 0.1};
constexpr rt::LineStyle PLAIN{1, 0x0000ff, 0.5};

}  // namespace

void DebugHeat::Toggle(rt::Container& root) {
  if (mc) {
    if (mc->Parent()) mc->Parent()->RemoveChild(mc.get());
    mc.reset();
    return;
  }
  mc = rt::Make<rt::Shape>();
  mc->SetMouseEnabled(false);
  root.AddChild(mc);
}

void DebugHeat::Redraw(rt::Container& root, const rt::DisplayObject* skip, double stagewidth, double stageheight) {
  if (!mc) return;
  Imitation::FreeBitmap(*mc);
  if (mc->Parent()) mc->Parent()->RemoveChild(mc.get());
  mc = rt::Make<rt::Shape>();
  mc->SetMouseEnabled(false);
  rt::Graphics& g = mc->GetGraphics();
  g.BeginFill(SHEET, SHEET_ALPHA);
  g.DrawRect(0, 0, stagewidth, stageheight);
  g.EndFill();
  Draw(*mc, root, false, skip);
  mc->SetCacheAsBitmap(true);
  root.AddChild(mc);
}

void DebugHeat::Draw(rt::Shape& sheet, const rt::Container& parent, bool incached, const rt::DisplayObject* skip) {
  for (const auto& child : parent.Children()) {
    auto clip = std::dynamic_pointer_cast<rt::Clip>(child);
    if (!clip || clip.get() == skip || child.get() == &sheet || !clip->Visible()) continue;
    const Util::StagePosition at = Util::LocalToGlobalBounded(*clip);
    const rt::Rect box{at.x, at.y, at.w, at.h};
    const auto record = seen_.find(clip.get());
    const bool changed = record == seen_.end() || record->second.box.x != box.x || record->second.box.y != box.y ||
                         record->second.box.width != box.width || record->second.box.height != box.height ||
                         record->second.alpha != clip->Alpha();
    const bool cached = clip->CacheAsBitmap();
    rt::Graphics& g = sheet.GetGraphics();
    g.SetLineStyle(changed && (cached || incached) ? CHANGED_CACHED : incached ? INSIDE_CACHED : PLAIN);
    if (!incached) g.BeginFill(BOX, BOX_ALPHA);
    g.DrawRect(box.x, box.y, box.width, box.height);
    if (!incached) g.EndFill();
    g.LineStyleOff();
    Draw(sheet, *clip, incached || cached, skip);
    seen_[clip.get()] = {box, clip->Alpha()};
  }
}

void DebugHeat::Reset() {
  if (mc && mc->Parent()) mc->Parent()->RemoveChild(mc.get());
  mc.reset();
  seen_.clear();
}

}  // namespace syscode
