// The buildings fixture with the rows' French wording loaded and a mission list to place.
#pragma once

#include <string>

#include "../buildings/BuildingFixture.h"
#include "runtime/text/TextField.h"
#include "syscode/api/MatchApi.h"
#include "uibase/missions/MissionList.h"
#include "uibase/missions/VuzoWeeklyTimer.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

// Gives the mission tests a known player, the wording that the rows look up, and a match they can
// hand to the list when a test needs map areas.
class MissionFixture : public BuildingFixture {
 protected:
  MissionFixture() {
    LoadWording(R"({"badge_task_xpt": "Gagne de l’expérience cette semaine",
                    "tmission_selhalf_task_1": "Utilise le booster du forgeron en partie",
                    "shield_mission_desc": "Protège toutes les régions",
                    "weekly_reset_remaining2": "Fin de la semaine dans :",
                    "missions_level": "Niv. $1"})");
    syscode::Sys::mydata.id = 42;
    // With this value the game count adds no row of its own: a test that sets two counters gets
    // exactly two rows.
    syscode::Sys::mydata.gamecount = 50;
  }
  // The match is a member of this fixture, so it is withdrawn here, before it is destroyed;
  // otherwise MatchApi would keep a pointer to a dead object.
  ~MissionFixture() override { syscode::MatchApi::Provide(nullptr); }

  /// The game module's match, as far as the list asks it: a map of 20 areas.
  struct MapOfTwenty : syscode::MatchApi {
    syscode::MatchSeat* Seat(int) override { return nullptr; }
    int iam() const override { return 1; }
    int myopp1() const override { return 2; }
    int myopp2() const override { return 3; }
    std::string roomtype() const override { return "C"; }
    bool isminitournament() const override { return false; }
    bool KeepBufferedMessages() const override { return false; }
    int AreaCount() const override { return 20; }
  } match;

  static std::string Text(const std::shared_ptr<rt::DisplayObject>& label) {
    const auto field = LabelField(label);
    return field ? field->Text() : "<none>";
  }
  static std::string Text(rt::Container& parent, const char* child) { return Text(parent.ChildByName(child)); }
  // The row must have a BAR: its text lies two levels down, in a FIELD label inside a FIELD clip.
  static std::string BarText(rt::Clip& row) {
    const auto bar = row.Child<rt::Clip>("BAR");
    return Text(bar->Child<rt::Clip>("FIELD")->ChildByName("FIELD"));
  }
};

}  // namespace uibase
