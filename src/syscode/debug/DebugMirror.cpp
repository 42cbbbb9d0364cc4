/*
 * Gives the debug overlay two functions to call; each call takes a fresh snapshot from Imitation
 * and copies it into the overlay's own struct, so no counters are kept here between calls.
 */
#include "syscode/debug/DebugMirror.h"

#include "syscode/debug/DebugHost.h"
#include "syscode/imitation/Imitation.h"

namespace syscode {

namespace {

MirrorStats CollectStats() {
  const ImitationStats s = Imitation::CollectStats();
  // The values are matched by position, so this order must follow the field order of MirrorStats;
  // swapping two counters would still compile.
  return MirrorStats{s.count,      s.containers, s.imitatornum, s.container,
                     s.invisibles, s.caches,     s.masks,       s.maskedchilds};
}

RenderStat TakeRenderStat() {
  const ImitationRenderStat s = Imitation::GetRenderStat();
  RenderStat r;
  r.update_ms = s.updateTimes;
  r.render_ms = s.renderTimes;
  r.textures = s.textureCount;
  r.texture_bytes = s.textureSurface;
  r.targets = s.renderCount;
  r.target_bytes = s.renderSurface;
  r.pointer_handlers = s.touchHandlers;
  r.pointer_masks = s.touchMasks;
  r.frozen_handlers = s.touchFrozens;
  r.bitmaps_generated = s.generateCount;
  r.generation_ms = s.generateTime;
  return r;
}

}  // namespace

void DebugMirror::Install() {
  DebugHost& debug = DebugHost::Current();
  debug.collect_stats = CollectStats;
  debug.take_render_stat = TakeRenderStat;
}

}  // namespace syscode
