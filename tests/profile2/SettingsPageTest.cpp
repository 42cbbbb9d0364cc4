// The settings page over its art and French wording, with a web back end of the test's own:
// passwords masked and checked before anything is sent, the country rows past the end of the
// list, a refused newsletter put back, what is typed kept through a new player record, and the
// window's corner buttons hidden while another window stands in front of it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../uibase/UiFixture.h"
#include "profile2/Profile2.h"
#include "profile2/ProfilePage.h"
#include "profile2/SettingsPage.h"
#include "runtime/display/Clip.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/web/WebHost.h"
#include "uibase/widgets/VuzoButton.h"
#include "uibase/widgets/WidgetText.h"

namespace profile2 {
namespace {

using syscode::Sys;

// The root of the test's back end. The page's requests are sent below it, and the handler cuts it
// off again to learn which script was asked.
constexpr const char* WEB = "http://web.local/";

// Opens the real profile window over its art and answers its web requests from a handler on a
// local network. Tests steer the answers through refuse_newsletter and read what was sent from
// asked.
class SettingsPageTest : public uibase::UiFixture {
 protected:
  SettingsPageTest() {
    library.LoadFile(ModuleFile("profile2"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("profile2", "profile2");
    syscode::Modules::SetModuleSwf("profile2", library.CreateRoot("profile2"));
    LoadTexts({"windows", "core", "profile2"});
    // The web host only borrows the fixture's client, so the destructor resets it before the
    // client goes.
    syscode::WebHost::Current().http = &http;
    syscode::JsQuery::baseuri = WEB;
    network.ServeHttp(WEB, [this](const rt::HttpRequest& request, rt::LocalNetwork::Reply reply) {
      const std::string path = request.url.substr(std::string(WEB).size());
      // Keeps the script's name without its query. Without a question mark, find gives npos and
      // the whole path is kept.
      asked.push_back(path.substr(0, path.find('?')));
      rt::HttpResponse r;
      r.status = 200;
      // Read when the request arrives, not when the handler is set up, so a test can change the
      // flag while the window is open.
      const bool refused = path.starts_with("client_newsletter.php") && refuse_newsletter;
      // The quoted 9 in the body tells a request about the other player, Anne, from one about the
      // player's own record.
      const bool other = rt::AsText(request.body).find("\"9\"") != std::string::npos;
      // User data is answered first, by player; then a refused newsletter gets error 5 with its
      // text; any other script gets a plain success.
      r.body = rt::ToBytes(path.starts_with("client_userdata.php")
                               ? (other ? R"({"error":0,"data":{"id":9,"name":"Anne"}})"
                                        : R"({"error":0,"data":{"id":7,"name":"Camille","newsletter":0}})")
                           : refused ? R"({"error":5,"errormsg":"non"})"
                                     : R"({"error":0})");
      reply(r);
    });
    Sys::mydata.id = 7;
    Sys::mydata.name = "Camille";
  }
  // Closes the window if one was opened and gives it a second to go before the web host, the
  // player's data and the class space are taken away from under it.
  ~SettingsPageTest() override {
    if (Profile2::mc) syscode::WinMgr::CloseWindow(Profile2::mc.get());
    Run(1000);
    syscode::WebHost::Reset();
    Sys::mydata = syscode::MyData{};
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  // Opens the profile directly on page 4. The result is null when the window has not come up or
  // that page is of another type, so a test asserts it before use.
  SettingsPage* Open() {
    auto properties = std::make_shared<syscode::WinProperties>();
    properties->values.Set("page", 4);
    syscode::WinMgr::OpenWindow(Profile2::SYMBOL, properties);
    // Without a game link the catalogue never comes: the window opens with the owned skins.
    Run(Profile2::STORE_WAIT_MS + 2000);
    return Profile2::mc ? dynamic_cast<SettingsPage*>(Profile2::mc->Page(4)) : nullptr;
  }
  // Puts the text straight into the input's field, without focus or keystrokes.
  static void Type(SettingsPage& page, const char* input, const std::string& text) {
    uibase::LabelIn(page, input)->SetText(text);
  }
  // A box is ticked when its CHECK part is visible; the box itself shows either way.
  static bool Ticked(SettingsPage& page, const char* box) {
    return uibase::PartOf(page, box)->ChildByName("CHECK")->Visible();
  }

  rt::LocalNetwork network;
  rt::HttpClient http{loop};
  // The scripts asked for, in order of arrival.
  std::vector<std::string> asked;
  bool refuse_newsletter = false;
};

TEST_F(SettingsPageTest, PasswordsAreMaskedAndAnEmptyOrUnrepeatedOneIsNeverSent) {
  SettingsPage* page = Open();
  ASSERT_TRUE(page);
  for (const char* name : SettingsPage::PASSWORDS)
    EXPECT_TRUE(uibase::LabelIn(*page, name)->DisplayAsPassword()) << name;
  EXPECT_FALSE(uibase::LabelIn(*page, "EMAIL")->DisplayAsPassword());
  struct Case {
    const char* newpass;
    const char* repeat;
    bool sent;
  };
  // Only the last row may reach the back end: both fields filled and equal. The others cover each
  // field empty, both empty, and two that differ.
  const Case cases[] = {{"", "", false},
                        {"", "secret1", false},
                        {"secret1", "", false},
                        {"secret1", "secret2", false},
                        {"secret1", "secret1", true}};
  for (const Case& c : cases) {
    // Forgets the requests made by opening the page and by the case before, so that the count
    // belongs to this click alone.
    asked.clear();
    Type(*page, "OLDPASS", "ancien");
    Type(*page, "NEWPASS", c.newpass);
    Type(*page, "RPASS", c.repeat);
    page->OnChangePassClick();
    Run(2000);
    // Counts just the script that takes the new password; other requests the page makes do not
    // matter here.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "stal_data.php"), c.sent ? 1 : 0) << c.newpass << "/" << c.repeat;
    // When a message has come up, the profile is hidden behind it. Its close button is tapped so
    // that the next case starts with the page in front again.
    if (syscode::WinMgr::currentwindow && !Profile2::mc->Visible()) {
      TapObject(*std::dynamic_pointer_cast<rt::Container>(syscode::WinMgr::currentwindow->mc)->ChildByName("BTNCLOSE"));
      Run(1000);
    }
  }
}

TEST_F(SettingsPageTest, CountryRowsPastTheEndHideAndTakeNoTap) {
  SettingsPage* page = Open();
  ASSERT_TRUE(page);
  // A bare clip with none of a row's parts, at an index two past the list's size: the page has to
  // hide it without looking for a country or a label.
  auto row = rt::Make<rt::Clip>();
  page->DrawCountryLine(*row, int(Profile2::mc->countryList.size()) + 2);
  EXPECT_FALSE(row->Visible());
  page->OnCountryListClick(int(Profile2::mc->countryList.size()) + 2);  // nothing to read, nothing sent
  page->OnCountryListClick(-1);
}

TEST_F(SettingsPageTest, ARefusedNewsletterGoesBackToWhatTheBackEndHolds) {
  SettingsPage* page = Open();
  ASSERT_TRUE(page);
  // Unticked at first, since the player's record says "newsletter":0.
  EXPECT_FALSE(Ticked(*page, "CB_NEWSLETTER"));
  refuse_newsletter = true;
  page->OnNewsletterClick();
  // The tick shows at once, before the time has run in which the answer is handled. Only then does
  // the refusal come in and take it back.
  EXPECT_TRUE(Ticked(*page, "CB_NEWSLETTER"));
  Run(2000);
  EXPECT_FALSE(Ticked(*page, "CB_NEWSLETTER"));
  // The stored record must agree with the box, or the next redraw would tick it again.
  EXPECT_EQ(syscode::Util::NumberVal(Profile2::mc->usersdata["newsletter"]), 0);
  refuse_newsletter = false;
}

TEST_F(SettingsPageTest, ANewPlayerRecordKeepsWhatThePlayerIsTyping) {
  SettingsPage* page = Open();
  ASSERT_TRUE(page);
  Type(*page, "EMAIL", "camille@exemple.fr");
  Profile2::mc->OnFriendsChanged(false);  // the redraw that a new record or friend list brings
  Run(500);
  EXPECT_EQ(page->InputText("EMAIL"), "camille@exemple.fr");
  // Leaving page 4 and coming back is what empties the inputs, unlike the redraw above, which
  // stays on the page.
  Profile2::mc->OnVuzoTabClick(1);
  Profile2::mc->OnVuzoTabClick(4);
  EXPECT_EQ(page->InputText("EMAIL"), "") << "a change of page empties the inputs";
}

TEST_F(SettingsPageTest, ARefusedClanCommandSaysWhyAndGivesTheButtonsBack) {
  auto properties = std::make_shared<syscode::WinProperties>();
  // Another player's id in the properties makes the window ask for that record, and the handler
  // answers the quoted 9 with Anne.
  properties->values.Set("user_id", "9");
  syscode::WinMgr::OpenWindow(Profile2::SYMBOL, properties);
  Run(Profile2::STORE_WAIT_MS + 2000);
  ASSERT_TRUE(Profile2::mc);
  auto* page = dynamic_cast<ProfilePage*>(Profile2::mc->Page(1));
  ASSERT_TRUE(page);
  auto add = page->GuestButton(1, 'G');
  ASSERT_TRUE(add && add->Visible()) << "another player's profile offers the friendship";
  // The own-profile tab must not show on a guest's view; a window without any TABS part satisfies
  // this as well.
  EXPECT_FALSE(Profile2::mc->ChildByName("TABS") &&
               Profile2::mc->Child<rt::Container>("TABS")->ChildByName("TTAB2")->Visible());
  // Stands for a command under way, during which the buttons are off. The refusal below has to
  // turn them on again.
  page->SetButtonsState(false);
  Profile2::OnMemberRequestResult(rt::Value::MakeRecord({{"error", 5}, {"errormsg", "Ce joueur a déjà un clan."}}));
  Run(1000);
  EXPECT_TRUE(add->btnenabled);
  auto message = std::dynamic_pointer_cast<rt::Container>(syscode::WinMgr::currentwindow->mc);
  ASSERT_TRUE(message);
  // The current window must now be another one than the profile, as the refusal opens a window of
  // its own in front.
  EXPECT_EQ(Profile2::mc.get() == message.get(), false) << "the refusal is shown in a message";
  page->SetButtonsState(false);
  // No time is run between this call and the check, so the buttons have to be back by the time it
  // returns.
  Profile2::OnSendMemberRequest(2, rt::Value::MakeRecord({{"cmd", "kick"}}));
  EXPECT_TRUE(add->btnenabled) << "a confirmation answered no draws the page again";
}

// Follows the same two buttons through three states: the profile alone, a message in front of it,
// and the message closed.
TEST_F(SettingsPageTest, AWindowInFrontOfTheProfileHidesTheProfilesCornerButtonsUntilItCloses) {
  ASSERT_TRUE(Open());
  auto close = Profile2::mc->ChildByName("BTNCLOSE");
  auto help = Profile2::mc->ChildByName("BTNHELP");
  ASSERT_TRUE(close && help);
  EXPECT_TRUE(close->Visible() && help->Visible());
  // A refused command is used here simply to bring up a message window over the profile.
  Profile2::OnMemberRequestResult(rt::Value::MakeRecord({{"error", 5}, {"errormsg", "Ce joueur a déjà un clan."}}));
  Run(1000);
  const auto message = syscode::WinMgr::currentwindow->mc;
  // Makes sure the window closed below is the message and not the profile itself.
  ASSERT_NE(message.get(), Profile2::mc.get());
  EXPECT_FALSE(close->Visible());
  EXPECT_FALSE(help->Visible());
  syscode::WinMgr::CloseWindow(message.get());
  Run(1000);
  ASSERT_EQ(syscode::WinMgr::currentwindow->mc.get(), Profile2::mc.get());
  EXPECT_TRUE(close->Visible() && help->Visible());
}

}  // namespace
}  // namespace profile2
