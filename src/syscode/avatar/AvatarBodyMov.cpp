/*
 * Puts a user's avatar head on a body figure. An id is first resolved to a definition in the
 * external user data, with a retry when that data is still to come; the definition then picks the
 * body frame, and a separate avatar clip builds the head that is moved onto the neck. The id kept
 * in uid_ guards against both repeated and outdated requests.
 */
#include "syscode/avatar/AvatarBodyMov.h"

#include "runtime/loop/Callback.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {
constexpr const char* HEAD_CHILD = "HEAD";
constexpr const char* PICTURE_MARK = "//";
}  // namespace

void AvatarBodyMov::Init() {
  if (NumChildren() > 0) RemoveChildAt(0);  // the layout's placeholder
  if (Modules::Loaded(BODY_MODULE)) body_ = ClassSpace::Create(BODY_CLASS);
  if (!body_) return;
  AddChild(body_);
  body_->Stop();
}

void AvatarBodyMov::ShowUID(const rt::Value& id, const ReadyCallback& ready) {
  const std::string text = Util::StringVal(id);
  if (text == uid_) return;
  Clear();
  uid_ = text;
  // Zero, negative and non-numeric ids name no user, so they end at the plain figure without a
  // lookup.
  if (Util::NumberVal(rt::Value(text)) <= 0) return ShowBody(PLAIN_FRAME);
  const ExtUser* user = Extdata::GetUserData(rt::Value(text));
  if (!user) {
    Extdata::GetSheduledData(rt::Bind(this, [this, text, ready] {
      // Another id was asked for, or the figure was cleared, while the data was on its way; this
      // answer is out of date.
      if (uid_ != text) return;
      // Empties uid_, as ShowUID would otherwise take the id for the one already shown and return
      // at once.
      Clear();
      ShowUID(rt::Value(text), ready);
    }));
    return;
  }
  if (user->avatar.find(PICTURE_MARK) != std::string::npos) return ShowBody(PLAIN_FRAME);
  ShowInternal(text, user->avatar, ready);
}

void AvatarBodyMov::ShowInternal(const std::string& uid, const std::string& definition, const ReadyCallback& ready) {
  // Needed for direct callers; the old head must leave the neck before a new one is built.
  Clear();
  uid_ = uid;
  auto neck = body_ ? body_->Child<rt::Container>(HEAD_CHILD) : nullptr;
  if (definition.empty() || !neck || !AvatarFactory::Ready()) {
    ShowBody(PLAIN_FRAME);
  } else {
    ShowBody(definition[0] == '1' ? MALE_FRAME : FEMALE_FRAME);
    if (neck->NumChildren() > 0) neck->RemoveChildAt(0);  // the placeholder head
    builder_ = rt::Make<AvatarMov>();
    builder_->anim = true;
    builder_->ShowInternalShape(uid, definition);
    head_ = std::dynamic_pointer_cast<rt::Clip>(builder_->avatar());
    if (head_) {
      head_->SetPosition(0, 0);
      head_->SetScale(1);
      for (const char* hidden : {"BACK", "HEAD.ARMOR"})
        if (auto child = head_->Find(hidden)) child->SetVisible(false);
      neck->AddChild(head_);
      Imitation::CollectChildrenAll(this);
    }
  }
  // Reached with the plain figure too, so a caller who passes an empty definition is also
  // answered.
  if (ready) ready();
}

void AvatarBodyMov::ShowBody(int frame) {
  if (body_) Imitation::GotoFrame(*body_, frame);
}

void AvatarBodyMov::Clear() {
  if (head_) {
    // The neck holds its own reference to the head, so dropping head_ alone would leave it on
    // display.
    if (auto neck = head_->Parent()) neck->RemoveChild(head_.get());
    head_.reset();
  }
  builder_.reset();
  uid_.clear();
}

}  // namespace syscode
