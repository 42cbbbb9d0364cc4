// A page of the clan window: made anew on every page switch, shown in the window's PAGE, drawn
// again when its data change, and hidden when another page takes its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/module/SymbolClip.h"

namespace rt {
class TextField;
}

namespace clan {

class ClanPage : public rt::SymbolClip {
 public:
  virtual void Show() = 0;
  virtual void Draw() = 0;
  virtual void Hide() = 0;

 protected:
  /// A child found anywhere below the page, by its name (a path of names joined by ".").
  template <typename T = rt::DisplayObject>
  std::shared_ptr<T> Part(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(Find(std::string(path)));
  }
  /// Writes a label found by its path; nothing when it is missing.
  void Write(std::string_view path, const std::string& text) const;
  /// The text field of a label or input found by its path.
  std::shared_ptr<rt::TextField> Field(std::string_view path) const;
  void ShowPart(std::string_view path, bool visible) const;
  void Frame(std::string_view path, int frame) const;
};

}  // namespace clan
