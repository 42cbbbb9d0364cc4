/*
 * Drives the notification bar through its static functions, its API and real taps, and checks the
 * order of its items, its slides, its visibility and the images held for it. Records enter through
 * Add, become items with a clip each, and leave through Remove or a tap. The bar's own state is
 * open or closed, while its visibility follows the screen name and the wait state, which take
 * effect at OnWindowChange. Much of this happens later on the loop's clock, so the tests run that
 * clock on by set times between an action and its check. All of the state is static and shared, so
 * the fixture builds and disposes the bar around each test.
 */
#include "uibase/notifications/Notifications.h"

#include <functional>
#include <vector>

#include "../MirrorCompare.h"
#include "../UiFixture.h"
#include "runtime/device/ProcessMemory.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/InputEvents.h"
#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"
#include "syscode/api/NotificationBarApi.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/state/Sys.h"
#include "syscode/state/SysHost.h"

namespace uibase {
namespace {

using syscode::Notification;

// Gives each test an empty, closed bar on the village screen. The helpers read the bar's public
// state and find its parts by their names in the art.
class NotificationsTest : public UiFixture {
 protected:
  NotificationsTest() {
    // The screen and the wait state decide whether the bar may show, so values left by another
    // test are replaced before the bar is built.
    syscode::Sys::screen = "VILLAGE";
    syscode::Sys::tag_waitstate = rt::Value();
    Notifications::InstallHosts();
    Notifications::Init();
  }
  ~NotificationsTest() override {
    // The bar goes before the hosts are reset, in the reverse order of the set-up. Left standing,
    // its items and state would reach the next test, as they are static.
    Notifications::Dispose();
    syscode::SysHost::Reset();
  }

  // A lower priority number is more urgent. Left out, it stays unset in the record, and the item
  // then counts as 100.
  static Notification Record(const std::string& name, std::optional<double> priority = std::nullopt,
                             const std::string& text = "Un message") {
    Notification n;
    n.name = name;
    n.priority = priority;
    n.icon = "GIFT";
    n.text = text;
    return n;
  }
  // The index in items is also the place on the bar: index 0 is the topmost item.
  static std::vector<std::string> Order() {
    std::vector<std::string> names;
    names.reserve(Notifications::items.size());
    for (const BarItem& item : Notifications::items) names.push_back(item.record.name);
    return names;
  }
  // The release is 10 units lower than the press, so a swipe need not be level to count. The
  // events go straight to the stage, with no moves between them.
  void Swipe(double from, double y, double to) {
    rt::MouseEvent down(rt::events::MOUSE_DOWN, from, y, true);
    stage->Dispatch(down);
    rt::MouseEvent up(rt::events::MOUSE_UP, to, y + 10, false);
    stage->Dispatch(up);
  }
  static std::string OpenerIcon() { return Notifications::Opener()->Child<rt::Clip>("ICONSET")->CurrentLabel(); }
  static bool Alert(const std::shared_ptr<rt::Clip>& clip) { return clip->ChildByName("ALERT")->Visible(); }
  // The text sits two levels deep: the clip's FIELD is a container, and the text field inside it
  // bears the same name.
  static std::shared_ptr<rt::TextField> Text(const BarItem& item) {
    return item.mc->Child<rt::Container>("FIELD")->Child<rt::TextField>("FIELD");
  }
};

TEST_F(NotificationsTest, TheBarIsBuiltClosedAndHiddenWithOnlyItsEdgeInView) {
  ASSERT_TRUE(Notifications::mc);
  EXPECT_EQ(Notifications::mc->ParentPtr(), syscode::Imitation::rootmc);
  EXPECT_FALSE(Notifications::mc->Visible());
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  // The board is 259 wide, so moving it left by that width less the edge leaves just CLOSED_EDGE
  // of it in view.
  EXPECT_DOUBLE_EQ(Notifications::SlideBar()->X(), -(259 - Notifications::CLOSED_EDGE));
  // What stays in view is the edge and the opener's tab, which the windows are fitted beside.
  const rt::Rect tab = Notifications::Opener()->GetRect(syscode::Imitation::rootmc.get());
  EXPECT_GT(tab.x + tab.width, Notifications::CLOSED_EDGE);
  EXPECT_NEAR(Notifications::ClosedWidth(), tab.x + tab.width, 0.5);
  EXPECT_FALSE(Alert(Notifications::Opener()));
  EXPECT_EQ(OpenerIcon(), "BELL");
  const auto bar = Notifications::mc;
  // The number of layers is taken before the second Init, so that a second bar added beside the
  // first would be noticed.
  const int layers = syscode::Imitation::rootmc->NumChildren();
  Notifications::Init();
  EXPECT_EQ(Notifications::mc, bar) << "built once";
  EXPECT_EQ(syscode::Imitation::rootmc->NumChildren(), layers);
}

TEST_F(NotificationsTest, AClosedBarSortsByPriorityThenNewestFirst) {
  Run(999);  // the next two clock values differ in their number of digits
  Notifications::Add(Record("first"));
  Run(1);
  Notifications::Add(Record("second"));
  // The times must be compared as numbers: as text, 1000 would sort below 999 and the older item
  // would come first.
  EXPECT_EQ(Order(), (std::vector<std::string>{"second", "first"}));
  EXPECT_FALSE(Alert(Notifications::Opener()));

  Notifications::Add(Record("urgent", 50));
  EXPECT_EQ(Order(), (std::vector<std::string>{"urgent", "second", "first"}));
  // The alert mark shows at priority 50 and not at the default of 100. One marked item is enough
  // to mark the opener too, so the alert can be seen while the bar is closed.
  EXPECT_TRUE(Alert(Notifications::items[0].mc));
  EXPECT_FALSE(Alert(Notifications::items[1].mc));
  EXPECT_TRUE(Alert(Notifications::Opener()));
  EXPECT_DOUBLE_EQ(Notifications::items[1].priority, 100) << "missing priority";
  // Items lie 79 units apart from a start of 5, so the three stand at 5, 84 and 163.
  for (size_t i = 0; i < Notifications::items.size(); ++i) {
    EXPECT_DOUBLE_EQ(Notifications::items[i].mc->X(), 5);
    EXPECT_DOUBLE_EQ(Notifications::items[i].mc->Y(), 5 + 79.0 * static_cast<double>(i));
  }
}

TEST_F(NotificationsTest, ASecondRecordOfANameReplacesTheItemInPlace) {
  Notifications::Add(Record("mail"));
  Run(10);
  Notifications::Add(Record("clan"));
  // Mail is the older of the two, so it is at index 1 here. Its clip is held to tell a reused one
  // from a new one later.
  const auto clip = Notifications::items[1].mc;
  const auto time = Notifications::items[1].time;
  ASSERT_TRUE(time);
  int called = 0;
  Notification again = Record("mail", 40, "Deux lettres t’attendent");
  again.callback = [&] { ++called; };
  Notifications::Add(again);
  ASSERT_EQ(Notifications::items.size(), 2u);
  const BarItem& replaced = Notifications::items[0];
  EXPECT_EQ(replaced.record.name, "mail") << "priority 40 now comes first";
  EXPECT_EQ(replaced.mc, clip) << "no new clip";
  // Replacing an item clears its time, and without a time it counts as older than the items that
  // have one. Priority 40 still lifts it to the top, because priority is compared first.
  EXPECT_FALSE(replaced.time) << "no new time";
  EXPECT_EQ(Text(replaced)->Text(), "Deux lettres t’attendent");
  EXPECT_TRUE(Alert(replaced.mc));
  // Two clips under the parent show that the replaced record left no spare one behind.
  EXPECT_EQ(clip->Parent()->NumChildren(), 2);
  replaced.record.callback();
  EXPECT_EQ(called, 1);
}

TEST_F(NotificationsTest, ANoticeCollectedAgainAsItStandsAndTheEndOfASlideKeepTheBarsImages) {
  // The image the mirror draws an object with, its own or that of a group drawn as one; null
  // while there is none. Held here, an image let go cannot come back at the same address.
  auto image = [](const rt::DisplayObject& object) -> std::shared_ptr<rt::BitmapData> {
    for (const syscode::Imitator* node = syscode::Imitation::FindImitator(&object); node; node = node->parent)
      if (node->bitmapdata) return node->bitmapdata;
    return nullptr;
  };
  Notifications::Add(Record("friendinvite", {}, "Une demande d’ami t’attend."));
  Notifications::Add(Record("mail"));
  Notifications::Show();
  Run(100);
  syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  // Index 1 is friendinvite, the older of the two. The field stays the same object through the
  // changes below, so its image can be compared at each step.
  const auto text = Text(Notifications::items[1]);
  const std::shared_ptr<rt::BitmapData> made = image(*text);
  ASSERT_TRUE(made);
  int called = 0;
  // The record has the same name, icon and text as before and only the action is new, so there is
  // nothing to draw again, yet the new action must take the old one's place.
  Notification again = Record("friendinvite", {}, "Une demande d’ami t’attend.");
  again.callback = [&] { ++called; };
  Notifications::Add(again);
  Run(100);
  syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  EXPECT_EQ(image(*text), made) << "nothing of it changed";
  ASSERT_EQ(Order(), (std::vector<std::string>{"mail", "friendinvite"})) << "it counts as the older one";
  Notifications::items[1].record.callback();
  EXPECT_EQ(called, 1) << "the action is the new record's";
  // With true the bar goes to its place without a slide, so the opener already has its open icon
  // after 100 ms.
  Notifications::SetState(Notifications::State::In, true);
  Run(100);
  syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  EXPECT_EQ(OpenerIcon(), "X2");
  EXPECT_EQ(image(*text), made) << "only the opener's icon changes at the end of a slide";
  Notifications::Add(Record("friendinvite", {}, "Deux demandes d’ami t’attendent."));
  Run(100);
  syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  EXPECT_EQ(Text(Notifications::items[1])->Text(), "Deux demandes d’ami t’attendent.");
  EXPECT_TRUE(image(*text));
  // The old image is still held by made, so a different pointer really means a different image.
  EXPECT_NE(image(*text), made) << "a new text is drawn anew";
}

TEST_F(NotificationsTest, AfterAnAddAChangeAndARemovalTheBarShowsWhatItHoldsAndTheOtherItemsKeepTheirImages) {
  auto image = [](const rt::DisplayObject& object) -> std::shared_ptr<rt::BitmapData> {
    for (const syscode::Imitator* node = syscode::Imitation::FindImitator(&object); node; node = node->parent)
      if (node->bitmapdata) return node->bitmapdata;
    return nullptr;
  };
  // One second lets timed work and slides come to an end, and the update after it brings the
  // mirror up to date. Comparing earlier would catch the bar in a passing state.
  auto settle = [this] {
    Run(1000);
    syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  };
  // Measured anew at each call, because the board changes its height with the number of items.
  auto bar = [this] { return Notifications::SlideBar()->GetRect(stage.get()); };
  Resize(1280, 720);
  Notifications::Add(Record("mail", {}, "Tu as reçu une lettre du royaume."));
  Notifications::Add(Record("clan", {}, "Le clan des Loups t’invite à le rejoindre\u00a0!"));
  Notifications::Show();
  Notifications::SetState(Notifications::State::In, true);
  settle();
  // Mail is the notice that none of the changes touch. Its field and image are the measure for the
  // whole test.
  const auto kept = Text(Notifications::items[1]);
  ASSERT_EQ(Notifications::items[1].record.name, "mail");
  const std::shared_ptr<rt::BitmapData> made = image(*kept);
  ASSERT_TRUE(made);
  const struct {
    const char* what;
    std::function<void()> change;
    size_t items;
  } changes[] = {
      {"a new notice at the bottom", [] { Notifications::Add(Record("quiz", 40, "Un quiz éclair t’attend.")); }, 3},
      {"a notice whose text changes", [] { Notifications::Add(Record("clan", {}, "Deux clans t’invitent.")); }, 3},
      {"a notice taken away", [] { Notifications::Remove("quiz"); }, 2},
      {"the first notice taken away", [] { Notifications::Remove("clan"); }, 1},
  };
  for (const auto& c : changes) {
    c.change();
    settle();
    ASSERT_EQ(Notifications::items.size(), c.items) << c.what;
    // Two things are checked after each change: the picture on the stage matches what the bar
    // holds, and this was reached without drawing the untouched notice again. Either one alone
    // could hold while the other fails.
    EXPECT_LT(MirrorMismatch(*stage, bar()), 0.01) << c.what << ": the bar is not shown as it stands";
    EXPECT_EQ(image(*kept), made) << c.what << ": an untouched notice is drawn anew";
  }
  // Mail has moved up from index 1 to 0, and it is still the same field, not a rebuilt one.
  EXPECT_EQ(Text(Notifications::items[0]), kept);
}

TEST_F(NotificationsTest, AnOpenBarAddsAtTheBottomUntilTheNextAddWhileClosed) {
  Notifications::Add(Record("a"));
  Notifications::SetState(Notifications::State::In, true);
  Notifications::Add(Record("urgent", 50));
  // An item added to an open bar goes to the end, whatever its priority, so nothing moves under
  // the player's finger. Closing alone does not sort either; the Add below, with the bar closed,
  // sorts the whole list.
  EXPECT_EQ(Order(), (std::vector<std::string>{"a", "urgent"}));
  Notifications::SetState(Notifications::State::Out, true);
  Notifications::Add(Record("b"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"urgent", "b", "a"}));
}

TEST_F(NotificationsTest, TheTextStandsInTheMiddleOfItsCardWhateverItsNumberOfLines) {
  Notifications::Add(Record("one", {}, "Court"));
  Notifications::Add(
      Record("long", {}, "Une très longue notification qui prend beaucoup de place sur plusieurs lignes"));
  // The newer record comes first, so the short text is at index 1 and the long one at index 0.
  ASSERT_EQ(Text(Notifications::items[1])->NumLines(), 1);
  ASSERT_GE(Text(Notifications::items[0])->NumLines(), 2);
  for (const BarItem& item : Notifications::items) {
    auto field = Text(item);
    // The space above the first character is compared with the space below the last one. Equal
    // spaces mean that the block of lines is centred, however many lines there are.
    const double top = field->CharBoundaries(0).y;
    const double bottom = field->CharBoundaries(field->Length() - 1).Bottom();
    EXPECT_NEAR(top, field->Height() - bottom, 1.0) << field->Text() << ": in the middle, to a whole unit";
  }
}

TEST_F(NotificationsTest, VisibilityFollowsTheScreenAndTheItems) {
  Notifications::Add(Record("a"));
  EXPECT_FALSE(Notifications::mc->Visible()) << "adding does not show a hidden bar";
  syscode::Sys::screen = "MAP_FR";
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible());
  syscode::Sys::screen = "WAIT";
  // The waiting screen alone does not hide the bar; ROOMSEL set to 1 does. With 0 on the same
  // screen, the bar may show again.
  syscode::Sys::tag_waitstate = rt::Value::MakeRecord({{"ROOMSEL", "1"}});
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible()) << "room selection";
  syscode::Sys::tag_waitstate = rt::Value::MakeRecord({{"ROOMSEL", "0"}});
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible()) << "its images made out of sight first";
  // The bar waits until its images are made, so it is not visible at once after OnWindowChange.
  // The 100 ms here are enough for one item.
  Run(100);
  EXPECT_TRUE(Notifications::mc->Visible());
  EXPECT_TRUE(syscode::NotificationBarApi::BarShown());

  // Remove tells whether an item of that name was there, so the second call gives false. Taking
  // the last item hides the bar at once, with no window change needed.
  EXPECT_TRUE(Notifications::Remove("a"));
  EXPECT_FALSE(Notifications::Remove("a"));
  EXPECT_FALSE(Notifications::mc->Visible()) << "the last item went";
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible()) << "no empty bar";
}

TEST_F(NotificationsTest, ThroughAMatchTheHiddenBarLetsGoOfItsBackgroundAndMakesItAgainOutOfSightBeforeItShows) {
  // Both counts are of images held, and the bar's count includes the background's, so what the
  // items hold is the difference between the two.
  const auto background = [] { return ImagesHeld(Notifications::Background().get()); };
  const auto bar = [] { return ImagesHeld(Notifications::mc.get()); };
  Notifications::Add(Record("friendinvite", {}, "Une demande d’ami t’attend."));
  Notifications::Add(Record("mail", 10));
  Notifications::Show();
  Run(100);
  syscode::Imitation::UpdateFrame();
  // These two counts are the measure for the rest of the test. The checks below make sure that
  // both the background and the rest of the bar hold something, as the later comparisons would
  // mean nothing if either were zero.
  const int held = bar(), behind = background();
  ASSERT_GT(behind, 0);
  ASSERT_GT(held, behind);
  // The whole screen is captured while the bar shows, to be compared pixel by pixel once the
  // background has been let go and made again.
  const std::shared_ptr<rt::BitmapData> before = syscode::Imitation::Capture();

  syscode::Sys::screen = "MAP_FR";
  Notifications::OnWindowChange();
  ASSERT_FALSE(Notifications::mc->Visible());
  // Only the background is let go. It can be made again in one go, while the items keep their
  // images through the match.
  EXPECT_EQ(background(), 0) << "hidden through the match";
  EXPECT_EQ(bar(), held - behind) << "the items keep theirs";
  Run(1000);
  syscode::Imitation::UpdateFrame();
  EXPECT_EQ(background(), 0) << "and not made again while the match shows";

  // Makes the background again while the bar is still hidden, so that nothing is left to make when
  // the match screen closes. A window change on the match screen no longer lets it go after this.
  Notifications::PrepareAhead();
  Run(1000);
  EXPECT_FALSE(Notifications::mc->Visible()) << "made out of sight";
  EXPECT_EQ(bar(), held);
  Notifications::OnWindowChange();  // the result's close, still on the match's screen
  EXPECT_EQ(bar(), held) << "kept from then on";

  syscode::Sys::screen = "WAIT";
  Notifications::OnWindowChange();
  Run(100);
  ASSERT_TRUE(Notifications::mc->Visible());
  syscode::Imitation::UpdateFrame();
  const std::shared_ptr<rt::BitmapData> after = syscode::Imitation::Capture();
  ASSERT_TRUE(before && after);
  ASSERT_EQ(after->Width(), before->Width());
  ASSERT_EQ(after->Height(), before->Height());
  int differing = 0;
  // Each comparison adds 0 or 1, so the sum is the number of pixels that differ. The sizes were
  // asserted equal above, which keeps the reads within both pictures.
  for (int y = 0; y < before->Height(); ++y)
    for (int x = 0; x < before->Width(); ++x) differing += before->GetPixel32(x, y) != after->GetPixel32(x, y);
  EXPECT_EQ(differing, 0) << "the bar shows as it did";

  syscode::Sys::screen = "MAP_FR";
  // Preparing ahead holds for one return only: the bar has shown since then, so entering a match
  // screen lets the background go as it did the first time.
  Notifications::OnWindowChange();
  EXPECT_EQ(background(), 0) << "the next match lets go again";
  // This time PrepareAhead was not called. The bar stays hidden after the window change until its
  // background is made, then shows with as many images as before.
  syscode::Sys::screen = "VILLAGE";
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible());
  Run(100);
  EXPECT_TRUE(Notifications::mc->Visible()) << "shown unprepared, it makes it out of sight, then shows";
  EXPECT_EQ(bar(), held);
}

TEST_F(NotificationsTest, ANewBarMakesItsImagesAPartAFrameOutOfSightBeforeItShows) {
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) Notifications::Add(Record(name));
  Notifications::Show();
  int frames = 0, shown_at = 0;
  const rt::ScopedConnection counting = loop.OnFrameTimed([&](double) {
    ++frames;
    if (!shown_at && Notifications::mc->Visible()) shown_at = frames;
  });
  EXPECT_FALSE(Notifications::mc->Visible());
  // Hide has to call off the preparation under way. Otherwise the bar would appear by itself at
  // some point in the 500 ms that follow.
  Notifications::Hide();
  Run(500);
  EXPECT_FALSE(Notifications::mc->Visible()) << "hidden before it showed, it stays so";
  Notifications::Show();
  Notifications::Show();  // asked again meanwhile: still one preparation
  Run(500);
  ASSERT_TRUE(Notifications::mc->Visible());
  EXPECT_GT(shown_at, 1) << "several frames' images, not one frame's";
  syscode::Sys::screen = "MAP_FR";
  Notifications::OnWindowChange();
  EXPECT_FALSE(Notifications::mc->Visible());
}

TEST_F(NotificationsTest, TheBarLiesCentredAtTheLeftEdgeAndAboveTheWindows) {
  for (const char* name : {"a", "b", "c"}) Notifications::Add(Record(name));
  // Three items of 79 and a margin of 8 make 245.
  const double height = 79.0 * 3 + 8;
  EXPECT_NEAR(Notifications::Background()->Height(), height, 0.5);
  EXPECT_NEAR(Notifications::Background()->Width(), 259, 0.5);
  // Centred on a whole pixel row: half of the list's odd height would leave it between two.
  EXPECT_DOUBLE_EQ(Notifications::SlideBar()->Y(), 118);
  EXPECT_DOUBLE_EQ(Notifications::Opener()->X(), 259 - 55);
  // The opener stands at the exact half, 122.5, measured within the bar. Only the bar's own place
  // is brought to a whole row.
  EXPECT_DOUBLE_EQ(Notifications::Opener()->Y(), height / 2);
  // A layer added later lies above the bar until the next OnWindowChange, which puts the bar back
  // as the last child and so in front.
  syscode::Imitation::rootmc->AddChild(rt::Make<rt::Sprite>());  // a window layer made later
  Notifications::OnWindowChange();
  EXPECT_EQ(syscode::Imitation::rootmc->ChildIndex(Notifications::mc.get()),
            syscode::Imitation::rootmc->NumChildren() - 1);
}

TEST_F(NotificationsTest, TheVillageNudgesTheClosedBarOutAndBack) {
  // On the village screen the window change starts a nudge: the bar is still closed after 4.9
  // seconds, out by 5.05 and on its way back by 5.2. The three runs of the clock stand on either
  // side of those moments.
  Notifications::Add(Record("a"));
  Notifications::OnWindowChange();
  Run(4900);
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  // Taking the request also clears it, so the check at the end sees only what the nudge itself
  // asked for.
  rt::ProcessMemory::TakeGiveBackRequest();  // what the set-up asked for
  Run(150);
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  Run(150);
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  // The state turns to Out when the way back begins, not when it ends, so the slide needs this
  // time before the position can be checked.
  Run(600);
  EXPECT_DOUBLE_EQ(Notifications::SlideBar()->X(), -(259 - Notifications::CLOSED_EDGE));
  // Only the opener's icon changed at each end: the bar kept its images, and there is nothing to
  // give back.
  EXPECT_EQ(OpenerIcon(), "BELL");
  EXPECT_FALSE(rt::ProcessMemory::TakeGiveBackRequest());
}

TEST_F(NotificationsTest, ATapWhileTheBarPeeksOutOpensItForGood) {
  Notifications::Add(Record("a"));
  Notifications::OnWindowChange();
  Run(5050);  // out on the village's nudge, not yet on its way back
  ASSERT_EQ(Notifications::state, Notifications::State::In);
  // A tap on the opener would close a bar that is open for good. While the bar is only peeking
  // out, the same tap keeps it open and calls off the way back.
  TapObject(*Notifications::Opener()->ChildByName("HITAREA"));
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  // The nudge would have turned back some 0.15 seconds later, so two seconds are well past the
  // point where it could still close the bar.
  Run(2000);
  EXPECT_EQ(Notifications::state, Notifications::State::In) << "the nudge back no longer closes it";
  EXPECT_NEAR(Notifications::SlideBar()->X(), 0, 1e-9);
}

TEST_F(NotificationsTest, TheCoreAndTheVillageReachTheBar) {
  // Other parts of the program reach the bar through this interface. What they add and remove must
  // end up in the same list that the tests read directly.
  syscode::NotificationBarApi* bar = syscode::NotificationBarApi::Get();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->Exists());
  bar->Add(Record("videoad"));
  bar->Add(Record("reward", 50));
  EXPECT_EQ(Order(), (std::vector<std::string>{"reward", "videoad"}));
  bar->Remove("videoad");
  EXPECT_EQ(Order(), (std::vector<std::string>{"reward"}));
  // The state changes as soon as the slide starts, while the position and the opener's icon follow
  // later. Code that asks for the state therefore sees In before the bar is fully in view.
  bar->SlideIn();
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  EXPECT_EQ(OpenerIcon(), "BELL") << "until it has arrived";
  Run(600);
  EXPECT_NEAR(Notifications::SlideBar()->X(), 0, 1e-9);
  EXPECT_EQ(OpenerIcon(), "X2");
}

TEST_F(NotificationsTest, ThePlayerRecordsCollectionReachesTheBar) {
  LoadTexts({"missions"});  // a mission is announced only in words the wording holds
  // A mission in the START state is announced here. The notice is filed under tutorialmission and
  // not under the mission's own name.
  syscode::Sys::mydata.tutorialmission = "SELHALF,START";
  syscode::Sys::CollectNotifications();
  // The player record is static, so the field is emptied again to keep the mission from being
  // announced in another test.
  syscode::Sys::mydata.tutorialmission.clear();
  EXPECT_EQ(Order(), (std::vector<std::string>{"tutorialmission"}));
  EXPECT_EQ(Notifications::items.front().mc->Name(), "tutorialmission") << "a script reaches an item by its name";
}

// Checks the timetable after a tap: the item goes at once, the bar closes at 0.3 seconds and the
// action runs at 0.8. The runs of 250, 100 and 500 ms look just before and after these points, at
// 0.25, 0.35 and 0.85 seconds.
TEST_F(NotificationsTest, ATapOnAnItemRemovesItClosesTheBarAndThenActs) {
  int acted = 0;
  Notification mail = Record("mail");
  mail.callback = [&] { ++acted; };
  Notifications::Add(mail);
  Notifications::Add(Record("plain"));
  Notifications::OnWindowChange();
  Run(100);  // shown once its images are made
  Notifications::SetState(Notifications::State::In, true);
  // A copy of the pointer is taken because the tap removes the item, and with it the list's own
  // hold on the clip, while the tap is still being handled.
  const auto clip = Notifications::items[1].mc;
  ASSERT_EQ(Notifications::items[1].record.name, "mail");
  TapObject(*clip->ChildByName("HITAREA"));
  EXPECT_EQ(Order(), (std::vector<std::string>{"plain"})) << "removed at once";
  Run(250);
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  Run(100);
  EXPECT_EQ(Notifications::state, Notifications::State::Out) << "closed after 0.3 s";
  EXPECT_EQ(acted, 0);
  Run(500);
  EXPECT_EQ(acted, 1) << "the action after 0.8 s";

  Notifications::SetState(Notifications::State::In, true);
  // This record has no callback, so the tap only removes the item. As it was the last one, the bar
  // is hidden as well as closed.
  TapObject(*Notifications::items[0].mc->ChildByName("HITAREA"));
  Run(1000);
  EXPECT_TRUE(Notifications::items.empty()) << "an item without an action only goes";
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  EXPECT_FALSE(Notifications::mc->Visible());
}

TEST_F(NotificationsTest, TheOpenerTogglesTheBoardTakesTapsAndSwipesSlideIt) {
  Notifications::Add(Record("a"));
  Notifications::OnWindowChange();
  // The nudge would change the state by itself around five seconds in, so it has to be over before
  // taps and swipes are judged by that state.
  Run(6000);  // past the village's nudge
  ASSERT_EQ(Notifications::state, Notifications::State::Out);
  TapObject(*Notifications::Opener()->ChildByName("HITAREA"));
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  Run(600);
  const rt::Rect board = Notifications::Background()->GetRect(syscode::Imitation::rootmc.get());
  // The point is 2 units above the board's lower end, in the margin under the last item. A tap
  // there neither closes the bar nor reaches an item, unlike the one beside the board at the end
  // of the test.
  TapAt(board.x + board.width / 2, board.y + board.height - 2);  // its margin below the items
  EXPECT_EQ(Notifications::state, Notifications::State::In) << "the board only keeps taps from below";
  EXPECT_EQ(Notifications::items.size(), 1u);
  TapObject(*Notifications::Opener()->ChildByName("HITAREA"));
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  Run(600);

  // Going right from 20 to 160 opens the bar, and going left from 250 to 100 closes it. Going
  // right from 320 to 500 does nothing, so the direction alone is not enough: the place counts
  // too.
  Swipe(20, 200, 160);
  EXPECT_EQ(Notifications::state, Notifications::State::In);
  Swipe(250, 200, 100);
  EXPECT_EQ(Notifications::state, Notifications::State::Out);
  Swipe(320, 200, 500);
  EXPECT_EQ(Notifications::state, Notifications::State::Out) << "ends outside the edge zone";
  Notifications::SetState(Notifications::State::In, true);
  // At x = 600 the click is far to the right of the 259-wide board. Only a CLICK is sent, so this
  // is not taken for a swipe.
  rt::MouseEvent beside(rt::events::CLICK, 600, 200, false);
  stage->Dispatch(beside);
  EXPECT_EQ(Notifications::state, Notifications::State::Out) << "a tap beside the open bar closes it";
}

// Pictures to look at: closed, open, and open with an alert item, at both sizes of the design.
TEST_F(NotificationsTest, PicturesOfTheBarClosedAndOpen) {
  // The scale is the one the bar is expected to work out for that size: 720 / 480 gives 1.5.
  struct Size {
    int width, height;
    double scale;
  };
  for (const Size size : {Size{800, 480, 1}, Size{1280, 720, 1.5}}) {
    // Init builds nothing while a bar exists, so the one from the constructor, or from the size
    // before, has to go first. The new size is set before Init so that the bar is built for it.
    Notifications::Dispose();
    syscode::Config::mobile = true;
    Resize(size.width, size.height);
    Notifications::Init();
    EXPECT_DOUBLE_EQ(Notifications::appScale, size.scale);
    Notification mail = Record("unreadedmail", {}, "Tu as reçu une lettre du royaume.");
    mail.icon = "MESSENGER";
    Notification clan = Record("claninvites", {}, "Le clan des Loups t’invite à le rejoindre\u00a0!");
    clan.icon = "CLAN_INVITE";
    Notifications::Add(mail);
    Notifications::Add(clan);
    Notifications::OnWindowChange();
    const std::string suffix = "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
    SavePicture("notifications-closed" + suffix);
    Notification mission =
        Record("tutorialmission", 50, "Une mission t’attend\u00a0: gagne une partie avec le moitié-moitié.");
    mission.icon = "SELHALF";
    // The bar is still closed, so the mission is sorted in by its priority of 50 and lies on top,
    // with its alert mark, when the bar is opened for the second picture.
    Notifications::Add(mission);
    Notifications::SetState(Notifications::State::In, true);
    Run(1000);
    SavePicture("notifications-open-alert" + suffix);
    EXPECT_TRUE(Alert(Notifications::Opener()));
  }
}

}  // namespace
}  // namespace uibase
