// The avatar window over its art and French wording, with the web back end's answers held until
// the test gives them: the name step and its suggestions, the store of the avatar without a game
// server that answers, and the editor's tabs and colours.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

#include "../uibase/MirrorCompare.h"
#include "../uibase/UiFixture.h"
#include "runtime/display/Clip.h"
#include "runtime/display/Event.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "settings/AvatarWin.h"
#include "syscode/avatar/AvatarFactory.h"
#include "syscode/config/Config.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/imitation/Imitator.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/web/JsQuery.h"
#include "uibase/widgets/Button.h"

namespace settings {
namespace {

using syscode::Sys;

constexpr const char* WEB = "http://web.local/";

// One query of the window, kept with its reply function so that a test decides when, in what order
// and with what the back end answers. The path has neither the base address nor the query string.
struct Held {
  std::string path;
  std::string body;
  rt::LocalNetwork::Reply reply;
};

// The window keeps its state in statics, and so do Sys, Config and JsQuery. The fixture therefore
// sets them before each test and clears them after it, or one test's name, suggestions or loading
// flag would reach the next.
class AvatarWinTest : public uibase::UiFixture {
 protected:
  AvatarWinTest() {
    for (const char* module : {"avatars", "settings"}) {
      library.LoadFile(ModuleFile(module));
      syscode::Modules::SetModuleData(module, module);
      syscode::Modules::SetModuleSwf(module, library.CreateRoot(module));
    }
    syscode::ClassSpace::Install(&library, &loader);
    syscode::AvatarFactory::Init();
    LoadTexts({"settings", "windows"});
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      held.push_back({r.url.substr(std::string(WEB).size(), r.url.find('?') - std::string(WEB).size()),
                      rt::AsText(r.body), reply});
    });
    AvatarWin::namesug.clear();
    AvatarWin::issuggestionsloading = false;
    AvatarWin::registered = false;
    // An empty address makes the confirmed avatar lead on to the registration page; with one, the
    // window closes instead.
    syscode::Config::loginemail.clear();
    syscode::Config::loginsystem = "GUID";
  }
  ~AvatarWinTest() override {
    // The close needs time to finish, so the run comes before the player record, the avatar
    // factory and the class space are taken away from under the window.
    if (AvatarWin::mc) syscode::WinMgr::CloseWindow(AvatarWin::mc.get());
    Run(1000);
    Sys::mydata = syscode::MyData{};
    syscode::JsQuery::baseuri.clear();
    syscode::AvatarFactory::Reset();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  // Which step the window opens at depends on Sys::mydata.name, so a test sets it first: empty
  // opens the name step, a name goes straight to the avatar.
  std::shared_ptr<AvatarWin> Open() {
    syscode::WinMgr::OpenWindow(AvatarWin::SYMBOL, std::make_shared<syscode::WinProperties>());
    Run(1500);
    return AvatarWin::mc;
  }
  /// Types into the name field as the player does: the text changes, then the field says so.
  void TypeName(const AvatarWin& w, const std::string& text) {
    auto field = w.Field("SNAME");
    ASSERT_TRUE(field);
    field->SetText(text);
    rt::Event change(rt::events::CHANGE, true);
    field->Dispatch(change);
  }
  /// Answers the oldest held query.
  void Answer(const std::string& json, int status = 200) {
    ASSERT_FALSE(held.empty());
    // Taken off the queue before the reply is called, because the answer can make the window send
    // its next query, which lands in the same queue.
    Held query = std::move(held.front());
    held.pop_front();
    rt::HttpResponse response;
    response.status = status;
    response.body = rt::ToBytes(json);
    query.reply(response);
    Run(100);
  }
  static bool ConfirmEnabled(const AvatarWin& w) {
    return dynamic_cast<uibase::Button*>(w.ChildByName("CONFIRM_BTN").get())->btnenabled;
  }
  // Gives 0 when the mark is missing or hidden, 1 for a name that may be used and 2 for one that
  // is too short or taken.
  static int MarkFrame(const AvatarWin& w) {
    auto mark = std::dynamic_pointer_cast<rt::Clip>(w.ChildByName("NAME_ICON"));
    return mark && mark->Visible() ? mark->CurrentFrame() : 0;
  }
  // The swatches are named from C1 upwards; one that is missing counts the same as a hidden one.
  static int ShownSwatches(const AvatarWin& w) {
    int shown = 0;
    for (int i = 1; i <= AvatarWin::SWATCHES; ++i)
      if (auto c = w.ChildByName("C" + std::to_string(i)); c && c->Visible()) ++shown;
    return shown;
  }

  rt::LocalNetwork network;
  // Oldest first. Answer removes what it replies to, so the size is the number of queries still
  // waiting, not of those sent.
  std::deque<Held> held;
};

TEST_F(AvatarWinTest, AnAnswerForATextTypedOverIsDroppedAndTheTextNowInTheFieldIsAskedAbout) {
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->step(), AvatarWin::Step::Name);
  // The fallback of value_or is the value that fails the check, here and wherever CanClose is
  // tested, so an empty result cannot pass for the expected one.
  EXPECT_FALSE(w->CanClose().value_or(true)) << "no way out before a name is accepted";
  EXPECT_FALSE(ConfirmEnabled(*w)) << "an empty field is nothing to confirm";
  EXPECT_EQ(MarkFrame(*w), 0);
  TypeName(*w, "Cam");
  // Longer than the 600 after which a name of full length has sent its query, so the empty queue
  // is not just a query that is still due.
  Run(1000);
  EXPECT_TRUE(held.empty()) << "three characters ask nothing";
  EXPECT_EQ(MarkFrame(*w), 2);

  TypeName(*w, "Camille");
  Run(600);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NE(held[0].body.find("\"tried_name\":\"Camille\""), std::string::npos) << held[0].body;
  // Typed on while the query runs: no second query now, one when the first answer comes.
  TypeName(*w, "Ermengarde");
  Run(600);
  EXPECT_EQ(held.size(), 1u);
  // The answer says "free", but for Camille, while the field already holds Ermengarde. Taking it
  // over would let the player confirm a name nobody asked about.
  Answer(R"({"error":0,"tried_name":"free","data":["Camille"]})");
  EXPECT_FALSE(ConfirmEnabled(*w)) << "the answer for the older text sets nothing";
  EXPECT_NE(MarkFrame(*w), 1);
  // The new query is there within the short run inside Answer: it follows the old answer directly
  // and needs no further typing.
  ASSERT_EQ(held.size(), 1u);
  EXPECT_NE(held[0].body.find("\"tried_name\":\"Ermengarde\""), std::string::npos) << held[0].body;
  Answer(R"({"error":0,"tried_name":"free","data":["Ermengarde"]})");
  EXPECT_TRUE(ConfirmEnabled(*w));
  EXPECT_EQ(MarkFrame(*w), 1);
}

TEST_F(AvatarWinTest, AFailedSuggestionQueryLetsTheNextOneGoAndATakenNameShowsItsSuggestions) {
  auto w = Open();
  ASSERT_TRUE(w);
  TypeName(*w, "Camille");
  Run(600);
  Answer("not json", 500);
  EXPECT_FALSE(AvatarWin::issuggestionsloading);
  EXPECT_FALSE(ConfirmEnabled(*w));
  EXPECT_EQ(w->Field("NAME_DESC")->Text(), syscode::Lang::Get("settings_name_unchecked"))
      << "a back end that did not answer has not found the name taken";
  TypeName(*w, "Camillou");
  Run(600);
  ASSERT_EQ(held.size(), 1u) << "a failure does not stop the suggestions for the rest of the run";
  // Four names come back and all are kept, though the test looks for three lines. The time-out of
  // 10 counts in seconds, which is why the run of 10000 further down is enough to hide them.
  Answer(R"({"error":0,"tried_name":"busy","data":["Camillou7","Camillou18","Anselme","Clovis"],"timeout":10})");
  EXPECT_EQ(MarkFrame(*w), 2);
  EXPECT_FALSE(ConfirmEnabled(*w));
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(w->ChildByName("RECOMMENDED" + std::to_string(i))->Visible()) << i;
  EXPECT_EQ(AvatarWin::namesug.size(), 4u);

  // A tapped suggestion can be confirmed at once. It asks nothing more either: the only query held
  // after the confirmation is the one that stores the name.
  TapObject(*w->ChildByName("RECOMMENDED2"));
  Run(200);
  EXPECT_EQ(w->NameText(), "Camillou18");
  EXPECT_TRUE(ConfirmEnabled(*w));
  Run(10000);
  EXPECT_FALSE(w->ChildByName("RECOMMENDED1")->Visible()) << "the lines hide after the answer's time-out";
  w->ConfirmClick();
  Run(100);
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].path, "stal_data.php");
  EXPECT_NE(held[0].body.find("\"suggested\":true"), std::string::npos) << held[0].body;
}

TEST_F(AvatarWinTest, AnEmptiedFieldShowsThePromptAgainAndConfirmsNothing) {
  auto w = Open();
  ASSERT_TRUE(w);
  TypeName(*w, "Ermengarde");
  Run(600);
  Answer(R"({"error":0,"tried_name":"free","data":["Ermengarde"]})");
  // The name has to be accepted first, since the point is that emptying the field withdraws an
  // acceptance already given.
  ASSERT_TRUE(ConfirmEnabled(*w));
  TypeName(*w, "");
  Run(1000);
  EXPECT_TRUE(held.empty());
  EXPECT_FALSE(ConfirmEnabled(*w));
  EXPECT_EQ(MarkFrame(*w), 0) << "nothing refused";
  EXPECT_TRUE(w->ChildByName("NAME_DESC")->Visible());
  EXPECT_FALSE(w->ChildByName("WRONG_NAME")->Visible());
  EXPECT_EQ(w->Field("NAME_DESC")->Text(), syscode::Lang::Get("emsg_login_name_format"));
  // Calls the handler directly, past the disabled button, so the handler itself must refuse the
  // empty name.
  w->ConfirmClick();
  Run(100);
  EXPECT_TRUE(held.empty()) << "an empty name is never sent";
  EXPECT_EQ(w->step(), AvatarWin::Step::Name);
}

TEST_F(AvatarWinTest, AnAcceptedNameGoesOnToTheRegistrationEvenWhenTheGameServerNeverAnswers) {
  auto w = Open();
  ASSERT_TRUE(w);
  const struct {
    const char* result;
    const char* text;
  } refusals[] = {{"CHAR", "nameselection_error_char"}, {"DENY", "nameselection_error_deny"}, {"TAKEN", "name_wrong"}};
  // Each refusal leaves the window at the name step with its own text shown, which is what lets
  // the next round type the same name again.
  for (const auto& refusal : refusals) {
    TypeName(*w, "Ermengarde");
    // Confirmed before the typing pause is over. The run of 600 would otherwise bring a suggestion
    // query too, so a single held query shows that confirming calls that one off.
    w->ConfirmClick();
    Run(600);
    ASSERT_EQ(held.size(), 1u) << "the confirmed name is asked about, no more suggestions";
    EXPECT_EQ(held[0].path, "stal_data.php");
    Answer(std::string(R"({"error":0,"data":{"result":")") + refusal.result + R"(","uname":""}})");
    EXPECT_EQ(w->step(), AvatarWin::Step::Name);
    EXPECT_EQ(w->Field("WRONG_NAME")->Text(), syscode::Lang::Get(refusal.text));
    EXPECT_FALSE(ConfirmEnabled(*w));
  }
  TypeName(*w, "Ermengarde");
  Run(600);
  Answer(R"({"error":0,"tried_name":"free","data":["Ermengarde"]})");
  w->ConfirmClick();
  Run(100);
  Answer(R"({"error":0,"data":{"result":"OK","uname":"Ermengarde"}})");
  // No game link here: the avatar's command is dropped and no answer ever comes.
  EXPECT_EQ(w->step(), AvatarWin::Step::Storing);
  EXPECT_FALSE(w->CanClose().value_or(true));
  // Just past the longest wait for the store, so only the time-out can have moved the window on.
  Run(AvatarWin::STORE_WAIT_MS + 100);
  EXPECT_EQ(w->step(), AvatarWin::Step::Registration) << "the wait for the store ends";
  EXPECT_TRUE(w->CanClose().value_or(false));
  // The avatar is in the player's record even though no server confirmed it.
  EXPECT_FALSE(Sys::mydata.customavatar.empty());
}

TEST_F(AvatarWinTest, TheEditorAndTheRegistrationPageShowAsTheWindowHoldsThemAndKeepTheFramesImages) {
  // The first image the mirror made below the object (the window's frame is drawn in pieces).
  std::function<std::shared_ptr<rt::BitmapData>(const rt::DisplayObject&)> image =
      [&](const rt::DisplayObject& object) -> std::shared_ptr<rt::BitmapData> {
    // Depth first: the object's own image wins, then the children are searched in order. An object
    // the mirror has made nothing for, at any depth, gives null.
    if (const syscode::Imitator* node = syscode::Imitation::FindImitator(&object); node && node->bitmapdata)
      return node->bitmapdata;
    if (const auto* container = dynamic_cast<const rt::Container*>(&object))
      for (int i = 0; i < container->NumChildren(); ++i)
        if (auto found = image(*container->ChildAt(i))) return found;
    return nullptr;
  };
  Resize(1280, 720);
  Sys::mydata.name = "Ermengarde";
  auto w = Open();
  ASSERT_TRUE(w);
  ASSERT_EQ(w->step(), AvatarWin::Step::Avatar);
  auto settle = [&] {
    Run(1000);
    syscode::Imitation::UpdateFrame();  // the mirror makes what is due
  };
  settle();
  const auto frame = w->ChildByName("FRAME");
  // Holding the pointer keeps this image alive, so no later image can get its address and the
  // comparison below really means the same image.
  const std::shared_ptr<rt::BitmapData> made = image(*frame);
  ASSERT_TRUE(made);
  const struct {
    const char* what;
    std::function<void()> step;
  } steps[] = {
      {"the editor opened", [&] { TapObject(*w->ChildByName("AVATAR_EDITOR_BUTTON")); }},
      {"the editor closed", [&] { TapObject(*w->ChildByName("AVATAR_EDITOR_BUTTON")); }},
      {"the registration page", [&] { w->ConfirmClick(); }},
  };
  // The steps build on each other: the same button opens and then closes the editor, and the
  // confirmation then leaves the avatar step.
  for (const auto& s : steps) {
    s.step();
    settle();
    EXPECT_LT(uibase::MirrorMismatch(*stage, w->GetRect(stage.get())), 0.01)
        << s.what << ": the window is not shown as it stands";
    EXPECT_EQ(image(*frame), made) << s.what << ": the window's frame is drawn anew";
  }
  EXPECT_EQ(w->step(), AvatarWin::Step::Registration);
  EXPECT_TRUE(w->Field("INPUT_REGEMAIL"));
}

TEST_F(AvatarWinTest, TheTabsOfferTheirOwnColoursForTheAvatarsSex) {
  Sys::mydata.name = "Ermengarde";
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_EQ(w->step(), AvatarWin::Step::Avatar);
  EXPECT_TRUE(w->CanClose().value_or(false));
  EXPECT_FALSE(w->ChildByName("ITEMS")->Visible());
  TapObject(*w->ChildByName("FEMALE_BTN"));
  Run(500);
  EXPECT_EQ(w->properties().sex, 2);
  TapObject(*w->ChildByName("AVATAR_EDITOR_BUTTON"));
  Run(500);
  ASSERT_TRUE(w->EditorOpen());
  const struct {
    int tab;
    int swatches;
  } tabs[] = {{1, 6}, {2, 0}, {3, 7}, {4, 0}, {5, 0}, {6, 6}, {7, 8}, {8, 14}};
  // The last tab visited stays open, and the tap on C9 below depends on that: only tab 8, with 14
  // swatches, has a ninth.
  for (const auto& t : tabs) {
    TapObject(*w->ChildByName("TAB" + std::to_string(t.tab)));
    Run(300);
    // Tabs are numbered from 1, the property names from 0.
    EXPECT_EQ(w->current_prop(), AvatarWin::PROPNAMES[size_t(t.tab - 1)]);
    EXPECT_EQ(ShownSwatches(*w), t.swatches) << "tab " << t.tab;
  }
  // The label joins the tab's number with the sex: tab 7 for sex 2, as chosen above.
  auto icon = std::dynamic_pointer_cast<rt::Clip>(w->Find("TAB7.ICON"));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->CurrentLabel(), "AVATAR_PROP7_2");
  TapObject(*w->ChildByName("C9"));
  Run(500);
  EXPECT_EQ(w->properties().backcolor, 9);
  TapObject(*w->ChildByName("TAB3"));
  Run(300);
  TapObject(*w->Find("ITEMS.B4"));
  Run(500);
  const int hair = w->properties().hair;
  EXPECT_GE(hair, 1);
  EXPECT_EQ(std::dynamic_pointer_cast<rt::Clip>(w->Find("ITEMS.B4"))->CurrentFrame(), 2) << "the chosen part shows";
}

TEST_F(AvatarWinTest, ASocialNetworksPictureIsChosenInTheEditorAndAnyEditGoesBackToTheBuiltInAvatar) {
  Sys::mydata.name = "Ermengarde";
  syscode::Config::loginemail = "ermengarde@velmora.local";
  syscode::Config::loginsystem = "MAIL";
  // Both rounds go through the same steps; only the second has a network picture to offer, so the
  // first shows that the choice stays hidden without one.
  for (const bool social : {false, true}) {
    Sys::mydata.extavatar = social ? "https://pictures.local/portrait.png" : "";
    auto w = Open();
    ASSERT_TRUE(w);
    TapObject(*w->ChildByName("AVATAR_EDITOR_BUTTON"));
    Run(500);
    ASSERT_TRUE(w->EditorOpen());
    EXPECT_EQ(w->ChildByName("CB_CUSTOM")->Visible(), social);
    if (social) {
      TapObject(*w->ChildByName("CB_CUSTOM"));
      Run(300);
      EXPECT_TRUE(w->ChildByName("FBAVATAR")->Visible());
      EXPECT_TRUE(w->ChildByName("FBAVATARFRAME")->Visible());
      EXPECT_FALSE(w->ChildByName("AVATAR")->Visible());
      EXPECT_LT(w->ChildByName("TAB1")->Alpha(), 1) << "the editor dims while the picture is chosen";
      TapObject(*w->ChildByName("TAB3"));
      Run(300);
      EXPECT_FALSE(w->ChildByName("FBAVATAR")->Visible()) << "an edit chooses the built-in avatar";
      EXPECT_TRUE(w->ChildByName("AVATAR")->Visible());
      EXPECT_EQ(w->ChildByName("TAB1")->Alpha(), 1);
      // The edit has just switched back to the built-in avatar, so the picture is chosen once more
      // for the confirmation to find it selected.
      TapObject(*w->ChildByName("CB_CUSTOM"));
      Run(300);
    }
    // Read before the confirmation, because the window closes on it.
    const std::string built_in = syscode::AvatarFactory::FormatProperties(w->properties());
    w->ConfirmClick();
    Run(500);
    EXPECT_FALSE(AvatarWin::mc) << "a player with an address closes at once";
    EXPECT_EQ(Sys::mydata.usecustomavatar, !social);
    EXPECT_EQ(Sys::mydata.customavatar, built_in) << "the built-in avatar is stored either way";
  }
}

}  // namespace
}  // namespace settings
