// The base UI's art holds every symbol, child and frame label that the windows and widgets reach
// by name, and its authored wording fits the boxes it is written in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/Clip.h"
#include "runtime/module/Library.h"
#include "runtime/text/TextField.h"

namespace rt {
namespace {

// The tests share one library, loaded once for the suite, and each makes its own clips from it. A
// test may therefore move frames or set texts on its clips, but should leave the library itself as
// it found it.
class UibaseArtTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new Library();
    library_->LoadFile(std::string(VELMORA_MODULE_DIR) + "/uibase.vmod");
  }
  static void TearDownTestSuite() {
    delete library_;
    library_ = nullptr;
  }
  // Adds the module prefix, so tests pass the bare symbol name: "CheckBox" becomes
  // "uibase.CheckBox". Names that already carry the prefix go to library_->Create directly.
  static std::shared_ptr<Clip> Make(const std::string& symbol) { return library_->Create("uibase." + symbol); }
  static Library* library_;
};
Library* UibaseArtTest::library_ = nullptr;

// What code finds in a symbol: on the frame of each label or number (none: the first frame), the
// named children.
struct Contract {
  std::string symbol;
  // An entry made only of digits is a frame number; anything else is a frame label. An empty list
  // stands for the frame the clip is created on.
  std::vector<std::string> labels;
  // Each of these must be present on every frame listed in labels. A symbol whose frames hold
  // different children needs one row for each set.
  std::vector<std::string> children;
};

const std::vector<std::string> BUTTON_LOOKS = {"DEFAULT", "OVER", "DISABLED"};

// Builds the table that the test below walks. When code starts to look up another child or label
// of a symbol, its row here is the place to add it, so that an art change that drops the name
// fails the test.
std::vector<Contract> Contracts() {
  std::vector<Contract> all;
  for (const char* button :
       {"vuzo_button_1x1_ok", "vuzo_button_1x1_normal", "vuzo_button_1x1_cancel", "vuzo_button_2x1_ok",
        "vuzo_button_2x1_cancel", "vuzo_button_3x1_ok", "vuzo_button_3x1_normal", "vuzo_button_3x1_cancel",
        "GreenButton", "RedButton", "GoldButton", "BlueButton"}) {
    // These looks must hold both a caption and an icon, on all three frames. The next group is
    // asked for an icon only.
    all.push_back({button, BUTTON_LOOKS, {"CAPTION", "ICON"}});
  }
  for (const char* button :
       {"vuzo_button_1x1_normal_header", "vuzo_button_1x1_cancel_header", "vuzo_button_triangle_normal_left",
        "vuzo_button_triangle_normal_right", "CloseButton", "SmallGreenButton"}) {
    all.push_back({button, BUTTON_LOOKS, {"ICON"}});
  }
  all.push_back({"UniqueButton", {}, {"LABEL", "BG", "ICON"}});
  all.push_back({"MessageWin", {}, {"TITLE", "MESSAGE", "ICON", "BTN1", "BTN2", "BTNCLOSE"}});
  // Two rows for one symbol: frame 1 carries MESSAGE where frame 2 carries PICTURE, so a single
  // row with both would fail on either frame.
  all.push_back({"LoginMessageWin", {"1"}, {"TITLE", "MESSAGE", "ICON", "BTN1", "BTN2"}});
  all.push_back({"LoginMessageWin", {"2"}, {"TITLE", "PICTURE", "ICON", "BTN1", "BTN2"}});
  all.push_back({"LogoutWindow", {}, {"FRAME", "BTNX", "BTN_QUIT", "BTN_LOGOUT", "TXT_QUIT", "TXT_LOGOUT"}});
  all.push_back({"WaitAnim", {}, {"ANIM", "SHADER"}});
  all.push_back({"ConnectWait", {}, {"ANIM", "CAPTION", "SHADER"}});
  all.push_back({"ConnectSpinner", {}, {"INSHADER"}});
  all.push_back({"ConnectionLost", {}, {"MESSAGE", "BTNCLOSE", "BORDER"}});
  all.push_back({"AppDeactivated", {}, {"MESSAGE", "BTNCLOSE", "BORDER"}});
  all.push_back({"ShutdownWait", {}, {"HEADER", "FOOTER", "REMAINING", "PROF"}});
  all.push_back({"ScrollBarMov", {}, {"BAR", "BTNUP", "BTNDOWN", "THUMB"}});
  for (const char* skin : {"2", "3", "6", "7", "8", "9"}) {
    // The numbered skins must offer the same four parts as the plain ScrollBarMov, so that one set
    // of names serves them all.
    all.push_back({std::string("ScrollBarMov") + skin, {}, {"BAR", "BTNUP", "BTNDOWN", "THUMB"}});
  }
  all.push_back({"ScrollThumb", {}, {"BTN"}});
  // The two transition labels are held to the same children as the two resting ones, so the icon,
  // field, badge and value can be found on the frame where a transition starts. The frames between
  // labels are not visited.
  all.push_back(
      {"HeaderTab", {"INACTIVE", "TOACTIVE", "ACTIVE", "TOINACTIVE"}, {"ICONSET", "FIELDMC", "NOTIFY", "VALUEMC"}});
  all.push_back({"HeaderTabs", {}, {"TTAB1", "TTAB2", "TTAB3", "TTAB4"}});
  all.push_back({"TabCaption", {}, {"CAPTION"}});
  all.push_back({"TabBadge", {}, {"NOTIFYANIM"}});
  all.push_back({"TabValue", {}, {"VALUE"}});
  all.push_back({"TabMovTab", {"ACTIVE", "INACTIVE"}, {"BTN", "CAPTION", "BG"}});
  all.push_back({"TabMov", {}, {"TTAB1", "TTAB2"}});
  all.push_back({"NotificationsOpener", {}, {"ICONSET", "ALERT", "BG", "HITAREA"}});
  all.push_back({"NotificationsBg", {}, {"BG"}});
  all.push_back({"NotifitemWithText", {}, {"FIELD", "ICONSET", "ALERT", "HITAREA"}});
  all.push_back({"LoadWait", {}, {"BOOK", "PROGRESS"}});
  all.push_back({"LoadProgress", {}, {"BAR"}});
  all.push_back({"CountryFlagMov", {}, {"IDTEXT", "PLACE", "SHADER"}});
  all.push_back({"CheckBox", {}, {"CHECK"}});
  all.push_back(
      {"LoginScreen", {}, {"FRAME", "GAMELOGO", "PANEL_INPUT", "PANEL_LOGIN_ERROR", "PANEL_CONN_ERROR", "PANEL_FB"}});
  // The MOBILE frame is asked for the guest, code, terms and Facebook children and the two check
  // boxes. The DESKTOP row below leaves these out, so it makes no claim about whether that frame
  // has them.
  all.push_back({"LoginInputPanel",
                 {"MOBILE"},
                 {"NPC", "TXT_REGISTER", "TXT_LOGIN", "TXT_PROBLEM", "TXT_GUEST", "TXT_CODE", "TXT_TERMS", "TXT_TOS",
                  "INPUT_LOGINEMAIL", "INPUT_LOGINPASSWORD", "CODE_INP", "BTN_LOGIN", "BTN_GUEST", "BTN_CODE",
                  "BTN_FACEBOOK", "CHECK_1", "CHECK_2"}});
  all.push_back(
      {"LoginInputPanel",
       {"DESKTOP"},
       {"NPC", "TXT_REGISTER", "TXT_LOGIN", "TXT_PROBLEM", "INPUT_LOGINEMAIL", "INPUT_LOGINPASSWORD", "BTN_LOGIN"}});
  all.push_back({"LoginProblemPanel",
                 {},
                 {"TXT_PASS", "TXT_INFOS", "TXT_FB", "TXT_PROBLEM", "INPUT_PASS", "INPUT_INFOS", "BTN_PASS",
                  "BTN_INFOS", "BTN_EXIT", "BTN_FACEBOOK"}});
  all.push_back({"LoginConnErrorPanel",
                 {},
                 {"TXT_CONN_SHORT", "TXT_CONN_LONG", "BTN_RETRY", "BTN_EXIT", "loginnewconnerrorgraphics_343"}});
  all.push_back({"ConnErrorGraphics", {}, {"PROF"}});
  all.push_back({"LoginSocialPanel", {}, {"TITLE", "TEXT_MAIL", "TEXT_REG", "BTN_LOGIN", "BTN_REG"}});
  return all;
}

// A missing symbol or label stops the whole test, since nothing after it could be looked up
// sensibly. A missing child is only recorded, so one run lists all the children missing up to that
// point.
TEST_F(UibaseArtTest, EverySymbolHasTheFramesAndChildrenThatCodeFindsByName) {
  for (const Contract& c : Contracts()) {
    auto clip = Make(c.symbol);
    ASSERT_TRUE(clip) << c.symbol;
    // A list without labels becomes a list of one empty string, so that the loop below still runs
    // once and checks the children on the first frame.
    std::vector<std::string> labels = c.labels.empty() ? std::vector<std::string>{""} : c.labels;
    for (const std::string& label : labels) {
      // The search finds no non-digit in "2" and none in an empty string either, hence the inner
      // check: "2" goes to frame 2, while "" would make std::stoi throw and so leaves the clip
      // where it is. "MOBILE" has a non-digit at once and is taken as a label.
      if (label.find_first_not_of("0123456789") == std::string::npos) {
        if (!label.empty()) clip->GotoAndStop(std::stoi(label));
      } else {
        ASSERT_TRUE(clip->GotoAndStop(label)) << c.symbol << " has no frame " << label;
      }
      for (const std::string& child : c.children) {
        EXPECT_TRUE(clip->ChildByName(child)) << c.symbol << " " << label << " has no child " << child;
      }
    }
  }
}

// A label is a clip holding the text field FIELD.
TEST_F(UibaseArtTest, TextChildrenAreLabelsThatHoldAField) {
  const std::vector<std::pair<std::string, std::string>> texts = {{"MessageWin", "TITLE"},
                                                                  {"MessageWin", "MESSAGE"},
                                                                  {"ConnectionLost", "MESSAGE"},
                                                                  {"ShutdownWait", "HEADER"},
                                                                  {"ShutdownWait", "REMAINING"},
                                                                  {"NotifitemWithText", "FIELD"},
                                                                  {"TabCaption", "CAPTION"},
                                                                  {"TabBadge", "NOTIFYANIM"},
                                                                  {"TabValue", "VALUE"},
                                                                  {"CountryFlagMov", "IDTEXT"},
                                                                  {"LoginInputPanel", "INPUT_LOGINPASSWORD"},
                                                                  {"GreenButton", "CAPTION"}};
  for (const auto& [symbol, name] : texts) {
    // The lookup asks for a Clip, so a bare text field placed under the same name fails here,
    // although the contract test, which looks only for a child of that name, would accept it.
    auto label = Make(symbol)->Child<Clip>(name);
    ASSERT_TRUE(label) << symbol << " " << name;
    EXPECT_TRUE(label->Child<TextField>("FIELD")) << symbol << " " << name;
  }
}

// ButtonIcons and ButtonIcon are separate symbols with separate label sets; only PLAY and X are
// asked of both. HasLabel is enough here, since no child of those frames is needed.
TEST_F(UibaseArtTest, ButtonIconsShowEveryIconThatScreensAskFor) {
  auto icons = Make("ButtonIcons");
  for (const char* name :
       {"NO_ICON",          "X",         "PLAY",         "LEFT",  "HELP",  "PLUS",     "PIPE",           "PIPE_WHITE",
        "EXCLAMATION_MARK", "CHECKOUT",  "CLEAR",        "LEAVE", "REDX",  "SETTINGS", "SETTINGS_WHITE", "LOCK_WHITE",
        "LOCK_OUT_WHITE",   "MSG_WHITE", "INVITE_WHITE", "MALE",  "FEMALE"}) {
    EXPECT_TRUE(icons->HasLabel(name)) << name;
  }
  auto component = Make("ButtonIcon");
  for (const char* name : {"UNKNOWN", "EDIT", "NONEDIT", "PLAY", "X"}) EXPECT_TRUE(component->HasLabel(name)) << name;
}

// The push button picks its shape by skin, width class and height: every frame it can reach.
TEST_F(UibaseArtTest, ButtonShapeHasEverySkinSizeAndState) {
  auto shape = Make("ButtonShape");
  for (const char* skin : {"NORMAL", "OK", "CANCEL"}) {
    for (const char* size : {"_XS", "_S", "_M", "_MBIG", "_L", "_LBIG", "_EUL", "_EULBIG", "_XL", "_XLBIG"}) {
      // A label is skin, size and state joined: "OK" + "_MBIG" + "_OVER" gives "OK_MBIG_OVER", and
      // the empty state gives "OK_MBIG". Three skins, ten sizes and three states make 90 labels,
      // and a missing one is reported without hiding the others.
      for (const char* state : {"", "_OVER", "_DISABLED"}) {
        EXPECT_TRUE(shape->HasLabel(std::string(skin) + size + state)) << skin << size << state;
      }
    }
  }
}

TEST_F(UibaseArtTest, EveryCharacterHasAPortraitWithFourExpressions) {
  auto portrait = Make("VuzoCharacters");
  for (const char* name :
       {"ARCHER",       "ARCHITECT", "BISHOP", "BLACKSMITH", "CEREMONY_MASTER", "CLAN_GIRL", "GENERAL",  "HEADSMAN",
        "INNKEEPER",    "JOKER",     "KING",   "LIBRARIAN",  "MERCHANT",        "MESSENGER", "MINISTER", "OFFICER",
        "PET_MERCHANT", "PIRATE",    "PRINCE", "PROFESSOR",  "VETERAN",         "WIZARD"}) {
    ASSERT_TRUE(portrait->GotoAndStop(name)) << name;
    // This must hold before ChildAt(0) is called below, which needs at least one child on the
    // frame.
    ASSERT_GT(portrait->NumChildren(), 0) << name;
    auto drawing = std::dynamic_pointer_cast<Clip>(portrait->ChildAt(0));
    // The cast gives null when the lowest child is not a clip, so placing a background shape under
    // the character in the art fails here.
    ASSERT_TRUE(drawing) << name << ": the bottom-most child is the character";
    for (const char* mood : {"DEFAULT", "HAPPY", "SAD", "WARN"}) EXPECT_TRUE(drawing->HasLabel(mood)) << name << mood;
  }
}

TEST_F(UibaseArtTest, IconSetHoldsTheMessageAndNoticePictures) {
  auto icons = Make("VuzoIconset");
  for (const char* name : {"TRIANGLE1", "TRIANGLE2", "BELL", "X2", "LOCK", "EDIT", "GOLD", "GOLD2", "GOLD3"}) {
    EXPECT_TRUE(icons->HasLabel(name)) << name;
  }
  // These two are also pinned by frame number, so inserting a frame ahead of them in the art fails
  // even though the labels still exist.
  EXPECT_EQ(icons->FrameOfLabel("TRIANGLE1"), 1);
  EXPECT_EQ(icons->FrameOfLabel("TRIANGLE2"), 2);
}

TEST_F(UibaseArtTest, TheBadgePulsesOverFrames1To29AndTheSpinnerHasTwelveDots) {
  EXPECT_EQ(Make("TabBadge")->TotalFrames(), 29);
  auto ring = Make("WaitAnim")->Child<Clip>("ANIM");
  ASSERT_TRUE(ring);
  // Twelve children in all, together with the twelve names D1 to D12 found below, leave no room
  // for any further child in the ring.
  EXPECT_EQ(ring->NumChildren(), 12);
  for (int i = 1; i <= 12; ++i) EXPECT_TRUE(ring->ChildByName("D" + std::to_string(i))) << i;
}

// Walks a clip's labels on every frame of every symbol, checking the wording written in the art.
void ExpectTextFits(const Clip& clip, const std::string& where) {
  // Nested clips are read on the frame they show at that moment; only the outer symbol is stepped,
  // by the caller. The path grows with each level, as in "uibase.MessageWin@1/TITLE/FIELD", and so
  // leads a failure back to its place in the art.
  for (int i = 0; i < clip.NumChildren(); ++i) {
    auto child = clip.ChildAt(i);
    const std::string path = where + "/" + child->Name();
    if (auto field = std::dynamic_pointer_cast<TextField>(child)) {
      if (field->Text().empty()) continue;
      // Half a unit of slack absorbs small differences in measuring: in a box 20 high, text of
      // 20.4 passes and text of 20.6 fails.
      EXPECT_LE(field->TextHeight(), field->Height() + 0.5) << path << ": " << field->Text();
      // A wrapping field breaks long wording into more lines, so its overflow shows in the height
      // checked above. Without wrapping the text runs on sideways, and the width has to be
      // checked.
      if (!field->WordWrap()) {
        EXPECT_LE(field->TextWidth(), field->Width() + 0.5) << path << ": " << field->Text();
      }
    } else if (auto inner = std::dynamic_pointer_cast<Clip>(child)) {
      ExpectTextFits(*inner, path);
    }
  }
}

TEST_F(UibaseArtTest, AuthoredWordingFitsItsBoxes) {
  // The list comes from the module, so a symbol added to the art is checked without any change
  // here.
  for (const std::string& name : library_->SymbolNames("uibase")) {
    auto clip = library_->Create(name);
    for (int frame = 1; frame <= clip->TotalFrames(); ++frame) {
      clip->GotoAndStop(frame);
      ExpectTextFits(*clip, name + "@" + std::to_string(frame));
    }
  }
}

// Code writes a caption once; the button then changes its look under it, and disabled dims it.
TEST_F(UibaseArtTest, ACaptionStaysThroughEveryLookOfItsButton) {
  for (const char* symbol : {"vuzo_button_2x1_ok", "vuzo_button_3x1_normal", "GoldButton", "GreenButton"}) {
    auto button = Make(symbol);
    auto caption = button->Child<Clip>("CAPTION");
    ASSERT_TRUE(caption) << symbol;
    caption->Child<TextField>("FIELD")->SetText("Réessayer");
    // DISABLED comes first and last, with the other looks between, so the caption has to dim,
    // return to full alpha and dim again.
    for (const char* look : {"DISABLED", "OVER", "DEFAULT", "DISABLED"}) {
      ASSERT_TRUE(button->GotoAndStop(look)) << symbol << " " << look;
      // Compares pointers, not contents: a frame that placed a new caption clip would show the
      // art's own wording instead of the text set above.
      ASSERT_EQ(button->Child<Clip>("CAPTION"), caption) << symbol << " " << look;
      EXPECT_EQ(caption->Child<TextField>("FIELD")->Text(), "Réessayer") << symbol << " " << look;
      // Checked in both directions: alpha below 1 on DISABLED, and not below 1 on OVER and
      // DEFAULT.
      EXPECT_EQ(caption->Alpha() < 1, std::string(look) == "DISABLED") << symbol << " " << look;
    }
  }
}

// Nothing that a finger taps is under 40 units either way, measured where the screen places it.
TEST_F(UibaseArtTest, NothingToTapIsUnder40Units) {
  // No frame is selected before measuring, so each child must be on the frame its symbol is
  // created on. For LoginInputPanel that includes CODE_INP and CHECK_1, which the contract table
  // asks of the MOBILE frame only.
  const std::vector<std::pair<std::string, std::vector<std::string>>> tappable = {
      {"MessageWin", {"BTN1", "BTN2", "BTNCLOSE"}},
      {"ScrollBarMov", {"BTNUP", "BTNDOWN", "THUMB"}},
      {"NotificationsOpener", {"HITAREA"}},
      {"NotifitemWithText", {"HITAREA"}},
      {"TabMovTab", {"BTN"}},
      {"HeaderTabs", {"TTAB1"}},
      {"LoginInputPanel",
       {"BTN_LOGIN", "BTN_GUEST", "BTN_CODE", "BTN_FACEBOOK", "CHECK_1", "CHECK_2", "TXT_TERMS", "TXT_TOS",
        "TXT_PROBLEM", "INPUT_LOGINEMAIL", "INPUT_LOGINPASSWORD", "CODE_INP"}},
      {"LoginProblemPanel", {"BTN_PASS", "BTN_INFOS", "BTN_EXIT", "BTN_FACEBOOK", "INPUT_PASS", "INPUT_INFOS"}},
      {"LoginConnErrorPanel", {"BTN_RETRY", "BTN_EXIT"}},
      {"LoginSocialPanel", {"BTN_LOGIN", "BTN_REG"}},
      {"ConnectionLost", {"BTNCLOSE"}}};
  for (const auto& [symbol, names] : tappable) {
    auto clip = Make(symbol);
    for (const std::string& name : names) {
      auto child = clip->ChildByName(name);
      ASSERT_TRUE(child) << symbol << " " << name;
      // Bounds are taken in the parent's space, so scaling applied where the child is placed
      // counts: a button 50 wide placed at scale 0.7 measures 35 and fails.
      const Rect box = child->GetBounds(clip.get());
      EXPECT_GE(box.width, 40) << symbol << " " << name;
      EXPECT_GE(box.height, 40) << symbol << " " << name;
    }
  }
  for (const char* button : {"vuzo_button_1x1_ok", "vuzo_button_1x1_cancel_header", "vuzo_button_triangle_normal_left",
                             "SmallGreenButton", "CloseButton", "UniqueButton", "CheckBox"}) {
    // These are measured on their own, before any placement. A screen that shrinks one of them has
    // to be covered by the table above.
    const Rect box = Make(button)->LocalBounds();
    EXPECT_GE(box.width, 40) << button;
    EXPECT_GE(box.height, 40) << button;
  }
}

// The longest French captions that the dialogs and the login screen give their buttons.
TEST_F(UibaseArtTest, TheLongestCaptionsFitTheirButtons) {
  const std::vector<std::pair<std::string, std::string>> captions = {
      {"vuzo_button_2x1_ok", "Confirmer"},          {"vuzo_button_2x1_cancel", "Abandonner"},
      {"vuzo_button_3x1_ok", "Se reconnecter"},     {"vuzo_button_3x1_normal", "Créer mon compte"},
      {"vuzo_button_3x1_cancel", "Quitter le jeu"}, {"GreenButton", "Recharger l’énergie"}};
  for (const auto& [symbol, text] : captions) {
    auto field = Make(symbol)->Child<Clip>("CAPTION")->Child<TextField>("FIELD");
    ASSERT_TRUE(field) << symbol;
    // The caption is set on the button as created, so the fit is measured in that look's field. A
    // longer translation belongs in the table above, where both its width and its line count are
    // checked.
    field->SetText(text);
    EXPECT_LE(field->TextWidth(), field->Width()) << symbol << ": " << text;
    EXPECT_EQ(field->NumLines(), 1) << symbol << ": " << text;
  }
}

}  // namespace
}  // namespace rt
