// A page of the library window: made anew on every page switch, shown in the window's PAGE and
// hidden before another page takes its place.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "runtime/module/SymbolClip.h"

namespace rt {
class TextField;
}

namespace library {

class LibraryPage : public rt::SymbolClip {
 public:
  virtual void Show() = 0;
  virtual void Draw() = 0;
  virtual void Hide() = 0;

  /// A child found anywhere below the page, by its path of names joined by ".".
  template <typename T = rt::DisplayObject>
  std::shared_ptr<T> Part(std::string_view path) const {
    return std::dynamic_pointer_cast<T>(Find(std::string(path)));
  }
  /// The text field of a label or an input found by its path.
  std::shared_ptr<rt::TextField> Field(std::string_view path) const;
  /// Writes a label found by its path; nothing when it is missing.
  void Write(std::string_view path, const std::string& text) const;
  void ShowPart(std::string_view path, bool visible) const;
  void Frame(std::string_view path, int frame) const;
  void Frame(std::string_view path, const std::string& label) const;
};

}  // namespace library
