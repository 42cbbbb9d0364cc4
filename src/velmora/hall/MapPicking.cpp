// The map's pick of an area, carried out by the pick of the hall's folder over the map view: the
// map's markers give the places, the map draws the available areas, ways, shields and captions,
// and the map clip, the markers and the shields take the pointer while a pick runs.
#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "syscode/imitation/Imitation.h"
#include "velmora/hall/MapPick.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"
#include "velmora/map/MapHost.h"

namespace velmora {

namespace {

using syscode::Imitation;

std::shared_ptr<AreaMarkerMov> Marker(int n) {
  return n >= 1 && n <= Map::MAX_AREAS ? Map::areamarkers[static_cast<size_t>(n)] : nullptr;
}

void OnPointer(syscode::TouchEvent& e) { MapPick::OnMapMouseDown(e.stageX, e.stageY); }

/// Fills every hook of the pick that nobody has filled with the map view's own operation.
void InstallMapView() {
  PickView& v = MapPick::view;
  if (!v.show_available_areas) v.show_available_areas = [](bool on) { Map::ShowAvailableAreas(on); };
  if (!v.show_ways) v.show_ways = [](bool, bool arrows) { Map::ShowWays(true, arrows); };
  if (!v.show_selected_way) v.show_selected_way = [](int area) { Map::ShowSelectedWay(area); };
  if (!v.hide_all_ways) v.hide_all_ways = [] { Map::HideAllWays(); };
  if (!v.show_shields) v.show_shields = [] { Map::ShowMapShields(); };
  if (!v.hide_shields) v.hide_shields = [] { Map::HideMapShields(); };
  if (!v.anim_arrow_to) v.anim_arrow_to = [](int area) { return Map::AnimArrowTo(area); };
  if (!v.show_shaded_map)
    v.show_shaded_map = [](bool shaded) {
      if (Map::shadebitmap) Map::shadebitmap->SetVisible(shaded);
      if (Map::mapbitmap) Map::mapbitmap->SetVisible(!shaded || !Map::shadebitmap);
    };
  if (!v.align_captions)
    v.align_captions = [](int selected) {
      Map::SetCaptionAboveRing(selected);
      Map::AlignMapCaptions();
    };
  if (!v.show_passive_target)
    v.show_passive_target = [](int area) {
      if (auto marker = Marker(area)) marker->ShowTargetAnim(false);
    };
  if (!v.hide_targets)
    v.hide_targets = [](bool keepbare) {
      for (int n = 1; n <= Map::MAX_AREAS; ++n)
        if (auto marker = Marker(n)) marker->HideTargetAnim(keepbare);
    };
  if (!v.marker_taps)
    v.marker_taps = [](int area, bool on) {
      auto marker = Marker(area);
      if (!marker) return;
      Imitation::RemoveEvents(marker.get());
      if (on) Imitation::AddEventClick(*marker, OnPointer);
    };
  if (!MapPick::marker_position)
    MapPick::marker_position = [](int area) {
      auto marker = Marker(area);
      return marker ? marker->LocalToGlobal({0, 0}) : rt::Point{};
    };
  MapHost& host = MapHost::Current();
  if (!host.onmapmousedown) host.onmapmousedown = OnPointer;
  if (!host.stopareaselection) host.stopareaselection = [] { MapPick::StopAreaSelection(); };
  if (!host.prepareselectring) host.prepareselectring = [] { MapPick::PrepareSelectRing(); };
  if (!host.areaselectionstep) host.areaselectionstep = [] { MapPick::AreaSelectionStep(); };
  // The map view reads where the pick stands.
  MapPick::on_change = [] {
    Map::selection_enabled = MapPick::selection_enabled;
    Map::selectedarea = MapPick::selectedarea;
  };
}

}  // namespace

void Map::StartAreaSelection() {
  InstallMapView();
  if (mc) Imitation::AddEventMouseDown(*mc, OnPointer);
  MapPick::StartAreaSelection();
}

void Map::StopAreaSelection() { MapPick::StopAreaSelection(); }

}  // namespace velmora
