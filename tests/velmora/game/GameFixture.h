// A match model on the virtual clock with the global sequencer and the parts of the game module
// that the state machine drives recorded by name, so that a test reads what the handling asked of
// them and in which order.
#pragma once

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/loop/Clock.h"
#include "runtime/loop/Loop.h"
#include "syscode/comm/Comm.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/state/Sys.h"
#include "velmora/game/Game.h"
#include "velmora/game/MatchParts.h"
#include "velmora/game/PhaseDisplay.h"
#include "velmora/map/Map.h"

namespace velmora {

class GameFixture : public ::testing::Test {
 protected:
  GameFixture() {
    loop.SetFrameRate(100);
    syscode::Sys::gsqc = std::make_shared<syscode::SqControl>("GSQC");
    syscode::Sys::gsqc->OnFinished = [this] { calls.push_back("sequencer finished"); };
    ResetModel();
    MatchParts& parts = MatchParts::Current();
    parts.map = &map;
    parts.standings = &standings;
    parts.hall = &hall;
    parts.mcq = &mcq;
    parts.tip = &tip;
    parts.chat = &chat;
  }
  ~GameFixture() override {
    syscode::Sys::gsqc.reset();
    MatchParts::Reset();
    syscode::Sys::tag_state = syscode::Sys::tag_cmd = syscode::Sys::tag_question = syscode::Sys::tag_tipquestion =
        rt::Value();
    syscode::Sys::screen.clear();
    // A stopped link leaves the connection-lost window up, which refuses the next one.
    syscode::Sys::connection_lost_visible = false;
    ResetModel();
  }

  static void ResetModel() {
    Game::ResetForTests();
    Map::areanum = 0;
    PhaseDisplay::mc.reset();
    PhaseDisplay::turnmc.reset();
  }

  void Note(const std::string& call) { calls.push_back(call); }

  /// A part that notes each call under its name ("map.update").
  template <class Part>
  struct Recorder : Part {
    Recorder(GameFixture* fixture, std::string part) : fixture_(fixture), part_(std::move(part)) {}
    void Note(const std::string& call) const { fixture_->Note(part_ + "." + call); }

   private:
    GameFixture* fixture_;
    std::string part_;
  };
  struct MapRecorder final : Recorder<MapPart> {
    using Recorder::Recorder;
    void Update() override { Note("update"); }
    void StartAreaSelection() override { Note("start_area_selection"); }
    void StopAreaSelection() override { Note("stop_area_selection"); }
    void SqAddMapChanges() override { Note("sqadd_map_changes"); }
    void ShowAvailableAreas(bool on) override { Note(on ? "show_available" : "hide_available"); }
    void LetGoOfPicks() override { Note("let_go_of_picks"); }
    bool AlignToStage() override {
      if (laidout) Note("align");
      return laidout;
    }
    /// Whether the map has a view to lay out.
    bool laidout = false;
  };
  struct StandingsRecorder final : Recorder<StandingsPart> {
    using Recorder::Recorder;
    void SetVisible(bool on) override { Note(on ? "show" : "hide"); }
    void SetCurrent(int c, int d) override { Note("current " + std::to_string(c) + "," + std::to_string(d)); }
    void SqAddScoreChange(int p, double points) override {
      Note("score " + std::to_string(p) + "=" + std::to_string(static_cast<int>(points)));
    }
    void SqAddReorderBoxes() override { Note("reorder"); }
    bool ShowEmotion(int, int) override { return false; }
    std::optional<rt::Point> BoxPosition(int) override { return std::nullopt; }
  };
  struct HallRecorder final : Recorder<HallPart> {
    using Recorder::Recorder;
    void Init() override { Note("init"); }
    void Hide() override { Note("hide"); }
    void DrawScreen() override { Note("draw_screen"); }
  };
  struct QuestionRecorder final : Recorder<QuestionPart> {
    using Recorder::Recorder;
    bool Visible() override { return visible; }
    void Show() override { Note("show"); }
    void Hide() override {}
    void Dispose() override {}
    void Align() override { Note("align"); }
    void StartInput() override { Note("start_input"); }
    void SqAddShowQuestion() override { Note("show_question"); }
    void SqAddEvaluation() override { Note("evaluation"); }
    void SqAddHideQuestion() override { Note("hide_question"); }
    std::shared_ptr<rt::Clip> Clip() override { return nullptr; }
    void ShowTowers() override {}
    bool visible = false;
  };
  struct ChatRecorder final : Recorder<ChatPart> {
    using Recorder::Recorder;
    void Hide() override { Note("hide"); }
  };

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
  MapRecorder map{this, "map"};
  StandingsRecorder standings{this, "standings"};
  HallRecorder hall{this, "hall"};
  QuestionRecorder mcq{this, "mcq"};
  QuestionRecorder tip{this, "tip"};
  ChatRecorder chat{this, "chat"};
};

}  // namespace velmora
