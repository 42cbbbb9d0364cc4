/*
 * Sets the window up, routes its confirm button by the current step and takes the window down
 * again. Prepare makes the instance the shared mc, builds the editor, then starts the name step or
 * the avatar step depending on whether the player has a name. ConfirmClick sends the name, stores
 * the avatar, registers an address or closes. Late answers and timers act only while mc is still
 * this window and step_ is the one they belong to, which is why Hide clears mc before closing.
 */
#include "settings/AvatarWin.h"

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/comm/Comm.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/state/Sys.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/login/LoginRecords.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/VuzoCharacters.h"

namespace settings {

using syscode::Imitation;
using syscode::Sys;

const std::array<const char*, 1> AvatarWin::MAKES = {syscode::AvatarFactory::HEAD_CLASS};

namespace {

const syscode::WinRegistration<AvatarWin> AVATAR_WIN(AvatarWin::SYMBOL);

constexpr const char* MESSENGER = "MESSENGER";
constexpr const char* GUEST_LOGINSYSTEM = "GUID";

}  // namespace

std::shared_ptr<rt::TextField> AvatarWin::Field(const char* name) const {
  const auto child = Find(name);
  // The named child may be the text field itself or a container holding it as FIELD; callers use
  // one name for both and must expect null.
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(child)) return field;
  if (auto holder = std::dynamic_pointer_cast<rt::Container>(child)) return holder->Child<rt::TextField>("FIELD");
  return nullptr;
}

std::shared_ptr<uibase::VuzoButton> AvatarWin::Button(const char* name) const {
  return std::dynamic_pointer_cast<uibase::VuzoButton>(ChildByName(name));
}

void AvatarWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  mc = std::static_pointer_cast<AvatarWin>(SharedAs<rt::DisplayObject>());
  params_ = properties ? properties : std::make_shared<syscode::WinProperties>();
  syscode::Util::StopAllChildrenMov(this);
  Imitation::AddButtonStop(*this);
  // Kept for OnRegistration, where a stored pair turns the request into upgrade_guid instead of
  // register2.
  if (const auto guid = uibase::LoginRecords::ReadGuid()) guiddata_ = std::make_pair(guid->guid, guid->pass);

  if (auto close = Button("BTNCLOSE")) {
    close->SetIcon("X");
    close->AddEventClick(rt::Bind(this, &AvatarWin::Hide));
  }
  // Must be set before BuildEditor, which already draws the preview and the picker from it.
  properties_ = syscode::AvatarFactory::CreateProperties(syscode::Util::StringVal(params_->values["strdef"]));
  if (auto confirm = Button("CONFIRM_BTN")) {
    confirm->SetIcon("PLAY");
    confirm->AddEventClick(rt::Bind(this, &AvatarWin::ConfirmClick));
  }
  BuildEditor();
  if (auto npc = std::dynamic_pointer_cast<uibase::VuzoCharacters>(Find("CHAR.NPC"))) npc->Set(MESSENGER);
  Speak("avatarwin_txt_1");
  if (auto edit = Button("AVATAR_EDITOR_BUTTON")) {
    edit->SetIcon("EDIT");
    edit->AddEventClick(rt::Bind(this, &AvatarWin::OnEditorButton));
  }
  if (Sys::mydata.name.empty())
    ShowNameReg();
  else
    ShowAvatarReg();
  ShowEditor(false);
  syscode::Aligner::SetAutoAlign(SharedAs<rt::DisplayObject>());
}

void AvatarWin::AfterOpen() {
  // The social network's picture shows only once it is chosen in the open editor.
  if (!CustomTicked()) {
    if (auto fb = ChildByName("FBAVATAR")) fb->SetVisible(false);
    if (auto frame = ChildByName("FBAVATARFRAME")) frame->SetVisible(false);
  }
  if (step_ == Step::Name)
    if (auto field = Field("SNAME")) Imitation::SetFocus(*field);
}

std::optional<bool> AvatarWin::CanClose() {
  const auto close = ChildByName("BTNCLOSE");
  // A missing or hidden button gives false, so hiding it in the name step also blocks the back
  // key.
  return close && close->Visible();
}

bool AvatarWin::NeedsRegistration() {
  // A guest's login leaves the address that the login screen showed in the login fields, yet
  // the account has none: a guest is asked too, until an address is registered in this run.
  if (registered) return false;
  return syscode::Config::loginemail.empty() || syscode::Config::loginsystem == GUEST_LOGINSYSTEM;
}

void AvatarWin::Speak(const std::string& id) {
  if (auto info = Field("CHAR.INFO")) syscode::Util::SetText(*info, syscode::Lang::Get(id));
}

void AvatarWin::ConfirmClick() {
  if (step_ == Step::Registration) return OnRegistration();
  if (step_ == Step::Registered) return Hide();
  if (step_ == Step::Name) return OnSendNameAndAvatar();
  // NameQuery, Storing and RegistrationQuery end here: while an answer is awaited, a confirmation
  // does nothing.
  if (step_ != Step::Avatar) return;
  StoreAvatar(false);
  if (NeedsRegistration())
    ShowEmailRegistration();
  else
    Hide();
}

void AvatarWin::StoreAvatar(bool await) {
  const bool custom = CustomTicked();
  const std::string definition = syscode::AvatarFactory::FormatProperties(properties_);
  // The player's own record shows the new avatar at once; the next record confirms it.
  Sys::mydata.customavatar = definition;
  // The tick stands for the network's picture, so the flag is its inverse: ticked gives false here
  // and "0" in the command.
  Sys::mydata.usecustomavatar = !custom;
  rt::XmlAttributes attributes{{"CUSTOMAVATAR", definition}, {"USECUSTOMAVATAR", custom ? "0" : "1"}};
  if (!await) return syscode::Comm::SendCommand("SETDATA", attributes);
  // Set before sending, because AfterStored ignores a call in any other step. The answer and the
  // timer both lead there, and whichever comes first moves on.
  step_ = Step::Storing;
  syscode::Comm::SendCommand("SETDATA", attributes, rt::Bind(this, &AvatarWin::AfterStored));
  // Without a connection the command is dropped and no answer comes: go on after a while.
  store_timer_ = rt::Loop::Current().After(STORE_WAIT_MS, rt::Bind(this, &AvatarWin::AfterStored));
}

void AvatarWin::AfterStored() {
  if (mc.get() != this || step_ != Step::Storing) return;
  store_timer_.Cancel();
  if (NeedsRegistration())
    ShowEmailRegistration();
  else
    Hide();
}

void AvatarWin::Hide() {
  if (mc.get() != this) return;
  // The local copy holds the properties while the callback runs; clearing callbackfunc afterwards
  // keeps a second call from reaching it.
  const auto params = params_;
  if (params && params->callbackfunc) params->callbackfunc(rt::Value::MakeList({READY}));
  if (params) params->callbackfunc = nullptr;
  if (auto field = Field("SNAME"); field && namechange_)
    syscode::Util::RemoveEventListener(*field, rt::events::CHANGE, namechange_);
  namechange_.reset();
  suggest_timer_.Cancel();
  hide_lines_timer_.Cancel();
  store_timer_.Cancel();
  if (avatarmc_) {
    // The whole subtree is covered because the head and part animations run on children of the
    // preview, not on the preview itself.
    rt::Tween::KillTweensOf(avatarmc_.get(), rt::Tween::Scope::Subtree);
    if (auto parent = avatarmc_->Parent()) parent->RemoveChild(avatarmc_.get());
  }
  avatarmc_.reset();
  avatarmembers_.reset();
  mc.reset();
  syscode::WinMgr::CloseWindow(this);
}

// Repeats the cleanup of Hide for a close that does not pass through it, such as the back key. mc
// is cleared only if it is still this window, so another instance that has taken its place stays
// registered.
void AvatarWin::AfterClose() {
  syscode::Aligner::UnSetAutoAlign(this);
  suggest_timer_.Cancel();
  hide_lines_timer_.Cancel();
  store_timer_.Cancel();
  if (avatarmc_) rt::Tween::KillTweensOf(avatarmc_.get(), rt::Tween::Scope::Subtree);
  if (mc.get() == this) mc.reset();
}

}  // namespace settings
