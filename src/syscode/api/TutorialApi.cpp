/*
 * Both static checks ask for the dispatcher anew at each call and answer false without one, so
 * their callers need no null test of their own.
 */
#include "syscode/api/TutorialApi.h"

#include "syscode/modules/Modules.h"

namespace syscode {

namespace {
constexpr const char* TUTORIAL_MODULE = "tutorial";
}  // namespace

TutorialApi* TutorialApi::Get() { return provided_ && Modules::Loaded(TUTORIAL_MODULE) ? provided_ : nullptr; }

void TutorialApi::Provide(TutorialApi* tutorial) { provided_ = tutorial; }

bool TutorialApi::TutorialCheck(const std::string& action) {
  TutorialApi* tutorial = Get();
  return tutorial && tutorial->Check(action);
}

bool TutorialApi::TutorialMissionCheck() {
  TutorialApi* tutorial = Get();
  return tutorial && tutorial->MissionCheck();
}

}  // namespace syscode
