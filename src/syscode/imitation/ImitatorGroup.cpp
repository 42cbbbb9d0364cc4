// The GPU path's group alpha: a faded container is drawn at full alpha into a target of its
// own and laid down once at its alpha, as the display tree's renderer and the sprite fallback
// draw it.
#include <memory>
#include <stdexcept>

#include "runtime/display/DisplayObject.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuProgram.h"
#include "runtime/gpu/GpuTexture.h"
#include "syscode/imitation/GpuShader.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/ImitationState.h"
#include "syscode/imitation/Imitator.h"

namespace syscode {

namespace {

/// Faded groups nested deeper than this fade part by part.
constexpr size_t MAX_GROUP_DEPTH = 4;

/// The group target of that nesting level, made or remade for the size.
rt::GpuTexture* GroupTarget(rt::GpuContext& context, size_t depth, int width, int height) {
  auto& targets = ImitationState::Get().grouptargets;
  if (targets.size() <= depth) targets.resize(depth + 1);
  auto& target = targets[depth];
  if (!target || !target->Live() || target->Width() != width || target->Height() != height) {
    target.reset();
    try {
      target = std::make_unique<rt::GpuTexture>(context, width, height, rt::GpuTexture::Sides::Exact, true);
    } catch (const std::runtime_error&) {
      return nullptr;
    }
  }
  return target.get();
}

}  // namespace

bool Imitator::FadesAsGroup(double drawalpha, const GpuImage* image) const {
  if (drawalpha >= 1 || combined || Cached() || cloneof || !ObjectContainer()) return false;
  size_t drawn = image ? 1 : 0;
  for (const auto& child : children) {
    const rt::DisplayObject* o = child->Object();
    if (!o || !o->Visible() || o->Alpha() <= 0) continue;
    // One part alone overlaps nothing, unless it holds parts of its own.
    if (++drawn > 1 || !child->children.empty()) return true;
  }
  return false;
}

bool Imitator::GpuRenderGroup(GpuImage* image, double drawalpha, bool animated) {
  rt::GpuContext* context = Imitation::Context();
  ImitationState& state = ImitationState::Get();
  if (!context || state.groupdepth >= MAX_GROUP_DEPTH) return false;
  rt::GpuTexture* outer = context->RenderTarget();
  const int width = outer ? outer->Width() : Imitation::width;
  const int height = outer ? outer->Height() : Imitation::height;
  if (width <= 0 || height <= 0) return false;
  rt::GpuTexture* group = GroupTarget(*context, state.groupdepth, width, height);
  if (!group) return false;
  // The group target stands for the current one pixel for pixel: the same clip space lands on
  // the same pixels, so everything draws into it through the matrices it already has.
  context->SetRenderTarget(group);
  context->Clear(0);
  ++state.groupdepth;
  if (image) {
    SetImageClip(*image);
    DrawImage(*image, drawmat, 1, animated);
  }
  for (size_t i = 0; i < children.size(); ++i) children[i]->GpuRender(drawmat, 1);
  --state.groupdepth;
  context->SetRenderTarget(outer);
  // The node's colour multiplier went into its own image already, as it does unfaded.
  const float a = float(drawalpha);
  GpuShader::Select(true);
  GpuShader::SetMatrixAlpha({2, 0, 0, 2, -1, -1}, {a, a, a, a});
  GpuShader::SetTexture(*group, 1, 1);
  Imitation::DrawQuad();
  return true;
}

}  // namespace syscode
