// The clan window over its art and French wording, with no back end behind it: the window opens
// with the error of a failed first query instead of holding every later window, the clan chat
// keeps its lines whichever page shows, a failed shield save keeps the clan's shield, a search
// answer never stands for a tab's ranking, and the figures of the footer and the rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../uibase/UiFixture.h"
#include "clan/Clan.h"
#include "clan/ClanBrowser.h"
#include "clan/ClanList.h"
#include "clan/Join.h"
#include "clan/MemberList.h"
#include "clan/Settings.h"
#include "runtime/codec/Bytes.h"
#include "runtime/display/Clip.h"
#include "runtime/net/LocalNetwork.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/chat/VuzoChatMessageBuffer.h"
#include "syscode/config/Config.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "uibase/widgets/ErrorPanel.h"
#include "uibase/widgets/WidgetText.h"

namespace clan {
namespace {

using syscode::Sys;

class ClanTest : public uibase::UiFixture {
 protected:
  ClanTest() {
    syscode::RegisterAvatarClasses();
    library.LoadFile(ModuleFile("clan"));
    syscode::ClassSpace::Install(&library, &loader);
    syscode::Modules::SetModuleData("clan", "clan");
    syscode::Modules::SetModuleSwf("clan", library.CreateRoot("clan"));
    LoadTexts({"windows", "clan", "chat", "hall", "gameover"});
    Sys::mydata.id = 1000001;
    Sys::mydata.name = "Aline";
  }
  ~ClanTest() override {
    if (Clan::mc) syscode::WinMgr::CloseWindow(Clan::mc.get());
    Run(2000);
    Sys::mydata = syscode::MyData{};
    Sys::myclanproperties = nullptr;
    Clan::id = 0;
    Clan::shield_symbol = Clan::shield_bg = 0;
    MemberList::Buffer().Clear();
    ClanList::DropKept();
    Clan::myclanproperties = nullptr;
    Settings::active = false;
    syscode::ClassSpace::Install(nullptr, nullptr);
  }
  std::shared_ptr<Clan> Open() {
    syscode::WinMgr::OpenWindow(Clan::SYMBOL);
    Run(3000);
    return Clan::mc;
  }
  static std::string Footer(const char* path) {
    auto field = uibase::LabelField(Clan::mc->Find(std::string("FOOTER.") + path));
    return field ? field->Text() : "(none)";
  }
};

TEST_F(ClanTest, AFailedFirstQueryOpensTheWindowWithItsErrorAndLaterWindowsFollow) {
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 0}, {"invites", 0}});
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_FALSE(Clan::isdatawaiting);
  EXPECT_TRUE(syscode::WinMgr::WindowOpened(Clan::SYMBOL));
  EXPECT_TRUE(uibase::ErrorPanel::active);
  // Closing it lets the next window in.
  syscode::WinMgr::CloseWindow(w.get());
  Run(2000);
  EXPECT_FALSE(Clan::mc);
}

TEST_F(ClanTest, ClanChatLinesAreKeptOnEveryPageAndOtherChannelsAreNot) {
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 0}});
  ASSERT_TRUE(Open());
  MemberList::Buffer().Clear();
  auto line = [](const char* channel, const char* text) {
    return rt::Value::MakeRecord(
        {{"PCH", channel}, {"TS", 1767225600}, {"UID", 900101}, {"NAME", "Armelle"}, {"MSG", text}});
  };
  Clan::tagproc_CHATMSG(line("-3", "Bonjour"));
  Clan::tagproc_CHATMSG(line("0", "Salle commune"));
  Clan::tagproc_CHATMSG(line("-3", "Qui joue ?"));
  ASSERT_FALSE(MemberList::Shown());
  size_t said = 0;
  for (const auto& kept : MemberList::Buffer().allmsg)
    said += kept->message == "Bonjour" || kept->message == "Qui joue ?";
  EXPECT_EQ(said, 2u);
  for (const auto& kept : MemberList::Buffer().allmsg) EXPECT_NE(kept->message, "Salle commune");
}

TEST_F(ClanTest, AFailedShieldSaveKeepsTheClansShield) {
  Clan::shield_symbol = 3;
  Clan::shield_bg = 1;
  Clan::OnUpdateMyClanShield(rt::Value::MakeRecord({{"cmd", "update"}, {"shield", 517}}), 5, 2);
  Run(2000);
  EXPECT_EQ(Clan::shield_symbol, 3);
  EXPECT_EQ(Clan::shield_bg, 1);
}

TEST_F(ClanTest, ASearchAnswerIsShownButNeverKeptAsTheTabsRanking) {
  auto page = std::dynamic_pointer_cast<ClanList>(syscode::ClassSpace::Create(ClanList::SYMBOL));
  ASSERT_TRUE(page);
  const rt::Value ranking = rt::Value::MakeList({rt::Value::MakeRecord({{"id", 1}, {"name", "Chevaliers du Lys"}})});
  ClanList::currentdata = ranking;
  ClanList::lastsearch = false;
  page->DrawTab(ClanList::WEEKLY, true);
  ASSERT_TRUE(ClanList::kept[ClanList::WEEKLY].IsList());
  ClanList::currentdata = rt::Value::MakeList({rt::Value::MakeRecord({{"id", 7}, {"name", "Ordre de la Licorne"}})});
  ClanList::lastsearch = true;
  page->DrawTab(ClanList::WEEKLY, true);
  EXPECT_EQ(ClanList::kept[ClanList::WEEKLY], ranking);
}

TEST_F(ClanTest, TheFooterShowsTheLevelBarAndTheMembersWithoutDividingByZero) {
  auto n = [](double v) { return syscode::Util::FormatNumber(v); };
  struct Case {
    double level, points, last, next;
    std::string text;
    double strip;
    bool stripshown;
  };
  const Case cases[] = {
      {49, 1500, 1000, 2000, n(1500) + " / " + n(2000), 0.5, true},
      {50, 90000, 80000, -1, n(90000) + " XP", 0, false},
      {12, 4000, 3000, -1, n(4000) + " / " + n(4000), 1, true},
      {3, 2000, 2000, 2000, n(2000) + " / " + n(2000), 1, true},
  };
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 5}, {"members", 9}, {"xplevel", 12}, {"week_close", 3600}});
  auto w = Open();
  ASSERT_TRUE(w);
  for (const Case& c : cases) {
    Clan::myclanproperties = rt::Value::MakeRecord({{"alliance", rt::Value::MakeRecord({{"xplevel", c.level},
                                                                                        {"xppoints", c.points},
                                                                                        {"lastlevelxp", c.last},
                                                                                        {"nextlevelxp", c.next},
                                                                                        {"weekly_position", 4}})},
                                                    {"members", rt::Value::MakeList()}});
    Clan::members = 9;
    Clan::xplevel = 12;
    w->Draw(Clan::LIST_PAGE_NUMBER, true);
    EXPECT_EQ(Footer("XPINFO.TXT_XPS"), c.text) << c.level;
    auto strip = w->Find("FOOTER.XPINFO.STRIP");
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->Visible(), c.stripshown) << c.level;
    if (c.stripshown) {
      EXPECT_NEAR(strip->ScaleX(), c.strip, 1e-9) << c.level;
    }
    EXPECT_EQ(Footer("TXT_MEMBERS"), "9/12");
  }
  EXPECT_EQ(Clan::Capacity(3, 2), "3/4");
}

// The paths of the parts below `object` that show, as the player sees them.
void ShownParts(const rt::DisplayObject& object, const std::string& path, std::vector<std::string>& out) {
  if (!object.Visible()) return;
  out.push_back(path);
  if (const auto* container = dynamic_cast<const rt::Container*>(&object))
    for (const auto& child : container->Children()) ShownParts(*child, path + "/" + child->Name(), out);
}

TEST_F(ClanTest, APageAndItsAnswerDrawnIntoTheOpenWindowShowWholeAsIfDrawnAtOnce) {
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 0}});
  auto w = Open();
  ASSERT_TRUE(w);
  Clan::winopened = true;  // as once its opening has settled
  rt::Value clans = rt::Value::MakeList();
  for (int n = 1; n <= 4; ++n)
    clans.Push(rt::Value::MakeRecord({{"id", n}, {"name", "Clan " + std::to_string(n)}, {"xp", 100 * n}}));
  auto draw = [&] {
    w->Draw(Clan::LIST_PAGE_NUMBER, true);
    ClanList::currentdata = clans;
    ClanList::lastsearch = false;
    Clan::DrawWhole([&] { static_cast<ClanList*>(w->CurrentPage())->DrawTab(ClanList::WEEKLY, true); });
  };
  auto shown = [&] {
    std::vector<std::string> parts;
    ShownParts(*w->Find("PAGE"), "PAGE", parts);
    return parts;
  };
  Clan::winopened = false;  // drawn at once, as while the window opens
  draw();
  Clan::winopened = true;
  Run(2000);
  const std::vector<std::string> atonce = shown();
  ASSERT_TRUE(
      std::any_of(atonce.begin(), atonce.end(), [](const std::string& p) { return p.find("LINE_") != p.npos; }));

  draw();
  // Out of sight, and so out of reach of taps, until its images are made.
  EXPECT_TRUE(w->PageWaiting());
  ASSERT_TRUE(w->CurrentPage());
  EXPECT_FALSE(w->CurrentPage()->Visible());
  Run(2000);
  EXPECT_FALSE(w->PageWaiting());
  EXPECT_EQ(shown(), atonce);

  // An answer that comes while the last drawing still waits joins it: the members' avatars are
  // drawn a few a frame out of sight too, not all in the call of the answer.
  draw();
  ASSERT_TRUE(w->PageWaiting());
  rt::Value members = rt::Value::MakeList();
  for (const char* id : {"4242", "4243", "4244"}) {
    syscode::Extdata::SetUserData(id, "Armelle", "");
    members.Push(rt::Value::MakeRecord({{"userid", id}, {"name", "Armelle"}}));
  }
  ClanList::clanproperties = rt::Value::MakeRecord(
      {{"alliance", rt::Value::MakeRecord({{"id", 1}, {"name", "Clan 1"}})}, {"members", members}});
  Clan::DrawWhole([&] { static_cast<ClanList*>(w->CurrentPage())->OnForeignClanMembersLoaded(); });
  auto drawn = [&] {
    size_t avatars = 0;
    for (const char* id : {"4242", "4243", "4244"})
      for (const char* row : {"FLINE_1", "FLINE_2", "FLINE_3"})
        if (auto avatar = std::dynamic_pointer_cast<syscode::AvatarMov>(
                w->CurrentPage()->Find(std::string("MEMBERLIST.FLINES.") + row + ".MEMBER.AVATAR")))
          avatars += avatar->uid() == id;
    return avatars;
  };
  EXPECT_EQ(drawn(), 0u);
  EXPECT_TRUE(w->PageWaiting());
  EXPECT_FALSE(w->CurrentPage()->Visible());
  Run(2000);
  EXPECT_FALSE(w->PageWaiting());
  EXPECT_EQ(drawn(), 3u);
  syscode::Extdata::Reset();
}

// A foreign clan's member rows wait for the user cache to know every member. The wait ends once
// the cache knows them, and the rows are drawn into the page that shows; a wait the cache drops
// (started afresh, as for a new run) holds nothing, which the leak check of the sanitizer build
// sees at the end of the test.
TEST_F(ClanTest, AForeignClansMembersWaitForTheUserCacheAndADroppedWaitHoldsNothing) {
  const std::string saved_baseuri = syscode::JsQuery::baseuri;
  syscode::JsQuery::baseuri = "http://web.local/";
  rt::LocalNetwork network;
  // The clan queries are answered; the user cache's are not, so that its wait lasts.
  network.ServeHttp("http://web.local/", [](const rt::HttpRequest& request, const rt::LocalNetwork::Reply& reply) {
    if (request.url.find(syscode::Config::CLAN_PHP) == std::string::npos) return;
    rt::HttpResponse answer;
    answer.status = 200;
    answer.body = rt::ToBytes(
        R"({"error":0,"data":{"alliance":{"id":77,"name":"Les Lys"},"members":[{"userid":"4242"},{"userid":"4243"}]}})");
    reply(answer);
  });
  Sys::myclanproperties = rt::Value::MakeRecord({{"id", 0}});
  // Closed by another window on its list page (as the profile's clan commands close it), the
  // window opens again on the page of joining, which the answers must reach as such.
  auto first = Open();
  ASSERT_TRUE(first);
  first->Draw(Clan::LIST_PAGE_NUMBER, true);
  syscode::WinMgr::CloseWindow(first.get());
  first.reset();
  Run(2000);
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Clan::Shown<Join>());
  auto waiting = [] { return syscode::WinMgr::loadwait && syscode::WinMgr::loadwait->Visible(); };

  for (const bool known : {true, false}) {
    SCOPED_TRACE(known ? "the members become known" : "the wait is dropped");
    syscode::Extdata::Reset();
    Clan::OnLoadForeignClanMembers(77);
    Run(2000);
    EXPECT_EQ(syscode::Util::StringVal(ClanList::clanproperties["alliance"]["name"]), "Les Lys");
    EXPECT_TRUE(waiting());
    if (known) {
      syscode::Extdata::SetUserData("4242", "Armelle", "");
      syscode::Extdata::SetUserData("4243", "Bastien", "");
      syscode::Extdata::GetSheduledData();
      Run(2000);
      EXPECT_FALSE(waiting());
    }
  }
  syscode::Extdata::Reset();
  syscode::WinMgr::HideLoadWait();
  Run(2000);
  syscode::JsQuery::baseuri = saved_baseuri;
}

TEST_F(ClanTest, TheLeagueConditionShowsALeagueNameForEveryNumberTheClanCanHold) {
  auto page = std::dynamic_pointer_cast<Settings>(syscode::ClassSpace::Create(Settings::SYMBOL));
  ASSERT_TRUE(page);
  auto caption = [&] {
    auto field = uibase::LabelField(page->Find("CONDITIONS.PANEL.TXT_CLEAGUE"));
    return field ? field->Text() : "(none)";
  };
  // A clan that asked for no league (0) takes every league, as the lowest; the names are the
  // game's own, never a text id.
  const struct {
    int minleague;
    std::string shown;
  } cases[] = {{0, "7. Ligue des Écuyers"}, {1, "1. Ligue des Rois"}, {7, "7. Ligue des Écuyers"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minleague);
    Clan::myclanproperties =
        rt::Value::MakeRecord({{"alliance", rt::Value::MakeRecord({{"adminright", 2},
                                                                   {"cond", 1},
                                                                   {"cond_minxplevel", 12},
                                                                   {"cond_minleague", c.minleague},
                                                                   {"admission", 2},
                                                                   {"name", "Chevaliers du Lys"}})}});
    page->Show();
    EXPECT_EQ(caption(), c.shown);
  }
}

TEST(ClanRows, TheWeeklyArrowFollowsThePlaceOfLastWeek) {
  struct Case {
    int place;
    double previous;
    int frame;
  };
  for (const Case& c : {Case{4, 4, 5}, Case{4, 6, 1}, Case{4, 2, 3}, Case{4, 0, 7}, Case{1, 1, 5}}) {
    EXPECT_EQ(ClanBrowser::ArrowFrame(c.place, c.previous), c.frame) << c.place << " " << c.previous;
  }
}

}  // namespace
}  // namespace clan
