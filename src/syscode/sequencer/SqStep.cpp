/*
 * Tracks whether a step is current through a token that Enter makes and Leave drops, calling Left
 * only if there was one.
 */
#include "syscode/sequencer/SqStep.h"

#include "syscode/sequencer/SqControl.h"

namespace syscode {

SqStep::SqStep(SqControl& owner, std::string id) : sqc(&owner), animid(std::move(id)), sqc_life_(owner.Life()) {}

void SqStep::Next() {
  // sqc is a plain pointer, so it is followed only while the sequencer's life token can still be
  // locked.
  if (auto pin = sqc_life_.lock()) sqc->NextAnim();
}

void SqStep::Enter() { current_ = std::make_shared<char>(); }

void SqStep::Leave() {
  if (!current_) return;
  current_.reset();
  Left();
}

}  // namespace syscode
