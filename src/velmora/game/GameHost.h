// What the match's entry, messages and state machine need of the other parts of the game
// module: the map view with its markers, ways and area pick, the score boxes, the waiting hall
// and its windows, the two question windows and the in-game chat. A fresh record answers with
// the parts' own functions where their headers declare them; the rest each part installs when it
// is built, and until then a hook does nothing and a question answers no, so that the match still
// plays its states with the parts that are there. Tests put recorders in their place.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "runtime/display/Geometry.h"
#include "runtime/value/Value.h"

namespace rt {
class Clip;
class Container;
class DisplayObject;
}  // namespace rt

namespace syscode {
class SqControl;
}

namespace velmora {

/// The map view (loading, layout, view, markers, ways, area pick, map boosters).
struct MapHooks {
  std::function<void()> init;
  std::function<void(const std::string& mapid)> select_map;
  std::function<void()> clear;
  /// The map view's clip, added into the game screen's MAP holder.
  std::function<std::shared_ptr<rt::DisplayObject>()> mc;
  /// Lays the map out for the stage; sets the layout results below.
  std::function<void()> align;
  /// Calls its argument once the map's pictures show (at once when no picture is being painted).
  std::function<void(std::function<void()>)> when_drawn;
  /// Stops any area pick and redraws the areas from the model.
  std::function<void()> update;
  std::function<void()> sqadd_map_changes;
  std::function<void(bool show)> show_available_areas;
  std::function<void(bool on)> combine;
  std::function<int()> free_area_number;
  std::function<void()> start_area_selection;
  std::function<void()> stop_area_selection;
  std::function<void()> move_area_markers_def_pos;
  /// The map marker of an area (an area marker clip), or null.
  std::function<std::shared_ptr<rt::Clip>(int area)> marker;
  /// The shield clip `S`n of an area, or null.
  std::function<std::shared_ptr<rt::Clip>(int area)> shield;
  std::function<void(bool arrows, bool selectable)> show_ways;
  std::function<void()> hide_all_ways;
  std::function<void()> show_map_shields;
  std::function<void()> hide_map_shields;
  std::function<void()> align_clock;
  std::function<void()> prepare_select_ring;
  std::function<void()> hide_select_ring;
  /// Places the round table from the map's place for it.
  std::function<void()> align_phase_display;
  /// The scale of the area markers and the number of areas of the map set up last.
  std::function<double()> markerscale;
  std::function<int()> areanum;
};

/// The area marker clip: discs, soldiers, castles, fortresses, wings.
struct MarkerHooks {
  std::function<void(rt::Clip& marker, int player, int value)> disc;
  std::function<void(rt::Clip& marker, int player, int value, int towers)> setup;
  std::function<void(rt::Clip& marker)> play_wings;
  std::function<void(rt::Clip& marker)> hide_wings;
};

/// The score boxes and the chat status bar.
struct StandingsHooks {
  std::function<void(const std::shared_ptr<rt::Clip>& standings)> init;
  std::function<void(bool visible)> set_visible;
  std::function<void()> update;
  std::function<void()> update_box_order;
  std::function<void(int current, int defender)> set_current;
  std::function<void()> hilite_current_player;
  std::function<void()> sqadd_hilite_current_player;
  std::function<void(int player, double points)> sqadd_score_change;
  std::function<void()> sqadd_restore_players;
  std::function<void()> sqadd_reorder_boxes;
  /// True when the box order by the scores the boxes show differs from that by the new points.
  std::function<bool()> order_changes;
  std::function<double(int player)> get_score;
  std::function<void()> update_layout;
  std::function<void()> update_chat_buttons;
  /// The place of score box n (1 to 3) in the strip, for its entrance.
  std::function<rt::Point(int box)> box_place;
  std::function<std::shared_ptr<rt::DisplayObject>(int box)> box;
};

/// The waiting hall, its windows and the waiting-for-match window.
struct HallHooks {
  std::function<void()> init;
  std::function<void()> hide;
  std::function<void()> draw_screen;
  std::function<void()> reset_rooms;
  std::function<void(const rt::Value& tag)> add_fix_room_tag;
  std::function<void(const rt::Value& tag)> waitstate;
  std::function<void(const rt::Value& tag)> smallul;
  std::function<void()> waiting_hide;
  /// Whether the waiting-for-match window has a live instance that has finished opening.
  std::function<bool()> waiting_opened;
  /// Brings the waiting window up; `opened` comes once it has finished opening.
  std::function<void(std::function<void()> opened)> waiting_open;
  std::function<void()> sqadd_prepare_for_game;
  /// Hands a mini-tournament tag to the bracket window. Optional until that window comes.
  std::function<void(const std::string& name, const rt::Value& tag)> minitournament_tag;
  /// Hands a friendly room's tag to the friendly-match window, and empties its room list.
  /// Optional until that window comes.
  std::function<void(const rt::Value& tag)> seproom;
  std::function<void()> clear_rooms;
};

/// One question window (multiple choice or tip).
struct QuestionWindowHooks {
  std::function<bool()> exists;
  std::function<bool()> visible;
  std::function<void()> show;
  std::function<void()> hide;
  std::function<void()> dispose;
  std::function<void()> align;
  std::function<void()> start_input;
  std::function<void()> sqadd_show_question;
  std::function<void()> sqadd_evaluation;
  std::function<void()> sqadd_hide_question;
  std::function<void()> answer_arrived;
  /// The window's clip, for the castle hit: its EXPLOSION and BIG_AREAMARKER and third frame.
  std::function<std::shared_ptr<rt::Clip>()> mc;
  std::function<void()> show_towers;
};

/// The in-game chat and the result window's chat.
struct ChatHooks {
  std::function<void()> setup;
  std::function<void()> hide;
  std::function<void(const rt::Value& tag)> tagproc_message;
  std::function<void()> send_buffered;
  std::function<void(const std::string& name, const rt::Value& tag)> result_tag;
};

struct GameHost {
  /// Answers with the declared functions of the game module's parts.
  GameHost();

  MapHooks map;
  MarkerHooks marker;
  StandingsHooks standings;
  HallHooks hall;
  QuestionWindowHooks mcq;
  QuestionWindowHooks tip;
  ChatHooks chat;

  static GameHost& Current();
};

/// Calls a hook when it is installed; otherwise does nothing and answers the default.
template <class R, class... P, class... A>
R Call(const std::function<R(P...)>& hook, R fallback, A&&... args) {
  return hook ? hook(std::forward<A>(args)...) : fallback;
}
template <class... P, class... A>
void Call(const std::function<void(P...)>& hook, A&&... args) {
  if (hook) hook(std::forward<A>(args)...);
}

}  // namespace velmora
