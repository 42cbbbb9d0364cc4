/*
 * Pins down how the display tree behaves when children are added, removed and moved, how bounds
 * and sizes follow from the matrices between an object and the space asked for, and how colour and
 * filter state is derived. It also fixes the order in which events reach listeners, including
 * listeners that change the tree or the listener list while a dispatch runs. Every test builds its
 * own small tree, so none depends on another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Container.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"

namespace rt {
namespace {

// Filled without a line style, so its bounds are exactly w by h from the origin.
std::shared_ptr<Shape> Box(double w, double h) {
  auto s = Make<Shape>();
  s->GetGraphics().BeginFill(0xff0000);
  s->GetGraphics().DrawRect(0, 0, w, h);
  return s;
}

// The tolerance absorbs the rounding of sine and cosine in rotated matrices.
void ExpectRect(const Rect& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(TreeTest, AddedAndRemovedBubbleAndStageEventsReachTheSubtree) {
  auto stage = Make<Stage>(800, 480);
  auto panel = Make<Sprite>();
  auto button = Make<Sprite>();
  // Done before any listener exists and off the stage, so the log later holds only what moving the
  // panel causes.
  panel->AddChild(button);
  std::vector<std::string> log;
  // The connections are declared after the log they write to, and so are gone before it is.
  ScopedConnection a = stage->AddListener(events::ADDED, [&](Event& e) {
    log.push_back(std::string("added ") + (e.Target() == panel.get() ? "panel" : "other"));
  });
  ScopedConnection b = button->AddListener(events::ADDED_TO_STAGE, [&](Event&) { log.push_back("button on stage"); });
  ScopedConnection c =
      button->AddListener(events::REMOVED_FROM_STAGE, [&](Event&) { log.push_back("button off stage"); });
  ScopedConnection d = stage->AddListener(events::REMOVED, [&](Event&) { log.push_back("removed"); });
  stage->AddChild(panel);
  EXPECT_EQ(button->GetStage(), stage.get());
  stage->RemoveChild(panel.get());
  EXPECT_EQ(button->GetStage(), nullptr);
  // Each bubbling event comes before the stage event it goes with. The button logs no "added" of
  // its own, as only its ancestor moved.
  EXPECT_EQ(log, (std::vector<std::string>{"added panel", "button on stage", "removed", "button off stage"}));
}

TEST(TreeTest, ChildrenByIndexAndNameAndMovesBetweenParents) {
  auto a = Make<Sprite>();
  auto b = Make<Sprite>();
  auto x = Box(10, 10);
  x->SetName("X");
  auto y = Box(10, 10);
  a->AddChild(x);
  a->AddChildAt(y, 0);
  EXPECT_EQ(a->ChildAt(0), y);
  // An index past the end gives null and does not throw.
  EXPECT_EQ(a->ChildAt(5), nullptr);
  EXPECT_EQ(a->ChildByName("X"), x);
  a->RememberName("X", x);
  b->AddChild(x);  // moving takes it out of the first parent
  EXPECT_EQ(a->NumChildren(), 1);
  EXPECT_EQ(x->Parent(), b.get());
  EXPECT_EQ(a->ChildByName("X"), x) << "a remembered name stays reachable after a move";
  a->AddChild(b);
  b->AddChild(a);  // would make a cycle: refused
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a->Find("X"), x);
}

TEST(TreeTest, AParentIsHeldWeaklyAndChildrenStrongly) {
  auto parent = Make<Sprite>();
  auto child = Box(1, 1);
  parent->AddChild(child);
  std::weak_ptr<Sprite> weak = parent;
  // This is the last strong reference, so the parent goes only if the child holds none back to it.
  parent.reset();
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(child->Parent(), nullptr);
}

TEST(TreeTest, BoundsInAnySpaceWithScaleRotationAndMirroring) {
  auto root = Make<Sprite>();
  auto holder = Make<Sprite>();
  auto box = Box(100, 50);
  root->AddChild(holder);
  holder->AddChild(box);
  holder->SetPosition(10, 20);
  box->SetScaleX(-1);  // mirrored: the box now extends to the left of its origin
  // In the holder the mirrored box spans -100 to 0; the holder's x of 10 makes that -90 to 10.
  ExpectRect(box->GetBounds(root.get()), -90, 20, 100, 50);
  box->SetScaleX(1);
  box->SetRotation(90);
  // A quarter turn takes (x, y) to (-y, x), so 100 by 50 becomes -50 to 0 across and 0 to 100
  // down.
  ExpectRect(box->GetBounds(holder.get()), -50, 0, 50, 100);
  // Asking in a descendant's space applies the inverse matrices, which undoes the rotation and the
  // holder's offset.
  ExpectRect(root->GetBounds(box.get()), 0, 0, 100, 50);
  // Width is measured in the parent's space, after rotation: hence 50, not 100.
  EXPECT_NEAR(box->Width(), 50, 1e-9);
  box->SetRotation(0);
  box->SetWidth(200);
  EXPECT_NEAR(box->ScaleX(), 2, 1e-9);
  // With the scale of 2 still set: 1 * 2 + 10 = 12 across and 1 + 20 = 21 down.
  const Point p = box->LocalToGlobal({1, 1});
  EXPECT_NEAR(p.x, 12, 1e-9);
  EXPECT_NEAR(p.y, 21, 1e-9);
  EXPECT_NEAR(box->GlobalToLocal(p).x, 1, 1e-9);
}

TEST(TreeTest, SizesOfMirroredObjectsAndBoundsWithoutStrokes) {
  auto box = Box(100, 50);
  box->SetScaleX(-2);
  EXPECT_NEAR(box->Width(), 200, 1e-9);
  box->SetWidth(50);
  EXPECT_NEAR(box->ScaleX(), -0.5, 1e-9) << "setting the width keeps the mirroring";
  box->SetHeight(100);
  EXPECT_NEAR(box->ScaleY(), 2, 1e-9);

  auto framed = Make<Shape>();
  framed->GetGraphics().SetLineStyle({4, 0x33200f});
  framed->GetGraphics().BeginFill(0xffffff);
  framed->GetGraphics().DrawRect(0, 0, 10, 10);
  // The line of 4 straddles the edge, 2 on each side, so 10 grows to 14; GetRect leaves the line
  // out.
  ExpectRect(framed->GetBounds(nullptr), -2, -2, 14, 14);
  ExpectRect(framed->GetRect(nullptr), 0, 0, 10, 10);
}

TEST(TreeTest, AMatrixWithSkewSurvivesUntilScaleOrRotationIsSet) {
  auto box = Box(10, 10);
  const Matrix skew{1, 0, 0.5, 1, 3, 4};
  box->SetMatrix(skew);
  EXPECT_EQ(box->GetMatrix(), skew);
  // Setting a position replaces only the translation; the other matrix entries stay.
  box->SetX(7);
  EXPECT_EQ(box->GetMatrix().c, 0.5);
  // From here the matrix is built anew from scale and rotation, so the 0.5 in c is lost while x
  // stays 7.
  box->SetScaleX(2);  // scale and rotation setters express no skew
  const Matrix plain = box->GetMatrix();
  EXPECT_EQ(plain.a, 2);
  EXPECT_EQ(plain.c, 0);
  EXPECT_EQ(plain.tx, 7);
}

TEST(TreeTest, ListenersRemovingThemselvesAndDroppingTheirTarget) {
  auto parent = Make<Sprite>();
  auto child = Make<Sprite>();
  parent->AddChild(child);
  int bubbled = 0;
  ScopedConnection c = parent->AddListener("ping", [&](Event&) { ++bubbled; });
  // Declared ahead of its assignment so that the listener can capture it and disconnect itself.
  Connection self;
  self = child->AddListener("ping", [&](Event&) {
    self.Disconnect();
    parent->RemoveChild(child.get());
    child.reset();  // the dispatch pins the target
  });
  Event ping("ping", true);
  std::weak_ptr<Sprite> weak = child;
  child->Dispatch(ping);
  // The parent still hears the event though the child left it in mid-dispatch: the path upwards
  // was settled beforehand.
  EXPECT_EQ(bubbled, 1);
  EXPECT_TRUE(weak.expired());
}

TEST(TreeTest, ListenersChangedDuringADispatchTakeEffectFromTheNextOne) {
  auto parent = Make<Sprite>();
  auto child = Make<Sprite>();
  parent->AddChild(child);
  std::vector<std::string> heard;
  Connection first, second, added;
  // The last argument asks for the capture phase, so the parent hears this before the child's own
  // listeners.
  ScopedConnection capture = parent->AddListener(
      "tick", [&](Event&) { heard.push_back("capture"); }, true);
  first = child->AddListener("tick", [&](Event&) {
    heard.push_back("first");
    first.Disconnect();
    second.Disconnect();
    // Priority 1 puts this one ahead of "third" in the next dispatch, although it was added later.
    added = child->AddListener(
        "tick", [&](Event&) { heard.push_back("added"); }, false, 1);
  });
  second = child->AddListener("tick", [&](Event&) { heard.push_back("second"); });
  ScopedConnection third = child->AddListener("tick", [&](Event&) { heard.push_back("third"); });
  child->Dispatch("tick");
  EXPECT_EQ(heard, (std::vector<std::string>{"capture", "first", "third"}))
      << "one removed during the dispatch is not called, one added then waits for the next";
  heard.clear();
  child->Dispatch("tick");
  EXPECT_EQ(heard, (std::vector<std::string>{"capture", "added", "third"}));
  heard.clear();
  capture.Disconnect();
  added.Disconnect();
  child->Dispatch("tick");
  EXPECT_EQ(heard, std::vector<std::string>{"third"});
  third.Disconnect();
  EXPECT_FALSE(child->HasListener("tick"));
}

TEST(TreeTest, ConcatenatedColourTransformIncludesAlpha) {
  auto outer = Make<Sprite>();
  auto inner = Box(1, 1);
  outer->AddChild(inner);
  outer->SetAlpha(0.5);
  inner->SetColorTransform(ColorTransform{1, 1, 1, 0.5, 10, 0, 0, 0});
  const ColorTransform ct = inner->ConcatenatedColorTransform();
  // The alphas multiply, 0.5 * 0.5 = 0.25; the red offset stays 10 because the outer red
  // multiplier is 1.
  EXPECT_DOUBLE_EQ(ct.alphaMultiplier, 0.25);
  EXPECT_DOUBLE_EQ(ct.redOffset, 10);
}

TEST(TreeTest, AnObjectWithFiltersCountsAsCached) {
  auto box = Box(4, 4);
  EXPECT_FALSE(box->CacheAsBitmap());
  box->SetFilters({Filter::Glow(0xffffff, 1, 4, 4)});
  // Nothing here sets the flag itself: it follows the filter list, both when filled and when
  // emptied.
  EXPECT_TRUE(box->CacheAsBitmap());
  box->SetFilters({});
  EXPECT_FALSE(box->CacheAsBitmap());
}

}  // namespace
}  // namespace rt
