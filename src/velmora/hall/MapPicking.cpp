// The map's pick of an area, carried out by the pick of the hall's folder over the map view: the
// map's markers give the places, the map draws the available areas, ways, shields and captions,
// and the map clip, the markers and the shields take the pointer while a pick runs.
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "velmora/chat/IngameChat.h"
#include "velmora/game/Main.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/questions/GuessQuestionMov.h"
#include "velmora/questions/MCQuestionMov.h"

namespace velmora {

namespace {

using syscode::Imitation;

std::shared_ptr<AreaMarkerMov> Marker(int n) {
  return n >= 1 && n <= Map::MAX_AREAS ? Map::areamarkers[static_cast<size_t>(n)] : nullptr;
}

void OnPointer(syscode::TouchEvent& e) { MapPick::OnMapMouseDown(e.stageX, e.stageY); }

/// The map view and the match screen under the pick.
class MapPickView final : public PickView {
 public:
  rt::Point MarkerPosition(int area) override {
    auto marker = Marker(area);
    return marker ? marker->LocalToGlobal({0, 0}) : rt::Point{};
  }
  // The map view reads where the pick stands.
  void PickChanged() override {
    Map::selection_enabled = MapPick::selection_enabled;
    Map::selectedarea = MapPick::selectedarea;
  }
  void ShowAvailableAreas(bool on) override { Map::ShowAvailableAreas(on); }
  void ShowWays(bool arrows) override { Map::ShowWays(true, arrows); }
  void ShowSelectedWay(int area) override { Map::ShowSelectedWay(area); }
  void HideAllWays() override { Map::HideAllWays(); }
  void ShowShields() override { Map::ShowMapShields(); }
  void HideShields() override { Map::HideMapShields(); }
  bool AnimArrowTo(int area) override { return Map::AnimArrowTo(area); }
  void ShowShadedMap(bool shaded) override {
    if (Map::shadebitmap) Map::shadebitmap->SetVisible(shaded);
    if (Map::mapbitmap) Map::mapbitmap->SetVisible(!shaded || !Map::shadebitmap);
  }
  void AlignCaptions(int selected) override {
    Map::SetCaptionAboveRing(selected);
    Map::AlignMapCaptions();
  }
  void ShowPassiveTarget(int area) override {
    if (auto marker = Marker(area)) marker->ShowTargetAnim(false);
  }
  void HideTargets(bool keepbare) override {
    for (int n = 1; n <= Map::MAX_AREAS; ++n)
      if (auto marker = Marker(n)) marker->HideTargetAnim(keepbare);
  }
  void MarkerTaps(int area, bool on) override {
    auto marker = Marker(area);
    if (!marker) return;
    Imitation::RemoveEvents(marker.get());
    if (on) Imitation::AddEventClick(*marker, OnPointer);
  }
  void HideChat() override { IngameChat::Hide(); }
  bool OnChat(double x, double y) override {
    return IngameChat::mc && IngameChat::mc->Visible() && IngameChat::mc->HitTestPoint(x, y, true);
  }
  bool WindowOverMap() override {
    return (MCQuestionMov::mc && MCQuestionMov::mc->Visible()) ||
           (GuessQuestionMov::mc && GuessQuestionMov::mc->Visible());
  }
  void ShowTurnInfo() override { Main::FadeInfoBubble(1); }
  void HideTurnInfo() override { Main::FadeInfoBubble(0); }
};

}  // namespace

PickView& MapPick::View() {
  static MapPickView map;
  return view_ ? *view_ : map;
}

void Map::TakeThePointer(rt::DisplayObject& layer) { Imitation::AddEventMouseDown(layer, OnPointer); }

void Map::StartAreaSelection() {
  if (mc) TakeThePointer(*mc);
  MapPick::StartAreaSelection();
}

void Map::StopAreaSelection() { MapPick::StopAreaSelection(); }

}  // namespace velmora
