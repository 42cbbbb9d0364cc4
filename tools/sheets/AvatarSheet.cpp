/*
 * Builds a contact sheet by placing captioned avatar pictures on one sprite and painting that
 * sprite into a single bitmap. Draw and DrawParts turn avatar properties into definition strings,
 * have AvatarFactory make the pictures and hand them to AddCell, which places each by its index.
 * Live clips are drawn into bitmaps first and then take the same way. cells_ records how far the
 * grid reaches: it gives the next free index and, in Picture, the sheet's height, so Picture has
 * to run last.
 */
#include "AvatarSheet.h"

#include <algorithm>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextField.h"
#include "syscode/avatar/AvatarAnimMov.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/util/Util.h"

namespace sheets {

namespace {

constexpr double GAP = 28;
constexpr double CAPTION_HEIGHT = 20;
constexpr double CAPTION_SIZE = 10;
// The picture has GAP on both sides, 120 + 2 * 28 = 176.
constexpr double CELL_WIDTH = AvatarSheet::AVATAR_SIZE + 2 * GAP;
// GAP is counted once, above the picture: 28 + 120 + 20 = 168. Picture adds the one below the last
// row.
constexpr double CELL_HEIGHT = AvatarSheet::AVATAR_SIZE + CAPTION_HEIGHT + GAP;
// PAPER and WHITE fill bitmaps and carry an alpha byte in front; INK is a text colour without one.
constexpr uint32_t PAPER = 0xfff3e6c4;
constexpr uint32_t INK = 0x33200f;
constexpr uint32_t WHITE = 0xffffffff;
// Reactions are numbered from 1 to this; the cells after them in the row take their indexes from
// it.
constexpr int REACTIONS = 3;
/// The level and league of the framed avatar.
constexpr int FRAMED_LEVEL = 24;
constexpr int FRAMED_LEAGUE = 3;
/// The units left around the framed avatar's square.
constexpr double FRAME_ROOM = 16;

/// A live avatar clip drawn as the lists draw one: its square filling the picture, cut at it.
std::shared_ptr<rt::Bitmap> Snapshot(const rt::DisplayObject& avatar) {
  auto picture = std::make_shared<rt::BitmapData>(AvatarSheet::AVATAR_SIZE, AvatarSheet::AVATAR_SIZE, true, WHITE);
  const double scale = AvatarSheet::AVATAR_SIZE / syscode::AvatarFactory::DESIGN_SIZE;
  // The clip's origin is the middle of its bottom edge.
  picture->Draw(avatar, rt::Matrix::Scaling(scale, scale)
                            .Then(rt::Matrix::Translation(AvatarSheet::AVATAR_SIZE / 2.0, AvatarSheet::AVATAR_SIZE)));
  return rt::Make<rt::Bitmap>(picture);
}

}  // namespace

std::shared_ptr<rt::BitmapData> AvatarSheet::Draw(int count) {
  using syscode::AvatarFactory;
  for (int i = 0; i < count; ++i) {
    syscode::AvatarProperties p = AvatarFactory::CreateProperties();
    AvatarFactory::RandomizeProperties(p, syscode::Util::Random(AvatarFactory::sexcount, 1));
    const std::string definition = AvatarFactory::FormatProperties(p);
    AddCell(AvatarFactory::CreateAvatarBitmap(definition, AVATAR_SIZE), definition, cells_);
  }
  // Rounds up to the start of a row: 50 cells give 57 / 8 * 8 = 56, while 48 stay 48.
  AddReactionRow((cells_ + COLUMNS - 1) / COLUMNS * COLUMNS);
  return Picture();
}

// Rows are rounded up, so a part-filled one gets its full height: 57 cells in 8 columns make 8
// rows and a picture of 1408 by 1372.
std::shared_ptr<rt::BitmapData> AvatarSheet::Picture() {
  const int rows = (cells_ + columns_ - 1) / columns_;
  auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(columns_ * CELL_WIDTH),
                                                  static_cast<int>(rows * CELL_HEIGHT + GAP), true, PAPER);
  picture->Draw(*sheet_);
  return picture;
}

// columns_ has to change before the first AddCell, since a cell's position is worked out from it
// once and not revised.
std::shared_ptr<rt::BitmapData> AvatarSheet::DrawParts(int sex) {
  using syscode::AvatarFactory;
  // Two groups of up to eight choices a row keep the sheet within the largest picture.
  columns_ = 2 * COLUMNS;
  // The editor's tabs in their order; the head shape chooses which drawing every other part takes.
  static const std::pair<const char*, const char*> PARTS[] = {{"nose", "nez"},     {"hair", "cheveux"},
                                                              {"ear", "oreilles"}, {"mouth", "bouche"},
                                                              {"eye", "yeux"},     {"facial", "visage"}};
  static const std::pair<const char*, const char*> COLOURS[] = {{"headcolor", "peau"},
                                                                {"haircolor", "cheveux"},
                                                                {"eyecolor", "yeux"},
                                                                {"facialcolor", "visage"},
                                                                {"backcolor", "fond"}};
  syscode::AvatarProperties base = AvatarFactory::CreateProperties();
  AvatarFactory::ChangeSex(base, sex);
  // Every property starts at 1, so that a row's pictures differ only in the choice it shows.
  for (const char* name : {"head", "hair", "eye", "ear", "mouth", "nose", "facial", "headcolor", "haircolor",
                           "eyecolor", "facialcolor", "backcolor"})
    AvatarFactory::SetProperty(base, name, 1);
  AddChoiceRow(base, "head", "tête");
  const int* heads = AvatarFactory::Count(sex, "head");
  // Without a count for the heads the part rows are left out, but the colour rows still follow.
  for (int head = 1; heads && head <= *heads; ++head) {
    AvatarFactory::SetProperty(base, "head", head);
    for (const auto& [name, caption] : PARTS)
      AddChoiceRow(base, name, "tête " + std::to_string(head) + " · " + caption);
  }
  // The loop leaves the last head shape in base; the colour rows go back to the first.
  AvatarFactory::SetProperty(base, "head", 1);
  // A beard or a hair decoration that the facial colours can be seen on.
  AvatarFactory::SetProperty(base, "facial", 3);
  for (const auto& [name, caption] : COLOURS) AddChoiceRow(base, name, std::string("couleur ") + caption);
  return Picture();
}

void AvatarSheet::AddChoiceRow(const syscode::AvatarProperties& base, const std::string& name,
                               const std::string& caption) {
  using syscode::AvatarFactory;
  const int* count = AvatarFactory::Count(base.sex, name);
  // A property without a table adds no cells, so the next row takes its place.
  if (!count) return;
  // Each part starts a group of its own; a table longer than a group goes on in the next.
  int index = (cells_ + COLUMNS - 1) / COLUMNS * COLUMNS;
  for (int value = 1; value <= *count; ++value) {
    // A copy for each value keeps the caller's base unchanged for its next rows.
    syscode::AvatarProperties p = base;
    AvatarFactory::SetProperty(p, name, value);
    const std::string definition = AvatarFactory::FormatProperties(p);
    AddCell(AvatarFactory::CreateAvatarBitmap(definition, AVATAR_SIZE), caption + " " + std::to_string(value), index++);
  }
}

// With 8 columns, index 10 is column 2 of row 1: the picture goes to x = 2 * 176 + 28 = 380 and y
// = 168 + 28 = 196.
void AvatarSheet::AddCell(const std::shared_ptr<rt::DisplayObject>& picture, const std::string& caption, int index) {
  const double x = (index % columns_) * CELL_WIDTH + GAP;
  const double y = (index / columns_) * CELL_HEIGHT + GAP;
  picture->SetPosition(x, y);
  sheet_->AddChild(picture);
  auto text = rt::Make<rt::TextField>();
  rt::TextFormat format;
  format.size = CAPTION_SIZE;
  format.color = INK;
  format.align = rt::TextAlign::Center;
  text->SetDefaultFormat(format);
  text->SetWidth(CELL_WIDTH);
  text->SetHeight(CAPTION_HEIGHT);
  text->SetText(caption);
  // The text starts at the cell's left edge and is as wide as the cell, so its centre, 88, is also
  // the picture's, 28 + 60.
  text->SetPosition(x - GAP, y + AVATAR_SIZE + 2);
  sheet_->AddChild(text);
  // Indexes may skip cells to start a new group; the skipped ones count as used.
  cells_ = std::max(cells_, index + 1);
}

// One definition serves the whole row up to the framed avatar, so the pictures differ in pose and
// frame, not in the face.
void AvatarSheet::AddReactionRow(int first) {
  using syscode::AvatarFactory;
  syscode::AvatarProperties p = AvatarFactory::CreateProperties();
  AvatarFactory::RandomizeProperties(p, syscode::Util::Random(AvatarFactory::sexcount, 1));
  const std::string definition = AvatarFactory::FormatProperties(p);
  AddCell(AvatarFactory::CreateAvatarBitmap(definition, AVATAR_SIZE), "au repos", first);
  for (int anim = 1; anim <= REACTIONS; ++anim) {
    // Each reaction gets a new clip with its own members, so no pose carries over from the one
    // before.
    auto members = std::make_shared<syscode::AvatarMembers>();
    auto avatar = AvatarFactory::CreateAvatarAnim(definition, true, members, anim);
    AvatarFactory::StartAnim(members, anim);
    AvatarFactory::PreviewAnim(members, anim);
    // The clip is painted after PreviewAnim, and the sheet keeps only that still picture.
    AddCell(Snapshot(*avatar), "réaction " + std::to_string(anim), first + anim);
  }
  AddFramedAvatar(definition, first + REACTIONS + 1);
  AddEmptyStates(first + REACTIONS + 2);
}

void AvatarSheet::AddEmptyStates(int first) {
  struct State {
    const char* id;
    bool seat;
    const char* caption;
  };
  const State states[] = {
      {"-1", false, "poupée 1"}, {"-2", false, "poupée 2"}, {"", true, "place vide"}, {"", false, "sans avatar"}};
  int index = first;
  for (const State& state : states) {
    auto clip = std::dynamic_pointer_cast<syscode::AvatarMov>(syscode::ClassSpace::Create(syscode::AvatarMov::SYMBOL));
    // If the clip cannot be made, the remaining states are left out and the rest of the sheet
    // stands.
    if (!clip) return;
    clip->mt = state.seat;
    clip->Clear();
    clip->ShowUID(rt::Value(state.id));
    // Starts fully transparent, so the paper shows wherever the clip draws nothing.
    auto picture = std::make_shared<rt::BitmapData>(AVATAR_SIZE, AVATAR_SIZE, true, 0);
    const double fit = AVATAR_SIZE / syscode::AvatarMov::SIDE;
    // Scaling alone is enough here: unlike in Snapshot, the clip's origin is taken as the
    // picture's top left corner.
    picture->Draw(*clip, rt::Matrix::Scaling(fit, fit));
    AddCell(rt::Make<rt::Bitmap>(picture), state.caption, index++);
  }
}

void AvatarSheet::AddFramedAvatar(const std::string& definition, int index) {
  auto framed =
      std::dynamic_pointer_cast<syscode::AvatarAnimMov>(syscode::ClassSpace::Create(syscode::AvatarAnimMov::SYMBOL));
  // The cell then stays empty; the states after it keep their places because their index does not
  // depend on this one.
  if (!framed || !framed->avatar()) return;
  framed->avatar()->anim = true;
  framed->avatar()->ShowInternalShape("1", definition);
  framed->ShowFrame(FRAMED_LEVEL, FRAMED_LEAGUE);
  // The avatar's square with room around it for the frame and the crown above it.
  const double side = syscode::AvatarMov::SIDE + 2 * FRAME_ROOM;
  const double fit = AVATAR_SIZE / side;
  auto picture = std::make_shared<rt::BitmapData>(AVATAR_SIZE, AVATAR_SIZE, true, 0);
  // The shift comes before the scaling, so FRAME_ROOM is in the clip's units and shrinks with the
  // avatar.
  picture->Draw(*framed, rt::Matrix::Translation(FRAME_ROOM, FRAME_ROOM).Then(rt::Matrix::Scaling(fit, fit)));
  AddCell(rt::Make<rt::Bitmap>(picture), "cadre niveau " + std::to_string(FRAMED_LEVEL), index);
}

}  // namespace sheets
