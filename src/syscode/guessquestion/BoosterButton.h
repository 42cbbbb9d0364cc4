// A booster button of the question windows: the booster's picture on a plate and a label, on the
// frame that tells whether it costs gold, comes from stock, was used, is locked or cannot be paid.
// The server's price code for the question decides the frame, the label and whether the button
// is shown and can be pressed; the windows run its timed cycle while they take an answer.
#pragma once

#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"

namespace syscode {

/// How a price code shows a booster.
struct BoosterLook {
  /// Frame label of the button.
  std::string frame;
  enum class Label { Price, Stock, Applied, Keep, NoGold } label = Label::NoGold;
  /// Colour variable of the label in the skin; empty to keep the label's colour.
  std::string colour;
  /// Skin class of the plate.
  std::string plate;
  bool shown = false;
  bool usable = false;
};

class BoosterButton : public rt::SymbolClip {
 public:
  static constexpr const char* SKIN_MODULE = "skin_velmora";
  /// The price code of a booster the question does not offer.
  static constexpr int NOT_OFFERED = -9;
  static constexpr int USED = -2;
  static constexpr int LOCKED = -5;
  /// The label of a booster that cannot be paid.
  static constexpr const char* NO_GOLD_LABEL = "2000";

  /// The booster's name ("SELHALF", "TIPRANG" …), set by Setup.
  std::string atype;
  /// The price code of the last Setup.
  int price = NOT_OFFERED;

  void Init() override;

  /// The look of a price code: above 0 its price in gold, 0 from stock, -2 used, -5 locked,
  /// -1, -3 and -4 not enough gold; below -5 set up as the last but never shown.
  static BoosterLook LookOf(int price);
  /// Sets the booster, its frame, label, label colour, plate and picture from the price code.
  /// Null buttons are ignored.
  static void Setup(const std::shared_ptr<BoosterButton>& button, const std::string& type, int price);

  /// The label's text, for the windows and their tests.
  std::string LabelText() const;

 private:
  void ShowIcon();
};

}  // namespace syscode
