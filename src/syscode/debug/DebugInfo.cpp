#include "syscode/debug/DebugInfo.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/debug/DebugHeat.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/debug/Pools.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// The keys that, held together, flip the overlay.
constexpr uint32_t TOGGLE_KEYS[] = {'A', 'S', 'D', 'F'};
constexpr double BYTES_PER_MB = 1048576;

uint32_t Upper(uint32_t code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

void SetField(rt::Container& overlay, const char* name, const std::string& text) {
  if (auto field = Util::FieldOf(overlay.ChildByName(name))) field->SetText(text);
}

struct Counts {
  int64_t objects = 0, visible = 0, tweened = 0;
};

/// Counts the objects under `parent`, leaving out the overlay and all in it.
void Walk(const rt::Container& parent, bool visible, const rt::DisplayObject* skip, Counts& counts) {
  for (const auto& child : parent.Children()) {
    if (child.get() == skip || child.get() == static_cast<rt::DisplayObject*>(DebugHeat::mc.get())) continue;
    const bool shown = visible && child->Visible();
    ++counts.objects;
    if (shown) ++counts.visible;
    if (rt::Tween::IsTweening(child.get())) ++counts.tweened;
    if (auto inner = std::dynamic_pointer_cast<rt::Container>(child)) Walk(*inner, shown, skip, counts);
  }
}

}  // namespace

void DebugInfo::Init() {
  DebugHost& host = DebugHost::Current();
  if (mc || !host.rootmc || !host.loop) return;
  mc = host.make_overlay();
  if (!mc) return;
  frame_listener_ = mc->AddListener(rt::events::ENTER_FRAME, [](rt::Event&) { ++fps_counter; });
  host.rootmc->AddChild(mc);
  mc->SetVisible(false);
  mc->SetX(POSITION);
  mc->SetY(POSITION);
  timer_ = host.loop->Every(TICK_MS, [] { HandleTimer(); });
  ListenToSwitches(*mc);
  if (host.stage) {
    key_down_ = host.stage->AddListener(rt::events::KEY_DOWN, [](rt::Event& e) {
      if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&e)) OnKey(key->keyCode, true);
    });
    key_up_ = host.stage->AddListener(rt::events::KEY_UP, [](rt::Event& e) {
      if (auto* key = dynamic_cast<rt::KeyboardEvent*>(&e)) OnKey(key->keyCode, false);
    });
  }
}

void DebugInfo::ListenToSwitches(rt::Clip& overlay) {
  if (auto regions = overlay.ChildByName("REGIONS"))
    Imitation::AddEventClick(*regions, [](TouchEvent&) {
      Imitation::showregions = !Imitation::showregions;
      Imitation::FreeBitmapAll();
      Imitation::UpdateAll();
    });
  if (auto shadow = overlay.ChildByName("SHADOW"))
    Imitation::AddEventClick(*shadow, [](TouchEvent&) {
      if (const DebugHost& host = DebugHost::Current(); host.rootmc) DebugHeat::Toggle(*host.rootmc);
    });
  if (auto details = overlay.ChildByName("IBTN"))
    Imitation::AddEventClick(*details, [](TouchEvent&) { TraceDetails(); });
}

void DebugInfo::TraceDetails() {
  const ImitationStats stats = Imitation::CollectStats(nullptr, true);
  Util::Trace({"details:", static_cast<double>(stats.details.size())});
  for (const ImitationStats::Detail& d : stats.details) {
    const std::string path = d.object ? Util::MovPathName(*d.object) : "";
    Util::Trace(
        {path, std::to_string(d.texwidth) + "," + std::to_string(d.texheight) + "," + (d.combined ? "true" : "false")});
  }
  Util::Trace({"---"});
  Util::trace_event_listeners = true;
}

std::string DebugInfo::PoolText() {
  std::map<std::string, size_t> counts;
  for (const auto& [key, entry] : Pool::pool)
    if (!entry.objects.empty()) counts[entry.classname] += entry.objects.size();
  std::string text;
  for (const auto& [name, count] : counts) text += name + ":" + std::to_string(count) + "\n";
  const int64_t pop = BitmapDataPool::stat_pop, made = BitmapDataPool::stat_new, push = BitmapDataPool::stat_push;
  text += std::string(BitmapDataPool::LABEL) + ": " + std::to_string(BitmapDataPool::pool.size()) + "\n";
  text += std::to_string(pop) + "," + std::to_string(made) + "," + std::to_string(push) + "\n";
  // With nothing taken from the pool yet, no reuse is shown as none.
  const int64_t reuse =
      pop + made > 0 ? std::llround(static_cast<double>(pop) * 100.0 / static_cast<double>(pop + made)) : 0;
  text += std::to_string(reuse) + "%";
  BitmapDataPool::stat_pop = BitmapDataPool::stat_new = BitmapDataPool::stat_push = 0;
  return text;
}

void DebugInfo::OnKey(uint32_t code, bool down) {
  if (!down) {
    keys_.erase(Upper(code));
    return;
  }
  keys_.insert(Upper(code));
  for (uint32_t key : TOGGLE_KEYS)
    if (!keys_.contains(key)) return;
  if (mc) mc->SetVisible(!mc->Visible());
}

void DebugInfo::Hide() {
  frame_listener_.Disconnect();
  if (mc && mc->Parent()) mc->Parent()->RemoveChild(mc.get());
}

void DebugInfo::HandleTimer() {
  const DebugHost& host = DebugHost::Current();
  if (!mc || !mc->Parent() || !host.loop) return;
  const int64_t now = host.loop->NowMs();
  const int64_t gap = now - last_tick_;
  fps = 0;
  if (last_tick_ >= 0 && gap > 0 && gap < MAX_TICK_GAP_MS) {
    fps = std::llround(static_cast<double>(fps_counter) * 1000.0 / static_cast<double>(gap));
    for (int k = HISTORY - 1; k > 0; --k) fps_values[k] = fps_values[k - 1];
    fps_values[0] = fps;
  }
  last_tick_ = now;
  fps_counter = 0;
  for (int k = 0; k < HISTORY; ++k)
    if (auto bar = mc->ChildByName("T" + std::to_string(HISTORY - k)))
      bar->SetScaleY(static_cast<double>(fps_values[k]) / FULL_BAR_FPS);
  if (mc->Visible()) ShowCounts();
}

void DebugInfo::ShowCounts() {
  const DebugHost& host = DebugHost::Current();
  SetField(*mc, "FPS", std::to_string(fps));
  Counts counts;
  Walk(*host.rootmc, host.rootmc->Visible(), mc.get(), counts);
  SetField(*mc, "OBJ", std::to_string(counts.objects));
  SetField(*mc, "VISIBLE", std::to_string(counts.visible));
  SetField(*mc, "TWEEN", std::to_string(counts.tweened));
  SetField(*mc, "EVT", std::to_string(Util::CountEventListeners()));
  SetField(*mc, "DISPATCH", std::to_string(std::exchange(Util::dispatch_count, 0)));
  if (const int64_t steps = host.sequencer_steps(); steps >= 0) SetField(*mc, "SQ", std::to_string(steps));
  const MirrorStats m = host.collect_stats();
  SetField(*mc, "IMIT",
           "count:" + std::to_string(m.count) + "\ncontainers:" + std::to_string(m.containers) +
               "\nimitatornum:" + std::to_string(m.imitatornum) + "\ncontainer:" + std::to_string(m.container) +
               "\ninvisibles:" + std::to_string(m.invisibles) + "\ncaches:" + std::to_string(m.caches) +
               "\nmasks:" + std::to_string(m.masks) + "\nmaskedchilds:" + std::to_string(m.maskedchilds));
  const double tenths = std::floor(static_cast<double>(host.memory_bytes()) / BYTES_PER_MB * 10);
  const std::string mem = std::to_string(static_cast<int64_t>(tenths));
  SetField(*mc, "MEM", (mem.size() > 1 ? mem.substr(0, mem.size() - 1) : "0") + "." + mem.substr(mem.size() - 1));
  SetField(*mc, "POOL", PoolText());
  if (DebugHeat::On()) DebugHeat::Redraw(*host.rootmc, mc.get(), MirrorApi::Width(), MirrorApi::Height());
}

void DebugInfo::Reset() {
  Hide();
  DebugHeat::Reset();
  key_down_.Disconnect();
  key_up_.Disconnect();
  timer_.Cancel();
  mc.reset();
  keys_.clear();
  fps_counter = 0;
  fps_values = {};
  fps = 0;
  last_tick_ = -1;
}

}  // namespace syscode
