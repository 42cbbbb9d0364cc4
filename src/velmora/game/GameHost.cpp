#include "velmora/game/GameHost.h"

#include "runtime/display/Clip.h"
#include "syscode/util/Util.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/hall/Standings.h"
#include "velmora/hall/Waithall.h"
#include "velmora/hall/WaitingGameMov.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

namespace {
void WireMap(MapHooks& map) {
  map.init = [] { Map::Init(); };
  map.select_map = [](const std::string& id) { Map::SelectMap(id); };
  map.clear = [] { Map::Clear(); };
  map.mc = [] { return std::static_pointer_cast<rt::DisplayObject>(Map::mc); };
  map.align = [] { Map::AlignMap(); };
  map.update = [] { Map::Update(); };
  map.combine = [](bool on) { Map::Combine(on); };
  map.start_area_selection = [] { Map::StartAreaSelection(); };
  map.stop_area_selection = [] { Map::StopAreaSelection(); };
  map.markerscale = [] { return Map::markerscale; };
  map.areanum = [] { return Map::areanum; };
  map.sqadd_map_changes = [] { Map::sqadd_MapChanges(); };
  map.show_available_areas = [](bool show) { Map::ShowAvailableAreas(show); };
  map.free_area_number = [] { return Map::GetFreeAreaNumber(); };
  map.move_area_markers_def_pos = [] { Map::MoveAreaMarkersDefPos(); };
  map.marker = [](int area) -> std::shared_ptr<rt::Clip> {
    if (area < 1 || area > Map::MAX_AREAS) return nullptr;
    return Map::areamarkers[static_cast<size_t>(area)];
  };
  map.shield = [](int area) -> std::shared_ptr<rt::Clip> {
    return Map::shieldsmc ? Map::shieldsmc->Child<rt::Clip>("S" + std::to_string(area)) : nullptr;
  };
  map.show_ways = [](bool myturn, bool anim) { Map::ShowWays(myturn, anim); };
  map.hide_all_ways = [] { Map::HideAllWays(); };
  map.show_map_shields = [] { Map::ShowMapShields(); };
  map.hide_map_shields = [] { Map::HideMapShields(); };
  map.align_clock = [] { Map::AlignClock(); };
  map.align_phase_display = [] { Map::AlignPhaseDisplay(); };
}

/// The hooks of the area marker clip, for a clip that is one.
void WireMarker(MarkerHooks& marker) {
  marker.disc = [](rt::Clip& clip, int player, int value) {
    if (auto* m = dynamic_cast<AreaMarkerMov*>(&clip)) m->Disc(player, value);
  };
  marker.setup = [](rt::Clip& clip, int player, int value, int towers) {
    if (auto* m = dynamic_cast<AreaMarkerMov*>(&clip)) m->Setup(player, value, towers);
  };
  marker.play_wings = [](rt::Clip& clip) {
    if (auto* m = dynamic_cast<AreaMarkerMov*>(&clip)) m->PlayMagicWingsAnim();
  };
  marker.hide_wings = [](rt::Clip& clip) {
    if (auto* m = dynamic_cast<AreaMarkerMov*>(&clip)) m->HideMagicWingsAnim();
  };
}

void WireStandings(StandingsHooks& standings) {
  standings.init = [](const std::shared_ptr<rt::Clip>& clip) { Standings::Init(clip); };
  standings.set_visible = [](bool visible) { Standings::SetVisible(visible); };
  standings.update = [] { Standings::Update(); };
  standings.update_layout = [] { Standings::UpdateLayout(); };
  standings.hilite_current_player = [] { Standings::HiliteCurrentPlayer(); };
  standings.update_chat_buttons = [] { Standings::UpdateChatButtons(); };
}

void WireHall(HallHooks& hall) {
  hall.init = [] { Waithall::Init(); };
  hall.hide = [] { Waithall::Hide(); };
  hall.draw_screen = [] { Waithall::DrawScreen(); };
  hall.reset_rooms = [] { Waithall::ResetRooms(); };
  hall.add_fix_room_tag = [](const rt::Value& tag) { Waithall::AddFixRoomTag(tag); };
  hall.smallul = [](const rt::Value& tag) { Waithall::tagproc_SMALLUL(tag); };
  hall.waitstate = [](const rt::Value& tag) {
    Waithall::activefixroom = static_cast<int>(syscode::Util::NumberVal(tag["ROOMSEL"]));
    Waithall::activeseproom = static_cast<int>(syscode::Util::NumberVal(tag["SEPROOMSEL"]));
    Waithall::waitstatetag = tag;
  };
  hall.waiting_hide = [] { WaitingGameMov::Hide(); };
}

/// The hooks of a question window class with a static `mc`.
template <class W>
void WireQuestion(QuestionHooks& window) {
  window.exists = [] { return W::mc != nullptr; };
  window.visible = [] { return W::mc && W::mc->Visible(); };
  window.hide = [] {
    if (W::mc) W::mc->Hide();
  };
  window.dispose = [] { W::Dispose(); };
  window.align = [] {
    if (W::mc) W::mc->AlignFunc();
  };
  window.start_input = [] {
    if (W::mc) W::mc->StartInput();
  };
  window.mc = [] { return std::static_pointer_cast<rt::Clip>(W::mc); };
}

void WireChat(ChatHooks& chat) {
  chat.tagproc_message = [](const rt::Value& tag) { IngameChat::tagproc_MESSAGE(tag); };
  chat.hide = [] { IngameChat::Hide(); };
  chat.send_buffered = [] { IngameChat::SendBufferedMessages(); };
}
}  // namespace

GameHost::GameHost() {
  WireMap(map);
  WireMarker(marker);
  WireStandings(standings);
  WireHall(hall);
  WireQuestion<MCQuestionMov>(mcq);
  WireQuestion<GuessQuestionMov>(tip);
  tip.answer_arrived = [] {
    if (GuessQuestionMov::mc) GuessQuestionMov::mc->AnswerArrived();
  };
  WireChat(chat);
}

GameHost& GameHost::Current() {
  static GameHost host;
  return host;
}

}  // namespace velmora
