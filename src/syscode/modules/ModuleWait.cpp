// The module wait overlay: a turning book and a progress bar over everything while a main
// module loads.
#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "syscode/modules/Modules.h"
#include "syscode/modules/ModulesHost.h"

namespace syscode {

namespace {
/// How many frames the book turns on each display frame.
constexpr int BOOK_FRAMES_PER_STEP = 2;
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
    host.collect_children_all(*layer);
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
  book->GotoAndStop(frame >= last ? 1 : std::min(frame + BOOK_FRAMES_PER_STEP, last));
}

void Modules::AlignWaitMc() {
  if (!waitmc) return;
  const ModulesHost& host = ModulesHost::Current();
  // The art may be drawn around its origin or from its top-left corner: centre what it shows.
  const rt::Rect box = waitmc->LocalBounds();
  waitmc->SetX(host.stage_width() / 2 - (box.x + box.width / 2) * waitmc->ScaleX());
  waitmc->SetY(host.stage_height() / 2 - (box.y + box.height / 2) * waitmc->ScaleY());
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
