// Finding and writing the text field of a layout's text child, in each shape the art gives it.
#include <gtest/gtest.h>

#include "runtime/display/Container.h"
#include "runtime/text/TextField.h"
#include "uibase/widgets/WidgetText.h"

namespace uibase {
namespace {

// Builds small trees of named containers and checks that LabelIn reaches the text field, whether
// the named child is the field itself, holds it, or holds a FIELD container around it. PartOf
// gives back a named child only if it is a container, and WriteLabel does nothing where no field
// is found.
std::shared_ptr<rt::TextField> NamedField(const std::string& name) {
  auto field = rt::Make<rt::TextField>();
  field->SetName(name);
  return field;
}

std::shared_ptr<rt::Container> Holding(const std::string& name, std::shared_ptr<rt::DisplayObject> child) {
  auto holder = rt::Make<rt::Container>();
  holder->SetName(name);
  holder->AddChild(std::move(child));
  return holder;
}

TEST(WidgetTextTest, LabelInFindsTheFieldOfEveryShapeOfTextChild) {
  auto window = rt::Make<rt::Container>();
  auto plain = NamedField("PLAIN");
  auto inlabel = NamedField("FIELD");
  auto inholder = NamedField("FIELD");
  window->AddChild(plain);
  window->AddChild(Holding("LABEL", inlabel));
  // FIELD names two levels here: the outer one is a container and the inner one is the text field,
  // so a search that stopped at the first FIELD would find no text to write to.
  window->AddChild(Holding("HOLDER", Holding("FIELD", inholder)));
  window->AddChild(Holding("EMPTY", rt::Make<rt::Container>()));

  EXPECT_EQ(LabelIn(*window, "PLAIN"), plain);
  EXPECT_EQ(LabelIn(*window, "LABEL"), inlabel);
  EXPECT_EQ(LabelIn(*window, "HOLDER"), inholder);
  EXPECT_EQ(LabelIn(*window, "EMPTY"), nullptr);
  EXPECT_EQ(LabelIn(*window, "MISSING"), nullptr);
  EXPECT_EQ(PartOf(*window, "PLAIN"), nullptr);
  EXPECT_NE(PartOf(*window, "HOLDER"), nullptr);

  WriteLabel(*window, "HOLDER", "Forge");
  WriteLabel(*window, "MISSING", "nothing happens");
  EXPECT_EQ(inholder->Text(), "Forge");
}

}  // namespace
}  // namespace uibase
