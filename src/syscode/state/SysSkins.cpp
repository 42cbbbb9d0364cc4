// External skins: placeholder clips replaced by images that the server names at run time.
#include <algorithm>
#include <cctype>

#include "runtime/display/Container.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"
#include "syscode/util/MirrorApi.h"

namespace syscode {

namespace {

// Replaces placeholder clips with loaded images. ExternalSkin only registers a placeholder under
// its category and slot; LoadSkin later goes through the registrations and either shows the cached
// image or requests it, and the answer fills the cache and swaps the clip. ClearSkin takes the
// images off the display but keeps them cached. SwapImage does the same for a single address
// without registration or cache, and both ways end in SwapBitmap. Placeholders are held weakly
// throughout, so one that is gone is skipped.
constexpr const char* SKIN_SCHEME = "https:";
constexpr double MARKER_RADIUS = 10;
constexpr double MARKER_SIZE = 20;
constexpr uint32_t MARKER_FILL = 16776960;  // yellow
constexpr uint32_t MARKER_LINE = 238;       // blue
constexpr double MARKER_LINE_WIDTH = 2;
constexpr double MARKER_TEXT_SIZE = 15;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char may hold.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

/// The image file name of a slot; "" when the category or the slot has none.
std::string SlotFile(const std::string& category, int slot) {
  // Slots count from 1, so slot 1 is names[0]. Only this lookup uses the lower-case name; the
  // cache and the registrations use the category as given.
  const auto found = Config::external_skin.find(Lower(category));
  if (found == Config::external_skin.end() || slot < 1) return {};
  const std::vector<std::string>& names = found->second;
  return static_cast<size_t>(slot) <= names.size() ? names[static_cast<size_t>(slot) - 1] : std::string();
}

/// Shows a result in a placeholder's place: the image when it has a width, else the
/// placeholder again.
void ShowResult(const std::shared_ptr<rt::DisplayObject>& placeholder,
                const std::shared_ptr<rt::DisplayObject>& image) {
  placeholder->SetVisible(false);
  if (image && image->Width() > 0) {
    Sys::SwapBitmap(placeholder, image);
  } else {
    // Also brings back a placeholder that ExternalSkin hid, so a failed image does not leave a
    // gap.
    placeholder->SetVisible(true);
  }
}

// Draws a numbered disc over the middle of the slot. The bounds must be in the parent's
// coordinates, as the marker becomes its child.
void AddSlotMarker(rt::Container& parent, const rt::Rect& bounds, int slot) {
  auto marker = std::make_shared<rt::Sprite>();
  auto disc = std::make_shared<rt::Shape>();
  rt::Graphics& g = disc->GetGraphics();
  g.SetLineStyle({.thickness = MARKER_LINE_WIDTH, .color = MARKER_LINE});
  g.BeginFill(MARKER_FILL);
  g.DrawCircle(0, 0, MARKER_RADIUS);
  g.EndFill();
  disc->SetWidth(MARKER_SIZE);
  disc->SetHeight(MARKER_SIZE);
  marker->AddChild(disc);
  auto number = std::make_shared<rt::TextField>();
  rt::TextFormat format = number->DefaultFormat();
  format.bold = true;
  format.size = MARKER_TEXT_SIZE;
  format.color = 0;
  number->SetDefaultFormat(format);
  number->SetText(std::to_string(slot));
  // Half the text size to the left and up puts the number's middle on the marker's origin, where
  // the disc has its centre.
  number->SetX(-number->TextWidth() / 2);
  number->SetY(-number->TextHeight() / 2);
  marker->AddChild(number);
  marker->SetX(bounds.x + bounds.width / 2);
  marker->SetY(bounds.y + bounds.height / 2);
  parent.AddChild(marker);
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->CollectChildren(parent);
}

void LoadSlot(const std::string& category, int slot, const std::shared_ptr<rt::DisplayObject>& placeholder) {
  const SysHost& host = SysHost::Current();
  if (!host.load_bitmap) return;
  const std::string& path = Config::external_skin_path;
  std::weak_ptr<rt::DisplayObject> weak = placeholder;
  host.load_bitmap(SKIN_SCHEME + path + "/" + SlotFile(category, slot),
                   [category, slot, weak](const std::shared_ptr<rt::DisplayObject>& image) {
                     // Stored even when the placeholder is gone or the image is null. A null entry
                     // counts as cached, so a failed image is not requested again.
                     Sys::skinscache[category][slot] = image;
                     auto held = weak.lock();
                     // The placeholder may have been destroyed or taken off the display while the
                     // image was loading.
                     if (held && held->Parent()) ShowResult(held, image);
                   });
}

}  // namespace

// Loads nothing by itself; LoadSkin must follow. A second registration for the same slot replaces
// the first, and a slot without a configured file is left as it is.
void Sys::ExternalSkin(const std::string& category, const std::shared_ptr<rt::DisplayObject>& placeholder, int slot,
                       bool hide) {
  if (!placeholder || !placeholder->Parent()) return;
  if (SlotFile(category, slot).empty()) return;
  if (hide) placeholder->SetVisible(false);
  skinscache[category];
  skinsloading[category][slot] = placeholder;
}

void Sys::LoadSkin(const std::string& category) {
  const auto found = skinsloading.find(category);
  if (found == skinsloading.end()) return;
  const bool markers = Config::show_slots;
  for (auto& [slot, registration] : found->second) {
    const auto placeholder = registration.lock();
    if (!placeholder || !placeholder->Parent()) continue;
    // The parent and bounds are taken now because ShowResult may remove the placeholder from its
    // parent, and the marker needs both afterwards.
    rt::Container* parent = placeholder->Parent();
    const rt::Rect bounds = placeholder->GetBounds(parent);
    const auto& cache = skinscache[category];
    if (const auto cached = cache.find(slot); cached != cache.end()) {
      ShowResult(placeholder, cached->second);
    } else {
      // Clears the registration before the request, so that another LoadSkin while the image is on
      // its way does not ask for it twice.
      registration.reset();
      LoadSlot(category, slot, placeholder);
    }
    if (markers) AddSlotMarker(*parent, bounds, slot);
  }
}

void Sys::ClearSkin(const std::string& category) {
  const auto found = skinscache.find(category);
  if (found == skinscache.end()) return;
  // Only detaches the images. The cache entries stay, so a later LoadSkin can show them without a
  // new request.
  for (const auto& [slot, image] : found->second) {
    if (image && image->Parent()) image->Parent()->RemoveChild(image.get());
  }
}

void Sys::SwapImage(const std::shared_ptr<rt::DisplayObject>& placeholder, const std::string& address) {
  const SysHost& host = SysHost::Current();
  if (!placeholder || !host.load_bitmap) return;
  placeholder->SetVisible(false);
  std::weak_ptr<rt::DisplayObject> weak = placeholder;
  host.load_bitmap(address, [weak](const std::shared_ptr<rt::DisplayObject>& image) {
    const auto held = weak.lock();
    if (!held || !held->Parent()) return;
    // Fetched before the swap, which takes the placeholder out of this parent.
    rt::Container* parent = held->Parent();
    parent->RememberName(held->Name(), SwapBitmap(held, image));
  });
}

// Puts the image in a new holder at the placeholder's place and returns the holder; null means
// that nothing was changed.
std::shared_ptr<rt::DisplayObject> Sys::SwapBitmap(const std::shared_ptr<rt::DisplayObject>& placeholder,
                                                   const std::shared_ptr<rt::DisplayObject>& image) {
  if (!image || !placeholder || !placeholder->Parent()) return nullptr;
  rt::Container* parent = placeholder->Parent();
  const rt::Rect bounds = placeholder->GetBounds(parent);
  auto holder = std::make_shared<rt::Sprite>();
  holder->AddChild(image);
  // Centres the image: a placeholder at x 100 and 80 wide with an image 60 wide gives 110. The
  // holder is not moved, so the parent's coordinates fit the image.
  image->SetX(bounds.x + (bounds.width - image->Width()) / 2);
  image->SetY(bounds.y + (bounds.height - image->Height()) / 2);
  image->SetCacheAsBitmap(placeholder->CacheAsBitmap());
  // The holder goes in at the placeholder's index before the placeholder leaves, which keeps the
  // drawing order; after a removal there would be no index to ask for.
  parent->AddChildAt(holder, parent->ChildIndex(placeholder.get()));
  parent->RemoveChild(placeholder.get());
  placeholder->SetVisible(false);
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->BitmapSwapped(*holder, *parent);
  return holder;
}

}  // namespace syscode
