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
constexpr double CELL_WIDTH = AvatarSheet::AVATAR_SIZE + 2 * GAP;
constexpr double CELL_HEIGHT = AvatarSheet::AVATAR_SIZE + CAPTION_HEIGHT + GAP;
constexpr uint32_t PAPER = 0xfff3e6c4;
constexpr uint32_t INK = 0x33200f;
constexpr uint32_t WHITE = 0xffffffff;
constexpr int REACTIONS = 3;
/// The level and league of the framed avatar.
constexpr int FRAMED_LEVEL = 24;
constexpr int FRAMED_LEAGUE = 3;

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
  AddReactionRow((cells_ + COLUMNS - 1) / COLUMNS * COLUMNS);
  const int rows = (cells_ + COLUMNS - 1) / COLUMNS;
  auto picture = std::make_shared<rt::BitmapData>(static_cast<int>(COLUMNS * CELL_WIDTH),
                                                  static_cast<int>(rows * CELL_HEIGHT + GAP), true, PAPER);
  picture->Draw(*sheet_);
  return picture;
}

void AvatarSheet::AddCell(const std::shared_ptr<rt::DisplayObject>& picture, const std::string& caption, int index) {
  const double x = (index % COLUMNS) * CELL_WIDTH + GAP;
  const double y = (index / COLUMNS) * CELL_HEIGHT + GAP;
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
  text->SetPosition(x - GAP, y + AVATAR_SIZE + 2);
  sheet_->AddChild(text);
  cells_ = std::max(cells_, index + 1);
}

void AvatarSheet::AddReactionRow(int first) {
  using syscode::AvatarFactory;
  syscode::AvatarProperties p = AvatarFactory::CreateProperties();
  AvatarFactory::RandomizeProperties(p, syscode::Util::Random(AvatarFactory::sexcount, 1));
  const std::string definition = AvatarFactory::FormatProperties(p);
  AddCell(AvatarFactory::CreateAvatarBitmap(definition, AVATAR_SIZE), "au repos", first);
  for (int anim = 1; anim <= REACTIONS; ++anim) {
    auto members = std::make_shared<syscode::AvatarMembers>();
    auto avatar = AvatarFactory::CreateAvatarAnim(definition, true, members, anim);
    AvatarFactory::StartAnim(members, anim);
    AvatarFactory::PreviewAnim(members, anim);
    AddCell(Snapshot(*avatar), "réaction " + std::to_string(anim), first + anim);
  }
  AddFramedAvatar(definition, first + REACTIONS + 1);
}

void AvatarSheet::AddFramedAvatar(const std::string& definition, int index) {
  auto framed =
      std::dynamic_pointer_cast<syscode::AvatarAnimMov>(syscode::ClassSpace::Create(syscode::AvatarAnimMov::SYMBOL));
  if (!framed || !framed->avatar()) return;
  framed->avatar()->anim = true;
  framed->avatar()->ShowInternalShape("1", definition);
  framed->ShowFrame(FRAMED_LEVEL, FRAMED_LEAGUE);
  // Fitted whole into the cell: a frame may stand out of the avatar's square.
  const rt::Rect bounds = framed->PaintedBounds();
  const double fit = AVATAR_SIZE / std::max({bounds.width, bounds.height, 1.0});
  auto picture = std::make_shared<rt::BitmapData>(AVATAR_SIZE, AVATAR_SIZE, true, 0);
  picture->Draw(*framed, rt::Matrix::Translation(-bounds.x, -bounds.y).Then(rt::Matrix::Scaling(fit, fit)));
  AddCell(rt::Make<rt::Bitmap>(picture), "cadre niveau " + std::to_string(FRAMED_LEVEL), index);
}

}  // namespace sheets
