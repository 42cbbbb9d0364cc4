/*
 * Shows a user's avatar through the inner clip and lays a level frame over it. Showing an id hands
 * the work to the inner clip with a callback; once that reports back, the player's own id also
 * gets its frame, the bitmaps are refreshed and the caller is told. The frame is made at its first
 * use and then reused.
 */
#include "syscode/avatar/AvatarAnimMov.h"

#include <algorithm>
#include <climits>

#include "runtime/loop/Callback.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"

namespace syscode {

void AvatarAnimMov::Init() {
  avatar_ = Child<AvatarMov>("AVATAR");
  for (const char* hidden : {"FRAMEPLACEHOLDER", "MASK"})
    if (auto child = ChildByName(hidden)) child->SetVisible(false);
}

void AvatarAnimMov::ShowUID(const rt::Value& id, const AvatarMov::ReadyCallback& ready) {
  Imitation::CollectChildrenAll(Parent());
  if (!avatar_) return;
  avatar_->anim = true;
  const std::string text = Util::StringVal(id);
  avatar_->ShowUID(id, rt::Bind(this, [this, text, ready] {
                     // The ids are compared as text, since the id arrives as a loose value; for
                     // other users the frame is left to direct calls of ShowFrame.
                     if (text == std::to_string(Sys::mydata.id))
                       ShowFrame(ToInt<int>(Sys::mydata.xplevel), ToInt<int>(Sys::mydata.league));
                     Imitation::CollectChildrenAll(this);
                     Imitation::FreeBitmapAll(this);
                     Imitation::UpdateAll(this);
                     if (ready) ready();
                   }));
}

void AvatarAnimMov::ShowFrame(int xplevel, int actleague) {
  if (!frame_) {
    // Nothing is remembered here, so a later call tries again once the module is loaded.
    if (!Modules::Loaded(FRAME_MODULE)) return;
    frame_ = ClassSpace::Create(FRAME_CLASS);
    if (!frame_) return;
    AddChild(frame_);
    frame_->SetCacheAsBitmap(true);
  }
  // Both come from the server: a level or league beyond the frames shows the nearest one.
  Imitation::GotoFrame(*frame_, std::max(1, xplevel < INT_MAX ? xplevel + 1 : xplevel), false);
  if (auto field = Util::FieldOf(frame_->ChildByName("XPLEVEL"))) Util::SetText(*field, std::to_string(xplevel));
  // The crown's frames run backwards: league 0 gives frame 8, league 7 gives frame 1, and a league
  // of 9 is held at 7 and gives frame 1 too.
  if (auto crown = frame_->Child<rt::Clip>("CROWN"))
    crown->GotoAndStop(CROWN_FRAMES - std::clamp(actleague, 0, CROWN_FRAMES - 1));
  Imitation::FreeBitmapAll(frame_.get());
  Imitation::Update(*frame_);
}

std::vector<std::shared_ptr<const rt::SvgDocument>> AvatarAnimMov::ParseFramesAhead() {
  const rt::Library* library = ClassSpace::Library();
  if (!library || !Modules::Loaded(FRAME_MODULE)) return {};
  return library->ParseAhead(FRAME_CLASS);
}

void AvatarAnimMov::Clear() {
  if (avatar_) avatar_->Clear();
}

}  // namespace syscode
