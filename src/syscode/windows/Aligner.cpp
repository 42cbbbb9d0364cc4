#include "syscode/windows/Aligner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "runtime/display/Container.h"
#include "runtime/tween/Tween.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/diag/DBG.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/WinProtocol.h"

namespace syscode {

namespace {
double MirrorDpi() { return Imitation::ScreenDpi(); }

/// The rectangle a window is fitted by: its BOUNDS child, else its FRAME child with the close
/// button that stands out of its corner, else its content.
rt::Rect FitRect(rt::DisplayObject& clip) {
  auto* container = dynamic_cast<rt::Container*>(&clip);
  if (!container) return clip.GetRect(&clip);
  if (auto bounds = container->ChildByName("BOUNDS")) return bounds->GetRect(&clip);
  auto frame = container->ChildByName("FRAME");
  if (!frame) return clip.GetRect(&clip);
  rt::Rect box = frame->GetRect(&clip);
  for (const char* name : {"BTNCLOSE", "BTN_CLOSE"})
    if (auto close = container->ChildByName(name)) box = box.Union(close->GetRect(&clip));
  return box;
}

/// Takes the margins from the notification bar; true when they changed.
bool UpdateMargins() {
  // The shown bar's tab stands out of the stage's edge: windows keep clear of all of it.
  const double left = NotificationBarApi::BarShown()
                          ? std::max(Aligner::BAR_MARGIN, NotificationBarApi::BarClosedWidth())
                          : Aligner::EDGE_MARGIN;
  const bool changed = left != Aligner::margins.left;
  Aligner::margins = {left, Aligner::EDGE_MARGIN, Aligner::EDGE_MARGIN, Aligner::EDGE_MARGIN};
  return changed;
}

/// Aligns the registered clips on the display list and drops those that have left it.
void AlignRegistered() {
  std::vector<std::string> keys;
  keys.reserve(Aligner::autoaligned.size());
  for (const auto& [key, entry] : Aligner::autoaligned) keys.push_back(key);
  // Layout functions may register and unregister clips: look every entry up again.
  for (const std::string& key : keys) {
    const auto found = Aligner::autoaligned.find(key);
    if (found == Aligner::autoaligned.end()) continue;
    auto clip = found->second.mc.lock();
    if (!clip || !clip->Parent())
      Aligner::autoaligned.erase(found);
    else
      Aligner::AutoAlignWindow(found->second);
  }
}
/// The entry that aligns `clip`: its class's, unless that one aligns another clip still on the
/// display list, as with windows of which several may be open at once (a question covered by a
/// message): each of those keeps an entry of its own, or a resize would leave the covered one
/// where it stood, for another size of the screen.
Aligner::Entry& EntryFor(const std::shared_ptr<rt::DisplayObject>& clip, const std::string& key) {
  const auto found = Aligner::autoaligned.find(key);
  if (found != Aligner::autoaligned.end()) {
    const auto held = found->second.mc.lock();
    if (held && held != clip && held->Parent())
      return Aligner::autoaligned[key + "#" + std::to_string(reinterpret_cast<uintptr_t>(clip.get()))];
  }
  return Aligner::autoaligned[key];
}
}  // namespace

std::function<double()> Aligner::dpi = MirrorDpi;

void Aligner::Init(double width, double height) { StageResized(width, height); }

void Aligner::StageResized(double width, double height) {
  DBG::Trace("Aligner resize: " + rt::Value::FormatNumber(width) + "," + rt::Value::FormatNumber(height));
  stagewidth = width;
  stageheight = height;
  basescale = std::max(1.0, dpi() / BASE_DPI);
  DoAutoAlign();
}

void Aligner::CenterWindow(rt::DisplayObject* clip, bool /*tostage*/) {
  if (!clip) return;
  const double cw = stagewidth - margins.left - margins.right;
  const double ch = stageheight - margins.top - margins.bottom;
  const rt::Rect box = FitRect(*clip);
  double s = basescale;
  if (box.width > 0) s = std::min(s, cw / box.width);
  if (box.height > 0) s = std::min(s, ch / box.height);
  const double x = std::trunc(margins.left + cw / 2 - s * (box.width / 2 + box.x));
  const double y = std::trunc(margins.top + ch / 2 - s * (box.height / 2 + box.y));
  // Images made at another scale would show blurred or coarse at this one: they are made again.
  if (clip->ScaleX() != s || clip->ScaleY() != s) Imitation::FreeBitmapAll(clip);
  clip->SetScale(s);
  clip->SetPosition(x, y);
  // The manager's open tween must end on the new pose, not on the one it started for.
  const auto tweens = rt::Tween::TweensOf(clip);
  if (tweens.size() == 1) tweens.front()->Retarget({{"scaleX", s}, {"scaleY", s}, {"x", x}, {"y", y}, {"alpha", 1}});
}

void Aligner::SetAutoAlign(const std::shared_ptr<rt::DisplayObject>& clip, bool tostage) {
  if (!clip) return;
  const std::string key = ClassKey(*clip);
  if (key.empty()) return;
  Entry& entry = EntryFor(clip, key);
  entry.classname = key;
  entry.mc = clip;
  entry.tostage = tostage;
  SetMargins();
  AutoAlignWindow(entry);
}

void Aligner::SetAutoAlignFunc(const std::shared_ptr<rt::DisplayObject>& clip, std::function<void()> func) {
  if (!clip) return;
  const std::string key = ClassKey(*clip);
  if (key.empty()) return;
  Entry& entry = EntryFor(clip, key);
  entry.classname = key;
  entry.mc = clip;
  entry.func = std::move(func);
  AutoAlignWindow(entry);
}

void Aligner::AutoAlignWindow(Entry& entry) {
  if (entry.func) {
    auto func = entry.func;  // the function may re-register and so replace the entry
    return func();
  }
  if (auto clip = entry.mc.lock()) CenterWindow(clip.get(), entry.tostage);
}

void Aligner::UnSetAutoAlign(const rt::DisplayObject* clip) {
  if (!clip) return;
  // The clip's own entry; the class's goes too when it aligns no other clip still shown.
  const std::string key = ClassKey(*clip);
  std::erase_if(autoaligned, [&](const auto& item) {
    const auto& [name, entry] = item;
    if (entry.classname != key) return false;
    const auto held = entry.mc.lock();
    return held.get() == clip || (name == key && !(held && held->Parent()));
  });
}

void Aligner::SetMargins() {
  if (UpdateMargins()) AlignRegistered();
}

void Aligner::DoAutoAlign() {
  UpdateMargins();
  AlignRegistered();
}

std::string Aligner::ClassKey(const rt::DisplayObject& clip) {
  const std::string& symbol = clip.SymbolName();
  return symbol.empty() ? typeid(clip).name() : QualifiedClassName(symbol);
}

void Aligner::Reset() {
  stagewidth = stageheight = 0;
  margins = {};
  basescale = 1;
  autoaligned.clear();
  dpi = MirrorDpi;
}

}  // namespace syscode
