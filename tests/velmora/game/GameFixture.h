// A match model on the virtual clock with the global sequencer and every hook of the other
// parts of the game module recorded by name, so that a test reads what the handling asked of
// them and in which order.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/comm/Comm.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "velmora/game/Game.h"
#include "velmora/game/GameHost.h"
#include "velmora/game/PhaseDisplay.h"

namespace velmora {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    loop.SetFrameRate(100);
    syscode::Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    syscode::Sys::gsqc->OnFinished = [this] { calls.push_back("sequencer finished"); };
    ResetModel();
    InstallHooks();
  }
  ~GameFixture() override {
    syscode::Sys::gsqc.reset();
    GameHost::Current() = GameHost{};
    syscode::Sys::tag_state = syscode::Sys::tag_cmd = syscode::Sys::tag_question = syscode::Sys::tag_tipquestion =
        rt::Value();
    syscode::Sys::screen.clear();
    // A stopped link leaves the connection-lost window up, which refuses the next one.
    syscode::Sys::connection_lost_visible = false;
    ResetModel();
  }

  static void ResetModel() {
    Game::ResetForTests();
    PhaseDisplay::mc.reset();
    PhaseDisplay::turnmc.reset();
  }

  void Note(const std::string& call) { calls.push_back(call); }

  void InstallHooks() {
    GameHost& h = GameHost::Current();
    h.map.update = [this] { Note("map.update"); };
    h.map.start_area_selection = [this] { Note("map.start_area_selection"); };
    h.map.stop_area_selection = [this] { Note("map.stop_area_selection"); };
    h.map.sqadd_map_changes = [this] { Note("map.sqadd_map_changes"); };
    h.map.show_available_areas = [this](bool on) { Note(on ? "map.show_available" : "map.hide_available"); };
    h.standings.set_visible = [this](bool on) { Note(on ? "standings.show" : "standings.hide"); };
    h.standings.set_current = [this](int c, int d) {
      Note("standings.current " + std::to_string(c) + "," + std::to_string(d));
    };
    h.standings.sqadd_score_change = [this](int p, double points) {
      Note("standings.score " + std::to_string(p) + "=" + std::to_string(static_cast<int>(points)));
    };
    h.standings.sqadd_reorder_boxes = [this] { Note("standings.reorder"); };
    h.hall.hide = [this] { Note("hall.hide"); };
    h.hall.draw_screen = [this] { Note("hall.draw_screen"); };
    h.mcq.start_input = [this] { Note("mcq.start_input"); };
    h.tip.start_input = [this] { Note("tip.start_input"); };
    h.mcq.sqadd_show_question = [this] { Note("mcq.show_question"); };
    h.mcq.sqadd_evaluation = [this] { Note("mcq.evaluation"); };
    h.tip.sqadd_show_question = [this] { Note("tip.show_question"); };
    h.tip.sqadd_evaluation = [this] { Note("tip.evaluation"); };
    h.tip.sqadd_hide_question = [this] { Note("tip.hide_question"); };
    h.mcq.show = [this] { Note("mcq.show"); };
    h.tip.show = [this] { Note("tip.show"); };
    h.chat.hide = [this] { Note("chat.hide"); };
  }

  /// Whether a call was made.
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  /// The calls that begin with a prefix, in order.
  std::vector<std::string> CallsOf(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) found.push_back(c);
    return found;
  }

  /// A listen message of the given elements, after its header.
  pugi::xml_node Message(const std::string& elements) {
    doc.reset();
    doc.load_string(("<LISTEN><H R=\"0\"/>" + elements + "</LISTEN>").c_str());
    return doc.first_child();
  }

  /// A tag record as the tag loop makes it.
  static rt::Value Tag(std::initializer_list<std::pair<std::string, rt::Value>> attributes) {
    return rt::Value::MakeRecord(attributes);
  }

  rt::VirtualClock clock;
  rt::Loop loop{clock};
  pugi::xml_document doc;
  std::vector<std::string> calls;
};

}  // namespace velmora
