// Draws a sheet of text fields (wrapping, HTML, input states, passwords, right-to-left text) at
// 1× and 2.25×, so that their looks can be checked by eye: text-sampler <folder>.
#include <cairo.h>

#include <cstdio>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace {

constexpr uint32_t PARCHMENT = 0xfdf3d8;
constexpr uint32_t INK = 0x33200f;
// Size in unscaled units. main() multiplies it by the scale, giving pictures of 480 by 360 and
// 1080 by 810 pixels.
constexpr double SHEET_W = 480, SHEET_H = 360;

// Adds an outlined field to the sheet and hands it back for further setup. The border shows the
// box, so text that leaves or misses it stands out. Callers drop their pointer when Sheet()
// returns, so from then on the field lives through its parent.
std::shared_ptr<rt::TextField> Place(rt::Sprite& sheet, double x, double y, double w, double h) {
  auto field = rt::Make<rt::TextField>();
  field->SetPosition(x, y);
  field->SetWidth(w);
  field->SetHeight(h);
  field->SetBorder(true, 0xb08850);
  sheet.AddChild(field);
  return field;
}

rt::TextFormat Format(const char* font, double size, bool bold = false, uint32_t color = INK) {
  rt::TextFormat f;
  f.font = font;
  f.size = size;
  f.bold = bold;
  f.color = color;
  return f;
}

// Builds the whole scene once. Fields that need their own font get it through SetDefaultFormat()
// before their text, because text takes the default in force when it is set.
std::shared_ptr<rt::Sprite> Sheet() {
  auto sheet = rt::Make<rt::Sprite>();
  auto back = rt::Make<rt::Shape>();
  back->GetGraphics().BeginFill(PARCHMENT);
  back->GetGraphics().DrawRect(0, 0, SHEET_W, SHEET_H);
  // Added before the fields so that it is drawn behind them.
  sheet->AddChild(back);

  auto title = Place(*sheet, 16, 8, 300, 30);
  title->SetBorder(false);
  title->SetDefaultFormat(Format("Vollkorn", 24, true));
  title->SetAutoSize(rt::AutoSize::Left);
  title->SetText("Le Royaume de Velmora");

  auto wrap = Place(*sheet, 16, 48, 200, 100);
  wrap->SetWordWrap(true);
  wrap->SetMultiline(true);
  wrap->SetText(
      "Les trois royaumes se disputent la carte de France : réponds vite et juste pour conquérir chaque "
      "région avant tes adversaires.");

  auto html = Place(*sheet, 232, 48, 232, 100);
  html->SetMultiline(true);
  html->SetWordWrap(true);
  // Mixes nested colour, size and weight with entities, and ends with an unknown tag that should
  // appear literally on the sheet.
  html->SetHtmlText(
      "Or : <font color=\"#e09a1b\" size=\"20\"><b>1 200</b></font> pièces<br><i>Prochain niveau</i> "
      "&amp; <u>bonus</u><br><font color=\"#2b7594\">&lt;inconnu&gt;</font> <tag>reste du texte</tag>");

  auto input = Place(*sheet, 16, 160, 200, 26);
  input->SetType(rt::TextType::Input);
  input->SetBackground(true, 0xfffdf5);
  input->SetText("Élève çà et là");
  input->SetFocused(true);
  // Positions are characters: "Élève" takes 0 to 4 and the space 5, so the selection starts at
  // "ç".
  input->SetSelection(6, 9);

  auto composing = Place(*sheet, 16, 196, 200, 26);
  composing->SetType(rt::TextType::Input);
  composing->SetBackground(true, 0xfffdf5);
  composing->SetFocused(true);
  composing->HandleTextInput("Élèv");
  // The accent is passed as unfinished input after the committed "Élèv", so the sheet shows how
  // text still being composed looks next to text already entered.
  composing->HandleComposition("`", 1);

  auto password = Place(*sheet, 16, 232, 200, 26);
  password->SetType(rt::TextType::Input);
  password->SetDisplayAsPassword(true);
  password->SetBackground(true, 0xfffdf5);
  password->SetText("secret123");

  auto arabic = Place(*sheet, 232, 160, 232, 62);
  arabic->SetMultiline(true);
  arabic->SetWordWrap(true);
  arabic->SetAutoSize(rt::AutoSize::Left);
  arabic->SetDefaultFormat(Format("Noto Sans Arabic", 18, true));
  rt::TextFormatChange right;
  right.align = rt::TextAlign::Right;
  arabic->SetText("مرحبا بك في المملكة، العب 3 جولات مع Velmora");
  // Applied after SetText() because a format change acts on the characters present, unlike the
  // default format set above.
  arabic->SetTextFormat(right);

  auto centered = Place(*sheet, 232, 254, 232, 22);
  rt::TextFormatChange center;
  center.align = rt::TextAlign::Center;
  // The two control characters should leave no gap or box in the centred line.
  centered->SetText(std::string("centré\x01 sans\x7f trou"));
  centered->SetTextFormat(center);

  auto scrolled = Place(*sheet, 16, 284, 448, 68);
  scrolled->SetMultiline(true);
  scrolled->SetWordWrap(true);
  scrolled->SetDefaultFormat(Format("Cabin", 14, false, 0x5d3819));
  scrolled->SetText("ligne 1\nligne 2\nligne 3\nligne 4 : la vue commence ici\nligne 5\nligne 6\nligne 7");
  // Positions count from 1, so the fourth line, whose own words say that the view begins there,
  // should be at the top.
  scrolled->SetScrollV(4);
  return sheet;
}

// Cairo reports a file it cannot create through the returned status and does not make missing
// folders, so the target folder must exist.
bool Write(const rt::BitmapData& picture, const std::string& path) {
  return cairo_surface_write_to_png(picture.Surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : ".";
  auto sheet = Sheet();
  for (double scale : {1.0, 2.25}) {
    rt::BitmapData picture(static_cast<int>(SHEET_W * scale), static_cast<int>(SHEET_H * scale), false);
    // The same sheet is drawn for both pictures and only the matrix differs, so differences
    // between them come from scaling and not from setup.
    picture.Draw(*sheet, rt::Matrix::Scaling(scale, scale));
    const std::string path = folder + (scale == 1 ? "/text-sampler-1x.png" : "/text-sampler-2.25x.png");
    // The first failure ends the run with exit code 1. A path reaches standard output only after
    // its picture has been written.
    if (!Write(picture, path)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
