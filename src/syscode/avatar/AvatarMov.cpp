/*
 * Shows the face of one user, chosen by id: the empty picture for 0, a doll for a negative id, and
 * for a positive one a loaded picture, a drawn bitmap or a live shape, as the user's record
 * decides. Each route goes through Clear, which drops the old face and forgets the held id, and
 * then stores the new id. User data and outside pictures can arrive late, so their callbacks
 * compare the id they were asked for with the held one and do nothing if it has changed. A click
 * leads to the profile window or to the avatar editor.
 */
#include "syscode/avatar/AvatarMov.h"

#include <cmath>

#include "runtime/display/Bitmap.h"
#include "runtime/loop/Callback.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/images/ImageCache.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/WinMgr.h"
#include "syscode/windows/WinProtocol.h"

namespace syscode {

namespace {

constexpr const char* PIC_CHILD = "PIC";
constexpr int PLACEHOLDER_FRAME = 1;
constexpr int DOLL_FRAME_EVEN = 2;
constexpr int DOLL_FRAME_ODD = 3;
constexpr const char* AVATAR_EDITOR = "settings.AvatarWin";
constexpr const char* OLD_PROFILE_MODULE = "profile";
constexpr const char* OLD_PROFILE = "profile.Profile";
constexpr const char* PROFILE_MODULE = "profile2";
constexpr const char* PROFILE = "profile2.Profile2";
/// An address of an outside picture holds this; anything else is a definition string.
constexpr const char* PICTURE_MARK = "//";

// Halves go up: 52.5 gives 53 and -0.5 gives 0.
double Round(double v) { return std::floor(v + 0.5); }

std::string IdText(const rt::Value& id) { return Util::StringVal(id); }

std::string OwnId() { return std::to_string(Sys::mydata.id); }

}  // namespace

void AvatarMov::Init() { Util::StopAllChildrenMov(this); }

double AvatarMov::ClipWidth() const { return SIDE * std::abs(ScaleX()); }

// Asking for the id already held returns at once, without calling `ready`; to draw the same user
// again, call Clear first.
void AvatarMov::ShowUID(const rt::Value& id, const ReadyCallback& ready, int anim_id) {
  const std::string text = IdText(id);
  if (text == uid_) return;
  Clear();
  uid_ = text;
  const double n = Util::NumberVal(rt::Value(text));
  // Text that yields no finite number is treated like 0: the empty picture left by Clear stays,
  // and the clip takes no clicks.
  if (n == 0 || !std::isfinite(n)) {
    if (ready) ready();
    Imitation::RemoveEvents(this);
    return;
  }
  if (n < 0) {
    Imitation::GotoFrame(*this, 1, false);
    if (auto pic = Child<rt::Clip>(PIC_CHILD)) {
      pic->SetVisible(true);
      // The parity of 1 - n picks the doll: -1 gives 2 and so frame 2, -2 gives 3 and so frame 3.
      pic->GotoAndStop(static_cast<int64_t>(1 - n) % 2 == 0 ? DOLL_FRAME_EVEN : DOLL_FRAME_ODD);
    }
    Imitation::CollectChildrenAll(this);
    Imitation::FreeBitmapAll(this);
    Imitation::UpdateAll(this);
    if (ready) ready();
    Imitation::RemoveEvents(this);
    return;
  }
  if (const ExtUser* user = Extdata::GetUserData(rt::Value(text))) {
    if (user->avatar.find(PICTURE_MARK) != std::string::npos) {
      isinternal = false;
      ShowExternal(text, ClipWidth() > SMALL_PICTURE_WIDTH ? user->bigavatar : user->avatar, ready);
    } else {
      isinternal = true;
      // A still face can be a bitmap; motion or the pose of a reaction needs the live parts.
      if (anim || anim_id > 0)
        ShowInternalShape(text, user->avatar, ready, anim_id);
      else
        ShowInternalBitmap(text, user->avatar, ready);
    }
  } else {
    // The cache has queued the id: show the user when the data is there, if still wanted.
    Extdata::GetSheduledData(rt::Bind(this, [this, text, ready, anim_id] {
      if (uid_ != text) return;
      // Empties the held id, or ShowUID would take this for a repeat and return.
      Clear();
      ShowUID(rt::Value(text), ready, anim_id);
    }));
  }
  // This has to come after the calls above, because the Clear inside them removes the clip's
  // events.
  if (clickenabled) Imitation::AddEventClick(*this, rt::Bind(this, &AvatarMov::OnClick));
}

// The tweens are stopped while the avatar is still held, since they are found through its subtree.
void AvatarMov::Clear() {
  if (avatar_) {
    rt::Tween::KillTweensOf(avatar_.get(), rt::Tween::Scope::Subtree);
    RemoveChild(avatar_.get());
    avatar_.reset();
  }
  members_.reset();
  uid_.clear();
  ShowEmpty();
  Imitation::RemoveEvents(this);
}

void AvatarMov::ShowEmpty() {
  auto pic = Child<rt::Clip>(PIC_CHILD);
  if (mt && HasLabel(EMPTY_SEAT_FRAME)) {
    Imitation::GotoFrame(*this, std::string(EMPTY_SEAT_FRAME));
  } else {
    Imitation::GotoFrame(*this, 1);
    if (pic) Imitation::GotoFrame(*pic, PLACEHOLDER_FRAME);
  }
  if (pic) pic->SetVisible(true);
}

void AvatarMov::DisableClick() {
  // The flag outlasts the removal of the events: without it the next ShowUID would add the click
  // again.
  clickenabled = false;
  Imitation::RemoveEvents(this);
}

// `uid` must not refer to `uid_` itself, which Clear empties before the id is stored; the same
// holds for the shape and the outside picture.
void AvatarMov::ShowInternalBitmap(const std::string& uid, const std::string& definition, const ReadyCallback& ready) {
  Clear();
  Imitation::GotoFrame(*this, 1);
  if (auto pic = Child<rt::Clip>(PIC_CHILD)) Imitation::GotoFrame(*pic, PLACEHOLDER_FRAME);
  uid_ = uid;
  const double width = ClipWidth();
  // Without the avatar art there is nothing to draw: the placeholder stands in.
  if (definition.empty() || width <= 0 || !AvatarFactory::Ready()) {
    if (auto pic = ChildByName(PIC_CHILD)) pic->SetVisible(true);
    if (ready) ready();
    return;
  }
  // Drawn at the resolution at which the mirroring draws the clip.
  const double scale = Imitation::CalculateBitmapScale(*this) * SIDE / width;
  auto picture = AvatarFactory::CreateAvatarBitmap(definition, static_cast<int>(width), scale);
  ShowPicture(picture, uid, ready, scale, false);
}

void AvatarMov::ShowInternalShape(const std::string& uid, const std::string& definition, const ReadyCallback& ready,
                                  int anim_id) {
  Clear();
  uid_ = uid;
  members_ = std::make_shared<AvatarMembers>();
  auto pic = ChildByName(PIC_CHILD);
  if (definition.empty() || !AvatarFactory::Ready()) {
    if (pic) pic->SetVisible(true);
  } else {
    auto shape = AvatarFactory::CreateAvatarAnim(definition, true, members_, anim_id);
    if (pic) pic->SetVisible(false);
    rt::Tween::KillTweensOf(shape.get(), rt::Tween::Scope::Subtree);
    const double scale = SIDE / AvatarFactory::DESIGN_SIZE;
    // The shape's origin is the middle of its bottom edge, so its 250 units fill the square from 0
    // to SIDE both ways, and mirroring it below needs no shift.
    shape->SetPosition(SIDE / 2, SIDE);
    shape->SetScaleY(scale);
    shape->SetScaleX(internal_flipped ? -scale : scale);
    AddChild(shape);
    avatar_ = shape;
    Util::StopAllChildrenMov(this);
    Imitation::CollectChildrenAll(Parent());
    AvatarFactory::StartAnim(members_, anim_id);
    // With `anim` off, the motion just started is stopped again, including the timer that would
    // end a reaction, so its still pose stays.
    if (!anim) AvatarFactory::PreviewAnim(members_, anim_id);
  }
  if (ready) ready();
}

void AvatarMov::ShowExternal(const std::string& uid, const std::string& address, const ReadyCallback& ready) {
  Clear();
  Imitation::GotoFrame(*this, 1);
  if (auto pic = Child<rt::Clip>(PIC_CHILD)) Imitation::GotoFrame(*pic, PLACEHOLDER_FRAME);
  uid_ = uid;
  // With no address `ready` is called at once; otherwise it waits until the picture has arrived
  // and been placed.
  if (address.empty()) {
    if (ready) ready();
    return;
  }
  // The cache never calls back for a picture that fails to load: the placeholder stays.
  ImageCache::LoadImage(rt::Bind(this, [this, uid, ready](const std::shared_ptr<rt::Bitmap>& picture,
                                                          rt::Value&) { ShowPicture(picture, uid, ready, 1, true); }),
                        rt::Value::MakeList(), address);
}

void AvatarMov::ShowDoll() {
  // Without this a second call would find "-1" already held and do nothing.
  Clear();
  ShowUID(rt::Value("-1"));
}

void AvatarMov::ShowPicture(const std::shared_ptr<rt::Bitmap>& picture, const std::string& uid,
                            const ReadyCallback& ready, double scale, bool external) {
  if (uid != uid_ || !picture) return;  // the clip shows somebody else by now
  const double width = ClipWidth();
  const bool flipped = internal_flipped && !external;
  avatar_ = picture;
  // Sizes the picture to whole pixels: at width 35 and scale 1.5, 52.5 becomes 53 pixels, or 35.33
  // units outside the clip; SIDE / width turns that into the clip's own units.
  const double side = Round(width * scale) / scale * SIDE / width;
  picture->SetWidth(side);
  picture->SetHeight(side);
  if (flipped) picture->SetScaleX(-picture->ScaleX());
  // A negative scale draws to the left of the position, so a mirrored picture starts from its
  // right edge.
  picture->SetPosition(flipped ? Round(side) : 0, 0);
  picture->SetSmoothing(true);
  AddChild(picture);
  SetVisible(true);
  // A picture that arrives after its row was drawn (a chat row is cached as one bitmap) must
  // reach the mirror's images too.
  Imitation::Redraw(*this);
  if (ready) ready();
}

void AvatarMov::OnClick(TouchEvent&) {
  // The end of a scroll drag is no click; the hook is asked only while "uibase" is loaded.
  if (scroll_dragging && Modules::Loaded("uibase") && scroll_dragging()) return;
  const bool own = uid_ == OwnId();
  // A click on one's own face opens the editor if a profile is already open; with no name set, a
  // click on any face does.
  if ((own && (ProfileOpen(OLD_PROFILE_MODULE, OLD_PROFILE) || ProfileOpen(PROFILE_MODULE, PROFILE))) ||
      Sys::mydata.name.empty()) {
    OpenAvatarEditor();
    return;
  }
  auto properties = std::make_shared<WinProperties>();
  properties->values = rt::Value::MakeRecord({{"user_id", uid_}});
  try {
    // A profile already open is removed first, so that the window opens anew for the clicked user.
    if (ProfileOpen(PROFILE_MODULE, PROFILE)) WinMgr::RemoveWindow(PROFILE);
    WinMgr::OpenWindow(PROFILE, properties);
  } catch (const std::exception& error) {
    Util::DebugConsole(std::string("AvatarMov: ") + error.what());
  }
}

void AvatarMov::OpenAvatarEditor() {
  auto properties = std::make_shared<WinProperties>();
  properties->values = rt::Value::MakeRecord({{"strdef", Sys::mydata.customavatar}});
  try {
    WinMgr::OpenWindow(AVATAR_EDITOR, properties);
  } catch (const std::exception& error) {
    Util::DebugConsole(std::string("AvatarMov: ") + error.what());
  }
}

// A loaded module is not enough: the window's class must be found and hold a clip at this moment.
bool AvatarMov::ProfileOpen(const std::string& module, const std::string& symbol) {
  if (!Modules::Loaded(module)) return false;
  const WinClass* cls = WinClasses::Find(symbol);
  return cls && cls->get_mc && cls->get_mc() != nullptr;
}

}  // namespace syscode
