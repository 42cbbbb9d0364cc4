/*
 * Keeps at most one overlay alive through the static `mc`: `Show` builds and attaches it, `Hide`
 * takes it apart. `Align` is the one place that lays out both forms, choosing by `mini`; it runs
 * at setup, from the automatic alignment and after the tap that switches to the full form.
 */
#include "uibase/dialogs/ConnectWait.h"

#include "runtime/display/Clip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/windows/Aligner.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/DialogText.h"

namespace uibase {

void ConnectWait::Show() {
  if (mc) return;
  mc = std::dynamic_pointer_cast<ConnectWait>(syscode::WinMgr::MakeSymbol(SYMBOL));
  if (!mc) return;
  syscode::Imitation::AddButtonStop(*mc);
  mc->SetUp();
  syscode::Aligner::SetAutoAlignFunc(mc, rt::Bind(mc.get(), &ConnectWait::Align));
  if (syscode::Imitation::rootmc) syscode::Imitation::rootmc->AddChild(mc);
  if (auto anim = mc->Child<rt::Clip>("ANIM")) anim->Stop();
}

void ConnectWait::SetUp() {
  DialogText::SetLang(*this, "CAPTION", "connecting_wait");
  // `mini` is static, so a tap on an earlier overlay would otherwise leave this one starting in
  // the full form.
  mini = true;
  Align();
  if (auto shader = ChildByName("SHADER"))
    syscode::Imitation::AddEventClick(*shader, rt::Bind(this, &ConnectWait::OnShaderTap));
  auto anim = Child<rt::Clip>("ANIM");
  if (anim && !rt::Tween::IsTweening(anim.get())) {
    const int frames = anim->TotalFrames();
    // The tween drives the frames at 30 a second, so 45 frames take 1.5 seconds a round. It
    // repeats without end until `Hide` kills it.
    rt::Tween::FromTo(anim, frames / SPINNER_FPS, {{"frame", 1}}, {{"frame", frames}},
                      {.ease = rt::Ease::Linear, .repeat = -1});
  }
}

void ConnectWait::Align() {
  const rt::Stage* stage = syscode::Imitation::stage;
  auto shader = ChildByName("SHADER");
  auto caption = ChildByName("CAPTION");
  auto anim = Child<rt::Container>("ANIM");
  if (!stage || !shader || !caption || !anim) return;
  // The shader is sized first because the caption and the spinner are placed from its width and
  // height. On a stage 1000 wide the small spinner stands at x 900.
  shader->SetPosition(0, 0);
  shader->SetWidth(stage->StageWidth());
  shader->SetHeight(stage->StageHeight());
  caption->SetPosition((shader->Width() - caption->Width()) / 2, (shader->Height() - caption->Height()) / 2);
  auto inshader = anim->ChildByName("INSHADER");
  if (mini) {
    anim->SetPosition(shader->Width() - MINI_RIGHT, MINI_TOP);
    anim->SetScale(MINI_SCALE);
    // Transparent and not invisible, so that the shader goes on taking touches.
    shader->SetAlpha(0);
  } else {
    anim->SetPosition(shader->Width() / 2, caption->Y() + FULL_BELOW_CAPTION);
    anim->SetScale(FULL_SCALE);
    shader->SetAlpha(1);
  }
  if (inshader) inshader->SetVisible(mini);
  caption->SetVisible(!mini);
  syscode::Imitation::CollectChildrenAll(this);
  syscode::Imitation::FreeBitmapAll(anim.get());
  syscode::Imitation::UpdateAll(anim.get());
}

void ConnectWait::OnShaderTap() {
  mini = false;
  Align();
  // The switch happens once per overlay, so the shader's handler is no longer needed.
  syscode::Imitation::RemoveEvents(ChildByName("SHADER").get());
}

void ConnectWait::Hide() {
  if (!mc) return;
  // `mc` is cleared before the teardown, while the local pointer keeps the overlay alive until it
  // has left its parent.
  std::shared_ptr<ConnectWait> overlay = std::exchange(mc, nullptr);
  syscode::Imitation::DeleteEventGroup(*overlay);
  syscode::Aligner::UnSetAutoAlign(overlay.get());
  if (auto anim = overlay->ChildByName("ANIM")) rt::Tween::KillTweensOf(anim.get());
  if (rt::Container* parent = overlay->Parent()) parent->RemoveChild(overlay.get());
}

}  // namespace uibase
