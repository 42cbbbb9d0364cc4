#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "MirrorFixture.h"
#include "runtime/display/Sprite.h"
#include "syscode/imitation/TouchManager.h"

namespace syscode {
namespace {

class TouchTest : public MirrorFixture, public ::testing::Test {
 protected:
  void SetUp() override { StartMirror(Path::Sprites); }
  void TearDown() override { StopMirror(); }

  std::shared_ptr<rt::Sprite> Button(const std::string& name, double x, double y, double w = 20, double h = 20,
                                     rt::Container* into = nullptr) {
    auto button = rt::Make<rt::Sprite>();
    button->GetGraphics().BeginFill(0x808080);
    button->GetGraphics().DrawRect(0, 0, w, h);
    button->SetPosition(x, y);
    button->SetName(name);
    (into ? *into : *Imitation::rootmc).AddChild(button);
    return button;
  }

  /// Registers every kind of event of the object, each writing "name.kind" to the log.
  void Listen(rt::DisplayObject& object) {
    const std::string name = object.Name();
    const auto note = [this, name](const char* kind) {
      return [this, name, kind](TouchEvent&) { log_.push_back(name + "." + kind); };
    };
    Imitation::AddEventMouseDown(object, note("down"));
    Imitation::AddEventMouseUp(object, note("up"));
    Imitation::AddEventClick(object, note("click"));
    Imitation::AddEventMouseOver(object, note("over"));
    Imitation::AddEventMouseOut(object, note("out"));
  }

  void Pointer(const char* type, double x, double y, bool down) {
    rt::MouseEvent e(type, x, y, down);
    Stage().Dispatch(e);
  }
  void Press(double x, double y) { Pointer(rt::events::MOUSE_DOWN, x, y, true); }
  void Release(double x, double y) { Pointer(rt::events::MOUSE_UP, x, y, false); }
  /// Moves the pointer; the touch manager sees it at the next frame's poll.
  void MoveTo(double x, double y) { Pointer(rt::events::MOUSE_MOVE, x, y, false); }

  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  std::vector<std::string> log_;
};

using Log = std::vector<std::string>;

TEST_F(TouchTest, ATapGivesDownUpAndClickAndThePollBringsOverLater) {
  auto a = Button("a", 10, 10);
  Listen(*a);
  Frame();
  TakeLog();
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(TakeLog(), (Log{"a.down", "a.up", "a.click"}));
  MoveTo(15, 15);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.over"}));
  EXPECT_TRUE(TouchManager::handcursor);
}

TEST_F(TouchTest, PressesThatEndElsewhereGiveNoClick) {
  auto a = Button("a", 10, 10), b = Button("b", 60, 10);
  Listen(*a);
  Listen(*b);
  // A slide off the button and a release elsewhere.
  MoveTo(15, 15);
  Frame();
  TakeLog();
  Press(15, 15);
  MoveTo(100, 100);
  Frame();
  Release(100, 100);
  EXPECT_EQ(TakeLog(), (Log{"a.down", "a.out", "a.up"}));
  // A press on one button and a release on another.
  Press(15, 15);
  Release(65, 15);
  MoveTo(65, 15);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.down", "a.up", "b.over"}));
  // A slide off and back before the release still clicks.
  Press(65, 15);
  MoveTo(100, 100);
  Frame();
  MoveTo(65, 15);
  Frame();
  Release(65, 15);
  EXPECT_EQ(TakeLog(), (Log{"b.down", "b.out", "b.over", "b.up", "b.click"}));
}

TEST_F(TouchTest, APressOnNothingIsAMissclickAndItsReleaseDeliversNothing) {
  auto a = Button("a", 10, 10);
  Listen(*a);
  int misses = 0;
  double local = 0;
  auto counted = Stage().AddListener("missclick", [&](rt::Event& e) {
    ++misses;
    local = dynamic_cast<rt::MouseEvent&>(e).localX;
  });
  Press(100, 90);
  Release(15, 15);
  EXPECT_EQ(misses, 1);
  EXPECT_EQ(local, 100);
  EXPECT_TRUE(TakeLog().empty());
  // A button stop takes the press: no missclick, nothing below it.
  auto stop = Button("stop", 0, 0, 50, 50);
  Imitation::AddButtonStop(*stop);
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(misses, 1);
  EXPECT_TRUE(TakeLog().empty());
}

TEST_F(TouchTest, TheObjectDrawnOnTopTakesThePointerWhateverTheRegistrationOrder) {
  auto panel = Button("panel", 0, 0, 100, 100);
  auto low = Button("low", 10, 10, 40, 40);
  auto high = Button("high", 20, 20, 40, 40);
  auto inner = Button("inner", 5, 5, 10, 10, high.get());
  struct Case {
    double x, y;
    const char* winner;
  };
  Listen(*inner);
  Listen(*high);
  Listen(*low);
  Listen(*panel);
  for (const Case& c : {Case{15, 15, "low"}, {30, 30, "inner"}, {45, 45, "high"}, {80, 80, "panel"}}) {
    Press(c.x, c.y);
    Release(c.x, c.y);
    EXPECT_EQ(TakeLog(),
              (Log{std::string(c.winner) + ".down", std::string(c.winner) + ".up", std::string(c.winner) + ".click"}))
        << c.x << "," << c.y;
  }
  // An unregistered object above does not hide a registered one below it.
  Button("cover", 0, 0, 100, 100);
  Press(15, 15);
  EXPECT_EQ(TakeLog(), (Log{"low.down"}));
  Release(15, 15);
}

TEST_F(TouchTest, HiddenFrozenAndMaskedObjectsHoldTheirEntriesBack) {
  auto window = Button("window", 0, 0, 100, 100);
  auto button = Button("button", 10, 10, 20, 20, window.get());
  Listen(*window);
  Listen(*button);
  const auto tap = [&](double x, double y) {
    Press(x, y);
    Release(x, y);
    return TakeLog();
  };
  button->SetAlpha(0);
  EXPECT_EQ(tap(15, 15).front(), "button.down");  // transparent still takes the pointer
  button->SetVisible(false);
  EXPECT_EQ(tap(15, 15).front(), "window.down");
  button->SetVisible(true);
  Imitation::FreezeEvents(*window);
  EXPECT_EQ(tap(15, 15).front(), "window.down");  // the frozen object itself still responds
  Imitation::UnFreezeAllEvents();
  EXPECT_EQ(tap(15, 15).front(), "button.down");
  // A row outside its list's touch mask does not respond although it is visible.
  auto list = Button("list", 0, 40, 100, 60);
  auto row = Button("row", 0, 50, 100, 20, list.get());  // lies at 90..110 on the stage
  auto mask = Button("mask", 0, 40, 100, 60);
  Listen(*row);
  Imitation::AddEventMask(*mask, *list);
  EXPECT_TRUE(tap(50, 105).empty());
  EXPECT_EQ(tap(50, 95).front(), "row.down");
  Imitation::RemoveEventMask(*mask);
  EXPECT_EQ(tap(50, 105).front(), "row.down");
}

TEST_F(TouchTest, RegisteringAgainReplacesAndANullFunctionStillBlocks) {
  auto a = Button("a", 10, 10);
  auto below = Button("below", 0, 0, 50, 50);
  Imitation::rootmc->SetChildIndex(below.get(), 0);
  int first = 0, second = 0;
  Imitation::AddEventClick(*a, [&](TouchEvent&) { ++first; });
  Imitation::AddEventClick(
      *a, [&](TouchEvent& e) { second += int(e.params["step"].Number()); }, rt::Value::MakeRecord({{"step", 2}}));
  Imitation::AddEventClick(*below, [&](TouchEvent&) { first += 100; });
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 2);
  Imitation::AddEventClick(*a, nullptr);
  EXPECT_FALSE(TouchManager::Find(a.get())->usehandcursor);
  Press(15, 15);
  Release(15, 15);
  EXPECT_EQ(first, 0);  // the emptied entry keeps blocking
  EXPECT_EQ(second, 2);
  EXPECT_THROW(TouchManager::AddEventHandler(*a, "Doubletap", [](TouchEvent&) {}, {}), std::invalid_argument);
}

TEST_F(TouchTest, AHandlerKeepsStateInItsParams) {
  auto a = Button("a", 10, 10);
  std::vector<double> seen;
  rt::Value given = rt::Value::MakeRecord({{"count", 0}});
  Imitation::AddEventClick(
      *a,
      [&](TouchEvent& e) {
        seen.push_back(e.params["count"].Number());
        e.params.Set("count", e.params["count"].Number() + 1);
      },
      given);
  for (int i = 0; i < 3; ++i) {
    Press(15, 15);
    Release(15, 15);
  }
  EXPECT_EQ(seen, (std::vector<double>{0, 1, 2}));
  EXPECT_EQ(given["count"].Number(), 0);  // the caller's record was copied
}

TEST_F(TouchTest, AnEntryRemovedWhilePressedGetsItsUpButNoClick) {
  auto a = Button("a", 10, 10);
  Listen(*a);
  Press(15, 15);
  Imitation::RemoveEvents(a.get());
  Listen(*a);  // a new entry is not the pressed one
  Release(15, 15);
  EXPECT_EQ(TakeLog(), (Log{"a.down", "a.up"}));
}

TEST_F(TouchTest, ACoverOverTheStillPointerTakesTheHoverAtTheNextUpdate) {
  auto a = Button("a", 10, 10);
  Listen(*a);
  MoveTo(15, 15);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.over"}));
  auto plain = Button("plain", 0, 0, 50, 50);
  Frame();
  EXPECT_TRUE(TakeLog().empty());  // a cover without an entry changes nothing
  auto cover = Button("cover", 0, 0, 50, 50);
  Listen(*cover);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.out", "cover.over"}));
}

TEST_F(TouchTest, AHoverAtRestGoesOutAtTheFirstFrameAfterAnyChangeThatTakesItsButtonAway) {
  struct Scene {
    std::shared_ptr<rt::Sprite> window, a, below, mask, cover, holder, held;
  };
  // Each change, made after several frames at rest, leaves the pointer off "a" or off what it
  // may hit: some change the tree, some only the touch tables.
  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
      {"a moved away", [](Scene& s) { s.a->SetX(60); }},
      {"a hidden", [](Scene& s) { s.a->SetVisible(false); }},
      {"a made smaller",
       [](Scene& s) {
         s.a->GetGraphics().Clear();
         s.a->GetGraphics().BeginFill(0x808080);
         s.a->GetGraphics().DrawRect(0, 0, 2, 2);
       }},
      {"a taken off", [](Scene& s) { s.window->RemoveChild(s.a.get()); }},
      {"the window closed to the pointer", [](Scene& s) { s.window->SetMouseEnabled(false); }},
      {"the window frozen", [](Scene& s) { Imitation::FreezeEvents(*s.window); }},
      {"a mask given to the window", [](Scene& s) { Imitation::AddEventMask(*s.mask, *s.window); }},
      {"the one below brought on top",
       [](Scene& s) { Imitation::rootmc->SetChildIndex(s.below.get(), Imitation::rootmc->NumChildren() - 1); }},
      {"an entry on top slid in under the pointer", [](Scene& s) { s.cover->SetPosition(0, 0); }},
      {"an entry on top grown under the pointer",
       [](Scene& s) {
         s.cover->GetGraphics().Clear();
         s.cover->GetGraphics().BeginFill(0x808080);
         s.cover->GetGraphics().DrawRect(-200, -200, 240, 240);
       }},
      {"the holder of an entry on top moved under the pointer", [](Scene& s) { s.holder->SetPosition(0, 0); }},
      {"an entry on top added under the pointer",
       [](Scene& s) {
         auto added = rt::Make<rt::Sprite>();
         added->GetGraphics().BeginFill(0x808080);
         added->GetGraphics().DrawRect(0, 0, 40, 40);
         Imitation::AddEventMouseOver(*added, [](TouchEvent&) {});
         s.holder->AddChild(added);
         added->SetPosition(-190, -190);
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    StopMirror();
    StartMirror(Path::Sprites);
    Scene s;
    s.below = Button("below", 0, 0, 50, 50);
    s.window = Button("window", 0, 0, 100, 100);
    s.a = Button("a", 10, 10, 20, 20, s.window.get());
    s.mask = Button("mask", 60, 60, 10, 10);
    s.cover = Button("cover", 200, 200, 40, 40);
    s.holder = Button("holder", 200, 200, 10, 10);
    s.held = Button("held", 0, 0, 40, 40, s.holder.get());
    for (const auto& entry : {s.a, s.below, s.cover, s.held}) Listen(*entry);
    MoveTo(15, 15);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(TakeLog(), (Log{"a.over"}));
    change(s);
    Frame();
    const Log log = TakeLog();
    EXPECT_EQ(log.empty() ? "" : log.front(), "a.out");
  }
}

TEST_F(TouchTest, ChangesAwayFromAStillPointerKeepItsHoverAndOneUnderItGivesTheRollover) {
  auto a = Button("a", 10, 10);
  auto cover = Button("cover", 200, 200, 40, 40);
  auto holder = Button("holder", 300, 100, 10, 10);
  auto held = Button("held", 0, 0, 40, 40, holder.get());
  auto beside = Button("beside", 40, 40, 10, 10, a.get());  // inside a, away from the pointer
  for (const auto& entry : {a, cover, held}) Listen(*entry);
  MoveTo(15, 15);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.over"}));
  // Entries drawn above the hovered one move about at every frame, away from the pointer, and a
  // part of the hovered one changes: the hover stays.
  for (int i = 0; i < 6; ++i) {
    cover->SetPosition(200 + 10 * i, 200 - 10 * i);
    holder->SetPosition(300 - 10 * i, 100);
    beside->SetAlpha(0.5 + 0.05 * i);
    Frame();
  }
  EXPECT_TRUE(TakeLog().empty());
  EXPECT_EQ(TouchManager::FindHandlerAt(15, 15), TouchManager::Find(a.get()));
  // The one that comes under the pointer takes it at the next frame.
  holder->SetPosition(0, 0);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"a.out", "held.over"}));
  holder->SetPosition(300, 100);
  Frame();
  EXPECT_EQ(TakeLog(), (Log{"held.out", "a.over"}));
}

TEST_F(TouchTest, AnEntryAboveTheHoverThatComesUnderTheStillPointerTakesIt) {
  struct Scene {
    std::shared_ptr<rt::Sprite> holder, cover, part;
  };
  // The entry above is measured at every frame at rest, its rectangle kept while its subtree
  // keeps its mark: each change, inside it or above it, brings it under the pointer.
  const std::vector<std::pair<const char*, std::function<void(Scene&)>>> changes = {
      {"its part grown",
       [](Scene& s) {
         s.part->GetGraphics().Clear();
         s.part->GetGraphics().BeginFill(0x808080);
         s.part->GetGraphics().DrawRect(-60, -60, 70, 70);
       }},
      {"its part moved", [](Scene& s) { s.part->SetPosition(-48, -48); }},
      {"a part added", [&](Scene& s) { Button("added", -50, -50, 10, 10, s.cover.get()); }},
      {"a mask from outside moved over its part",
       [&](Scene& s) {
         auto large = Button("large", -60, -60, 80, 80, s.part.get());
         auto mask = Button("mask", 200, 200, 30, 30);
         large->SetMask(mask);
         for (int i = 0; i < 4; ++i) Frame();
         EXPECT_EQ(TakeLog(), Log{}) << "the mask keeps the part away from the pointer";
         mask->SetPosition(0, 0);
       }},
      {"its holder moved", [](Scene& s) { s.holder->SetPosition(-50, -50); }},
      {"its holder scaled", [](Scene& s) { s.holder->SetScale(0.2); }},
      {"its holder turned",
       [](Scene& s) {
         s.holder->SetRotation(180);
         s.holder->SetPosition(90, 90);
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    StopMirror();
    StartMirror(Path::Sprites);
    auto a = Button("a", 10, 10);
    Scene s;
    s.holder = Button("holder", 0, 0, 1, 1);
    s.cover = Button("cover", 60, 60, 20, 20, s.holder.get());
    s.part = Button("part", 5, 5, 5, 5, s.cover.get());
    Listen(*a);
    Listen(*s.cover);
    MoveTo(15, 15);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(TakeLog(), (Log{"a.over"}));
    change(s);
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"a.out", "cover.over"}));
  }
}

TEST_F(TouchTest, ADragFollowsThePointerInsideItsRectangle) {
  auto thumb = Button("thumb", 50, 20, 10, 10);
  Frame();
  MoveTo(55, 25);
  Frame();
  Imitation::StartDrag(*thumb, {50, 0, 0, 100});
  int moves = 0;
  auto counted = Stage().AddListener(rt::events::MOUSE_MOVE, [&](rt::Event&) { ++moves; });
  MoveTo(90, 60);
  moves = 0;
  Frame();
  EXPECT_EQ(thumb->X(), 50);  // a rectangle of width 0 holds it on a vertical line
  EXPECT_EQ(thumb->Y(), 55);
  Frame();
  EXPECT_EQ(moves, 2);  // a pointer move every frame, even with the pointer still
  MoveTo(90, 500);
  Frame();
  EXPECT_EQ(thumb->Y(), 100);
  Imitation::StopDrag();
  MoveTo(90, 10);
  Frame();
  EXPECT_EQ(thumb->Y(), 100);
}

TEST_F(TouchTest, LocalCoordinatesAreInTheTargetsOwnUnits) {
  auto holder = rt::Make<rt::Sprite>();
  holder->SetPosition(20, 10);
  holder->SetScale(2);
  Imitation::rootmc->AddChild(holder);
  auto a = Button("a", 5, 5, 10, 10, holder.get());
  double lx = 0, ly = 0;
  Imitation::AddEventClick(*a, [&](TouchEvent& e) {
    lx = e.localX;
    ly = e.localY;
    EXPECT_EQ(e.target, a);
  });
  Press(36, 26);
  Release(36, 26);
  EXPECT_DOUBLE_EQ(lx, 3);
  EXPECT_DOUBLE_EQ(ly, 3);
}

TEST_F(TouchTest, DeletingAGroupDropsItsEntriesAndThoseOutsideTheRoot) {
  auto window = Button("window", 0, 0, 100, 100);
  auto inside = Button("inside", 10, 10, 10, 10, window.get());
  auto other = Button("other", 110, 10);
  auto gone = Button("gone", 110, 50);
  for (auto* o : {window.get(), inside.get(), other.get(), gone.get()}) Listen(*o);
  auto mask = Button("mask", 0, 0, 10, 10, window.get());
  Imitation::AddEventMask(*mask, *inside);
  Imitation::FreezeEvents(*window);
  Imitation::rootmc->RemoveChild(gone.get());
  Imitation::DeleteEventGroup(*window);
  EXPECT_EQ(TouchManager::HandlerCount(), 1u);
  EXPECT_NE(TouchManager::Find(other.get()), nullptr);
  EXPECT_EQ(TouchManager::MaskCount(), 0u);
  EXPECT_EQ(TouchManager::FrozenCount(), 1u);  // freezes stay
}

// A window is made a frame before it is shown, out of the tree meanwhile: a close of another
// window in that frame dropped its buttons' entries, and once shown its buttons took no taps.
TEST_F(TouchTest, AnObjectOnItsWayInKeepsItsEntriesWhenAGroupIsDeleted) {
  auto window = Button("window", 0, 0, 100, 100);
  auto made = rt::Make<rt::Sprite>();
  auto button = Button("button", 10, 10, 20, 20, made.get());
  Listen(*button);
  Imitation::KeepEventsAside(*made);
  Imitation::DeleteEventGroup(*window);
  EXPECT_NE(TouchManager::Find(button.get()), nullptr) << "kept while on its way in";
  Imitation::rootmc->AddChild(made);
  Imitation::EndKeepEventsAside(*made);
  Press(15, 15);
  Release(15, 15);
  EXPECT_NE(std::find(log_.begin(), log_.end(), "button.click"), log_.end()) << "tapped once shown";
  // Given up on its way, it is swept like any object outside the tree.
  Imitation::rootmc->RemoveChild(made.get());
  Imitation::DeleteEventGroup(*window);
  EXPECT_EQ(TouchManager::Find(button.get()), nullptr);
}

}  // namespace
}  // namespace syscode
