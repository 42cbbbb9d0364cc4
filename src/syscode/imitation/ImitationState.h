// The private state of the mirroring's facade, shared by the files that implement it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/display/Geometry.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/GpuImage.h"
#include "syscode/imitation/Imitator.h"

namespace rt {
class Container;
class DisplayObject;
class GpuBuffer;
class GpuTexture;
}  // namespace rt

namespace syscode {

struct ImitationState {
  std::unique_ptr<Imitator> root;
  std::weak_ptr<rt::Container> initclip;
  std::function<void()> callback;
  std::unordered_map<const rt::DisplayObject*, Imitator*> imitators;
  rt::Value contextmenu;
  rt::Matrix projmatrix;
  Imitator* activerendertarget = nullptr;
  double activerenderhalfwidth = 1;
  double activerenderhalfheight = 1;
  double activerenderpix = 1;
  std::unique_ptr<rt::GpuBuffer> vertices;
  std::unique_ptr<rt::GpuBuffer> indexes;
  std::unique_ptr<GpuImage> color_gimage;
  std::unique_ptr<GpuImage> color_gimage2;
  /// The targets that faded groups are drawn into, one per level of nesting.
  std::vector<std::unique_ptr<rt::GpuTexture>> grouptargets;
  size_t groupdepth = 0;
  uint32_t renderCycles = 0;
  uint32_t updateTimes = 0;
  uint32_t renderTimes = 0;
  /// The running drag: the object, the grab offset and the rectangle it is held in.
  std::weak_ptr<rt::DisplayObject> dragged;
  rt::Point grab;
  rt::Rect dragbounds;
  /// The pointer in stage pixels as the stage's pointer events last carried it.
  rt::Point pointer;
  std::vector<rt::Connection> connections;
  rt::Connection rebuilt;
  bool drawhook = false;
  /// Disposed nodes still to destroy (`Imitation::LetGoLater`): those due at the next step, and
  /// those let go since the last, with the loop's frame of that step.
  std::vector<std::unique_ptr<Imitator>> letgo;
  std::vector<std::unique_ptr<Imitator>> letgofresh;
  uint64_t letgoframe = 0;

  ImitationState();
  ImitationState& operator=(ImitationState&&) noexcept;
  /// The tree goes first: its nodes leave the lookup table as they go.
  ~ImitationState();

  static ImitationState& Get();
};

}  // namespace syscode
