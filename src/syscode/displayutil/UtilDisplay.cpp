// Util's walks and moves on the display tree: stopping and starting nested clips, stage
// positions, colours, frame labels, readable names, the skin swap and the hiding of the parts
// of a large background that lie off the stage.
#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/display/ColorTransform.h"
#include "runtime/display/Container.h"
#include "runtime/display/Filter.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/config/Config.h"
#include "syscode/displayutil/DisplayUtilHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/MirrorApi.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// The name the display tree gives objects placed without one begins so.
constexpr std::string_view UNNAMED_PREFIX = "instance";
// The value of Config::skin that turns off both SwapSkin and SwapTextcolor.
constexpr const char* NO_SKIN = "none";
/// How far beyond the stage an "environment_" child may stand and still show.
constexpr double ENVIRONMENT_MARGIN = 100;
// Matched anywhere in a child's name, not only at its start.
constexpr std::string_view ENVIRONMENT_MARK = "environment_";
/// The grey weights of red, green and blue.
constexpr double GREY_R = 0.3, GREY_G = 0.59, GREY_B = 0.11;

// The walk goes down through rt::Clip objects only: any other child ends its branch, and clips
// beneath it keep their state. A null object is ignored.
void SetPlaying(rt::DisplayObject* object, bool play) {
  auto* clip = dynamic_cast<rt::Clip*>(object);
  if (!clip) return;
  play ? clip->Play() : clip->Stop();
  for (const auto& child : clip->Children()) SetPlaying(child.get(), play);
}

/// Only the skin's own instances: a weak list, since the display tree keeps no free flags.
std::vector<std::weak_ptr<rt::DisplayObject>>& SkinMarks() {
  // One list for the whole program, filled by SwapSkin and read by SkinReady. Being weak, a mark
  // does not keep a removed skin alive.
  static std::vector<std::weak_ptr<rt::DisplayObject>> marks;
  return marks;
}

}  // namespace

void Util::StopAllChildrenMov(rt::DisplayObject* clip) { SetPlaying(clip, false); }

// Accepts either a text field or a container whose child named "FIELD" is one; anything else, null
// included, gives null.
std::shared_ptr<rt::TextField> Util::FieldOf(const std::shared_ptr<rt::DisplayObject>& text) {
  if (auto field = std::dynamic_pointer_cast<rt::TextField>(text)) return field;
  auto label = std::dynamic_pointer_cast<rt::Container>(text);
  return label ? label->Child<rt::TextField>("FIELD") : nullptr;
}

void Util::StartAllChildrenMov(rt::DisplayObject* clip) { SetPlaying(clip, true); }

// Index 0 is removed each time because the remaining children move down to fill it.
void Util::RemoveChildren(rt::Container* container) {
  if (!container) return;
  while (container->NumChildren() > 0) container->RemoveChildAt(0);
}

// Counts descendants, not the clip itself. A child the filter rejects is still searched, so its
// own children can count. With no filter, a clip holding two children, one of them a clip with
// three, gives 2 + 3 = 5.
int Util::CountAllChildrenMov(rt::DisplayObject* clip, const std::function<bool(const rt::DisplayObject&)>& filter) {
  auto* container = dynamic_cast<rt::Clip*>(clip);
  if (!container) return 0;
  int count = 0;
  // The loop runs over a copy, so a filter that changes the child list does not disturb it.
  for (const auto& child : std::vector(container->Children())) {
    if (!child) continue;
    if (!filter || filter(*child)) ++count;
    count += CountAllChildrenMov(child.get(), filter);
  }
  return count;
}

// Only the position is converted to the stage; width and height are passed on as the object
// reports them.
Util::StagePosition Util::LocalToGlobal(const rt::DisplayObject& object) {
  const rt::Point origin = object.LocalToGlobal({0, 0});
  return {origin.x, origin.y, object.Width(), object.Height()};
}

// Moves the position from the object's origin to the top left corner of its bounds, using the
// object's own scale only. With the origin at 100, a box starting at -20 and a scale of 2, x
// becomes 100 - 40 = 60.
Util::StagePosition Util::LocalToGlobalBounded(const rt::DisplayObject& object) {
  const rt::Rect box = object.LocalBounds();
  StagePosition p = LocalToGlobal(object);
  p.x += box.x * object.ScaleX();
  p.y += box.y * object.ScaleY();
  return p;
}

// Stage coordinates are set as they are, which lands on the target only if the object's parent
// shares the stage's origin and scale. MoveToLocal converts them for other parents.
void Util::MoveTo(rt::DisplayObject& object, const rt::DisplayObject& target) {
  const rt::Point origin = target.LocalToGlobal({0, 0});
  object.SetPosition(origin.x, origin.y);
}

void Util::MoveToLocal(rt::DisplayObject& object, const rt::DisplayObject& target) {
  rt::Point p = target.LocalToGlobal({0, 0});
  if (const rt::Container* parent = object.Parent()) p = parent->GlobalToLocal(p);
  object.SetPosition(p.x, p.y);
}

void Util::MoveToAndScale(rt::DisplayObject& object, const rt::DisplayObject& target) {
  MoveTo(object, target);
  object.SetWidth(target.Width());
  object.SetHeight(target.Height());
}

// Replaces the colour but carries over the alpha multiplier and offset, so a faded object stays
// faded. The mirror, when there is one, is told as well; SetTint does not tell it.
void Util::SetColor(rt::DisplayObject& object, uint32_t colour) {
  rt::ColorTransform ct = rt::ColorTransform::Tint(colour);
  ct.alphaMultiplier = object.GetColorTransform().alphaMultiplier;
  ct.alphaOffset = object.GetColorTransform().alphaOffset;
  object.SetColorTransform(ct);
  if (MirrorApi* mirror = MirrorApi::Get()) mirror->SetColor(object, colour);
}

// Blends towards the colour: each channel keeps 1 - amount of itself and gains amount of the
// colour's. For 0xFF8000 at 0.5 the multipliers are 0.5 and the offsets 127.5, 64 and 0. Earlier
// colour values are overwritten, so repeated calls do not add up, and alpha is untouched.
void Util::SetTint(rt::DisplayObject& object, uint32_t colour, double amount) {
  rt::ColorTransform ct = object.GetColorTransform();
  ct.redMultiplier = ct.greenMultiplier = ct.blueMultiplier = 1 - amount;
  ct.redOffset = ((colour >> 16) & 0xFF) * amount;
  ct.greenOffset = ((colour >> 8) & 0xFF) * amount;
  ct.blueOffset = (colour & 0xFF) * amount;
  object.SetColorTransform(ct);
}

// Mixes the identity matrix, at t = 1, with one whose three colour rows are all the grey weights,
// at t = 0. At 0.5 the red row is 0.65, 0.295, 0.055. Each row sums to 1, so greys keep their
// brightness.
rt::Filter Util::GetSaturationFilter(double t) {
  const double g[3] = {GREY_R, GREY_G, GREY_B};
  std::array<double, 20> m{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m[row * 5 + col] = (1 - t) * g[col] + (row == col ? t : 0);
  }
  // Row 3 is alpha, five entries to a row; without this 1 the picture would come out fully
  // transparent.
  m[3 * 5 + 3] = 1;
  return rt::Filter::ColorMatrixOf(m);
}

// Zero stands for no frame: numbers not above zero, labels for which the clip gives a negative
// frame, and values that are neither number nor text all end there.
unsigned Util::GetFrameNum(const rt::Clip& clip, const rt::Value& frame) {
  if (frame.IsNumber()) return frame.Number() > 0 ? ToInt<unsigned>(frame.Number()) : 0;
  if (frame.IsText()) return static_cast<unsigned>(std::max(0, clip.FrameOfLabel(frame.Text())));
  return 0;
}

// A missing or automatic name falls back to the last part of the symbol name, so "ui.panel.Door"
// gives "Door". The result can be empty when the symbol name is.
std::string Util::MovName(const rt::DisplayObject& object) {
  const std::string& name = object.Name();
  if (!name.empty() && !name.starts_with(UNNAMED_PREFIX)) return name;
  const std::string& symbol = object.SymbolName();
  const size_t dot = symbol.rfind('.');
  return dot == std::string::npos ? symbol : symbol.substr(dot + 1);
}

// A module root among the ancestors ends the path and shows only as a leading dot, as in
// ".Window.Panel". Without one the path runs up to the topmost ancestor.
std::string Util::MovPathName(const rt::DisplayObject& object) {
  std::string path = MovName(object);
  const DisplayUtilHost& host = DisplayUtilHost::Current();
  for (const rt::DisplayObject* parent = object.Parent(); parent; parent = parent->Parent()) {
    if (host.is_module_root(*parent)) return "." + path;
    path = MovName(*parent) + "." + path;
  }
  return path;
}

// A direct child that owns the tween wins at once. A match deeper down is only remembered while
// later siblings are searched, so among several the last one found is returned.
std::shared_ptr<rt::DisplayObject> Util::FindTweenedObject(const rt::Container& container, const rt::Tween& tween) {
  std::shared_ptr<rt::DisplayObject> found;
  for (const auto& child : std::vector(container.Children())) {
    if (!child) continue;
    if (rt::Tween::IsTweening(child.get())) {
      for (const auto& t : rt::Tween::TweensOf(child.get())) {
        if (t.get() == &tween) return child;
      }
    }
    if (auto* inner = dynamic_cast<rt::Container*>(child.get())) {
      if (auto deeper = FindTweenedObject(*inner, tween)) found = deeper;
    }
  }
  return found;
}

void Util::ShowChildrenOnScreen(rt::Container* clip) {
  if (!clip) return;
  const double w = MirrorApi::Width(), h = MirrorApi::Height();
  const rt::Rect screen{0, 0, w, h};
  // The margin lies on both sides: for a stage 800 wide the area starts at -100 and is 1000 wide,
  // ending at 900.
  const rt::Rect near_screen{-ENVIRONMENT_MARGIN, -ENVIRONMENT_MARGIN, w + 2 * ENVIRONMENT_MARGIN,
                             h + 2 * ENVIRONMENT_MARGIN};
  for (const auto& child : std::vector(clip->Children())) {
    if (!child) continue;
    if (child->Name().find(ENVIRONMENT_MARK) != std::string::npos) {
      // These children are judged by their origin alone, not by their extent, hence the margin.
      const rt::Point origin = child->LocalToGlobal({0, 0});
      child->SetVisible(near_screen.Contains(origin.x, origin.y));
    } else {
      child->SetVisible(child->GetRect(child->Root()).Intersects(screen));
    }
  }
}

std::shared_ptr<rt::DisplayObject> Util::SwapSkin(const std::shared_ptr<rt::DisplayObject>& clip,
                                                  const std::string& module, const std::string& name) {
  // The clip itself comes back when skins are off or it is already a skin, so a repeated call does
  // not swap twice.
  if (!clip || Config::skin == NO_SKIN || SkinReady(*clip)) return clip;
  std::shared_ptr<rt::DisplayObject> skinned = DisplayUtilHost::Current().new_instance(module, name);
  if (!skinned) return clip;
  skinned->SetX(clip->X());
  skinned->SetY(clip->Y());
  skinned->SetWidth(clip->Width());
  skinned->SetHeight(clip->Height());
  skinned->SetRotation(clip->Rotation());
  skinned->SetName(clip->Name());
  skinned->SetCacheAsBitmap(clip->CacheAsBitmap());
  std::erase_if(SkinMarks(), [](const auto& mark) { return mark.expired(); });
  SkinMarks().push_back(skinned);
  if (const std::shared_ptr<rt::Container> parent = clip->ParentPtr()) {
    // The skin goes in at the clip's own index, keeping its depth. This must precede the removal,
    // since the index is looked up through the clip. Callers must go on with the returned object,
    // as the old one has left the tree.
    parent->AddChildAt(skinned, parent->ChildIndex(clip.get()));
    parent->RemoveChild(clip.get());
  }
  return skinned;
}

bool Util::SkinReady(const rt::DisplayObject& object) {
  // An expired mark locks to null and so matches no object, even one placed at the dead skin's
  // address.
  return std::any_of(SkinMarks().begin(), SkinMarks().end(),
                     [&](const auto& mark) { return mark.lock().get() == &object; });
}

void Util::SwapTextcolor(rt::TextField& field, const std::string& variable, const std::string& module) {
  const DisplayUtilHost& host = DisplayUtilHost::Current();
  if (Config::skin == NO_SKIN || !host.module_root(module)) return;
  const rt::Value value = host.skin_variable(module, variable);
  rt::TextFormat format = field.DefaultFormat();
  format.color = IntVal<uint32_t>(value);
  // The default format serves text set later; the change below recolours the text already there.
  field.SetDefaultFormat(format);
  rt::TextFormatChange change;
  change.color = format.color;
  field.SetTextFormat(change);
}

}  // namespace syscode
