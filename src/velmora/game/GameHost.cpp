#include "velmora/game/GameHost.h"

#include <array>

#include "runtime/display/Clip.h"
#include "syscode/api/ResultApi.h"
#include "syscode/util/Util.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Game.h"
#include "velmora/hall/MapPick.h"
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
  map.when_drawn = [](std::function<void()> fn) { Map::WhenDrawn(std::move(fn)); };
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
  map.prepare_select_ring = [] { MapPick::PrepareSelectRing(); };
  map.hide_select_ring = [] { MapPick::HideSelectRing(); };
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
  standings.update_box_order = [] { Standings::UpdateBoxOrder(); };
  standings.set_current = [](int current, int defender) {
    Standings::current_player = current;
    Standings::defender_player = defender;
  };
  standings.sqadd_hilite_current_player = [] { Standings::sqadd_HiliteCurrentPlayer(); };
  standings.sqadd_score_change = [](int player, double points) { Standings::sqadd_ScoreChange(player, points); };
  standings.sqadd_restore_players = [] { Standings::sqadd_RestorePlayers(); };
  standings.sqadd_reorder_boxes = [] { Standings::sqadd_ReorderBoxes(); };
  standings.order_changes = [] {
    std::array<double, Standings::BOXES + 1> points{};
    for (int p = 1; p <= Standings::BOXES; ++p)
      if (const MatchPlayer* player = Game::Player(p)) points[static_cast<size_t>(p)] = player->points;
    return Standings::CalculateBoxOrder() != Standings::CalculateBoxOrder(points);
  };
  standings.get_score = [](int player) { return Standings::GetScore(player); };
  standings.box_place = [](int box) -> rt::Point {
    if (box < 1 || box > Standings::BOXES) return {};
    return {Standings::currentx[static_cast<size_t>(box)], Standings::currenty[static_cast<size_t>(box)]};
  };
  standings.box = [](int box) { return std::static_pointer_cast<rt::DisplayObject>(Standings::Box(box)); };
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
  hall.waiting_opened = [] { return WaitingGameMov::mc && WaitingGameMov::mc->opened; };
  hall.waiting_open = [](std::function<void()> opened) {
    if (WaitingGameMov::mc && WaitingGameMov::mc->opened) return opened();
    WaitingGameMov::afteropencallback = std::move(opened);
    WaitingGameMov::Show();
  };
  hall.sqadd_prepare_for_game = [] {
    if (WaitingGameMov::mc) WaitingGameMov::mc->sqadd_PrepareForGame();
  };
}

/// The hooks of a question window class with a static `mc`.
template <class W>
void WireQuestion(QuestionWindowHooks& window) {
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
  window.show = [] {
    if (W::mc) W::mc->Show();
  };
  window.sqadd_show_question = [] {
    if (W::mc) W::mc->sqadd_ShowQuestion();
  };
  window.sqadd_hide_question = [] {
    if (W::mc) W::mc->sqadd_HideQuestion();
  };
  window.show_towers = [] {
    if (W::mc) W::mc->ShowTowers();
  };
}

void WireChat(ChatHooks& chat) {
  chat.tagproc_message = [](const rt::Value& tag) { IngameChat::tagproc_MESSAGE(tag); };
  chat.hide = [] { IngameChat::Hide(); };
  chat.send_buffered = [] { IngameChat::SendBufferedMessages(); };
  chat.setup = [] { IngameChat::Create(); };
  // The result window, once its module is loaded, takes the chat lines and the mini tournament.
  chat.result_tag = [](const std::string& name, const rt::Value& tag) {
    syscode::ResultApi* result = syscode::ResultApi::Get();
    if (!result) return;
    if (name == "MESSAGE") result->TakeMessage(tag);
    if (name == "MINITOUR") result->TakeMiniTournament(tag);
  };
}
}  // namespace

GameHost::GameHost() {
  WireMap(map);
  WireMarker(marker);
  WireStandings(standings);
  WireHall(hall);
  WireQuestion<MCQuestionMov>(mcq);
  WireQuestion<GuessQuestionMov>(tip);
  mcq.sqadd_evaluation = [] {
    if (MCQuestionMov::mc) MCQuestionMov::mc->sqadd_Evaluation();
  };
  tip.sqadd_evaluation = [] {
    if (GuessQuestionMov::mc) GuessQuestionMov::mc->sqadd_Evaluate();
  };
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
