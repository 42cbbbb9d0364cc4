// The module wait overlay: a turning book and a progress bar over everything while a main
// module loads.
#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "syscode/modules/Modules.h"
#include "syscode/modules/ModulesHost.h"
#include "syscode/util/MirrorApi.h"

namespace syscode {

namespace {
/// How many frames the book turns on each display frame.
constexpr int BOOK_FRAMES_PER_STEP = 2;
/// The wait overlay's own shade, when its art has one.
constexpr const char* WAIT_SHADE = "SHADER";
}  // namespace

void Modules::ShowModuleWait(const std::string& /*name*/, double progress) {
  ModulesHost& host = ModulesHost::Current();
  if (!waitmc) {
    rt::Container* layer = host.overlaymc();
    std::shared_ptr<rt::Clip> wait = layer ? host.make_wait() : nullptr;
    if (!wait) return;
    waitmc = wait;
    layer->AddChild(wait);
    book_listener_ = layer->AddListener(rt::events::ENTER_FRAME, [](rt::Event&) { StepBook(); });
    if (MirrorApi* mirror = MirrorApi::Get()) mirror->CollectChildrenAll(*layer);
    AlignWaitMc();
  }
  if (auto bar = waitmc->Child<rt::Container>("PROGRESS")) {
    bar->SetVisible(progress >= 0);
    if (auto fill = bar->ChildByName("BAR"); fill && progress >= 0) fill->SetScaleX(std::min(progress, 1.0));
  }
  if (host.notifications_created()) host.notifications_hide();
}

void Modules::StepBook() {
  auto book = waitmc ? waitmc->Child<rt::Clip>("BOOK") : nullptr;
  if (!book) {
    book_listener_.Disconnect();
    return;
  }
  const int last = book->TotalFrames();
  const int frame = book->CurrentFrame();
  const int next = frame >= last ? 1 : std::min(frame + BOOK_FRAMES_PER_STEP, last);
  if (MirrorApi* mirror = MirrorApi::Get()) {
    mirror->GotoFrame(*book, next);
  } else {
    book->GotoAndStop(next);
  }
}

void Modules::AlignWaitMc() {
  if (!waitmc) return;
  const double w = MirrorApi::Width(), h = MirrorApi::Height();
  // The art may be drawn around its origin or from its top-left corner: centre what it shows,
  // its shade left out.
  auto shade = waitmc->ChildByName(WAIT_SHADE);
  rt::Rect box;
  for (const auto& child : waitmc->Children())
    if (child != shade) box = box.Union(child->GetRect(waitmc.get()));
  if (box.width <= 0 || box.height <= 0) box = waitmc->LocalBounds();
  waitmc->SetX(w / 2 - (box.x + box.width / 2) * waitmc->ScaleX());
  waitmc->SetY(h / 2 - (box.y + box.height / 2) * waitmc->ScaleY());
  if (!shade || waitmc->ScaleX() == 0 || waitmc->ScaleY() == 0) return;
  // The shade covers the whole stage, whatever its size, so that nothing of the screen being
  // left shows around it.
  shade->SetScaleX(1);
  shade->SetScaleY(1);
  const rt::Rect own = shade->LocalBounds();
  if (own.width <= 0 || own.height <= 0) return;
  const double sx = w / waitmc->ScaleX() / own.width, sy = h / waitmc->ScaleY() / own.height;
  shade->SetScaleX(sx);
  shade->SetScaleY(sy);
  shade->SetX(-waitmc->X() / waitmc->ScaleX() - own.x * sx);
  shade->SetY(-waitmc->Y() / waitmc->ScaleY() - own.y * sy);
}

void Modules::HideModuleWait() {
  if (!waitmc) return;
  book_listener_.Disconnect();
  if (rt::Container* parent = waitmc->Parent()) parent->RemoveChild(waitmc.get());
  waitmc.reset();
  ModulesHost& host = ModulesHost::Current();
  if (host.notifications_created()) host.notifications_window_change();
}

}  // namespace syscode
