/*
 * Feeds a text field with typed text, keys, compositions and pointer events, and checks its text,
 * caret, selection, scrolling and events. The fixture gives each test a focused input field of 300
 * by 40 on a virtual clock, and counts CHANGE events in `changed`. User edits go through
 * HandleTextInput and Press and are counted; SetText and ReplaceSelectedText are edits by code and
 * are not. Indices count characters rather than bytes, so an accented letter is one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

#include "runtime/display/BitmapData.h"
#include "runtime/loop/Loop.h"
#include "runtime/text/Clipboard.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

class EditTest : public ::testing::Test {
 protected:
  EditTest() {
    field->SetType(TextType::Input);
    field->SetWidth(300);
    field->SetHeight(40);
    field->SetFocused(true);
    changes = field->AddListener(events::CHANGE, [this](Event&) { ++changed; });
  }

  // Sends the key press alone. The text that a key would type has to be sent through
  // HandleTextInput.
  void Press(Key key, bool ctrl = false, bool shift = false) {
    KeyboardEvent e(events::KEY_DOWN, key);
    e.ctrl = ctrl;
    e.shift = shift;
    field->HandleKey(e);
  }
  // A letter's key code is the value of its lower-case character, hence the cast.
  void Ctrl(char letter) { Press(static_cast<Key>(letter), true); }

  VirtualClock clock;
  Loop loop{clock};
  std::shared_ptr<TextField> field = Make<TextField>();
  int changed = 0;
  Connection changes;
};

TEST_F(EditTest, TypingInsertsAtTheCaretAndSendsOneChangePerEdit) {
  field->HandleTextInput("Bonjour");
  EXPECT_EQ(field->Text(), "Bonjour");
  EXPECT_EQ(field->CaretIndex(), 7);
  EXPECT_EQ(changed, 1);
  field->SetSelection(3, 3);
  field->HandleTextInput("··");
  EXPECT_EQ(field->Text(), "Bon··jour");
  EXPECT_EQ(field->CaretIndex(), 5);
  // With the caret at 5, Backspace takes the second dot and Delete the "j" after it. With the two
  // insertions that makes four changes.
  Press(Key::Backspace);
  Press(Key::Delete);
  EXPECT_EQ(field->Text(), "Bon·our");
  EXPECT_EQ(changed, 4);
  field->SetText("du code");
  field->ReplaceSelectedText("sans événement ");
  EXPECT_EQ(changed, 4);
}

TEST_F(EditTest, DynamicFieldsTakeNoTyping) {
  field->SetType(TextType::Dynamic);
  field->HandleTextInput("x");
  Press(Key::Backspace);
  EXPECT_EQ(field->Text(), "");
  EXPECT_EQ(changed, 0);
}

TEST_F(EditTest, RestrictKeepsOnlyTheAllowedCharacters) {
  struct Case {
    const char* restrict;
    const char* typed;
    const char* kept;
  };
  // A leading ^ allows everything but what follows, and a later ^ excludes from what came before:
  // "a-z^q" keeps "uiz" of "quiz". A backslash makes - or ^ an ordinary character. Case and
  // accents count: "é" in the list does not let "É" through, and the space is lost as well unless
  // listed.
  const Case cases[] = {
      {"0-9", "a1b2", "12"},
      {"^0-9", "a1b2", "ab"},
      {"a-z^q", "quiz", "uiz"},
      {"\\-0-9", "-5x", "-5"},
      {"A-Z ", "AB cD", "AB D"},
      {"^\\^", "a^b", "ab"},
      {"a-zéèàç", "Élève çà", "lèveçà"},
      {"", "tout passe", "tout passe"},
  };
  for (const Case& c : cases) {
    field->SetText("");
    field->SetRestrict(c.restrict);
    field->HandleTextInput(c.typed);
    EXPECT_EQ(field->Text(), c.kept) << c.restrict;
  }
}

TEST_F(EditTest, MaxCharsCutsWhatDoesNotFit) {
  field->SetMaxChars(5);
  field->HandleTextInput("abcdefg");
  EXPECT_EQ(field->Text(), "abcde");
  // A full field takes nothing and sends no change.
  field->HandleTextInput("z");
  EXPECT_EQ(field->Text(), "abcde");
  EXPECT_EQ(changed, 1);
  field->SetSelection(1, 3);
  // The two selected characters, "bc", make room for two: "XY" goes in and "Z" is cut.
  field->HandleTextInput("XYZ");
  EXPECT_EQ(field->Text(), "aXYde");
  // The limit holds for typing only; code may store all 17 characters.
  field->SetText("code may set more");
  EXPECT_EQ(field->Length(), 17);
}

TEST_F(EditTest, TypingReplacesTheSelection) {
  field->SetText("une petite carte");
  field->SetSelection(4, 10);
  field->HandleTextInput("grande");
  EXPECT_EQ(field->Text(), "une grande carte");
  // "grande" has six letters and starts at 4, so the caret ends at 10 with nothing selected.
  EXPECT_EQ(field->SelectionBegin(), 10);
  EXPECT_EQ(field->SelectionEnd(), 10);
}

TEST_F(EditTest, ACancelledTextInputKeepsTheTextOut) {
  std::string offered;
  // TEXT_INPUT is sent before the text goes in and carries that text; preventing its default keeps
  // the text out and sends no CHANGE.
  auto veto = field->AddListener(events::TEXT_INPUT, [&](Event& e) {
    offered = static_cast<TextEvent&>(e).text;
    if (offered == "!") e.PreventDefault();
  });
  field->HandleTextInput("ok");
  field->HandleTextInput("!");
  EXPECT_EQ(offered, "!");
  EXPECT_EQ(field->Text(), "ok");
  EXPECT_EQ(changed, 1);
}

TEST_F(EditTest, DeadKeysAndInputMethodsComposeBeforeTheyCommit) {
  // A dead key shows its accent underlined at the caret; the committed letter replaces it.
  const char* const steps[][2] = {{"´", "É"},     {nullptr, "l"}, {"`", "è"},     {nullptr, "v"},
                                  {nullptr, "e"}, {nullptr, " "}, {nullptr, "ç"}, {"`", "à"}};
  // Each step holds the accent to compose first, or null for a letter typed directly, and then the
  // text to commit.
  for (const auto& step : steps) {
    if (step[0]) {
      const std::string before = field->Text();
      const double width = field->TextWidth();
      // The preedit widens what is drawn and pushes the caret past it, but Text() leaves it out
      // until the commit.
      field->HandleComposition(step[0], 1);
      EXPECT_EQ(field->Text(), before);
      EXPECT_GT(field->TextWidth(), width);
      EXPECT_GT(field->CaretRect().x, width);
    }
    field->HandleTextInput(step[1]);
  }
  EXPECT_EQ(field->Text(), "Élève çà");
  EXPECT_EQ(field->Length(), 8);
  // One change for each commit; the compositions send none.
  EXPECT_EQ(changed, 8);
}

TEST_F(EditTest, AnEmptyCompositionOrLosingTheFocusDropsThePreedit) {
  field->HandleTextInput("ab");
  const double width = field->TextWidth();
  field->HandleComposition("にほ", 2);
  EXPECT_GT(field->TextWidth(), width);
  field->HandleComposition("", 0);
  EXPECT_EQ(field->TextWidth(), width);
  field->HandleComposition("にほ", 2);
  // Losing the focus discards the preedit instead of committing it.
  field->SetFocused(false);
  EXPECT_EQ(field->TextWidth(), width);
  EXPECT_EQ(field->Text(), "ab");
}

TEST_F(EditTest, ClipboardCopiesCutsAndPastes) {
  // The clipboard is reached through Current() and not owned by the fixture, so the test starts by
  // setting its content.
  Clipboard::Current().Set("");
  field->SetText("Velmora");
  Ctrl('a');
  Ctrl('c');
  EXPECT_EQ(Clipboard::Current().Get(), "Velmora");
  field->SetSelection(0, 3);
  Ctrl('x');
  EXPECT_EQ(field->Text(), "mora");
  EXPECT_EQ(Clipboard::Current().Get(), "Vel");
  Press(Key::End);
  Ctrl('v');
  EXPECT_EQ(field->Text(), "moraVel");
  // The cut and the paste count as changes, the copy does not.
  EXPECT_EQ(changed, 2);
  Clipboard::Current().Set("deux\nlignes");
  Ctrl('v');
  // In a single-line field the pasted line break becomes a space.
  EXPECT_EQ(field->Text(), "moraVeldeux lignes");
}

TEST_F(EditTest, UndoTakesBackWordsAndEditsAndRedoDoesThemAgain) {
  field->SetText("Le");
  field->SetSelection(2, 2);
  field->HandleTextInput(" ");
  // Letters typed one after another join into one undo step, while the space before them and the
  // Backspace after them are steps of their own. The undos therefore give "Le roi", "Le " and
  // "Le".
  for (const char* letter : {"r", "o", "i"}) field->HandleTextInput(letter);
  Press(Key::Backspace);
  EXPECT_EQ(field->Text(), "Le ro");
  Ctrl('z');
  EXPECT_EQ(field->Text(), "Le roi");
  EXPECT_EQ(field->CaretIndex(), 6);
  Ctrl('z');
  EXPECT_EQ(field->Text(), "Le ");
  Ctrl('z');
  EXPECT_EQ(field->Text(), "Le");
  Ctrl('z');
  EXPECT_EQ(field->Text(), "Le") << "nothing before the text that code set";
  Ctrl('y');
  Ctrl('y');
  EXPECT_EQ(field->Text(), "Le roi");
  // Five edits, then three undos and two redos. The fourth undo found nothing to take back and
  // sent no change.
  EXPECT_EQ(changed, 5 + 5);
  field->HandleTextInput("!");
  // Ctrl+Shift+Z is redo as well. The Backspace was still waiting to be redone until the "!"
  // discarded it.
  Press(static_cast<Key>('z'), true, true);
  EXPECT_EQ(field->Text(), "Le roi!") << "a new edit ends what could be done again";
}

TEST_F(EditTest, PasswordsShowAMaskAndNeverLeaveByTheClipboard) {
  field->SetDisplayAsPassword(true);
  field->HandleTextInput("iiii");
  const double narrow = field->TextWidth();
  field->SetText("WWWW");
  // Four narrow letters and four wide ones come out equally wide because the mask is measured in
  // their place.
  EXPECT_EQ(field->TextWidth(), narrow);
  EXPECT_EQ(field->Text(), "WWWW");
  Clipboard::Current().Set("avant");
  Ctrl('a');
  Ctrl('c');
  // In a password field a cut does not even delete; otherwise the text would be lost without a
  // copy.
  Ctrl('x');
  EXPECT_EQ(Clipboard::Current().Get(), "avant");
  EXPECT_EQ(field->Text(), "WWWW");
}

TEST_F(EditTest, EnterMakesALineOnlyInMultilineFields) {
  field->HandleTextInput("a");
  Press(Key::Enter);
  EXPECT_EQ(field->Text(), "a");
  field->SetMultiline(true);
  Press(Key::Enter);
  field->HandleTextInput("b");
  EXPECT_EQ(field->Text(), "a\nb");
  EXPECT_EQ(field->NumLines(), 2);
  // The caret is at 3, the end of "a\nb"; Up puts it after the "a", at 1, and Down brings it back.
  Press(Key::Up);
  EXPECT_EQ(field->CaretIndex(), 1);
  Press(Key::Down);
  EXPECT_EQ(field->CaretIndex(), 3);
}

TEST_F(EditTest, UpAndDownKeepTheirAimOverAShortLine) {
  field->SetMultiline(true);
  // The lines span 0 to 12, 13 to 18 and 19 to 31. From 12, Down stops at 18 on the short line but
  // still aims at column 12, so the next Down reaches 31.
  field->SetText("longue ligne\ncourt\nlongue ligne");
  field->SetSelection(12, 12);
  Press(Key::Down);
  EXPECT_EQ(field->CaretIndex(), 18) << "the end of the short line";
  Press(Key::Down);
  EXPECT_EQ(field->CaretIndex(), 31);
  // Left goes to 30, which is column 11 and the new aim. The two Ups pass through the short line
  // and land at 11.
  Press(Key::Left);
  Press(Key::Up);
  Press(Key::Up);
  EXPECT_EQ(field->CaretIndex(), 11) << "a move across resets the aim";
}

TEST_F(EditTest, KeysMoveByCharacterAndWordAndExtendTheSelection) {
  field->SetText("la tour du roi");
  field->SetSelection(0, 0);
  // By word, Right stops at the end of a word (2, then 7) and Left at its start (3).
  Press(Key::Right, true);
  EXPECT_EQ(field->CaretIndex(), 2);
  Press(Key::Right, true);
  EXPECT_EQ(field->CaretIndex(), 7);
  Press(Key::Left, true);
  EXPECT_EQ(field->CaretIndex(), 3);
  Press(Key::Right, false, true);
  Press(Key::Right, false, true);
  EXPECT_EQ(field->SelectionBegin(), 3);
  EXPECT_EQ(field->SelectionEnd(), 5);
  // Without shift, an arrow first collapses the selection to its edge on that side, 3, rather than
  // moving on from the caret at 5.
  Press(Key::Left);
  EXPECT_EQ(field->CaretIndex(), 3);
  Press(Key::End, false, true);
  EXPECT_EQ(field->SelectionEnd(), 14);
  Press(Key::Home);
  EXPECT_EQ(field->CaretIndex(), 0);
  Press(Key::End);
  // Ctrl+Backspace removes "roi" and leaves the space before it.
  Press(Key::Backspace, true);
  EXPECT_EQ(field->Text(), "la tour du ");
}

TEST_F(EditTest, EndStopsBeforeTheSpaceWhereALineWraps) {
  field->SetWordWrap(true);
  field->SetMultiline(true);
  field->SetWidth(120);
  field->SetText("une phrase assez longue pour passer à la ligne");
  ASSERT_GT(field->NumLines(), 1);
  field->SetSelection(0, 0);
  Press(Key::End);
  // LineOffset(1) is the first character of the second line, and a caret there belongs to that
  // line. End therefore stops one earlier, before the space at the wrap.
  const int next = field->LineOffset(1);
  EXPECT_EQ(field->CaretIndex(), next - 1);
  EXPECT_EQ(field->Text()[static_cast<size_t>(next - 1)], ' ');
  EXPECT_LT(field->CaretRect().y, field->GetLineMetrics(0).height) << "the caret stays on the first line";
  // With ctrl, End goes to the end of the whole text.
  Press(Key::End, true);
  EXPECT_EQ(field->CaretIndex(), field->Length());
}

TEST_F(EditTest, ThePointerPlacesTheCaretDragsASelectionAndDoubleClickTakesAWord) {
  field->SetText("chateau fort");
  field->SetPosition(100, 50);
  const Rect f = field->CharBoundaries(8);
  const double y = 50 + f.y + f.height / 2;
  auto mouse = [&](const char* type, double x, bool down) {
    // Pointer events carry positions outside the field, which stands at (100, 50), while
    // CharBoundaries are relative to it; hence the 100 added here and the 50 in `y`.
    MouseEvent e(type, 100 + x, y, down);
    field->HandlePointer(e);
  };
  // One unit inside the left edge of the "f" is nearer its front, so the caret goes before it, at
  // 8.
  mouse(events::MOUSE_DOWN, f.x + 1, true);
  EXPECT_EQ(field->CaretIndex(), 8);
  mouse(events::MOUSE_MOVE, field->CharBoundaries(11).Right() + 0.5, true);
  // The release lies at the field's left edge, yet the selection stays as the last move left it.
  mouse(events::MOUSE_UP, 0, false);
  EXPECT_EQ(field->SelectionBegin(), 8);
  EXPECT_EQ(field->SelectionEnd(), 12);
  // A second apart, the next press starts a new click; the press 100 ms after that one makes the
  // double click, which selects "chateau", 0 to 7.
  clock.Advance(1000);
  mouse(events::MOUSE_DOWN, field->CharBoundaries(2).x + 1, true);
  mouse(events::MOUSE_UP, 0, false);
  clock.Advance(100);
  mouse(events::MOUSE_DOWN, field->CharBoundaries(2).x + 1, true);
  EXPECT_EQ(field->SelectionBegin(), 0);
  EXPECT_EQ(field->SelectionEnd(), 7);
}

// The ink around the caret's place: the caret's own, plus whatever glyph edge lies there.
int CaretInk(const TextField& field) {
  BitmapData picture(320, 60);
  picture.Draw(field);
  const Rect r = field.CaretRect();
  int ink = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.Bottom()); ++y) {
    // Adds up alpha, the top byte of each pixel. An opaque pixel gives 255, so the margin of 2000
    // used below is about eight full pixels. The right edge is included because a caret may cover
    // part of a further column.
    for (int x = static_cast<int>(r.x); x <= static_cast<int>(r.Right()); ++x) ink += picture.GetPixel32(x, y) >> 24;
  }
  return ink;
}

TEST_F(EditTest, TheCaretBlinksOnTheLoopsClockAndRestsAfterAnEdit) {
  field->HandleTextInput("abc");
  const int shown = CaretInk(*field);
  // The three checks fall 600, 1130 and 1660 ms after the edit, and find the caret hidden, shown
  // and hidden again.
  loop.RunFor(600);
  const int hidden = CaretInk(*field);
  EXPECT_GT(shown, hidden + 2000);
  loop.RunFor(530);
  EXPECT_EQ(CaretInk(*field), shown);
  loop.RunFor(530);
  EXPECT_EQ(CaretInk(*field), hidden);
  loop.RunFor(300);
  field->HandleTextInput("d");
  const int after_edit = CaretInk(*field);
  loop.RunFor(300);
  EXPECT_EQ(CaretInk(*field), after_edit) << "the caret rests after an edit";
  field->SetFocused(false);
  // Without the focus no caret is drawn, so its ink is gone from the picture.
  EXPECT_LT(CaretInk(*field), after_edit - 2000);
}

TEST_F(EditTest, ArabicTypedTextEndsAtTheLeftWhereTheCaretStandsAndArrowsMoveOnTheScreen) {
  // The text runs from right to left: the caret at index 3 stands at the left edge of the last
  // letter, which itself lies left of the first. Arrows follow the screen, so Right lowers the
  // index and Left raises it.
  field->HandleTextInput("\u0645\u0631\u062d");
  EXPECT_LT(field->CaretRect().x, field->CharBoundaries(2).x + 0.5);
  EXPECT_LT(field->CharBoundaries(2).x, field->CharBoundaries(0).x);
  Press(Key::Right);
  EXPECT_EQ(field->CaretIndex(), 2) << "right goes back towards the start of the word";
  Press(Key::Left);
  EXPECT_EQ(field->CaretIndex(), 3);
}

TEST_F(EditTest, CtrlWithAltTypesRatherThanActingAsAShortcut) {
  field->SetText("garde");
  field->SetSelection(5, 5);
  KeyboardEvent altgr(events::KEY_DOWN, static_cast<Key>('a'));
  altgr.ctrl = altgr.alt = true;
  field->HandleKey(altgr);
  // AltGr can arrive as ctrl and alt together. Had the key been taken for select all, the
  // selection would begin at 0.
  EXPECT_EQ(field->SelectionBegin(), 5);
  field->HandleTextInput("æ");
  EXPECT_EQ(field->Text(), "gardeæ");
}

TEST_F(EditTest, FocusChangesAreAnnounced) {
  std::vector<std::string> seen;
  auto in = field->AddListener(events::FOCUS_IN, [&](Event& e) { seen.push_back(e.Type()); });
  auto out = field->AddListener(events::FOCUS_OUT, [&](Event& e) { seen.push_back(e.Type()); });
  field->SetFocused(false);
  // The field has already lost the focus, so this second call announces nothing.
  field->SetFocused(false);
  field->SetFocused(true);
  EXPECT_EQ(seen, (std::vector<std::string>{events::FOCUS_OUT, events::FOCUS_IN}));
}

TEST_F(EditTest, TheCaretScrollsIntoViewInALongLine) {
  field->SetWidth(60);
  field->HandleTextInput("une ligne bien trop longue pour sa case");
  EXPECT_GT(field->ScrollH(), 0);
  // With the caret at the end of the text the field is scrolled as far as it goes, within about
  // one unit.
  EXPECT_NEAR(field->ScrollH(), field->MaxScrollH(), 1.01);
  Press(Key::Home);
  EXPECT_EQ(field->ScrollH(), 0);
}

TEST_F(EditTest, AnySequenceOfInputKeepsTheFieldWithinItsRules) {
  field->SetMultiline(true);
  field->SetWordWrap(true);
  field->SetMaxChars(40);
  field->SetRestrict("^#");
  const Key keys[] = {Key::Left,      Key::Right,  Key::Up,    Key::Down,   Key::Home,    Key::End,
                      Key::Backspace, Key::Delete, Key::Enter, Key::PageUp, Key::PageDown};
  // Besides ordinary text there are right-to-left letters, the forbidden "#", a lone first byte of
  // a two-byte character, a CR LF pair and a control character.
  const char* const typed[] = {"a", "é", "مر", " ", "#", "ab cd", "\xc3", "\r\n", "\x01"};
  // The seed is fixed, so a failing step comes back when the same build runs again.
  std::mt19937 random(11);
  for (int step = 0; step < 2000; ++step) {
    switch (random() % 5) {
      case 0: Press(keys[random() % std::size(keys)], random() % 2, random() % 2); break;
      case 1: field->HandleTextInput(typed[random() % std::size(typed)]); break;
      case 2: field->HandleComposition(random() % 2 ? "`" : "", 1); break;
      case 3: Ctrl("acxvzy"[random() % 6]); break;
      // Presses and moves land anywhere in the 300 by 40 field, with the button down and no
      // release ever sent, so drags go on across the other input.
      default: {
        MouseEvent e(random() % 2 ? events::MOUSE_DOWN : events::MOUSE_MOVE, random() % 300, random() % 40, true);
        field->HandlePointer(e);
      }
    }
    // These rules hold after each step, not only at the end, so the first input that breaks one
    // stops the test. Undo, redo and paste must respect the limit of 40 and the ban on "#" too.
    ASSERT_LE(field->Length(), 40);
    ASSERT_EQ(field->Text().find('#'), std::string::npos);
    ASSERT_GE(field->SelectionBegin(), 0);
    ASSERT_LE(field->SelectionEnd(), field->Length());
    const Rect caret = field->CaretRect();
    ASSERT_TRUE(std::isfinite(caret.x) && std::isfinite(caret.y));
  }
}

}  // namespace
}  // namespace rt
