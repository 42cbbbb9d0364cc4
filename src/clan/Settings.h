// The settings page (page 3, every member) and the founding page (page 7): the clan's name, its
// story, its way of admission and its level and league conditions. An admin or founder edits
// them and, while the clan is blocked, gives it a new name; a member sees them only. On the
// founding page a player without a clan fills them in and founds the clan.
#pragma once

#include <string>

#include "clan/ClanPage.h"
#include "runtime/value/Value.h"
#include "syscode/lang/LeagueCaption.h"

namespace clan {

class Settings : public ClanPage {
 public:
  static constexpr const char* SYMBOL = "clan.Settings";
  static constexpr int MAX_NAME_LENGTH = 24;
  static constexpr int MAX_INTRO_LENGTH = 750;
  static constexpr int MIN_NAME_LENGTH = 4;
  static constexpr int MAX_MIN_LEVEL = 200;
  static constexpr int LEAGUES = syscode::LEAGUES;
  static constexpr int INVITE_ONLY = 0, PRIVATE = 1, PUBLIC = 2;

  static inline bool active = false;
  static inline bool createclan = false;
  static inline std::string currentname, currentintro;
  static inline int currentcond = 0, currentadmission = PUBLIC, currentcondminlevel = 0, currentcondminleague = 0;

  void Show() override;
  void Draw() override;
  void Hide() override;

  /// The record that founding sends, or null when the name is refused on the page.
  rt::Value FoundRecord();
  /// The settings update, or null when nothing differs from the clan record.
  rt::Value UpdateRecord();

 private:
  bool Admin() const;
  bool Warning() const;
  bool NameBoxActive() const;
  void Load();
  void DrawName();
  void DrawAdmission();
  void DrawConditions();
  void DrawStory();
  void DrawStaticStoryBar();
  void Activate();
  void OpenLeagueSelector();
  void HideLeagueSelector(bool redraw);
  void OnSave();
  void RefuseName();
  void EnableInputs(bool on);
  std::string TypedName() const;
  std::string TypedIntro() const;
  void OnNameChanged();
  void OnIntroChanged();
  void OnLevelChanged();
};

}  // namespace clan
