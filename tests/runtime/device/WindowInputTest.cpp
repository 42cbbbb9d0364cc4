/*
 * Feeds SDL events made by hand to a hidden Window and checks which display objects hear of them.
 * HandleEvent takes each event, the input router finds the object under the pointer or the one
 * with the focus, and listeners record what arrives. Frames matter as well: changes under a still
 * pointer, and focus given in code, are noticed while the loop runs on its virtual clock. One test
 * works on a Stage without a window and compares the router's quick look for a target with a look
 * at everything.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "WindowTestVideo.h"
#include "runtime/device/Window.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

SDL_Event Button(uint32_t type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// With down set, the event says the left button is held, as during a drag.
SDL_Event Motion(int x, int y, bool down = false) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.state = down ? SDL_BUTTON_LMASK : 0;
  return e;
}

SDL_Event KeyDown(SDL_Keycode sym) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  return e;
}

// The event starts zeroed and at most one byte less than the buffer is copied, so the text always
// ends in a zero. start is used for composing events only.
SDL_Event Text(uint32_t type, const char* utf8, int start = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_TEXTINPUT) {
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  } else {
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    e.edit.start = start;
  }
  return e;
}

/// A window with a panel holding two overlapping buttons, "LOW" below "HIGH", and a log of the
/// pointer events each object receives as its target.
class WindowInputTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { KeepVideoUp(); }

  void SetUp() override {
    window_ = std::make_unique<Window>(loop_, HiddenPlainWindow(200, 120));
    // Not filled, so the panel has no drawing of its own and takes the pointer only on account of
    // what it contains.
    panel_ = Box("PANEL", 0, 0, 200, 120, false);
    window_->GetStage().AddChild(panel_);
    // LOW covers x 20 to 80 and y 20 to 60, HIGH x 50 to 110 and y 30 to 70. So (60, 40) lies in
    // both, (25, 25) in LOW alone and (100, 60) in HIGH alone; the tests use these points
    // throughout.
    low_ = Box("LOW", 20, 20, 60, 40);
    high_ = Box("HIGH", 50, 30, 60, 40);
    panel_->AddChild(low_);
    panel_->AddChild(high_);
  }

  /// A sprite with a filled rectangle that logs what it receives.
  std::shared_ptr<Sprite> Box(const std::string& name, double x, double y, double w, double h, bool filled = true) {
    auto box = Make<Sprite>();
    box->SetName(name);
    if (filled) {
      box->GetGraphics().BeginFill(0x808080);
      box->GetGraphics().DrawRect(0, 0, w, h);
    }
    box->SetPosition(x, y);
    for (const char* type : {events::MOUSE_DOWN, events::MOUSE_UP, events::CLICK, events::MOUSE_OVER, events::MOUSE_OUT,
                             events::MOUSE_WHEEL}) {
      // The name is captured by copy because the listener outlives this call. Only the target
      // phase is logged, so an event that bubbles from a button does not appear a second time for
      // the panel.
      connections_.push_back(box->AddListener(type, [this, name](Event& e) {
        if (e.Phase() == EventPhase::AtTarget) log_.push_back(name + " " + e.Type());
      }));
    }
    return box;
  }

  // No motion is sent first, so the press itself has to bring the mouseOver.
  void Tap(int x, int y) {
    Send(Button(SDL_MOUSEBUTTONDOWN, x, y));
    Send(Button(SDL_MOUSEBUTTONUP, x, y));
  }
  void Send(const SDL_Event& e) { window_->HandleEvent(e); }
  // Asks the router directly, without an event, so nothing is logged. The stage has an empty name,
  // so "" means that no object in it took the point.
  std::string TargetAt(double x, double y) { return InputRouter::TargetAt(window_->GetStage(), {x, y})->Name(); }

  VirtualClock clock_;
  Loop loop_{clock_};
  std::unique_ptr<Window> window_;
  std::shared_ptr<Sprite> panel_, low_, high_;
  std::vector<std::string> log_;
  // Declared last and so destroyed first: the listeners, which write to log_, are disconnected
  // while it still exists.
  std::vector<ScopedConnection> connections_;
};

TEST_F(WindowInputTest, ATapReachesTheTopmostChildAndBubblesToItsContainer) {
  std::vector<std::string> bubbled;
  // Hears the click on its way up from the button: Target stays HIGH while CurrentTarget is the
  // panel.
  auto listening = panel_->AddListener(events::CLICK, [&](Event& e) {
    bubbled.push_back(static_cast<DisplayObject*>(e.Target())->Name() + " via " +
                      static_cast<DisplayObject*>(e.CurrentTarget())->Name());
  });
  Tap(60, 40);  // where both buttons lie: the later child is on top
  EXPECT_EQ(log_, (std::vector<std::string>{"HIGH mouseOver", "HIGH mouseDown", "HIGH mouseUp", "HIGH click"}));
  EXPECT_EQ(bubbled, (std::vector<std::string>{"HIGH via PANEL"}));
}

TEST_F(WindowInputTest, ThePointerGoesToWhoeverTheTreeSaysTakesIt) {
  struct Case {
    const char* what;
    std::function<void()> change;  // reads the members anew, after each SetUp
    const char* target;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, "HIGH"},
      {"mouse children off", [this] { panel_->SetMouseChildren(false); }, "PANEL"},
      {"button mode", [this] { panel_->SetButtonMode(true); }, "PANEL"},
      {"top not mouse-enabled", [this] { high_->SetMouseEnabled(false); }, "LOW"},
      {"top hidden", [this] { high_->SetVisible(false); }, "LOW"},
      {"container hidden", [this] { panel_->SetVisible(false); }, ""},
      {"a shape on top belongs to its container",
       [this] {
         // Inside HIGH, which is at (50, 30), the cover spans x 55 to 65 and y 35 to 45 of the
         // stage, so the probed point is on it. A Shape takes no pointer events itself, so its
         // container is the target.
         auto cover = Make<Shape>();
         cover->GetGraphics().BeginFill(0);
         cover->GetGraphics().DrawRect(0, 0, 10, 10);
         cover->SetPosition(5, 5);
         high_->AddChild(cover);
       },
       "HIGH"},
      {"top masked away",
       [this] {
         // The mask shows HIGH only at x 100 to 110 and y 60 to 70. The probed point (60, 40) is
         // outside that, so LOW below takes it.
         auto mask = Make<Shape>();
         mask->GetGraphics().BeginFill(0);
         mask->GetGraphics().DrawRect(100, 60, 10, 10);
         panel_->AddChild(mask);
         high_->SetMask(mask);
       },
       "LOW"},
  };
  for (const Case& c : cases) {
    // Called by hand so that each case starts from a new tree and no change carries over to the
    // next. SetUp does not empty log_, which this test leaves unread.
    TearDown();
    SetUp();
    c.change();
    EXPECT_EQ(TargetAt(60, 40), c.target) << c.what;  // the stage has no name
  }
  EXPECT_EQ(TargetAt(150, 100), "");  // the panel has no drawing of its own: the stage takes it
}

TEST_F(WindowInputTest, LocalCoordinatesAreInTheTargetsOwnUnits) {
  panel_->SetPosition(100, 50);
  panel_->SetScale(2);
  // Empty until the listener runs, so a press that never arrives fails at the ASSERT and is not
  // taken for coordinates of zero.
  std::optional<Point> local;
  auto listening = low_->AddListener(events::MOUSE_DOWN, [&](Event& e) {
    auto& m = static_cast<MouseEvent&>(e);
    local = Point{m.localX, m.localY};
  });
  Send(Button(SDL_MOUSEBUTTONDOWN, 160, 100));  // (160 - 100) / 2 - 20 = 10, (100 - 50) / 2 - 20 = 5
  ASSERT_TRUE(local);
  EXPECT_DOUBLE_EQ(local->x, 10);
  EXPECT_DOUBLE_EQ(local->y, 5);
}

TEST_F(WindowInputTest, APressAndAReleaseOnDifferentObjectsMakeNoClick) {
  Send(Button(SDL_MOUSEBUTTONDOWN, 25, 25));
  // The button is held while the pointer leaves LOW for HIGH. The release then falls on another
  // object than the press, so neither gets a click.
  Send(Motion(100, 60, true));
  Send(Button(SDL_MOUSEBUTTONUP, 100, 60));
  EXPECT_EQ(log_, (std::vector<std::string>{"LOW mouseOver", "LOW mouseDown", "LOW mouseOut", "HIGH mouseOver",
                                            "HIGH mouseUp"}));
}

TEST_F(WindowInputTest, WhatMovesUnderAStillPointerGetsOverAndOut) {
  Send(Motion(60, 40));
  // No event tells of this change; the frames run below have to find that LOW now lies under the
  // pointer.
  high_->SetVisible(false);
  loop_.RunFor(50);
  SDL_Event leave{};
  leave.type = SDL_WINDOWEVENT;
  leave.window.event = SDL_WINDOWEVENT_LEAVE;
  leave.window.windowID = window_->Id();
  Send(leave);
  // HIGH is under the last known position again, but the pointer has left the window, so the log
  // must gain nothing.
  high_->SetVisible(true);
  loop_.RunFor(50);  // a pointer outside the window is over nothing
  EXPECT_EQ(log_, (std::vector<std::string>{"HIGH mouseOver", "HIGH mouseOut", "LOW mouseOver", "LOW mouseOut"}));
}

TEST_F(WindowInputTest, AStillPointerSeesChangesWhileEpochsAreClosedBetweenFrames) {
  // The mirror closes a change epoch at every frame, so an unchanged tree lets the router keep
  // its last look; a change after that must still be seen, however many still frames passed.
  ScopedConnection closing = loop_.AddFrameListener([] { DisplayObject::CloseChangeEpoch(); });
  Send(Motion(60, 40));
  // Many still frames pass here, so the router has had time to settle on its kept look before the
  // tree changes.
  loop_.RunFor(200);
  high_->SetVisible(false);
  loop_.RunFor(200);
  // Moved while hidden, HIGH then covers x 55 to 115, which still holds the pointer at 60.
  high_->SetX(55);
  high_->SetVisible(true);
  loop_.RunFor(200);
  EXPECT_EQ(log_, (std::vector<std::string>{"HIGH mouseOver", "HIGH mouseOut", "LOW mouseOver", "LOW mouseOut",
                                            "HIGH mouseOver"}));
}

TEST_F(WindowInputTest, AStillPointerSeesWhatItsOwnHoverChanged) {
  // The router's look at a still pointer is kept until the tree changes; a change made by the
  // handler of the hover that look brought must count as one, with no other look in between.
  high_->SetVisible(false);
  bool hid = false;
  ScopedConnection hide = high_->AddListener(events::MOUSE_OVER, [&](Event&) {
    // exchange returns the old value, so HIGH hides itself on its first hover only.
    if (!std::exchange(hid, true)) high_->SetVisible(false);
  });
  Send(Motion(60, 40));
  loop_.RunFor(200);
  // One run of frames has to bring the whole chain: LOW out, HIGH over, its handler hides it, HIGH
  // out, LOW over.
  high_->SetVisible(true);
  loop_.RunFor(200);
  EXPECT_EQ(log_, (std::vector<std::string>{"LOW mouseOver", "LOW mouseOut", "HIGH mouseOver", "HIGH mouseOut",
                                            "LOW mouseOver"}));
}

/// Who takes the pointer at each point of a grid over the stage.
std::vector<const DisplayObject*> TargetsOnGrid(Stage& stage) {
  // The pointers serve to compare identity. They own nothing, so they are good only while the tree
  // keeps its objects.
  std::vector<const DisplayObject*> targets;
  // Every third pixel in both directions, taken at its centre: on a 200 by 100 stage that is 67
  // columns by 34 rows. The half keeps the points off the edges of drawings at whole coordinates.
  for (int y = 0; y < stage.StageHeight(); y += 3) {
    for (int x = 0; x < stage.StageWidth(); x += 3)
      targets.push_back(InputRouter::TargetAt(stage, {x + 0.5, y + 0.5}).get());
  }
  return targets;
}

TEST(PointerLookTest, ALookThatPassesOverWhatTheLastPaintMeasuredFindsWhatALookAtEverythingFinds) {
  // The look passes over the subtrees that the last paint put away from the point; a background
  // set anew makes the next paint measure everything, and the look meanwhile probes all.
  auto stage = Make<Stage>(200, 100);
  BitmapData screen(200, 100, false);
  const auto box = [](double x, double y, double w, double h) {
    auto b = Make<Sprite>();
    b->GetGraphics().BeginFill(0x808080);
    b->GetGraphics().DrawRect(0, 0, w, h);
    b->SetPosition(x, y);
    return b;
  };
  // left stands alone, while panel carries a short subtree and a deep one, inner, deep and dot. A
  // change at the bottom thus has to be noticed through several ancestors.
  auto left = box(10, 10, 20, 20), panel = box(120, 20, 10, 10), right = box(0, 0, 30, 30);
  auto inner = Make<Sprite>(), deep = Make<Sprite>(), other = Make<Sprite>();
  auto dot = box(0, 0, 6, 6), spare = box(0, 0, 8, 8), mask = box(0, 0, 40, 40);
  auto shape = Make<Shape>();
  shape->GetGraphics().BeginFill(0xffffff);
  shape->GetGraphics().DrawRect(0, 0, 12, 12);
  stage->AddChild(left);
  stage->AddChild(panel);
  panel->AddChild(right);
  panel->AddChild(inner);
  inner->AddChild(deep);
  deep->AddChild(dot);
  stage->AddChild(other);
  other->SetPosition(100, 0);
  other->AddChild(shape);
  // The steps build on one another, so their order counts: dot leaves deep in the third step, and
  // spare takes its place in the fourth. Many of them put a drawing far from its parent's: dot at
  // (-100, 50), under a panel at (120, 20), lands at (20, 70) on the stage, well to the left of
  // the panel's own box.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing changed", [] {}},
      {"a move three levels down, out of the panel's bounds", [&] { dot->SetPosition(-100, 50); }},
      {"a child moved to another parent", [&] { other->AddChild(dot); }},
      {"a subtree changed while off the stage, then shown again",
       [&] {
         // The changes are made while inner is off the stage, so they must still count once it is
         // added back.
         panel->RemoveChild(inner.get());
         deep->AddChild(spare);
         spare->SetPosition(-60, 40);
         panel->AddChild(inner);
       }},
      {"an ancestor moved", [&] { inner->SetPosition(-30, 10); }},
      {"a drawing grown", [&] { right->GetGraphics().DrawRect(-50, 30, 80, 40); }},
      {"a shape's container closed to the pointer and one stacked over another",
       [&] {
         // The last index puts left on top, and at x 95 to 115 it covers the shape of the closed
         // container, which spans 100 to 112.
         other->SetMouseEnabled(false);
         stage->SetChildIndex(left.get(), stage->NumChildren() - 1);
         left->SetPosition(95, 0);
       }},
      {"a hidden ancestor shown again",
       [&] {
         panel->SetVisible(false);
         // Painted while the panel is hidden, so what this paint measured must not hide the panel
         // from the look once it is visible again.
         stage->Paint(screen);
         panel->SetVisible(true);
       }},
      {"a mask outside the masked subtree moved",
       [&] {
         stage->AddChild(mask);
         panel->SetMask(mask);
         stage->Paint(screen);
         // The mask was painted at 0 to 40 both ways and now spans x 100 to 140 and y 20 to 60,
         // over the panel. What the panel shows changes though nothing inside it did.
         mask->SetPosition(100, 20);
       }},
  };
  // Gives the first step a paint whose measurements the look can use.
  stage->Paint(screen);
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    // The first look has only the measurements from before the step, the second has fresh ones.
    // The third comes after the background is set anew and probes everything, so it is the answer
    // both others must match.
    const auto before_paint = TargetsOnGrid(*stage);
    stage->Paint(screen);
    const auto after_paint = TargetsOnGrid(*stage);
    stage->SetBackground(0);
    const auto everything = TargetsOnGrid(*stage);
    EXPECT_EQ(before_paint, everything);
    EXPECT_EQ(after_paint, everything);
    // Measures the tree again after the background change, so the next step does not start with a
    // look that probes all.
    stage->Paint(screen);
  }
}

TEST_F(WindowInputTest, TheWheelGoesToWhatLiesUnderThePointer) {
  int delta = 0;
  auto listening =
      panel_->AddListener(events::MOUSE_WHEEL, [&](Event& e) { delta = static_cast<MouseEvent&>(e).delta; });
  // The wheel event below is given no position, so this motion decides what lies under the
  // pointer.
  Send(Motion(25, 25));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -2;
  Send(wheel);
  // Only the last entry is looked at, as the motion has already logged a mouseOver.
  EXPECT_EQ(log_.back(), "LOW mouseWheel");
  EXPECT_EQ(delta, -2);  // bubbled to the panel
}

TEST_F(WindowInputTest, KeysGoToTheFocusAndEscapeIsTheBackKey) {
  std::vector<std::string> keys;
  auto on_stage = window_->GetStage().AddListener(events::KEY_DOWN, [&](Event& e) {
    auto& k = static_cast<KeyboardEvent&>(e);
    keys.push_back((k.key == Key::Back ? "back" : std::string(1, char(k.keyCode))) + " at " +
                   static_cast<DisplayObject*>(e.Target())->Name());
  });
  // Nothing has the focus yet, so the key goes to the stage, whose empty name leaves "back at "
  // with nothing after it.
  Send(KeyDown(SDLK_ESCAPE));
  window_->GetStage().SetFocus(low_);
  Send(KeyDown(SDLK_a));
  EXPECT_EQ(keys, (std::vector<std::string>{"back at ", "a at LOW"}));
}

TEST_F(WindowInputTest, DigitsComeAsDigitsFromTheTopRowTheNumberPadAndTheFrenchLayout) {
  std::string codes;
  auto on_stage = window_->GetStage().AddListener(
      events::KEY_DOWN, [&](Event& e) { codes += char(static_cast<KeyboardEvent&>(e).keyCode); });
  // A key as SDL reports it: the symbol of the layout, the place on the keyboard, and the
  // modifiers held. The expected codes show how they combine: "&" from the key of 1 gives "1" with
  // Shift and "&" without, 0xe0 from the key of 0 gives "0" with Caps Lock, and the number pad's 0
  // is a digit even without Num Lock.
  struct Case {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    uint16_t mod;
  };
  // The French layout's top row types "&" and "à" unshifted, "1" and "0" with Shift or Caps Lock.
  for (const Case& c : {Case{SDLK_7, SDL_SCANCODE_7, 0}, Case{SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM},
                        Case{SDLK_KP_0, SDL_SCANCODE_KP_0, 0}, Case{SDLK_AMPERSAND, SDL_SCANCODE_1, KMOD_LSHIFT},
                        Case{0xe0, SDL_SCANCODE_0, KMOD_CAPS}, Case{SDLK_AMPERSAND, SDL_SCANCODE_1, 0},
                        Case{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0}}) {
    SDL_Event key = KeyDown(c.sym);
    key.key.keysym.scancode = c.scancode;
    key.key.keysym.mod = c.mod;
    Send(key);
  }
  EXPECT_EQ(codes, "74010&\r");
}

TEST_F(WindowInputTest, TabGoesThroughTheFieldsOfAFormRowByRowAndEnterIsHeardButNotTyped) {
  const auto add_field = [&](double x, double y) {
    auto field = Make<TextField>();
    field->SetType(TextType::Input);
    field->SetPosition(x, y);
    field->SetWidth(40);
    field->SetHeight(20);
    window_->GetStage().AddChild(field);
    return field;
  };
  // Made out of the order they are read in: the row below first, and the right one before the left.
  auto below = add_field(10, 80);
  auto right = add_field(100, 12);
  // Two pixels higher than right, yet the two count as one row, read from left to right.
  auto left = add_field(10, 10);
  auto hidden = add_field(150, 80);
  hidden->SetVisible(false);
  left->SetText("kept");
  Send(KeyDown(SDLK_TAB));
  EXPECT_EQ(window_->GetStage().Focus(), left);
  EXPECT_EQ(left->SelectionBegin(), 0);
  EXPECT_EQ(left->SelectionEnd(), 4) << "its text is selected for typing over";
  Send(KeyDown(SDLK_TAB));
  EXPECT_EQ(window_->GetStage().Focus(), right);
  Send(KeyDown(SDLK_TAB));
  EXPECT_EQ(window_->GetStage().Focus(), below);
  Send(KeyDown(SDLK_TAB));
  EXPECT_EQ(window_->GetStage().Focus(), left) << "round again, past the hidden one";
  // Shift with Tab goes backwards, and from the first field it wraps round to the last one.
  SDL_Event back = KeyDown(SDLK_TAB);
  back.key.keysym.mod = KMOD_LSHIFT;
  Send(back);
  EXPECT_EQ(window_->GetStage().Focus(), below);

  std::vector<std::string> heard;
  auto on_text = window_->GetStage().AddListener(events::TEXT_INPUT,
                                                 [&](Event& e) { heard.push_back(static_cast<TextEvent&>(e).text); });
  Send(Text(SDL_TEXTINPUT, "ab"));
  // Return is sent as a key, yet the stage also hears it as the text "\n".
  Send(KeyDown(SDLK_RETURN));
  EXPECT_EQ(heard, (std::vector<std::string>{"ab", "\n"}));
  EXPECT_EQ(below->Text(), "ab") << "a single-line field keeps no line break";
  EXPECT_EQ(window_->GetStage().Focus(), below);
}

TEST_F(WindowInputTest, ATapOnAnInputFieldGivesItTheTypingUntilATapElsewhere) {
  auto field = Make<TextField>();
  field->SetType(TextType::Input);
  field->SetPosition(120, 70);
  field->SetWidth(70);
  field->SetHeight(30);
  window_->GetStage().AddChild(field);
  EXPECT_FALSE(SDL_IsTextInputActive());

  // The field covers x 120 to 190 and y 70 to 100, clear of both buttons.
  Tap(150, 80);
  EXPECT_EQ(window_->GetStage().Focus(), field);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_TRUE(SDL_IsTextInputActive());
  // An input method composes before it commits; a long composition comes in the extended event.
  const double caret_x = field->CaretRect().x;
  std::string long_composition;
  // Each "é" is two bytes in UTF-8, so this makes 40 bytes, more than the 32 that the text of an
  // ordinary composing event can hold.
  for (int i = 0; i < 20; ++i) long_composition += "é";
  SDL_Event composing{};
  composing.type = SDL_TEXTEDITING_EXT;
  // The event only points at the string, which must live until Send returns.
  composing.editExt.text = long_composition.data();
  // Counted in characters, not bytes: 20 puts the caret after the last "é", which the check on its
  // position below relies on.
  composing.editExt.start = 20;
  Send(composing);
  EXPECT_GT(field->CaretRect().x, caret_x + 40);
  Send(Text(SDL_TEXTEDITING, "É", 1));
  // Composed text moves the caret but is not part of the field's text until it is committed.
  EXPECT_EQ(field->Text(), "");
  Send(Text(SDL_TEXTINPUT, "Élève"));
  Send(Text(SDL_TEXTINPUT, " çàx"));
  // Removes the "x", the last character typed, and leaves the accented letters before it whole.
  Send(KeyDown(SDLK_BACKSPACE));
  EXPECT_EQ(field->Text(), "Élève çà");

  // This point is on LOW, which is no text field, so the focus goes to nothing at all.
  Tap(30, 30);
  EXPECT_FALSE(field->HasFocus());
  EXPECT_EQ(window_->GetStage().Focus(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  Send(Text(SDL_TEXTINPUT, "!"));
  EXPECT_EQ(field->Text(), "Élève çà");
}

TEST_F(WindowInputTest, FocusGivenInCodeStartsTextInputAtTheNextFrame) {
  auto field = Make<TextField>();
  field->SetType(TextType::Input);
  window_->GetStage().AddChild(field);
  window_->GetStage().SetFocus(field);
  // No event is sent here: the frames alone have to notice the focus and start text input.
  loop_.RunFor(50);
  EXPECT_TRUE(field->HasFocus());
  EXPECT_TRUE(SDL_IsTextInputActive());
  field->SetVisible(false);  // a hidden field cannot keep the keys
  loop_.RunFor(50);
  EXPECT_FALSE(field->HasFocus());
  EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowInputTest, TextFieldsCopyToAndPasteFromTheDesktopsClipboard) {
  Clipboard::Current().Set("Élève");
  // SDL hands over a copy that the caller has to free. The two halves of the test go in opposite
  // directions, first from Clipboard to SDL and then from SDL to Clipboard.
  char* text = SDL_GetClipboardText();
  EXPECT_STREQ(text, "Élève");
  SDL_free(text);
  SDL_SetClipboardText("çà");
  EXPECT_EQ(Clipboard::Current().Get(), "çà");
}

}  // namespace
}  // namespace rt
