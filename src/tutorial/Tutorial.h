// The tutorial dispatcher: the server names one tutorial action at a time in the player record
// (`mydata.action`), the village asks for a workshop's introduction itself, and the dispatcher
// turns the action into an open window: one of the twelve tutorial windows, the avatar window or
// the tutorial mission window. It remembers the action that runs and reports it with the command
// SEENWINDOW when the tutorial is over. Static: one dispatcher for the run, kept across
// reconnects.
#pragma once

#include <string>

namespace tutorial {

class Tutorial {
 public:
  Tutorial() = delete;

  static constexpr const char* MISSION_MARK = "TUTORIALMISSION:";
  static constexpr const char* BANK_FIRST_VISIT = "BANK:FIRST_VISIT";
  static constexpr const char* AVATAR_WINDOW = "settings.AvatarWin";
  static constexpr const char* MISSION_WINDOW = "tutorial.TutorialMission";

  /// The action now running; empty while no tutorial runs.
  static inline std::string currentaction;
  /// The action that was current when the last explicit request came.
  static inline std::string lastaction;
  /// The window class (module-qualified name) of the running action; empty for none.
  static inline std::string currentclass;
  /// Written back into `currentclass` when "BANK:FIRST_VISIT" finishes; nothing else writes it.
  static inline std::string lastclass;

  /// With an empty action, opens the tutorial that the player record asks for unless one runs
  /// (true while one runs or one was opened); with an action, opens that one in place of the
  /// running one. An action the table does not know is reported as seen at once (false).
  static bool TutorialCheck(const std::string& action = "");
  /// Opens the mission window when the player record holds a mission.
  static bool TutorialMissionCheck();
  /// Ends the running action and reports it with SEENWINDOW; nothing when none runs.
  static void TutorialFinished();
  /// The mission window has closed: a mission action that opened it ends without a second
  /// report, since the window reports the mission itself.
  static void MissionWindowClosed();

  /// The window of a tutorial action ("UL:SELHALF" gives "tutorial.Selhalf"); empty for an
  /// action that opens no tutorial window of this module.
  static std::string WindowOf(const std::string& action);

  /// Provides the dispatcher to the core (the village's requests) and lets the core's
  /// tutorial-mission notification open the mission window; start-up calls it.
  static void InstallHooks();
  /// Back to the start of a run: idle.
  static void Reset();
};

}  // namespace tutorial
