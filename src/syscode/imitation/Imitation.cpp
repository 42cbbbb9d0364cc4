/*
 * Starts the mirror, steps it once a frame and takes it down. Init records the stage and picks the
 * GPU or the sprite path; both end in CreateRoot, which makes the root node and runs the callback.
 * UpdateFrame then destroys some discarded nodes, moves a dragged object, updates the tree and
 * renders it through DrawTree, which is also the window's draw hook. State is split between
 * Imitation's static members and the ImitationState behind S(), and Reset has to restore both. A
 * rebuilt context or a new stage size frees the images, and later updates make them again.
 */
#include "syscode/imitation/Imitation.h"

#include "runtime/gpu/GpuTexture.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "runtime/device/Window.h"
#include "runtime/display/Clip.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Stage.h"
#include "runtime/gpu/GpuBuffer.h"
#include "runtime/gpu/GpuContext.h"
#include "runtime/gpu/GpuProgram.h"
#include "runtime/loop/Loop.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/GpuShader.h"
#include "syscode/imitation/ImitationState.h"
#include "syscode/imitation/RtlUtil.h"
#include "syscode/imitation/TouchManager.h"
#include "syscode/sequencer/Anim.h"
#include "syscode/sequencer/SqControl.h"

namespace syscode {

namespace {

/// The density the window reports when the platform tells none.
constexpr double BASE_DPI = 160;
/// The texture side caps of the builds.
constexpr int MAXTEXTURE_DEFAULT = 1024;
constexpr int MAXTEXTURE_IOS = 512;
/// The side of the heat overlay's images and their colours (0xAARRGGBB).
constexpr int HEAT_SIDE = 8;
constexpr uint32_t HEAT_RED = 0xFFFF0000;
constexpr uint32_t HEAT_BLUE = 0xFF0000FF;
/// The disposed nodes destroyed at each frame: a screen taken down leaves some thousands, which
/// would cost its frame a millisecond or more.
constexpr size_t NODES_DESTROYED_PER_FRAME = 1000;
/// The unit quad: four corners of three floats, two triangles.
constexpr float QUAD_VERTICES[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
// Both triangles share the diagonal from (0, 0) to (1, 1) but wind opposite ways, so culling by
// winding would lose half of the quad.
constexpr uint16_t QUAD_INDEXES[] = {0, 1, 2, 0, 3, 2};

ImitationState& S() { return ImitationState::Get(); }

void DestroySomeLetGo() {
  // Once a frame where the loop counts its frames (the mirror brought up to date between two, as
  // a switch of screens does, destroys nothing), and only nodes let go before the last step: the
  // frame that takes a screen down, and hands thousands of nodes over, has enough to do.
  const uint64_t frame = rt::Loop::HasCurrent() ? rt::Loop::Current().FrameCount() : 0;
  // Frame 0 also stands for "no loop", so it is never held back: without a loop each call destroys
  // a batch.
  if (frame != 0 && frame == S().letgoframe) return;
  S().letgoframe = frame;
  // Each node destroyed hands its children on to the list first, so none takes a subtree with it.
  std::vector<std::unique_ptr<Imitator>>& letgo = S().letgo;
  // Children join the same list and count towards the same limit, so a large subtree is spread
  // over several frames.
  for (size_t n = 0; n < NODES_DESTROYED_PER_FRAME && !letgo.empty(); ++n) {
    std::unique_ptr<Imitator> node = std::move(letgo.back());
    letgo.pop_back();
    for (auto& child : node->children) letgo.push_back(std::move(child));
    node->children.clear();
  }
  // Moved over only after the batch, so a node handed to `LetGoLater` waits for a later step at
  // the earliest.
  for (auto& node : S().letgofresh) letgo.push_back(std::move(node));
  S().letgofresh.clear();
}

// Without a loop both ends of a measured span are 0, so its duration is 0 too.
int64_t NowMs() { return rt::Loop::HasCurrent() ? rt::Loop::Current().NowMs() : 0; }

// The setting may arrive as a number or as text; a value of another kind leaves the overlay off.
bool ShowHotSetting() {
  const rt::Value& v = Config::settings["SHOWHOT"];
  if (v.IsNumber()) return v.Number() == 1;
  if (v.IsText()) return v.Text() == "1";
  return false;
}

// Creates a texture, so call it only with a usable context, as `SetUpContext` does after its
// check.
std::unique_ptr<GpuImage> HeatImageOf(uint32_t argb) {
  auto image = std::make_unique<GpuImage>(HEAT_SIDE, HEAT_SIDE);
  image->Paint(
      [argb](rt::BitmapData& target, const rt::Matrix&) {
        target.FillRect({0, 0, HEAT_SIDE, HEAT_SIDE}, argb);
      },
      rt::Matrix{});
  return image;
}

void ComputeLimit(int w, int h) {
  // The divisor is at least TARGETDPI, so the rate never exceeds 1: a density of 160 gives 1, one
  // of 600 gives 0.5.
  Imitation::dpirate = Imitation::TARGETDPI / std::max(Imitation::ScreenDpi(), double(Imitation::TARGETDPI));
  Imitation::width = w;
  Imitation::height = h;
  const double s = std::ceil(std::max(Imitation::width, Imitation::height) * Imitation::dpirate);
  // Starts again from the platform cap each time, so a smaller limit from an earlier context does
  // not stick.
  Imitation::MAXTEXTURE = Config::ios ? MAXTEXTURE_IOS : MAXTEXTURE_DEFAULT;
  if (rt::GpuContext* context = Imitation::Context(); context && context->MaxTextureSize() > 0) {
    Imitation::MAXTEXTURE = std::min(Imitation::MAXTEXTURE, context->MaxTextureSize());
  }
  // Looks for a power of two of at least s + 1. A 1000 × 700 stage at rate 0.5 gives s = 500 and a
  // side of 512; s = 512 already needs 1024. Without a stage s is 0 and the side stays 1.
  int pot = 1;
  while (pot < s + 1 && pot < Imitation::MAXTEXTURE) pot <<= 1;
  // A cap that is no power of two can be overshot by the last doubling, hence the second bound.
  Imitation::maxtexturesize = std::min(pot, Imitation::MAXTEXTURE);
}

/// The limit for the stage's current size.
void ComputeLimit() {
  ComputeLimit(Imitation::stage ? Imitation::stage->StageWidth() : 0,
               Imitation::stage ? Imitation::stage->StageHeight() : 0);
}

// Runs at the start and again for a rebuilt context, since programs, buffers and textures belong
// to the context they were made with. Needs `stage` to be set, which `Init` does beforehand.
void SetUpContext() {
  rt::GpuContext* context = Imitation::Context();
  if (!context || !context->Usable()) return;
  // Comes before the heat images below, because the side of a new texture is capped by this limit.
  ComputeLimit();
  GpuShader::Init(*context);
  S().vertices = std::make_unique<rt::GpuBuffer>(*context, rt::GpuBuffer::Kind::Vertex);
  S().vertices->Upload(std::span<const float>(QUAD_VERTICES));
  S().indexes = std::make_unique<rt::GpuBuffer>(*context, rt::GpuBuffer::Kind::Index);
  S().indexes->Upload(std::span<const uint16_t>(QUAD_INDEXES));
  Imitation::ConfigureProjection(Imitation::stage->StageWidth(), Imitation::stage->StageHeight());
  Imitation::showhot = ShowHotSetting();
  S().color_gimage.reset();
  S().color_gimage2.reset();
  if (Imitation::showhot) {
    S().color_gimage = HeatImageOf(HEAT_RED);
    S().color_gimage2 = HeatImageOf(HEAT_BLUE);
  }
}

void ContextRebuilt() {
  SetUpContext();
  // The nodes' images were made with the former context, so all are dropped and the next update
  // makes them again.
  Imitation::restoring = true;
  Imitation::FreeBitmapAll();
}

/// Draws the mirror onto the back buffer, counting what the main pass draws.
void DrawTree() {
  rt::GpuContext* context = Imitation::Context();
  if (!context || !Imitation::CheckContext() || !S().root) return;
  // This call sets the clipping node and surface size kept in the state; the next one directs the
  // context itself to the back buffer.
  Imitation::SetRenderTarget(nullptr);
  context->SetRenderTarget(nullptr);
  const uint32_t rgb = Imitation::stage ? Imitation::stage->Background() : 0;
  context->Clear(0xFF000000u | rgb);
  // Set to zero for each draw, so the two counters describe the last one and do not add up over
  // frames.
  GpuImage::renderCount = 0;
  GpuImage::renderSurface = 0;
  GpuImage::renderCollect = true;
  S().root->GpuRender(S().projmatrix, 1);
  GpuImage::renderCollect = false;
}

void TrackPointer(rt::Event& e) {
  if (auto* me = dynamic_cast<rt::MouseEvent*>(&e)) S().pointer = {me->stageX, me->stageY};
}

void CreateRoot() {
  Imitation::rootmc = rt::Make<rt::Clip>();
  // The reward animations lay their copies on the root, in stage coordinates.
  Anim::rootmc = Imitation::rootmc;
  Anim::stage = Imitation::stage;
  // Lets the animations free the images of an object they changed without calling the mirror
  // themselves.
  Anim::redraw = [](rt::DisplayObject& object) { Imitation::FreeBitmapAll(&object); };
  S().root = std::make_unique<Imitator>(nullptr, Imitation::rootmc, nullptr);
  Imitation::active = true;
  // Only a root node that has a sprite is hung under the init clip. That clip is held weakly and
  // may be gone by now.
  if (auto init = S().initclip.lock(); init && S().root->fspr) init->AddChild(S().root->fspr);
  TouchManager::Init(*Imitation::rootmc, *Imitation::stage);
  // Marks the node of the parent, as it is the parent's list of children that differs. A parent
  // without a node is skipped.
  const auto mark = [](rt::Event& e) {
    auto* object = dynamic_cast<rt::DisplayObject*>(e.Target());
    if (!object) return;
    if (Imitator* node = Imitation::FindImitator(object->Parent())) node->changed = true;
  };
  S().connections.push_back(Imitation::rootmc->AddListener(rt::events::ADDED, mark));
  S().connections.push_back(Imitation::rootmc->AddListener(rt::events::REMOVED, mark));
  // Taken out of the state before it runs, so it can run only once, and run last, so it finds the
  // root, the touch handling and the listeners ready.
  auto callback = std::exchange(S().callback, nullptr);
  if (callback) callback();
}

void FallBack() {
  Imitation::usegpu = false;
  CreateRoot();
}

}  // namespace

ImitationState::ImitationState() = default;
ImitationState& ImitationState::operator=(ImitationState&&) noexcept = default;
// The nodes end here, in the body, while the other members of the state still exist; members are
// destroyed only after it.
ImitationState::~ImitationState() {
  root.reset();
  letgo.clear();
  letgofresh.clear();
}

ImitationState& ImitationState::Get() {
  static ImitationState state;
  return state;
}

bool Imitation::AcceptsDriver(const std::string& description, bool softwareallowed) {
  std::string lower = description;
  // `std::tolower` is undefined for negative values, so the characters pass as unsigned char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return softwareallowed || lower.find("software") == std::string::npos;
}

void Imitation::Init(rt::Container& initclip, std::function<void()> callback) {
  S().initclip = initclip.SharedAs<rt::Container>();
  S().callback = std::move(callback);
  stage = initclip.GetStage();
  // The stage supplies the size, the pointer events and the background, so a detached clip is
  // refused before any listener is added.
  if (!stage) throw std::logic_error("the mirroring starts from a clip on the stage");
  for (const char* type : {rt::events::MOUSE_DOWN, rt::events::MOUSE_MOVE, rt::events::MOUSE_UP}) {
    S().connections.push_back(stage->AddListener(type, TrackPointer, true, INT32_MAX));
    S().connections.push_back(stage->AddListener(type, TrackPointer, false, INT32_MAX));
  }
  if (!usegpu) {
    ComputeLimit();
    CreateRoot();
    return;
  }
  rt::GpuContext* context = window ? window->Gpu() : nullptr;
  if (!context) return FallBack();  // the request failed
  if (!AcceptsDriver(context->Description(), context->Software() && context->Accepted())) return FallBack();
  // Set only for an accepted context; the fallback paths return earlier and keep "oldschool".
  driverinfo = context->Description();
  S().rebuilt = context->OnRebuilt(ContextRebuilt);
  S().drawhook = window->SetGpuDraw(DrawTree);
  SetUpContext();
  CreateRoot();
}

bool Imitation::CheckContext() {
  if (!usegpu) return true;
  rt::GpuContext* context = Context();
  return context && context->Usable() && context->Description() != rt::GpuContext::DISPOSED;
}

rt::GpuContext* Imitation::Context() { return usegpu && window ? window->Gpu() : nullptr; }

void Imitation::LetGoLater(std::unique_ptr<Imitator> node) { S().letgofresh.push_back(std::move(node)); }

void Imitation::UpdateFrame() {
  // Stands before the check of `active`, so discarded nodes are still destroyed while the mirror
  // is stopped.
  DestroySomeLetGo();
  if (!active) return;
  const int64_t t1 = NowMs();
  if (auto dragged = S().dragged.lock()) {
    const rt::Point p = GetMousePos(dragged->Parent());
    const rt::Rect& r = S().dragbounds;
    // `std::clamp` needs its lower bound not above its upper one, so bounds of negative width pin
    // the object to their left edge. With the pointer at 250, a grab offset of 20 and bounds from
    // 0 to 200, x becomes 200.
    dragged->SetX(std::clamp(p.x - S().grab.x, r.Left(), std::max(r.Left(), r.Right())));
    dragged->SetY(std::clamp(p.y - S().grab.y, r.Top(), std::max(r.Top(), r.Bottom())));
    if (stage) {
      // Listeners on the stage hear a move in each frame of a drag, even while the pointer rests.
      rt::MouseEvent move(rt::events::MOUSE_MOVE, TouchManager::stageX, TouchManager::stageY, false, false);
      stage->Dispatch(move);
    }
  }
  {
    // The frame's repaint, which follows, paints the new images with the parts that do not
    // show them; any that no repaint took since are painted first.
    rt::BitmapData::RunLaterPaints();
    // Set only on the sprite path. The former value is put back afterwards, rather than false, so
    // that a setting made outside this call survives.
    const bool leave = std::exchange(Imitator::leave_paints, !usegpu);
    UpdateAll();
    Imitator::leave_paints = leave;
  }
  const int64_t t2 = NowMs();
  Render();
  if (!usegpu) return;
  const int64_t t3 = NowMs();
  S().renderCycles += 1;
  S().updateTimes += uint32_t(t2 - t1);
  S().renderTimes += uint32_t(t3 - t2);
}

void Imitation::Render() {
  if (!usegpu || !CheckContext()) return;
  DrawTree();
  if (window && S().drawhook) window->PresentDrawn();
}

double Imitation::ScreenDpi() {
  if (dpi > 0) return dpi;
  return window ? window->Density() : BASE_DPI;
}

void Imitation::StageResized(int w, int h) {
  // Compares with the size stored by the last `ComputeLimit`, so a repeated report of the same
  // size frees no images.
  if (w == width && h == height) return;
  Imitator::TouchedAll();  // what each node shows of itself depends on the stage's size
  ComputeLimit(w, h);
  if (usegpu && CheckContext()) ConfigureProjection(w, h);
  restoring = true;
  FreeBitmapAll();
}

void Imitation::Stop() {
  // Comes before the flag is cleared, as most announcements do nothing while `active` is false.
  FreeBitmapAll();
  active = false;
}

void Imitation::Restart() { active = true; }

void Imitation::SetContextMenu(rt::Value menu) { S().contextmenu = std::move(menu); }

std::shared_ptr<rt::BitmapData> Imitation::Capture() {
  if (!rootmc || !stage) return nullptr;
  if (usegpu) {
    if (!CheckContext() || !window) return nullptr;
    return window->Capture();
  }
  auto picture = std::make_shared<rt::BitmapData>(stage->StageWidth(), stage->StageHeight(), true,
                                                  0xFF000000u | stage->Background());
  const Imitator* root = S().root.get();
  // With the root sprite missing or hidden, the result is the plain background rather than null.
  if (!root || !root->fspr || !root->fspr->VisibleInTree()) return picture;
  rt::ColorTransform look = root->fspr->ConcatenatedColorTransform();
  picture->Draw(*root->fspr, root->fspr->ConcatenatedMatrix(), look);
  return picture;
}

void Imitation::ConfigureProjection(int w, int h) {
  // An empty size would divide by zero, so the former projection stays.
  if (w <= 0 || h <= 0) return;
  // Stage y grows downwards and clip space y upwards, hence the negative scale. For 800 × 600, (0,
  // 0) maps to (-1, 1), (400, 300) to (0, 0) and (800, 600) to (1, -1).
  S().projmatrix = {2.0 / w, 0, 0, -2.0 / h, -1, 1};
  if (rt::GpuContext* context = Context(); context && context->Usable()) context->Viewport(0, 0, w, h);
}

const rt::Matrix& Imitation::ProjMatrix() { return S().projmatrix; }

void Imitation::DrawQuad() {
  rt::GpuProgram* program = GpuShader::Active();
  if (!program || !S().vertices || !S().indexes) return;
  program->DrawTriangles(*S().vertices, 3, *S().indexes);
}

// Only records values; it does not switch the surface the context draws on, which the caller does
// itself, as `DrawTree` shows.
void Imitation::SetRenderTarget(Imitator* node, double w, double h) {
  if (w == 0) w = stage ? stage->StageWidth() : 1;
  if (h == 0) h = stage ? stage->StageHeight() : 1;
  S().activerenderhalfwidth = w / 2;
  S().activerenderhalfheight = h / 2;
  // For a width of 800 this is 0.00125, half a pixel in a clip space two units wide.
  S().activerenderpix = 1 / w;
  S().activerendertarget = node;
}

Imitator* Imitation::ActiveRenderTarget() { return S().activerendertarget; }
double Imitation::ActiveRenderHalfWidth() { return S().activerenderhalfwidth; }
double Imitation::ActiveRenderHalfHeight() { return S().activerenderhalfheight; }
double Imitation::ActiveRenderPix() { return S().activerenderpix; }

GpuImage* Imitation::HeatImage(bool blue) { return blue ? S().color_gimage2.get() : S().color_gimage.get(); }

Imitator* Imitation::RootNode() { return S().root.get(); }

rt::Point Imitation::StagePointer() { return S().pointer; }

Imitator* Imitation::FindImitator(const rt::DisplayObject* object) {
  if (!object) return nullptr;
  auto found = S().imitators.find(object);
  // An entry whose node now stands for another object counts as not found.
  if (found == S().imitators.end() || found->second->Object() != object) return nullptr;
  return found->second;
}

void Imitation::RegisterImitator(const rt::DisplayObject* object, Imitator* node) {
  if (object) S().imitators[object] = node;
}

void Imitation::UnregisterImitator(const rt::DisplayObject* object, const Imitator* node) {
  if (!object) return;
  auto found = S().imitators.find(object);
  // A later registration replaces the entry, so an older node that ends afterwards must not remove
  // its successor's.
  if (found != S().imitators.end() && found->second == node) S().imitators.erase(found);
}

// The order matters: the draw hook and the listeners go first, so that neither reaches a tree
// being taken down; then the tree and GPU resources go, while `window` and `usegpu` still lead to
// the context; the plain fields come last.
void Imitation::Reset() {
  ImitationState& s = S();
  Anim::rootmc.reset();
  Anim::stage = nullptr;
  Anim::redraw = nullptr;
  if (window && s.drawhook) window->SetGpuDraw(nullptr);
  for (auto& c : s.connections) c.Disconnect();
  s.rebuilt.Disconnect();
  TouchManager::Reset();
  if (s.root) {
    if (s.root->fspr) {
      // The init clip belongs to the caller and lives on, so the root's sprite is taken out of it.
      if (auto* up = s.root->fspr->Parent()) up->RemoveChild(s.root->fspr.get());
    }
    s.root->Dispose();
  }
  s.color_gimage.reset();
  s.color_gimage2.reset();
  s.vertices.reset();
  s.indexes.reset();
  GpuShader::Dispose();
  GpuImage::ClearPool();
  RtlUtil::Reset();
  // Destroyed before the state is replaced, so the nodes end while the old state is still whole.
  s.root.reset();
  s = ImitationState();
  // These statics lie outside ImitationState, so the assignment above does not cover them: a new
  // static field needs its own line here.
  active = false;
  usegpu = true;
  texturerendering = true;
  TARGETDPI = 300;
  MAXTEXTURE = maxtexturesize = MAXTEXTURE_DEFAULT;
  dpirate = 1;
  width = height = 0;
  driverinfo = "oldschool";
  showregions = showhot = restoring = false;
  stage = nullptr;
  rootmc.reset();
  gsqc = nullptr;
  window = nullptr;
  dpi = 0;
  Imitator::imid = 0;
  // `textureCount` and `textureSurface` are left alone, as they count live textures.
  GpuImage::renderCount = GpuImage::renderSurface = GpuImage::generateCount = GpuImage::generateTime = 0;
}

}  // namespace syscode
