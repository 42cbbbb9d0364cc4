// The tutorial windows: a short illustrated dialogue in which a character of the village speaks a
// line and the player's avatar answers, page after page, beside the building the tutorial is
// about, which grows by one level with each page. After the last page (or the back key) the
// window opens what it introduced: the booster workshop, the castle or the avatar window, and
// finishes the tutorial action. The twelve members differ only by the record of their `Member`.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "syscode/windows/WinProtocol.h"

namespace uibase {
class Building;
}

namespace tutorial {

/// What a tutorial leads to once it has closed.
enum class FollowUp {
  Workshop,       ///< the booster workshop of its booster; the action ends when that closes
  CastleThenEnd,  ///< the castle window, then the action ends
  EndThenCastle,  ///< the action ends, then the castle window opens
  Badges,         ///< the avatar window first for a player without a name, then the castle
};

/// Whether and how the window's backdrops follow the page.
enum class Backdrop { FromPage2, FromPage2WithSecond, AsPlaced, None };

struct Member {
  const char* symbol;  ///< "tutorial.Selhalf"
  const char* textid;  ///< the stem of the page texts: "tut_2_selhalf" gives "tut_2_selhalf_s00"...
  int pages;
  const char* npc;
  const char* building;
  const char* icon;  ///< empty: the window has no icon
  double building_y;
  Backdrop backdrop;
  FollowUp followup;
  int booster;  ///< the booster of a workshop member's own page; 0 takes it from the action
};

class TutorialWin : public syscode::Win {
 public:
  static constexpr double BUILDING_X = 586;
  static constexpr double BUILDING_Y = 300;
  static constexpr double BUILDING_HEIGHT = 200;
  static constexpr const char* FORGE_WINDOW = "forge.Forge";
  static constexpr const char* CASTLE_WINDOW = "castle.Castle";
  /// The character's mood on pages 1 to 5.
  static constexpr const char* NPC_FRAMES[] = {"DEFAULT", "WARN", "DEFAULT", "HAPPY", "WARN"};

  /// A page: the character's line, then the player's.
  using Page = std::pair<std::string, std::string>;

  std::vector<Page> texts;
  int index = 0;
  std::string buildingname;
  std::string iconname;
  std::shared_ptr<uibase::Building> buildinginstance;

  explicit TutorialWin(const Member& member) : member_(member) {}

  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  void AfterOpen() override;
  void AfterClose() override;

  void DrawPage();
  void OnNextClicked();
  void OnPrevClicked();
  /// The building graphics are there: makes the building at the level of the page shown.
  void OnAssetsLoaded();

  const Member& member() const { return member_; }
  /// The page ids of a member: "stem_s00" and "stem_s01" for page 1, and so on.
  static Page PageIds(const std::string& stem, int page);
  /// The booster a workshop member opens: its own, or the one after the ":" of the action.
  static int BoosterOf(const Member& member, const std::string& action);
  /// The pages of the level-up tutorial; empty when no village screen is open.
  static std::vector<Page> LevelUpPages();

 private:
  void BindButtons();
  void FollowUpWorkshop();
  void PlaceText(const char* bubble, const std::string& text);

  const Member& member_;
};

/// Each member is a class of its own, so that each has its own single window.
template <int K>
class TutorialMember : public TutorialWin {
 public:
  static inline std::shared_ptr<TutorialMember> mc;
  TutorialMember();
  /// Opens a window of this member with an empty properties record.
  static void StartMe();
};

/// The members' records, in the order of the dispatcher's table.
const std::vector<Member>& Members();

}  // namespace tutorial
