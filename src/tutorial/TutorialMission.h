// The tutorial mission window: one page about the player's current mission around a booster,
// read from the player record's mission text "TUTORIALMISSION:id,status;BOOSTER=count". The
// booster's keeper announces the mission, or thanks the player once it has ended, and then the
// mission's boosters fly from the booster's icon to the avatar. Closing it reports the mission
// as seen, except while it runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "syscode/windows/WinProtocol.h"

namespace tutorial {

/// The parts of a mission text.
struct MissionText {
  std::string id;
  std::string status;
  std::string booster;
  int count = -1;  ///< -1 until a text with a booster part has been read

  static MissionText Parse(const std::string& text);
};

class TutorialMission : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "tutorial.TutorialMission";
  static constexpr const char* RUNNING = "RUNNING";
  static constexpr const char* END = "END";
  /// The player's reply on the page of an ended mission.
  static constexpr const char* THANKS_ID = "tmission_thanks_bye";
  static constexpr double FIRST_DELAY = 0.1;
  static constexpr double STEP_DELAY = 0.3;
  static constexpr double FLIGHT_SECONDS = 1;

  static inline std::shared_ptr<TutorialMission> mc;

  MissionText mission;
  int index = 0;
  /// The page: the character's line and the player's; empty for a status without one.
  std::vector<std::pair<std::string, std::string>> texts;

  static void StartMe();

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  void DrawPage();
  void OnNextClicked();
  /// Disables the button and flies the mission's boosters to the avatar; the window closes when
  /// the last has arrived.
  void BoosterAnim();
  void Hide();

  /// The character's and the player's line for a mission; empty for an unknown status.
  static std::vector<std::pair<std::string, std::string>> PageOf(const MissionText& mission);
};

}  // namespace tutorial
