/*
 * Steers the knight through the labels of his timeline. Init attaches the looping and stopping
 * actions before the first Stand, and Run starts the dust as well.
 */
#include "knightgame/KnightClip.h"

#include "runtime/display/Clip.h"
#include "runtime/module/SymbolClasses.h"

namespace knightgame {

namespace {

const rt::SymbolClasses::Registration<KnightClip> KNIGHT(KnightClip::SYMBOL);

}  // namespace

void KnightClip::Init() {
  // The actions belong to the clip itself, so they cannot outlive it.
  SetFrameAction(FrameOfLabel(RUN_END), [this] { GotoAndPlay(RUN); });
  SetFrameAction(FrameOfLabel(BOOM_END), [this] { Stop(); });
  Stand();
}

void KnightClip::Stand() { GotoAndStop(STAND); }

void KnightClip::Run() {
  GotoAndPlay(RUN);
  StartDust();
}

void KnightClip::Boom() { GotoAndPlay(BOOM); }

void KnightClip::SetDustScale(double scale) {
  dust_scale_ = scale;
  for (const char* name : {DUST1, DUST2}) {
    if (auto dust = Child<rt::Clip>(name)) dust->SetScale(scale);
  }
}

void KnightClip::StartDust() {
  for (const char* name : {DUST1, DUST2}) {
    if (auto dust = Child<rt::Clip>(name)) dust->Play();
  }
  // SetDustScale passes over a cloud that is absent at the time, so the stored size is applied
  // again once the gallop runs.
  SetDustScale(dust_scale_);
}

}  // namespace knightgame
