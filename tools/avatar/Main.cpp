/*
 * Start lays a cover over the empty picture holder and begins loading the parts; Draw runs once
 * they are in and lifts the cover. Slot 0 takes its side from the area's width through Resize,
 * while a slot above 0 also sends its picture to the page. Draw can run again after each Resize,
 * so it empties IMG first.
 */
#include "Main.h"

#include <algorithm>
#include <exception>

#include "AvatarFactory.h"
#include "Util.h"
#include "runtime/codec/Base64.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/loop/Callback.h"

namespace avatarpicture {

namespace {
constexpr uint32_t PICTURE_WHITE = 0xFFFFFFFF;
constexpr uint32_t COVER_COLOR = 0xfdf3d8;
}  // namespace

Main::Main(rt::Value pageparams, std::string defaultparts)
    : pageparams_(std::move(pageparams)), defaultparts_(std::move(defaultparts)) {
  self = this;
  auto shade = rt::Make<rt::Shape>();
  shade->GetGraphics().BeginFill(COVER_COLOR);
  shade->GetGraphics().DrawRect(0, 0, INITIAL_SIZE, INITIAL_SIZE);
  COVER->AddChild(shade);
}

Main::~Main() {
  // A newer Main may have taken `self` over, and its pointer must survive this one's end.
  if (self == this) self = nullptr;
}

void Main::Start(double width) {
  AddChild(IMG);
  // Added after IMG, so it lies on top.
  AddChild(COVER);
  try {
    StartSteps(width);
  } catch (const std::exception& error) {
    Util::DebugConsole(std::string("Main: ") + error.what());  // the start goes on without it
  }
}

void Main::StartSteps(double width) {
  rlpos = Util::NumberVal(pageparams_["rlpos"]);
  const double side = Util::NumberVal(pageparams_["size"]);
  std::string parts = pageparams_["parts"].Text("");
  if (parts.empty()) parts = defaultparts_;
  // NumberVal has already turned infinities into 0, and the cap keeps the cast in range: 5000
  // gives 2048.
  if (side > 0)
    avatarsize = static_cast<unsigned>(std::min(side, double(MAX_SIZE)));
  else if (rlpos == 1)
    avatarsize = FIRST_SLOT_SIZE;
  else if (rlpos > 0)
    avatarsize = OTHER_SLOT_SIZE;
  AvatarFactory::Init(parts, avatarsize, rt::Bind(this, &Main::Draw));
  if (rlpos == 0) Resize(width);
}

void Main::Resize(double width) {
  size = width;
  // The clamp comes before the cast: a width of 0 gives 1, 150.7 gives 150.
  AvatarFactory::size = static_cast<unsigned>(std::clamp(width, 1.0, double(MAX_SIZE)));
  avatarsize = AvatarFactory::size;
  if (AvatarFactory::Ready()) Draw();
}

void Main::Draw() {
  IMG->RemoveChildren();
  const std::string definition = pageparams_["astrdef"].Text("");
  auto picture = AvatarFactory::CreateAvatarBitmap(definition);
  if (!picture) return;
  IMG->AddChild(picture);
  COVER->SetVisible(false);
  if (rlpos > 0) HandToPage();
}

void Main::HandToPage() {
  rt::BitmapData page(static_cast<int>(avatarsize), static_cast<int>(avatarsize), true, PICTURE_WHITE);
  // Only IMG is drawn, so the cover never gets into the page's picture.
  page.Draw(*IMG);
  const std::vector<uint8_t> png = page.EncodePng();
  const std::string text = rt::Base64::Encode(rt::ByteView(png.data(), png.size()));
  Util::ExternalCall(PICTURE_FUNCTION, rt::Value::MakeList({rt::Value(text), rt::Value(rlpos)}));
}

}  // namespace avatarpicture
