// The core's way to the tutorial dispatcher: the village asks it for the tutorial that the
// player record names or for a workshop's introduction, and the notification bar for the
// player's tutorial mission. The tutorial module provides it; every call answers false while
// the module "tutorial" is not loaded or has provided none.
#pragma once

#include <string>

namespace syscode {

class TutorialApi {
 public:
  virtual ~TutorialApi() = default;

  /// With an empty action, opens the tutorial that the player record asks for unless one runs;
  /// with an action, opens that one. True while a tutorial runs or one was opened.
  virtual bool Check(const std::string& action) = 0;
  /// Opens the mission window when the player record holds a mission.
  virtual bool MissionCheck() = 0;

  /// The dispatcher, or null while the module "tutorial" is not loaded or has provided none.
  static TutorialApi* Get();
  /// Set by the tutorial module (null withdraws it); not owned: it must outlive its provision.
  static void Provide(TutorialApi* tutorial);

  /// The dispatcher's answer for `action` (passed on only when not empty); false without one.
  static bool TutorialCheck(const std::string& action = "");
  /// The dispatcher's mission check; false without one.
  static bool TutorialMissionCheck();

 private:
  static inline TutorialApi* provided_ = nullptr;
};

}  // namespace syscode
