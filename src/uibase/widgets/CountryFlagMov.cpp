/*
 * Shows a country id as text and replaces it with a picture once the image cache delivers one.
 * `Set` clears the clip, stores the id and sends it along with the request; `OnFlagLoaded`
 * compares the id that comes back with `currentid`, so a late answer for an earlier country
 * changes nothing.
 */
#include "uibase/widgets/CountryFlagMov.h"

#include "runtime/display/Bitmap.h"
#include "runtime/display/Container.h"
#include "runtime/loop/Callback.h"
#include "runtime/module/SymbolClasses.h"
#include "runtime/text/TextField.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/images/ImageCache.h"
#include "syscode/imitation/Imitation.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {

namespace {}

void CountryFlagMov::Init() { Clear(); }

void CountryFlagMov::SetIdText(const std::string& text) {
  if (const auto field = LabelField(ChildByName("IDTEXT"))) field->SetText(text);
}

void CountryFlagMov::Announce() {
  syscode::Imitation::CollectChildrenAll(this);
  syscode::Imitation::FreeBitmapAll(this);
  syscode::Imitation::UpdateAll(this);
}

void CountryFlagMov::Clear() {
  if (currentbitmap) RemoveChild(currentbitmap.get());
  currentbitmap.reset();
  currentid.clear();
  flagloaded = false;
  if (const auto place = ChildByName("PLACE")) place->SetVisible(true);
  if (const auto shader = ChildByName("SHADER")) shader->SetVisible(false);
  SetIdText("");
  Announce();
}

void CountryFlagMov::Set(const std::string& id) {
  // Must come before the id is stored, because `Clear` empties `currentid`.
  Clear();
  currentid = id;
  SetIdText(id);
  // An id of another length stays as plain text and no picture is requested.
  if (id.size() != ID_LENGTH) return;
  const syscode::ExtCountry country = syscode::Extdata::GetCountryData(id);
  syscode::ImageCache::LoadImage(rt::Bind(this, &CountryFlagMov::OnFlagLoaded), rt::Value(id), country.flag);
}

void CountryFlagMov::OnFlagLoaded(const std::shared_ptr<rt::Bitmap>& picture, rt::Value& args) {
  // The id comes back either as bare text or as the first element of a list.
  const std::string id = args.IsText() ? args.Text() : args[0].Text("");
  if (!picture || id != currentid || flagloaded) return;
  flagloaded = true;
  currentbitmap = picture;
  AddChild(picture);
  picture->SetVisible(true);
  if (const auto place = ChildByName("PLACE")) {
    // The matrix goes first, since the heights compared below are those after it. In a place 24
    // high a picture 3 high is under the limit of 12 and is scaled by 8; one 12 high keeps its
    // scale.
    picture->SetMatrix(place->GetMatrix());
    // A pack of small pictures (the 40 x 30 of the site's flag pack) would show a speck at the
    // scale made for 320 x 240: such a picture is brought to the height of its place.
    if (picture->Height() > 0 && picture->Height() < place->Height() * SMALL_PICTURE)
      picture->SetScale(picture->ScaleX() * place->Height() / picture->Height());
    // Centred after the scaling, which changes the width: a picture 32 wide in a place of 40 gets
    // x 20 - 16 - 1 = 3.
    picture->SetX(place->Width() / 2 - picture->Width() / 2 - 1);
    place->SetVisible(false);
  }
  SetIdText("");
  if (const auto shader = ChildByName("SHADER")) {
    shader->SetVisible(picture->Width() > SHADE_WIDTH);
    // The picture was added after the gloss and would cover it, so the gloss moves to the top.
    SetChildIndex(shader.get(), NumChildren() - 1);
  }
  Announce();
}

}  // namespace uibase
