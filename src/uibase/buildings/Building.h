// A building of the buildings graphics module shown at a level: the village's houses, the booster
// workshops, the castle and the badge statues. The graphics class has frames labelled "l" and a
// level number; the frame shown holds the picture `BUILDINGGRAPH` and may hold a ground `BG`.
// The clip's own art holds only a placeholder, which goes at construction.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace uibase {

class Building : public rt::SymbolClip {
 public:
  static constexpr const char* SYMBOL = "uibase.Building";
  static constexpr const char* MODULE = "buildings";
  static constexpr const char* CASTLE_CLASS = "Castle";
  static constexpr const char* LEVEL_PREFIX = "l";
  /// The workshop class of each booster number; 0 names none, and the series boosters 2 to 5
  /// share the university.
  static const std::array<const char*, 13> forge_classnames;
  /// `type` of a class that is no workshop.
  static constexpr int NOT_A_FORGE = -1;

  /// A building clip showing `classname` ("" for none yet). The buildings module must be loaded
  /// for a name; a class it lacks throws.
  static std::shared_ptr<Building> Create(const std::string& classname = "");

  /// Makes sure the buildings module is loaded, then calls `done`, also when it already was.
  static void LoadGFX(std::function<void()> done);

  void Init() override;
  /// What the constructor does with a class name: workshop or not, and the graphics clip.
  void Setup(const std::string& classname);
  /// Shows booster `number`'s workshop at `level`; another number replaces the graphics clip.
  void SetupForge(int number, int level);
  /// Shows the frame of `level`, or the last frame when there is none for it.
  void SetLevel(int level);
  /// Puts a new graphics clip of `classname` in; throws for a class the module lacks.
  void CreateMC(const std::string& classname);
  void RemoveMC();

  std::string category = "general";
  int type = 0;
  int level = 1;
  /// The owner's record; the village keeps its item there.
  rt::Value data;
  double ox = 0, oy = 0;
  std::shared_ptr<rt::Clip> mc;
  std::shared_ptr<rt::DisplayObject> BUILDINGGRAPH;
  std::shared_ptr<rt::DisplayObject> BG;

 private:
  void PickUpChildren();
  bool placeholder_removed_ = false;
};

}  // namespace uibase
