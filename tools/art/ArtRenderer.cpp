/*
 * Turns library symbols into bitmaps, either one symbol alone or many on the pages of a contact
 * sheet. Both ways create fresh clips, choose the frame with ShowFrame and end in Picture, which
 * sizes the bitmap from a box in units and a scale. For a sheet, Cells lists what to show, AddCell
 * fits each entry with its caption onto a Sprite, and each full Sprite becomes a page. An unknown
 * frame label, an empty module or an oversized picture ends in a ModuleError.
 */
#include "ArtRenderer.h"
#include <algorithm>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "runtime/display/Clip.h"
#include "runtime/display/Sprite.h"
#include "runtime/module/ModuleError.h"
#include "runtime/text/TextField.h"

namespace rt {

namespace {
// Sizes are in units, before the scale: a sheet is 4 * 240 = 960 wide and each row takes 180 + 24
// = 204.
constexpr double CELL_MARGIN = 8;
constexpr double CELL_WIDTH = 240;
constexpr double CELL_HEIGHT = 180;
constexpr double CAPTION_HEIGHT = 24;
constexpr double CAPTION_SIZE = 13;
constexpr int SHEET_COLUMNS = 4;
constexpr uint32_t CELL_COLOR = 0xfdf3d8;
constexpr uint32_t CAPTION_COLOR = 0x33200f;

// A text of digits alone is taken as a frame number, so a label such as "12" cannot be reached by
// name. An empty text leaves the clip on the frame it was created with.
void ShowFrame(Clip& clip, const std::string& frame) {
  if (frame.empty()) return;
  if (frame.find_first_not_of("0123456789") == std::string::npos) {
    clip.GotoAndStop(std::stoi(frame));
  } else if (!clip.GotoAndStop(frame)) {
    throw ModuleError(fmt::format("{}: no frame labelled {}", clip.SymbolName(), frame));
  }
}

std::shared_ptr<BitmapData> Picture(const DisplayObject& object, Rect box, double scale, uint32_t background,
                                    double margin) {
  box = box.Inflated(margin, margin);
  // Rounding up keeps a partly covered last pixel. A 100 x 50 box with margin 8 at scale 2 gives
  // 232 x 132 pixels.
  const int w = static_cast<int>(std::ceil(box.width * scale)), h = static_cast<int>(std::ceil(box.height * scale));
  if (w > BitmapData::MAX_SIDE || h > BitmapData::MAX_SIDE) throw ModuleError("the picture would be too large");
  auto picture = std::make_shared<BitmapData>(w, h, true, background);
  // The box's corner is in units, so it must move to the origin before scaling.
  picture->Draw(object, Matrix::Translation(-box.x, -box.y).Then(Matrix::Scaling(scale, scale)));
  return picture;
}
}  // namespace

std::shared_ptr<BitmapData> ArtRenderer::Symbol(const std::string& symbol, const std::string& frame,
                                                double scale) const {
  auto clip = library_.Create(symbol);
  ShowFrame(*clip, frame);
  // The bounds are taken after the frame is set, as frames can differ in size.
  return Picture(*clip, clip->GetBounds(clip.get()), scale, background_, margin_);
}

std::vector<ArtRenderer::Cell> ArtRenderer::Cells(const std::string& module, bool frames,
                                                  const std::vector<std::string>& only) const {
  std::vector<Cell> cells;
  // A non-empty `only` replaces the module's own list, keeping its order and any repeats.
  const std::vector<std::string> names = only.empty() ? library_.SymbolNames(module) : only;
  for (const std::string& name : names) {
    const auto clip = library_.Create(name);
    const Timeline* timeline = clip->GetTimeline();
    // A symbol with no label or just one gets a single cell with an empty frame.
    if (!frames || !timeline || timeline->labels.size() < 2) {
      cells.push_back({name, ""});
      continue;
    }
    for (const auto& [label, frame] : timeline->labels) cells.push_back({name, label});
  }
  if (cells.empty()) throw ModuleError(fmt::format("{}: no symbols", module));
  return cells;
}

void ArtRenderer::AddCell(Sprite& sheet, const Cell& cell, double cx, double cy) const {
  auto clip = library_.Create(cell.symbol);
  ShowFrame(*clip, cell.frame);
  const Rect b = clip->GetBounds(clip.get());
  // The lower limit of 1 avoids dividing by zero for an empty clip. A 448 x 100 symbol gets
  // min(224 / 448, 164 / 100) = 0.5.
  const double room = std::min((CELL_WIDTH - 2 * CELL_MARGIN) / std::max(b.width, 1.0),
                               (CELL_HEIGHT - 2 * CELL_MARGIN) / std::max(b.height, 1.0));
  // Small symbols keep their size; the fit only ever shrinks.
  const double fit = std::min(1.0, room);
  clip->SetScale(fit);
  // Bounds need not start at the clip's origin, so their scaled offset is taken off after
  // centring.
  clip->SetPosition(cx + (CELL_WIDTH - b.width * fit) / 2 - b.x * fit,
                    cy + (CELL_HEIGHT - b.height * fit) / 2 - b.y * fit);
  sheet.AddChild(clip);
  auto caption = Make<TextField>();
  TextFormat format;
  format.size = CAPTION_SIZE;
  format.color = CAPTION_COLOR;
  format.align = TextAlign::Center;
  caption->SetDefaultFormat(format);
  caption->SetWidth(CELL_WIDTH);
  caption->SetHeight(CAPTION_HEIGHT);
  caption->SetText(cell.frame.empty() ? cell.symbol : cell.symbol + " " + cell.frame);
  caption->SetPosition(cx, cy + CELL_HEIGHT);
  sheet.AddChild(caption);
}

std::vector<std::shared_ptr<BitmapData>> ArtRenderer::Sheet(const std::string& module, double scale, bool frames,
                                                            const std::vector<std::string>& only) const {
  const std::vector<Cell> cells = Cells(module, frames, only);
  // A large module comes out as several pages, each within the largest picture.
  const double row_height = CELL_HEIGHT + CAPTION_HEIGHT;
  // At least one row, or the page loop would step by zero. Only the height is limited here; a
  // scale that makes the 960 units too wide is refused by Picture.
  const size_t rows_per_page = std::max<size_t>(1, static_cast<size_t>(BitmapData::MAX_SIDE / (row_height * scale)));
  const size_t per_page = rows_per_page * SHEET_COLUMNS;
  std::vector<std::shared_ptr<BitmapData>> pages;
  for (size_t first = 0; first < cells.size() || pages.empty(); first += per_page) {
    // The inner min keeps the unsigned subtraction from wrapping.
    const size_t count = std::min(per_page, cells.size() - std::min(first, cells.size()));
    // Rounds up to whole rows: 5 cells give (5 + 3) / 4 = 2.
    const int rows = static_cast<int>((count + SHEET_COLUMNS - 1) / SHEET_COLUMNS);
    auto sheet = Make<Sprite>();
    const Rect all{0, 0, SHEET_COLUMNS * CELL_WIDTH, std::max(rows, 1) * row_height};
    sheet->GetGraphics().BeginFill(CELL_COLOR);
    sheet->GetGraphics().DrawRect(all.x, all.y, all.width, all.height);
    for (size_t i = 0; i < count; ++i) {
      AddCell(*sheet, cells[first + i], static_cast<double>(i % SHEET_COLUMNS) * CELL_WIDTH,
              static_cast<double>(i / SHEET_COLUMNS) * row_height);
    }
    // No margin is added, because it could push a full page past the largest side.
    pages.push_back(Picture(*sheet, all, scale, background_, 0));
  }
  return pages;
}

}  // namespace rt
