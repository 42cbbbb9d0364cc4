// The game module's entry and its game screen. As the module's processor it is shown and
// hidden by the dispatch and takes every server message and pending command of the match and
// waiting-hall screens; as the base screen it is the clip under all windows that holds the map,
// the score boxes, the round table, the moving soldiers, the question windows and the leave
// button.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/platform/Platform.h"
#include "syscode/windows/WinProtocol.h"

namespace pugi {
class xml_document;
class xml_node;
}  // namespace pugi

namespace rt {
class Clip;
class Container;
class SvgDocument;
}  // namespace rt

namespace velmora {

class Main : public syscode::Win {
 public:
  static constexpr const char* SYMBOL = "velmora.Main";
  static constexpr const char* MODULE = "velmora";
  static constexpr const char* SKIN_MODULE = "skin_velmora";
  static constexpr const char* SOUND_TAG = "velmora";
  static constexpr double EDGE = 10;
  /// Where the full-screen switch stands: from the left edge, and its top from the bottom.
  static constexpr double FULLSCREEN_X = 5;
  static constexpr double FULLSCREEN_FROM_BOTTOM = 55;

  /// The live game screen; set and cleared by the window manager.
  static inline std::shared_ptr<Main> mc;
  static inline bool initialized = false;
  /// The last showing has finished: the screen is up and takes messages as they come.
  static inline bool loadingfinished = false;
  /// Counts the showings and hidings of the module: what waits from a showing for the map's
  /// pictures knows whether it still holds.
  static inline uint64_t showings = 0;

  // ---- The processor protocol ----
  static void ShowModule();
  static void HideModule();
  static void ProcessDataXML(const pugi::xml_node& xml);
  static void ProcessCommandTag(const std::string& cmd, const rt::Value& tag);

  // ---- The base screen ----
  void Prepare(const std::shared_ptr<syscode::WinProperties>& properties) override;
  /// The leave button's and the game-over panel's click: the player leaves the match.
  void OnCloseGameClick();
  /// Shows or hides the game-over panel, the way back to the hall from a match screen that holds
  /// no match; while it shows, the back key takes it too.
  static void ShowWayBack(bool shown);

  /// A named child of the live game screen, or null.
  static std::shared_ptr<rt::Clip> Part(const char* name);
  static std::shared_ptr<rt::Container> PartContainer(const char* name);
  /// Fades the round table's info bubble to `alpha`; `InitInfo` fills it first when it comes.
  static void FadeInfoBubble(double alpha);

  /// Takes the module back to before its first showing; for tests.
  static void ResetForTests();

 private:
  /// The parts of a showing after the first, each run by the one before after a frame event.
  static void NextPart(uint64_t showing, void (*part)(uint64_t));
  /// Lets go of the parts of the screen that other classes keep, as the screen hides.
  static void LetGoOfScreenParts();
  static void ParseScreen(uint64_t showing);
  static void MakeScreen(uint64_t showing);
  static void ChooseMap(uint64_t showing);
  /// The map the settings ask for.
  static std::string DefaultMap();
  /// Makes the screen's images a part a frame while it is out of sight, then finishes.
  static void MakeImages(uint64_t showing);
  static void FinishShowing(uint64_t showing);
  /// Takes the messages and then the commands held while the screen was set up.
  static void TakeHeldMessage();
  void SkinParts();
  void PrepareButtons();
  /// The messages held until the showing has finished, and whether one is under way.
  static inline std::vector<std::shared_ptr<pugi::xml_document>> xmltoprocess;
  static inline bool settingup = false;
  struct HeldCommand {
    std::string cmd;
    rt::Value tag;
  };
  static inline std::vector<HeldCommand> heldcommands;
  /// The frames in which the screen's images have been made so far, out of sight.
  static inline int imageframes = 0;
  /// The screen's drawings and its map's, parsed a frame before they are made.
  static inline std::vector<std::shared_ptr<const rt::SvgDocument>> parsedahead;
  /// The back key's handler while the game-over panel shows; null otherwise.
  static inline syscode::Platform::BackHandler wayback_;
};

}  // namespace velmora
