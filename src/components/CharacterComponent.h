// Shows one of the game's characters, fitted into the component's box and centred in it, with a
// soft shade under the figure. The character clip has one frame label per character; on its
// frame it may hold the figure `OBJ` (its frames chosen by number, maybe with an animation
// `SUBANIM`) and a ground shadow `SHADOW`, all laid out for a box of 280 × 370 around its origin.
#pragma once

#include <memory>
#include <string>

#include "components/Component.h"

namespace components {

class CharacterComponent : public Component {
 public:
  /// The box the art of every character is laid out for.
  static constexpr double ART_WIDTH = 280;
  static constexpr double ART_HEIGHT = 370;
  /// The figure's shade, at scale 1.
  static constexpr double SHADE_DISTANCE = 8;
  static constexpr double SHADE_BLUR = 15;
  static constexpr uint32_t SHADE_COLOUR = 0x330000;
  static constexpr double SHADE_ALPHA = 0.3;

  CharacterComponent();

  /// The character clip, or null while its module is not loaded.
  std::shared_ptr<rt::Clip> mc;

  const std::string& character() const { return character_; }
  void SetCharacter(const std::string& character);
  int frame() const { return frame_; }
  void SetFrame(int frame);
  bool shade() const { return shade_; }
  void SetShade(bool shade);
  bool shadow() const { return shadow_; }
  void SetShadow(bool shadow);

  void DrawNow() { Draw(); }
  /// Starts one of the figure's animations: "default", "speechStart", "speechStop", "wait",
  /// "showHandUp", "showHandDown".
  void DoEmotion(const std::string& emotion = "default");

 protected:
  /// Which class of which module the character clip is, and who it shows at first.
  CharacterComponent(std::string module, std::string className, std::string character, bool stopEveryDraw);
  void Setup() override;
  void Draw() override;

 private:
  std::string module_;
  std::string class_;
  bool stop_every_draw_;
  std::string character_;
  int frame_ = 1;
  bool shade_ = true;
  bool shadow_ = true;
  bool needfirstdraw_ = true;
};

}  // namespace components
