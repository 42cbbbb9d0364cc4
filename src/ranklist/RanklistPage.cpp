// A page of the open rankings window, drawn at a tap on a tab or when its answer comes, is kept
// out of sight until its avatars and images are all made, and shows together; what was in view on
// the same page stays, and the parts that stand on every page (the frame, the tabs, the
// countdown, the buttons) always stay. Before the window has opened, its opening does the same.
#include <algorithm>
#include <string_view>

#include "ranklist/Ranklist.h"

namespace ranklist {

namespace {

constexpr std::string_view LASTING_PARTS[] = {
    "TABS", "FRAME", "VUZO_DAILY_RESET_BIG", "NOSCORE", "INVITE", "C_INVITE_BG", "C_INVITE", "BTNHELP", "BTNCLOSE"};

bool Lasting(const rt::DisplayObject& part) {
  return std::find(std::begin(LASTING_PARTS), std::end(LASTING_PARTS), part.Name()) != std::end(LASTING_PARTS);
}

}  // namespace

void Ranklist::BeginPage() {
  if (page_.Drawing() || !windowopened) return;
  page_.Begin(*this, {SharedAs<rt::Container>()}, &Lasting);
}

void Ranklist::EndPage(bool newpage) { page_.End({}, newpage); }

void Ranklist::RedrawShown(void (Ranklist::*draw)()) {
  if (!page_.Waiting() || page_.Drawing()) return (this->*draw)();
  BeginPage();
  (this->*draw)();
  EndPage();
}

}  // namespace ranklist
