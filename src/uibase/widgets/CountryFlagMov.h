// A country's flag: shows the country id as text at once and puts the flag's picture in its
// place once the picture has arrived. The art gives the text `IDTEXT`, the place `PLACE`, whose
// transform the picture takes, and a gloss `SHADER` shown over wide pictures only.
#pragma once

#include <memory>
#include <string>

#include "runtime/module/SymbolClip.h"
#include "runtime/value/Value.h"

namespace rt {
class Bitmap;
}

namespace uibase {

class CountryFlagMov : public rt::SymbolClip {
 public:
  /// Pictures wider than this, as shown, get the gloss.
  static constexpr double SHADE_WIDTH = 30;
  static constexpr size_t ID_LENGTH = 2;
  /// A picture under this share of its place's height is of a pack of small pictures.
  static constexpr double SMALL_PICTURE = 0.5;

  /// The id last set; "" when clear.
  std::string currentid;
  std::shared_ptr<rt::Bitmap> currentbitmap;
  /// A picture was accepted for `currentid`.
  bool flagloaded = false;

  void Init() override;
  /// Shows the country's id, and its flag once the picture arrives.
  void Set(const std::string& id);
  void Clear();
  /// The image cache's answer; one for an id that is no longer shown, or a second one for the
  /// same id, is dropped.
  void OnFlagLoaded(const std::shared_ptr<rt::Bitmap>& picture, rt::Value& args);

 private:
  void SetIdText(const std::string& text);
  void Announce();
};

}  // namespace uibase
