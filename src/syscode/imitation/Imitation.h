// The display mirroring's one door: every screen, window layer and overlay lives under the root
// clip `rootmc`, which is never on the stage. The mirroring keeps a tree of mirror nodes
// (`Imitator`) over it, rasterises leaves and cached subtrees once into images and draws them
// every frame, on the GPU straight onto the window's back buffer, or, without a usable GPU,
// through a parallel tree of plain sprites and bitmaps under the init clip on the real stage.
// It also tests the pointer against its own handler table and places native input fields over
// editable texts.
//
// The mirror follows by itself transforms, opacity, visibility, dynamic texts and children
// added or removed. Every other change of looks (a frame change, redrawn content of a cached or
// combined subtree, a tint, a mask, a move to another parent) is announced here; an image once
// made is reused until something frees it.
//
// All state is static: there is one mirroring per process, and everything runs on the loop's
// one thread. `Reset` puts it back to "not started" (tests, a new run).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/Geometry.h"
#include "runtime/loop/Signal.h"
#include "runtime/value/Value.h"
#include "syscode/imitation/TouchEvent.h"
#include "syscode/util/Util.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
class Event;
class GpuContext;
class Stage;
class TextField;
class Window;
}  // namespace rt

namespace syscode {

class Imitator;
class GpuImage;
class SqControl;

/// A frame of a clip: a number from 1 or a frame label.
using FrameRef = std::variant<int, std::string>;

/// The counts of `Imitation::CollectStats`.
struct ImitationStats {
  /// Nodes visited (a node is visited when its parent was descended into).
  int64_t imitatornum = 0;
  /// Visited nodes whose object is a container.
  int64_t container = 0;
  /// Visited nodes whose object is invisible; not descended into.
  int64_t invisibles = 0;
  /// Visible visited nodes that mask another node, and those that are masked.
  int64_t masks = 0;
  int64_t maskedchilds = 0;
  /// Visible visited nodes whose object is cached as one bitmap; not descended into.
  int64_t caches = 0;
  /// The child counts of the nodes descended into, summed, and how many were descended into.
  int64_t childrens = 0;
  int64_t parents = 0;
  /// One entry per visited node that holds an image or is combined (only when asked for).
  struct Detail {
    const rt::DisplayObject* object = nullptr;
    int texwidth = 0;  ///< 0 without a GPU image
    int texheight = 0;
    bool combined = false;
  };
  std::vector<Detail> details;
  /// Live nodes in the whole mirror, and those whose object is a container.
  int64_t count = 0;
  int64_t containers = 0;
};

/// The counters of `Imitation::GetRenderStat`: since the last reading, except the live counts.
struct ImitationRenderStat {
  /// Live GPU textures and their bytes (four per texel).
  uint32_t textureCount = 0;
  uint32_t textureSurface = 0;
  /// Images drawn by the last render, and the sum of their clip areas in image pixels.
  uint32_t renderCount = 0;
  uint32_t renderSurface = 0;
  /// Rasterisations uploaded to textures, and the milliseconds they took.
  uint32_t generateCount = 0;
  uint32_t generateTime = 0;
  /// GPU frames, and the milliseconds of update and of render in them.
  uint32_t renderCycles = 0;
  uint32_t updateTimes = 0;
  uint32_t renderTimes = 0;
  /// Entries of the pointer handler table, touch masks and frozen objects.
  uint32_t touchHandlers = 0;
  uint32_t touchMasks = 0;
  uint32_t touchFrozens = 0;
};

class Imitation {
 public:
  Imitation() = delete;

  /// Listener of stage and global events; its identity is the pointer, so the same handler
  /// registered twice stands once.
  using EventHandler = Util::EventHandler;

  // ---- State ----

  /// True from the moment the root node exists until `Stop`, and again after `Restart`; most
  /// announcements do nothing while it is false.
  static inline bool active = false;
  /// True while the GPU path is used. The start-up clears it before `Init` to force the sprite
  /// fallback; after `Init` it tells which path runs. The choice holds for the whole run.
  static inline bool usegpu = true;
  /// True: combined subtrees are drawn straight into a texture; false: into a bitmap that is
  /// then uploaded. The configuration clears it on iOS builds.
  static inline bool texturerendering = true;
  /// The reference screen density of the texture size limit.
  static inline int TARGETDPI = 300;
  /// The platform cap of a texture side (512 on iOS builds), set by every computation of the
  /// limit.
  static inline int MAXTEXTURE = 1024;
  /// No image is rasterised with a side above it, no texture side exceeds it.
  static inline int maxtexturesize = 1024;
  /// 300 divided by the larger of the screen density and 300.
  static inline double dpirate = 1;
  /// The stage size at the last computation of the limit.
  static inline int width = 0;
  static inline int height = 0;
  /// The driver description of the accepted GPU context; "oldschool" in the sprite fallback.
  static inline std::string driverinfo = "oldschool";
  /// Debug switch of the debug overlay: rasters are filled with a region colour and fallback
  /// sprites are shifted apart so that nested images show.
  static inline bool showregions = false;
  /// The heat overlay of recent rasterisations (the client params setting SHOWHOT 1).
  static inline bool showhot = false;
  /// From a size change or a new context to the end of the next whole-mirror update; while it
  /// lasts no node is rasterised at a lower scale than before.
  static inline bool restoring = false;
  /// The real stage: size, pointer position, keyboard focus, stage events. Set by `Init`; not
  /// owned.
  static inline rt::Stage* stage = nullptr;
  /// The root clip, made by `Init` and owned here; never on the stage. Every screen, window
  /// layer and overlay is added under it; global events are dispatched on it.
  static inline std::shared_ptr<rt::Clip> rootmc;
  /// The global step sequencer, handed over by the core's start; not owned. `UpdateAll` and
  /// `Prepare` with an object lengthen its next delay by the time they took.
  static inline SqControl* gsqc = nullptr;
  /// The window whose GPU layer `Init` asks for a context; not owned, it outlives the mirroring
  /// (or `Reset` runs first). None: the request fails at once and the sprite fallback runs.
  static inline rt::Window* window = nullptr;
  /// The screen density in dots per inch; none (0): the window's, or 160 without a window.
  static inline double dpi = 0;
  /// The density the screen is drawn and laid out for: `dpi` when set, else the window's.
  static double ScreenDpi();

  // ---- Start, frame and lifecycle ----

  /// Starts the mirroring: asks the window's GPU layer for a context unless `usegpu` is already
  /// false, keeps the GPU path for a hardware context, and falls back to sprites for a software
  /// driver (unless the window was told to accept one, as tests do), a refused request or no
  /// window. Then makes the root clip and its node, starts the pointer handling and calls
  /// `callback` once without arguments, in either mode. The window answers the request at once,
  /// so the callback runs before `Init` returns. The init clip must be on the stage.
  static void Init(rt::Container& initclip, std::function<void()> callback);
  /// Whether a context of that driver description serves the GPU path: not a software renderer
  /// (the word "software" in any case), unless software drivers are allowed.
  static bool AcceptsDriver(const std::string& description, bool softwareallowed);
  /// True in the sprite fallback; on the GPU true only while the context is usable (its
  /// description is not "Disposed").
  static bool CheckContext();
  /// The per-frame step: the drag step, the whole-mirror update with the pointer-out check,
  /// then the render. Nothing while not active.
  static void UpdateFrame();
  /// Draws the mirror once without updating it; nothing in the sprite fallback.
  static void Render();
  /// Computes the texture size limit again when the size changed, sets the projection, starts
  /// the restoring phase and frees every image.
  static void StageResized(int width, int height);
  /// Frees every image, then clears `active`.
  static void Stop();
  /// Sets `active` again; the next update makes the freed images again.
  static void Restart();
  /// Sets the context menu of the init clip (any value the start-up builds; kept as given).
  static void SetContextMenu(rt::Value menu);

  /// What the mirroring shows now, stage-sized, as one picture: read back from the back buffer
  /// on the GPU path (after a fresh `Render`), or the fallback sprite tree drawn over the stage
  /// colour. Null before `Init`, or on the GPU while the context is lost. For checking the
  /// mirror against a direct drawing of `rootmc`.
  static std::shared_ptr<rt::BitmapData> Capture();

  // ---- Announcements; each finds the object's node and skips an object without one ----

  /// Moves the clip to the frame and stops it there; when the frame changed, re-syncs its
  /// subtree (frees its images when it is cached as one bitmap) and, with `regenerate`,
  /// updates it now as `UpdateAll` with an object does.
  static void GotoFrame(rt::Clip& clip, const FrameRef& frame, bool regenerate = true);
  /// A tween's update for a clip whose frame it plays: tells the mirror each frame the clip
  /// reaches, for as long as the clip lives.
  static std::function<void(double)> FollowFrames(const std::shared_ptr<rt::Clip>& clip);
  /// Without object: the whole-mirror update. With one: updates its subtree now and delays the
  /// global sequencer by the time this took; nothing for a subtree that does not show, itself or
  /// under a hidden parent, whose images the whole-mirror update makes once it shows. Nothing
  /// while not active.
  static void UpdateAll(rt::DisplayObject* object = nullptr);
  /// Brings the object's subtree up to date, making new images of about `pixels` pixels at
  /// most; false when some are left for the next call, which goes on from there. A subtree that
  /// does not show is left alone, and counts as done.
  static bool UpdateSome(rt::DisplayObject& object, int64_t pixels);
  /// How far `UpdateSomeAside` went: every image made and painted; some left for the next call;
  /// or images made whose paints run on a thread of their own, to be told of when they end.
  enum class Made { All, Some, Painting };
  /// `UpdateSome` for a subtree shown only within the call, as one made out of sight: the new
  /// images of drawings are painted on a thread of their own, out of the frames, rather than
  /// side by side before the call returns, and `painted` runs on the loop's thread once they
  /// are (`Made::Painting`). The subtree must stay out of sight until then, and the call be made
  /// again: it goes on with what is left. A large filtered image that no budget cuts (the
  /// notification bar's board, a window's backdrop) then holds no frame. Within another update
  /// or while paints are held, and without a loop, it paints them in the call, as `UpdateSome`.
  static Made UpdateSomeAside(rt::DisplayObject& object, int64_t pixels, std::function<void()> painted);
  /// While one lives, the images that updates of subtrees put off are painted when the last one
  /// ends, all side by side on the workers, rather than at the end of each update: a call that
  /// brings many parts up to date one by one (a map's markers set up, the parts of a question's
  /// evaluation made ahead) paints them together. Nothing shows them before it ends, so it must
  /// end within the call that made it.
  class PaintTogether {
   public:
    PaintTogether();
    ~PaintTogether();
    PaintTogether(const PaintTogether&) = delete;
    PaintTogether& operator=(const PaintTogether&) = delete;
  };
  /// Re-syncs the node's children, frees its image when it is cached as one bitmap, updates its
  /// subtree now; no sequencer delay.
  static void Update(rt::DisplayObject& object);
  /// A change of looks that came after the object was drawn, from outside the frame's own
  /// changes (a picture that arrived late): re-syncs the nearest node at or above the object
  /// and frees the image of every node that draws the object inside its own, a clip cached as
  /// one bitmap or a combined group, so that the next update makes them again.
  static void Redraw(rt::DisplayObject& object);
  /// Re-syncs the node's direct children (the root's without object) with the display list.
  static void CollectChildren(rt::DisplayObject* object = nullptr);
  /// Re-syncs the node's whole subtree (the whole mirror without object).
  static void CollectChildrenAll(rt::DisplayObject* object = nullptr);
  /// Drops the image of the object's own node.
  static void FreeBitmap(rt::DisplayObject& object);
  /// Drops the images of the object's subtree (the whole mirror without object); the next
  /// update that reaches them makes them again.
  static void FreeBitmapAll(rt::DisplayObject* object = nullptr);
  /// True: draws the object's subtree as one image from now on; false: each child again.
  /// Nothing for a clip cached as one bitmap or without children.
  static void Combine(rt::DisplayObject& object, bool combine);
  /// Lets `mask` clip its sibling `masked` in the mirror (a rectangle on the GPU, the mask's
  /// pixels in the sprite fallback), or removes its masking when `masked` is null. An alpha mask
  /// hides both on the GPU path; a changing mask is remade at every update.
  static void SetMaskedMov(rt::DisplayObject& mask, rt::DisplayObject* masked, bool alphamask = false,
                           bool changingmask = false);
  /// Shows the object as a flat silhouette of the colour (0xRRGGBB), alpha kept, and remakes
  /// its images.
  static void SetColor(rt::DisplayObject& object, uint32_t rgb);
  /// Colour multipliers applied when the node's image is drawn; no image is remade.
  static void SetColorMultiplier(rt::DisplayObject& object, const rt::ColorTransform& multiplier);
  /// Widens the node's rasterised bounds by `border` pixels on every side from its next image
  /// on. A missing node is built first by a re-sync of the whole mirror.
  static void SetBoundsBorder(rt::DisplayObject& object, double border);
  /// The node's rasterisation factor: positive multiplies the computed scale, negative fixes the
  /// scale at its absolute value, 0 is automatic. A changed value frees the node's image. A
  /// missing node is built first as for `SetBoundsBorder`.
  static void SetBitmapScale(rt::DisplayObject& object, double scale);
  /// Has the plain-bitmap path keep the screen's picture of the object's subtree between paints
  /// while it stands still and nothing in it changes (`rt::DisplayObject::SetKeepsPicture`): for
  /// a bar over a map that moves. Nothing while the object has no node yet.
  static void KeepPicture(rt::DisplayObject& object);
  /// The scale at which the node would be rasterised now; 1 without a node.
  static double CalculateBitmapScale(rt::DisplayObject& object);
  /// A new empty clip on top of `target` that shows the image of `source` (made cached as one
  /// bitmap) at its own place. Throws std::runtime_error with the reason when a node is missing
  /// or the source is itself a clone.
  static std::shared_ptr<rt::Clip> CreateClone(rt::DisplayObject& source, rt::Container& target);
  /// Moves the object on top of `target`; its node moves along and keeps its images.
  static void ChangeParent(rt::DisplayObject& object, rt::Container& target);
  /// Sprite fallback only: copies transform, alpha and visibility to the object's sprite now
  /// (with children also below it, through visible objects), so that a tween's last values show
  /// in the same frame.
  static void UpdateToDisplay(rt::DisplayObject* object = nullptr, bool withchildren = false);
  /// Builds missing nodes when the object has none, then updates it now with the sequencer
  /// delay of `UpdateAll`.
  static void Prepare(rt::DisplayObject& object);

  // ---- Native edit fields ----

  /// Switches the native input field over every input text field in the subtree on or off.
  /// Screens switch those of hidden pages and covered windows off.
  static void EnableInput(rt::DisplayObject& object, bool enable);
  /// Gives the keyboard focus to the native input field over the text field, when there is one.
  static void SetFocus(rt::TextField& field);
  /// Whether a text input event is a Return typed in the field (in the input over it, the
  /// right-to-left editor or the field itself): the key that sends the field's form, and only
  /// that field's.
  static bool IsReturnIn(const rt::Event& event, rt::TextField& field);
  /// Right-to-left site only: prepares the field for right-to-left typing.
  static void RTLEditSetup(rt::TextField& field);
  /// Sets the field's text, and on the right-to-left site that of its editor.
  static void SetRTLEditText(rt::TextField& field, const std::string& text);
  /// The field's text; on the right-to-left site the typed text of its editor, "" without one.
  static std::string GetRTLEditText(rt::TextField& field);
  /// Scrolls the field's native input (its editor's on the right-to-left site) to a line.
  static void SetScrollV(rt::TextField& field, int line);

  // ---- Pointer input (the touch manager holds the table) ----

  /// Registers the object's function for one kind of event, replacing an earlier one; `params`
  /// is copied once into the record that every event of that kind carries. A null function
  /// removes that kind (and, for clicks, the hand cursor) but the object keeps its entry and
  /// keeps blocking what lies below it. The table keeps the object alive.
  static void AddEventClick(rt::DisplayObject& object, TouchFunction fn, const rt::Value& params = {});
  static void AddEventMouseDown(rt::DisplayObject& object, TouchFunction fn, const rt::Value& params = {});
  static void AddEventMouseUp(rt::DisplayObject& object, TouchFunction fn, const rt::Value& params = {});
  static void AddEventMouseOver(rt::DisplayObject& object, TouchFunction fn, const rt::Value& params = {});
  static void AddEventMouseOut(rt::DisplayObject& object, TouchFunction fn, const rt::Value& params = {});
  /// Gives the object an entry without functions: it takes every pointer event that hits it so
  /// that nothing below gets one (dimming shaders, overlays, waiting animations).
  static void AddButtonStop(rt::DisplayObject& object);
  /// Removes the object's entry; nothing for null or an object without entry.
  static void RemoveEvents(rt::DisplayObject* object);
  /// Removes every entry whose object is the group or lies inside it, every entry no longer
  /// under the root clip, and the touch masks inside the group or outside the root clip.
  static void DeleteEventGroup(rt::DisplayObject& group);
  /// Accepted and ignored.
  static void AddEventGroup(rt::DisplayObject& group);
  /// Entries strictly inside the object stop responding until it is unfrozen.
  static void FreezeEvents(rt::DisplayObject& object);
  /// Keeps the touch entries inside an object that is out of the tree for a while, on its way
  /// in, when a group's deletion drops those of objects outside the tree; until the end call.
  static void KeepEventsAside(rt::DisplayObject& object);
  static void EndKeepEventsAside(const rt::DisplayObject& object);
  static void UnFreezeEvents(rt::DisplayObject& object);
  static void UnFreezeAllEvents();
  /// Entries strictly inside `masked` respond only while the pointer is also inside the bounding
  /// rectangle of `mask`. A masked object keeps its first mask.
  static void AddEventMask(rt::DisplayObject& mask, rt::DisplayObject& masked);
  /// Removes the mask and every pairing that uses it.
  static void RemoveEventMask(rt::DisplayObject& mask);
  /// The tracked pointer position in stage pixels, or, with an object, in its coordinates.
  static rt::Point GetMousePos(const rt::DisplayObject* object = nullptr);
  /// Drags the object with the pointer, held inside `bounds` (in its parent's coordinates),
  /// from the next frame on; replaces a running drag.
  static void StartDrag(rt::DisplayObject& object, const rt::Rect& bounds);
  static void StopDrag();
  /// A stage point in the object's coordinates, through the transforms below the root clip.
  static rt::Point GlobalToLocal(rt::Point stagepoint, const rt::DisplayObject& object);
  /// Feed a pointer event as if the platform had sent it, never hitting the excluded objects.
  struct PointerData {
    double stageX = 0;
    double stageY = 0;
    bool buttonDown = false;
  };
  static void HandleMouseDown(const PointerData& event, const std::vector<const rt::DisplayObject*>& excluded = {});
  static void HandleMouseUp(const PointerData& event, const std::vector<const rt::DisplayObject*>& excluded = {});
  static void HandleMouseMove(const PointerData& event, const std::vector<const rt::DisplayObject*>& excluded = {});

  // ---- Event relays ----

  /// Registers the handler for the named event on the real stage and returns it, for
  /// `RemoveStageEventListener`; nothing (null) before the stage is known. The same handler
  /// registered again for the same name stands once.
  static EventHandler AddStageEventListener(const std::string& name, EventHandler handler);
  static void RemoveStageEventListener(const std::string& name, const EventHandler& handler);
  /// Listens for the named event on the real stage for as long as the returned subscription
  /// lives; nothing before the stage is known.
  [[nodiscard]] static rt::ScopedConnection ListenStage(const std::string& name, std::function<void(rt::Event&)> fn);
  /// Dispatches `event` on the stage, or, without one, a plain event of that name.
  static void DispatchStageEvent(const std::string& name, rt::Event* event = nullptr);
  /// Listens for the named event on the root clip for as long as the returned subscription
  /// lives: keep it as a member of the listener's owner, whose end ends it. Nothing before
  /// `Init`.
  [[nodiscard]] static rt::ScopedConnection AddGlobalListener(const std::string& name,
                                                              std::function<void(rt::Event&)> fn);
  /// Dispatches `event`, or a plain event of that name, on the root clip; nothing before
  /// `Init`.
  static void DispatchGlobalEvent(const std::string& name, rt::Event* event = nullptr);

  // ---- Statistics ----

  /// Walks from the object's node (the root's without object).
  static ImitationStats CollectStats(rt::DisplayObject* object = nullptr, bool detailed = false);
  /// Reading resets the generate counters and the timing counters.
  static ImitationRenderStat GetRenderStat();

  // ---- For the mirror's own classes ----

  /// The node of an object, or null.
  static Imitator* FindImitator(const rt::DisplayObject* object);
  static void RegisterImitator(const rt::DisplayObject* object, Imitator* node);
  /// Removes the entry of `object` when it still names `node`; a node registered without an
  /// object has no entry.
  static void UnregisterImitator(const rt::DisplayObject* object, const Imitator* node);
  /// Destroys a node disposed with its subtree over the next frames, a batch of nodes at each.
  static void LetGoLater(std::unique_ptr<Imitator> node);
  /// The GPU context in use, or null (sprite fallback, before the answer).
  static rt::GpuContext* Context();
  /// The projection from stage pixels to the GPU's clip space.
  static const rt::Matrix& ProjMatrix();
  /// Sets the projection for a stage of that size and the back buffer to it.
  static void ConfigureProjection(int width, int height);
  /// Draws the unit quad with the current program and constants.
  static void DrawQuad();
  /// Selects the node whose bounds clip the draws that follow (null: none) and the size of
  /// the surface drawn on (0: the stage's).
  static void SetRenderTarget(Imitator* node, double width = 0, double height = 0);
  static Imitator* ActiveRenderTarget();
  static double ActiveRenderHalfWidth();
  static double ActiveRenderHalfHeight();
  static double ActiveRenderPix();
  /// The heat overlay's red and blue images; null unless `showhot` made them.
  static GpuImage* HeatImage(bool blue);
  /// The root clip's node; null before `Init`.
  static Imitator* RootNode();
  /// The stage's pointer position now, in stage pixels.
  static rt::Point StagePointer();

  /// Puts everything back to "not started": frees the tree, forgets the stage, window,
  /// listeners and counters, and restores every field to its initial value.
  static void Reset();
};

}  // namespace syscode
