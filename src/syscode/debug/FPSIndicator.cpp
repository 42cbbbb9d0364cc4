/*
 * Runs one indicator clip from static state. Show makes the clip, starts the counters and hooks
 * OnFrame to its frame event; OnFrame counts frames, writes the report when the interval is over,
 * and moves the strip. Hide undoes this.
 */
#include "syscode/debug/FPSIndicator.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/TextField.h"
#include "syscode/debug/DebugHost.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

constexpr double BYTES_PER_MB = 1048576;

std::string Round(double value) { return std::to_string(std::llround(value)); }

std::string Mb(int64_t bytes) { return Round(static_cast<double>(bytes) / BYTES_PER_MB); }

}  // namespace

std::string FPSIndicator::Report(int64_t frames, int64_t elapsed_ms, const RenderStat& s, int64_t memory_bytes) {
  // At least 1 ms, so that the divisions below never divide by zero. With 60 frames, 250 ms of
  // updating and 100 ms of rendering in 1000 ms, the text begins "60/25-10/".
  const double e = static_cast<double>(std::max<int64_t>(elapsed_ms, 1));
  const int64_t generated = s.bitmaps_generated;
  return Round(static_cast<double>(frames) * 1000 / e) + "/" + Round(100 * s.update_ms / e) + "-" +
         Round(100 * s.render_ms / e) + "/" + Mb(memory_bytes) + " [" + std::to_string(s.textures) + "/" +
         Mb(s.texture_bytes) + "|" + std::to_string(s.targets) + "/" + Mb(s.target_bytes) + "]\n (" +
         std::to_string(s.pointer_handlers) + "/" + std::to_string(s.pointer_masks) + "/" +
         std::to_string(s.frozen_handlers) + ") {" + std::to_string(generated) + "/" + Round(s.generation_ms) + "/" +
         Round(s.generation_ms / static_cast<double>(std::max<int64_t>(1, generated))) + "}";
}

void FPSIndicator::Show() {
  DebugHost& host = DebugHost::Current();
  // An existing indicator is left alone, so its listener is attached only once. OnFrame uses the
  // loop unchecked, hence the test for it here.
  if (mc || !host.rootmc || !host.loop) return;
  mc = host.make_indicator();
  if (!mc) return;
  frames_ = 0;
  last_report_ = host.loop->NowMs();
  frame_listener_ = mc->AddListener(rt::events::ENTER_FRAME, [](rt::Event&) { OnFrame(); });
  host.rootmc->AddChild(mc);
}

void FPSIndicator::Hide() {
  frame_listener_.Disconnect();
  if (mc && mc->Parent()) mc->Parent()->RemoveChild(mc.get());
  mc.reset();
}

void FPSIndicator::OnFrame() {
  DebugHost& host = DebugHost::Current();
  if (!mc || !mc->Parent()) return;
  ++frames_;
  const int64_t now = host.loop->NowMs();
  if (now - last_report_ >= REPORT_MS) {
    if (auto num = Util::FieldOf(mc->ChildByName("NUM")))
      num->SetText(Report(frames_, now - last_report_, host.take_render_stat(), host.memory_bytes()));
    // The interval restarts even when the clip has no NUM field to write to.
    frames_ = 0;
    last_report_ = now;
  }
  // The free distance: a 100 wide strip on a 1000 wide stage has 900, moves 2.5 a frame and
  // returns to 0 once past 900.
  const double run = MirrorApi::Width() - mc->Width();
  const double x = mc->X() + run / CROSSING_FRAMES;
  mc->SetX(x > run ? 0 : x);
  mc->SetY(MirrorApi::Height() - mc->Height() - BOTTOM_MARGIN);
  rt::Container* parent = mc->Parent();
  // The last child is drawn on top, so the strip is added again whenever something else has taken
  // that place.
  if (parent->ChildAt(parent->NumChildren() - 1) != mc) {
    parent->RemoveChild(mc.get());
    if (host.rootmc) host.rootmc->AddChild(mc);
  }
}

}  // namespace syscode
