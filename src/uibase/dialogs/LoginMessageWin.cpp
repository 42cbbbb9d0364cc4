/*
 * Shows the login message in one of two layouts, with or without a picture. Show packs its
 * arguments into a properties record and queues the window; Prepare fills the children from that
 * record and, for a picture, starts a load and a time limit that both end in PictureArrived. The
 * "loading" entry of the record decides which of the two counts. A tap on the link extends the
 * callback's arguments before closing, and AfterClose passes them on.
 */
#include "uibase/dialogs/LoginMessageWin.h"

#include <algorithm>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/platform/PlatformHost.h"
#include "syscode/util/IntVal.h"
#include "syscode/util/Util.h"
#include "syscode/web/MyLoader.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/dialogs/DialogText.h"
#include "uibase/widgets/VuzoButton.h"

namespace uibase {

namespace {
// Anything that is not a number becomes -1 and so misses both cases: 1 gives "TRIANGLE1", while a
// label text or the number 3 comes back as it was.
rt::Value IconLabel(const rt::Value& icon) {
  const double number = icon.IsNumber() ? icon.Number() : -1;
  if (number == 1) return "TRIANGLE1";
  if (number == 2) return "TRIANGLE2";
  return icon;
}
}  // namespace

void LoginMessageWin::Show(const std::string& title, const std::string& msg, const std::string& img,
                           const std::string& linkcaption, const std::string& url, bool closebutton,
                           syscode::WinCallback callback, rt::Value callbackparams, const rt::Value& icon,
                           const rt::Value& countdown) {
  auto properties = std::make_shared<syscode::WinProperties>();
  properties->values = rt::Value::MakeRecord({{"title", title},
                                              {"msg", msg},
                                              {"img", img},
                                              {"url", url},
                                              {"yesno", true},
                                              {"btn1", linkcaption},
                                              {"btn2", syscode::Lang::Get("close")},
                                              {"icon", IconLabel(icon)},
                                              {"countdown", countdown},
                                              {"close_btn", closebutton}});
  properties->callbackfunc = std::move(callback);
  properties->callbackparams = std::move(callbackparams);
  syscode::WinMgr::OpenWindow(syscode::WinClasses::Of<LoginMessageWin>(), properties);
}

void LoginMessageWin::Init() {
  btn1 = DialogText::Button(*this, "BTN1");
  btn2 = DialogText::Button(*this, "BTN2");
}

void LoginMessageWin::Prepare(const std::shared_ptr<syscode::WinProperties>& properties) {
  params = properties;
  rt::Value& values = properties->values;
  const std::string img = values["img"].Text("");
  const bool picture = !img.empty();
  // Set before the load starts, because PictureArrived ignores a bitmap that comes while this is
  // false.
  values.Set("loading", picture);
  // The frame is chosen before the texts are filled in, since the two frames do not hold the same
  // children.
  syscode::Imitation::GotoFrame(*this, picture ? PICTURE_FRAME : TEXT_FRAME);
  // Holds the window back until PictureArrived calls WindowDataArrived; the text layout has
  // nothing to wait for and opens at once.
  if (picture) properties->waitfordata = true;
  callbackfunc = properties->callbackfunc;
  // OnLink walks this as a list, so a value of another kind is replaced by an empty list.
  callbackparams = properties->callbackparams.IsList() ? properties->callbackparams : rt::Value::MakeList();
  yesnoresult = 0;
  DialogText::SetHtml(*this, "TITLE", values["title"].Text(""));
  DialogText::SetHtml(*this, "MESSAGE", values["msg"].Text(""));  // only the text frame has one
  const std::string link = values["btn1"].Text("");
  btn1->SetCaption(link);
  // Without a caption there is no link button, even when a url was given.
  btn1->SetVisible(!link.empty());
  btn1->AddEventClick(rt::Bind(this, &LoginMessageWin::OnLink));
  btn2->SetCaption(values["btn2"].Text(""));
  btn2->SetVisible(values["close_btn"].Bool());
  if (auto icon = Child<rt::Clip>("ICON")) DialogText::ShowFrame(*icon, values["icon"]);
  const auto count = syscode::IntVal<int64_t>(values["countdown"]);
  // Closing this way leaves yesnoresult at 0 and the arguments untouched, so the callback gets the
  // caller's items without a button number in front.
  countdown_.Start(btn2, count, rt::Bind(this, [this] { syscode::WinMgr::CloseWindow(this); }));
  // Comes last, so that a bitmap delivered at once finds the window already filled in.
  if (picture) LoadPicture(img);
}

void LoginMessageWin::LoadPicture(const std::string& address) {
  syscode::MyLoader::LoadBitmap(address, rt::Bind(this, [this](const std::shared_ptr<rt::Bitmap>& bitmap, rt::Value&) {
                                  PictureArrived(bitmap);
                                }));
  // A picture that never comes must not hold the window manager for ever.
  picturewait_ = rt::Loop::Current().After(PICTURE_WAIT_MS, rt::Bind(this, [this] { PictureArrived(nullptr); }));
}

void LoginMessageWin::PictureArrived(const std::shared_ptr<rt::Bitmap>& picture) {
  // The load and the timer both end here. Whichever is first clears the flag and the later one
  // returns, so the window manager is told only once.
  if (!params || !params->values["loading"].Bool()) return;
  params->values.Set("loading", false);
  picturewait_.Cancel();
  auto slot = ChildByName("PICTURE");
  // A null bitmap (the time limit), a missing slot or an empty picture skips the placing but still
  // reaches the report below. The size test also keeps the scale from dividing by zero.
  if (picture && slot && picture->Width() > 0 && picture->Height() > 0) {
    // The picture stands inside the slot's border, whole, centred, never stretched.
    rt::Rect box = slot->GetRect(this);
    box = {box.x + SLOT_BORDER, box.y + SLOT_BORDER, box.width - 2 * SLOT_BORDER, box.height - 2 * SLOT_BORDER};
    // The smaller ratio makes both sides fit. A slot of 416 by 316 leaves 400 by 300 inside the
    // border; a picture of 800 by 400 gives 0.5 and 0.75, so it is drawn at 0.5 as 400 by 200. A
    // picture smaller than the box is enlarged in the same way.
    const double scale = std::min(box.width / picture->Width(), box.height / picture->Height());
    picture->SetScale(scale);
    // Has to follow SetScale, because the centring uses the scaled size: in the example above the
    // picture starts (300 - 200) / 2 = 50 below the top of the box.
    picture->SetPosition(box.x + (box.width - picture->Width()) / 2, box.y + (box.height - picture->Height()) / 2);
    // Directly above the slot, so children that lie over the slot also lie over the picture.
    AddChildAt(picture, ChildIndex(slot.get()) + 1);
  }
  syscode::Imitation::CollectChildrenAll(this);
  syscode::WinMgr::WindowDataArrived(this);
}

void LoginMessageWin::OnLink() {
  if (yesnoresult != 0) return;  // the first tap stands
  yesnoresult = syscode::Util::IdFromStringEnd("BTN1");
  rt::Value args = rt::Value::MakeList({yesnoresult});
  // Builds a new list instead of changing the old one, which the properties record may share: the
  // items "a", 5 become 1, "a", 5.
  for (const rt::Value& item : callbackparams.Items()) args.Push(item);
  callbackparams = std::move(args);
  const std::string url = params ? params->values["url"].Text("") : "";
  if (!url.empty()) syscode::PlatformHost::Current().open_browser(url);
  syscode::WinMgr::CloseWindow(this);
}

// Runs for the link and for the close button alike; the number in front of the arguments is what
// tells the caller that the link was tapped.
void LoginMessageWin::AfterClose() {
  if (callbackfunc) callbackfunc(callbackparams);
}

}  // namespace uibase
