// Draws symbols of loaded modules into pictures, so that art can be looked at while it is drawn:
// one symbol on one frame, or a contact sheet of every symbol of a module with its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Sprite.h"
#include "runtime/module/Library.h"

namespace rt {

class ArtRenderer {
 public:
  /// The margin left around a symbol, in units.
  static constexpr double MARGIN = 8;

  explicit ArtRenderer(const Library& library, uint32_t background = 0, double margin = MARGIN)
      : library_(library), background_(background), margin_(margin) {}

  /// The symbol on a frame (a number or a label; "" for its first), at `scale` pixels a unit,
  /// cropped to its bounds with a small margin.
  std::shared_ptr<BitmapData> Symbol(const std::string& symbol, const std::string& frame, double scale) const;
  /// Every symbol of the module in a grid of cells, each fitted to its cell, named beneath;
  /// with `frames`, a cell for each frame label of a symbol that has several.
  /// A contact sheet of every symbol of a module (with `frames`, one cell per frame label), in
  /// as many pages as it takes to keep each within the largest picture.
  /// A non-empty `only` keeps the sheet to those symbols, in that order.
  std::vector<std::shared_ptr<BitmapData>> Sheet(const std::string& module, double scale, bool frames = false,
                                                 const std::vector<std::string>& only = {}) const;

 private:
  struct Cell {
    std::string symbol;
    std::string frame;  // "" for the first
  };
  std::vector<Cell> Cells(const std::string& module, bool frames, const std::vector<std::string>& only) const;
  void AddCell(Sprite& sheet, const Cell& cell, double cx, double cy) const;

  const Library& library_;
  uint32_t background_;  // 0xAARRGGBB; 0 leaves the picture transparent
  double margin_;
};

}  // namespace rt
