/*
 * Checks how a driver finds things on the display tree by name, picks a point to tap and reads the
 * visible text. The fixture builds two windows with the same names inside, so a path alone is
 * ambiguous and the answer depends on stacking order and visibility. The tests then hide, move or
 * fade the windows and ask again. TapPoint works on an object that Find returned, and explains a
 * refusal through its last argument.
 */
#include "Checks.h"

#include <gtest/gtest.h>

#include "runtime/display/Sprite.h"
#include "runtime/text/TextField.h"

namespace drive {
namespace {

// The position is relative to the parent, and a box added later lies above its earlier siblings.
// The filled rectangle gives the otherwise empty sprite its size.
std::shared_ptr<rt::Sprite> Box(rt::Container& parent, const std::string& name, double x, double y, double w = 40,
                                double h = 20) {
  auto box = rt::Make<rt::Sprite>();
  box->SetName(name);
  box->GetGraphics().BeginFill(0x808080);
  box->GetGraphics().DrawRect(0, 0, w, h);
  box->SetPosition(x, y);
  parent.AddChild(box);
  return box;
}

std::shared_ptr<rt::TextField> Text(rt::Container& parent, const std::string& text) {
  auto field = rt::Make<rt::TextField>();
  field->SetText(text);
  parent.AddChild(field);
  return field;
}

/// A root with two windows, the second on top, each holding a panel with an OK button.
class ChecksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    back_ = Box(*root_, "WIN", 0, 0, 400, 300);
    front_ = Box(*root_, "WIN", 100, 50, 400, 300);
    for (auto* win : {back_.get(), front_.get()}) {
      auto panel = Box(*win, "PANEL", 10, 10, 200, 100);
      Box(*panel, "OK", 20, 30);
    }
  }
  const rt::Rect screen_{0, 0, 800, 480};
  std::shared_ptr<rt::Sprite> root_ = rt::Make<rt::Sprite>();
  std::shared_ptr<rt::Sprite> back_, front_;
};

TEST_F(ChecksTest, APathFindsTheTopmostVisibleMatchThroughLayersUnnamed) {
  // PANEL lies between the two but is not named: a path needs its names in order from the outside
  // in, not as direct parents. The reversed "OK/WIN" below therefore finds nothing.
  auto ok = Checks::Find(*root_, "WIN/OK");
  ASSERT_TRUE(ok);
  EXPECT_TRUE(front_->IsAncestorOf(ok.get()));
  EXPECT_EQ(Checks::Find(*root_, "PANEL/OK"), ok);
  front_->SetVisible(false);
  auto behind = Checks::Find(*root_, "WIN/PANEL/OK");
  ASSERT_TRUE(behind);
  EXPECT_TRUE(back_->IsAncestorOf(behind.get()));
  back_->SetVisible(false);
  EXPECT_TRUE(Checks::Find(*root_, "OK")) << "a hidden match is still found, so that a tap can say it is hidden";
  EXPECT_FALSE(Checks::Find(*root_, "WIN/CANCEL"));
  EXPECT_FALSE(Checks::Find(*root_, "OK/WIN"));
}

TEST_F(ChecksTest, ANameEndingInAStarMatchesEveryNameThatBeginsSo) {
  auto shields = Box(*root_, "SHIELDS", 0, 0, 100, 100);
  auto first = Box(*shields, "S1", 0, 0);
  auto second = Box(*shields, "S2", 50, 0);
  Box(*shields, "T3", 50, 50);
  // S2 was added after S1 and so lies above it. T3 is higher still, but its name does not begin
  // with S.
  EXPECT_EQ(Checks::Find(*root_, "SHIELDS/S*"), second) << "the topmost of those shown";
  second->SetVisible(false);
  EXPECT_EQ(Checks::Find(*root_, "SHIELDS/S*"), first);
  // The star also works in a step before the last: here it matches SHIELDS.
  EXPECT_EQ(Checks::Find(*root_, "S*/S1"), first);
  first->SetVisible(false);
  EXPECT_EQ(Checks::Find(*root_, "SHIELDS/S*"), second) << "then one hidden, so that a tap can say so";
  EXPECT_FALSE(Checks::Find(*root_, "SHIELDS/U*"));
  EXPECT_EQ(Checks::Find(*root_, "SHIELDS/S"), nullptr) << "without the star the name is whole";
}

TEST_F(ChecksTest, ATapLandsInTheMiddleOfWhatIsOnTheScreen) {
  std::string why;
  auto ok = Checks::Find(*root_, "OK");
  const auto point = Checks::TapPoint(*root_, *ok, screen_, &why);
  ASSERT_TRUE(point) << why;
  // The offsets of window, panel and button add up to 130, and half the button's width of 40
  // brings it to 150. Downwards it is 90 plus half of 20, so 100.
  EXPECT_DOUBLE_EQ(point->x, 100 + 10 + 20 + 20);
  EXPECT_DOUBLE_EQ(point->y, 50 + 10 + 30 + 10);
  // The button now spans 770 to 810 and is cut by the screen's edge at 800, so the point has to
  // stay left of that.
  front_->SetPosition(740, 50);
  const auto edge = Checks::TapPoint(*root_, *ok, screen_, &why);
  ASSERT_TRUE(edge);
  EXPECT_LT(edge->x, 800);
  front_->SetPosition(900, 50);
  EXPECT_FALSE(Checks::TapPoint(*root_, *ok, screen_, &why));
  EXPECT_EQ(why, "lies off the screen");
  front_->SetPosition(100, 50);
  ok->SetAlpha(0);  // a hit area, as the village's buildings have
  EXPECT_TRUE(Checks::TapPoint(*root_, *ok, screen_, &why));
  ok->SetVisible(false);
  EXPECT_FALSE(Checks::TapPoint(*root_, *ok, screen_, &why));
  EXPECT_EQ(why, "is hidden");
  ok->SetVisible(true);
  // Zero alpha on the button itself still allows a tap, but on a holder it counts as hidden.
  front_->SetAlpha(0);
  EXPECT_FALSE(Checks::TapPoint(*root_, *ok, screen_, &why));
  EXPECT_EQ(why, "is hidden");
}

TEST_F(ChecksTest, ReadsTheTextsAsShownAndFindsARawTranslationId) {
  Text(*front_, "Bienvenue, Aline !");
  // This text has the form of a raw translation id, but its window is hidden, so neither Shows nor
  // RawId may report it.
  auto hidden = Text(*back_, "(\"hidden_id\")");
  back_->SetVisible(false);
  EXPECT_TRUE(Checks::Shows(*root_, "Aline"));
  EXPECT_FALSE(Checks::Shows(*root_, "hidden_id"));
  EXPECT_FALSE(Checks::RawId(*root_));
  auto password = Text(*front_, "sécret");
  password->SetDisplayAsPassword(true);
  EXPECT_FALSE(Checks::Shows(*root_, "sécret"));
  // One bullet stands for each character, not each byte: "sécret" gives six, although its é takes
  // two bytes in UTF-8.
  EXPECT_TRUE(Checks::Shows(*root_, "\u2022\u2022\u2022\u2022\u2022\u2022"));
  front_->SetAlpha(0);
  Text(*front_, "Niveau (\"level_label\") 3");
  EXPECT_FALSE(Checks::RawId(*root_)) << "a field below a fully transparent holder shows nothing";
  front_->SetAlpha(1);
  // The id comes back bare, without the brackets, the quotes or the text around it.
  EXPECT_EQ(Checks::RawId(*root_), "level_label");
}

}  // namespace
}  // namespace drive
