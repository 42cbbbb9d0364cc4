// What the core's services below the display mirroring ask of it: the stage's size and the root
// clip that every screen lives under; the changes that the mirror does not see by itself (a frame
// shown, a solid colour, children to collect again, a picture swapped in); the relay of global
// events and the freeze of pointer events; one frame drawn at once, the pause while the program
// is in the background, and the renderer in use. The mirroring provides it when it starts; before
// that `Get()` answers null, and the callers fall back to a stage of the default window size and
// plain frame changes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class Clip;
class Container;
class DisplayObject;
}  // namespace rt

namespace syscode {

class MirrorApi {
 public:
  static constexpr int DEFAULT_STAGE_WIDTH = 800;
  static constexpr int DEFAULT_STAGE_HEIGHT = 480;

  virtual ~MirrorApi() = default;

  virtual int StageWidth() const = 0;
  virtual int StageHeight() const = 0;
  /// The root clip of every screen; null while there is none.
  virtual std::shared_ptr<rt::Container> Root() const = 0;

  /// Shows a frame of a clip.
  virtual void GotoFrame(rt::Clip& clip, int frame) = 0;
  /// The object now shows in a solid colour.
  virtual void SetColor(rt::DisplayObject& object, uint32_t rgb) = 0;
  /// The children of `parent` changed; `CollectChildrenAll` looks into the whole subtree.
  virtual void CollectChildren(rt::Container& parent) = 0;
  virtual void CollectChildrenAll(rt::Container& layer) = 0;
  /// `holder` took a placeholder's place in `parent`; its picture keeps the image's own size.
  virtual void BitmapSwapped(rt::DisplayObject& holder, rt::Container& parent) = 0;

  /// Hands a global event to every listener of the root clip.
  virtual void DispatchGlobalEvent(const std::string& name) = 0;
  virtual void UnfreezeEvents() = 0;

  /// One frame drawn now, not at the next frame event.
  virtual void UpdateFrame() = 0;
  /// Stops drawing while the program is in the background, and starts again.
  virtual void Stop() = 0;
  virtual void Restart() = 0;
  virtual bool UsesGpu() const = 0;
  /// The renderer's name, for the error reports.
  virtual std::string DriverInfo() const = 0;

  /// The mirroring, or null before it has started.
  static MirrorApi* Get() { return provided_; }
  /// Set by the mirroring (null withdraws it); not owned: it must outlive its provision.
  static void Provide(MirrorApi* mirror) { provided_ = mirror; }

  /// The stage's size; the default window size before the mirroring has started.
  static int Width() { return provided_ ? provided_->StageWidth() : DEFAULT_STAGE_WIDTH; }
  static int Height() { return provided_ ? provided_->StageHeight() : DEFAULT_STAGE_HEIGHT; }

 private:
  static inline MirrorApi* provided_ = nullptr;
};

}  // namespace syscode
