// The rankings window over its art and French wording, against a game server and a web back end
// on the local network: what it reads of a ranking answer and how it numbers the rows, each tab
// asked once, the player's line in view, a page drawn over frames out of sight ending as one drawn
// at once, the weekly challenge seen once a run, and a first answer that never comes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../uibase/UiFixture.h"
#include "ranklist/RankLists.h"
#include "ranklist/Ranklist.h"
#include "runtime/display/Clip.h"
#include "runtime/net/LocalNetwork.h"
#include "runtime/text/TextField.h"
#include "syscode/api/DialogsApi.h"
#include "syscode/avatar/AvatarClasses.h"
#include "syscode/avatar/AvatarMov.h"
#include "syscode/comm/Comm.h"
#include "syscode/extdata/Extdata.h"
#include "syscode/lang/LeagueCaption.h"
#include "syscode/link/LinkSession.h"
#include "syscode/modules/ClassSpace.h"
#include "syscode/modules/Modules.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/web/JsQuery.h"
#include "syscode/windows/UIBase.h"
#include "syscode/windows/WinMgr.h"
#include "uibase/widgets/List.h"
#include "uibase/widgets/WidgetText.h"

namespace ranklist {
namespace {

using syscode::Sys;

// The game server's address for the ranking queries; the web back end has its own, as the window
// asks both.
constexpr const char* GAME = "http://game.local/game";
constexpr const char* WEB = "http://web.local/";

// Covers the shapes an answer can take: a list of one line, elements left out, and texts that give
// no lists at all.
TEST(RankListsTest, AnAnswerIsReadWhateverItsListsHold) {
  // The division holds one line, the friends two, and the personal and country elements are
  // missing. Whatever is missing still has a usable empty value, so drawing needs no special case.
  auto lists = ReadRankLists(
      R"(<RANKLISTS RLRESET="3600"><DIVISION L="2" UP="3" DOWN="2"><LINE UID="7" XP="10" C="fr"/></DIVISION>)"
      R"(<FRIENDS><LINE UID="7" XP="10"/><LINE UID="8" XP="30"/></FRIENDS></RANKLISTS>)");
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->divisionlines.Size(), 1u) << "a single line is a list of one";
  EXPECT_EQ(lists->friendslines.Size(), 2u);
  EXPECT_EQ(lists->personallines.Size(), 0u) << "a missing element is an empty list";
  EXPECT_TRUE(lists->countries.IsRecord());
  EXPECT_EQ(lists->rlreset, 3600);
  EXPECT_FALSE(ReadRankLists("<RANKLISTS><DIVISION>")) << "not well-formed";
  EXPECT_FALSE(ReadRankLists("<OTHER/>")) << "no rankings in it";
  EXPECT_FALSE(ReadRankLists("")) << "an empty answer";
}

// Checks the window's calculations on their own, without a window or a server.
TEST(RankListsTest, RowsAreNumberedSortedAndScrolledToThePlayer) {
  struct Share {
    double rank, total;
    const char* shown;
  };
  // Below rank 100 the rank itself is shown, from 100 on the share of the total. 150 of 200 gives
  // 75%, and 100 of 20000 would be half a percent but shows as 1%. A total of 0 must not be
  // divided by and also gives 1%.
  for (const Share& s : {Share{99, 20000, "99."}, Share{100, 20000, "1%"}, Share{150, 200, "75%"}, Share{250, 0, "1%"},
                         Share{1, 10, "1."}})
    EXPECT_EQ(PersonalPosition(s.rank, s.total), s.shown) << s.rank << " of " << s.total;

  // A division of 10 with 3 promoted and 2 relegated; where the two overlap, promotion wins.
  EXPECT_EQ(DivisionFrame(3, 10, 3, 2), DivisionRow::PROMOTED);
  // Positions count from 1. With 10 rows, 1 to 3 go up and those past 10 - 2 = 8 go down, so 4 and
  // 8 are the edges of the middle and 9 is the first relegated.
  EXPECT_EQ(DivisionFrame(4, 10, 3, 2), DivisionRow::STAYS);
  EXPECT_EQ(DivisionFrame(8, 10, 3, 2), DivisionRow::STAYS);
  EXPECT_EQ(DivisionFrame(9, 10, 3, 2), DivisionRow::RELEGATED);
  // Of three rows all three go up, and those past 3 - 2 = 1 go down, so position 2 meets both
  // rules.
  EXPECT_EQ(DivisionFrame(2, 3, 3, 2), DivisionRow::PROMOTED);
  // Damaged counts: beyond any range, negative or not a number, and nothing overflows.
  EXPECT_EQ(DivisionFrame(5, 10, 3, -2147483648.0), DivisionRow::STAYS);
  // A hugely negative count promotes nobody and a huge one relegates everybody. The counts stay
  // doubles because a cast of such values to int is undefined.
  EXPECT_EQ(DivisionFrame(5, 10, -1e300, 1e300), DivisionRow::RELEGATED);
  EXPECT_EQ(DivisionFrame(5, 10, 1e20, 2), DivisionRow::PROMOTED);
  // A count that is not a number promotes and relegates nobody.
  EXPECT_EQ(DivisionFrame(5, 10, std::nan(""), std::nan("")), DivisionRow::STAYS);

  // The league's caption, and none for a league the answer damaged.
  EXPECT_EQ(syscode::LeagueCaption(3), "3. " + syscode::Lang::Get("league_name_3"));
  EXPECT_EQ(syscode::LeagueCaption(7), "7. " + syscode::Lang::Get("league_name_7"));
  // Leagues are the whole numbers 1 to 7: 0 and 8 lie just outside, and 2.5 must not be rounded
  // into one.
  for (double damaged : {0.0, 8.0, -1.0, 2.5, 1e300, -2147483648.0, std::nan("")})
    EXPECT_EQ(syscode::LeagueCaption(damaged), "") << damaged;

  rt::Value lines = rt::Value::MakeList();
  // Twelve lines with the ids 100 to 111, so an id less 100 is its index.
  for (int i = 0; i < 12; ++i) lines.Push(rt::Value::MakeRecord({{"UID", std::to_string(100 + i)}}));
  // The first row shown is the player's index less 2. Id 105 has index 5 and gives 3; 101 would
  // give -1 and is held at 0; 111 would give 9 and is held at 12 - 6 = 6, the last start that
  // still fills six rows.
  EXPECT_EQ(ScrollFirst(lines, "UID", "105", 6), 3) << "the player's line third from the top";
  EXPECT_EQ(ScrollFirst(lines, "UID", "101", 6), 0);
  EXPECT_EQ(ScrollFirst(lines, "UID", "111", 6), 6) << "held within the list's range";
  EXPECT_EQ(ScrollFirst(lines, "UID", "999", 6), 0) << "without the player, the top";

  // The XP values are strings of different lengths: compared as text, "9" would beat "300". Friend
  // 1 comes twice, and friends 2 and 3 tie at 9.
  rt::Value friends = rt::Value::MakeList(
      {rt::Value::MakeRecord({{"UID", "1"}, {"XP", "100"}}), rt::Value::MakeRecord({{"UID", "2"}, {"XP", "9"}}),
       rt::Value::MakeRecord({{"UID", "1"}, {"XP", "300"}}), rt::Value::MakeRecord({{"UID", "3"}, {"XP", "9"}})});
  const rt::Value sorted = SortFriends(friends);
  ASSERT_EQ(sorted.Size(), 3u) << "each friend once";
  EXPECT_EQ(sorted[0]["XP"].Text(""), "300") << "with the better line";
  EXPECT_EQ(sorted[1]["UID"].Text(""), "2") << "a tie keeps the answer's order";
  EXPECT_EQ(sorted[2]["UID"].Text(""), "3");
  // These codes stand for no country that has a name to show.
  for (const char* id : {"a1", "a2", "eu", "--"}) EXPECT_TRUE(UnknownCountry(id)) << id;
  EXPECT_FALSE(UnknownCountry("fr"));
}

// Opens the real window with two servers behind it: the game server answers the ranking queries
// and the web back end the weekly challenge and the shields. Each request is kept in queries or
// web, and the fields game_status and weekly_users change the answers during a test.
class RanklistTest : public uibase::UiFixture {
 protected:
  RanklistTest() {
    syscode::RegisterAvatarClasses();
    library.LoadFile(ModuleFile("ranklist"));
    syscode::Modules::SetModuleData("ranklist", "ranklist");
    syscode::Modules::SetModuleSwf("ranklist", library.CreateRoot("ranklist"));
    syscode::ClassSpace::Install(&library, &loader);
    LoadTexts({"windows", "village", "missions", "hall", "ranklist"});
    Sys::mydata.id = 42;
    Sys::mydata.country = "fr";
    syscode::Comm::httpuri = GAME;
    // The window needs a live connection for its first answer; with the state stopped it gives up
    // and shows a message, as the last test checks.
    syscode::Comm::connstate = syscode::LinkSession::STATE_LISTENING;
    syscode::JsQuery::baseuri = WEB;
    // Gives every player in the answers a known name, so that no row has to wait for one.
    for (int id = 1; id <= 12; ++id)
      syscode::Extdata::SetUserData(std::to_string(id), "Joueur" + std::to_string(id), "");
    syscode::Extdata::SetUserData("42", "Aline", "");
    // The status is read for each request, so a test can make the server fail before it opens the
    // window. The body is sent along with an error status too.
    network.ServeHttp(GAME, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      queries.push_back(r.url);
      rt::HttpResponse answer;
      answer.status = game_status;
      answer.body = rt::ToBytes(RankAnswer(r.url));
      reply(answer);
    });
    // Tells the requests apart by a word in their body: first the shields, then the weekly list.
    // All others, the "seen" report among them, get a plain success.
    network.ServeHttp(WEB, [this](const rt::HttpRequest& r, const rt::LocalNetwork::Reply& reply) {
      const std::string body = rt::AsText(r.body);
      web.push_back(body);
      rt::HttpResponse answer;
      answer.status = 200;
      answer.body =
          rt::ToBytes(body.find("shields") != std::string::npos ? R"({"error":0,"data":[{"uid":"3","shield":258}]})"
                      : body.find("list") != std::string::npos  ? WeeklyAnswer()
                                                                : std::string(R"({"error":0})"));
      reply(answer);
    });
  }
  // Closes the window and lets it go before the addresses are cleared. The seen flag and the
  // shields are static members of the window's class, so without the reset one test's challenge
  // would count as seen in the next.
  ~RanklistTest() override {
    if (Ranklist::mc) Ranklist::mc->Hide();
    Run(1000);
    syscode::Comm::httpuri.clear();
    syscode::Comm::connstate = syscode::LinkSession::STATE_STOPPED;
    syscode::JsQuery::baseuri.clear();
    Sys::mydata = syscode::MyData{};
    Ranklist::wassent_seen = false;
    Ranklist::shields_data.clear();
    syscode::Extdata::Reset();
    syscode::ClassSpace::Install(nullptr, nullptr);
  }

  /// Ten members of a division with the player sixth, two lines of friend 1, and two countries;
  /// the all-time window begins at rank 98 of 20 000.
  static std::string RankAnswer(const std::string& url) {
    std::string division;
    // The XP falls by one from row to row, so the list arrives already in rank order. The player
    // takes the place of number 6, with 1000 - 6 = 994 XP.
    for (int i = 1; i <= 10; ++i)
      division += "<LINE UID=\"" + std::string(i == 6 ? "42" : std::to_string(i)) + "\" XP=\"" +
                  std::to_string(1000 - i) + "\" C=\"fr\"/>";
    std::string answer = "<RANKLISTS RLRESET=\"90000\">";
    // Only the all-time query gets the personal list. This week and last week both get the same
    // division.
    if (url.find("all=1") != std::string::npos) {
      // The three lines hold ranks 98, 99 and 100, so one list shows both ways of writing a
      // position: "98.", "99." and then "1%".
      answer +=
          "<ALLPERSONALRL TOTAL=\"20000\" FROM=\"98\"><LINE UID=\"1\" XP=\"9\"/><LINE UID=\"42\" XP=\"8\"/>"
          "<LINE UID=\"2\" XP=\"7\"/></ALLPERSONALRL>";
    } else {
      answer += "<DIVISION L=\"3\" UP=\"3\" DOWN=\"2\">" + division + "</DIVISION>";
    }
    // Friend 1 comes with 100 and later with 300 XP, on either side of the player's 200, so
    // keeping the wrong line would also put the friend below the player. The country "eu" has no
    // name of its own.
    answer +=
        "<FRIENDS><LINE UID=\"1\" XP=\"100\"/><LINE UID=\"42\" XP=\"200\"/><LINE UID=\"1\" XP=\"300\"/></FRIENDS>"
        "<COUNTRIES><LINE C=\"be\" XP=\"5000\"/><LINE C=\"eu\" XP=\"40\"/></COUNTRIES></RANKLISTS>";
    return answer;
  }
  // Puts blanks around each name to show that they are trimmed. The XP is 5000 less the position,
  // so the fifth has 4995. The number of users is read at each request.
  std::string WeeklyAnswer() const {
    std::string users;
    for (int i = 1; i <= weekly_users; ++i)
      users += std::string(i > 1 ? "," : "") + "{\"userid\":\"" + std::to_string(i) + "\",\"name\":\" Joueur" +
               std::to_string(i) + " \",\"totalxp\":" + std::to_string(5000 - i) + ",\"xplevel\":12,\"actleague\":2}";
    return R"({"error":0,"data":{"users":[)" + users +
           R"(],"countries":[{"countryid":"fr","name":"France","totalxp":123456}],)"
           R"("positions":{"countries":{"rownum":3,"totalxp":123456},"users":{"rownum":14,"totalxp":9500}}}})";
  }

  // With page 0 the property is not set at all and the window picks its own first page. The result
  // is null when the window has given way, so a test asserts it before use.
  std::shared_ptr<Ranklist> Open(int page = 0) {
    auto properties = std::make_shared<syscode::WinProperties>();
    if (page) properties->values.Set("activepage", page);
    syscode::WinMgr::OpenWindow(Ranklist::SYMBOL, properties);
    Run(3000);
    return Ranklist::mc;
  }
  // Looks up the path below any container, so it reads a single row as well as the whole window.
  // "(none)" tells a missing field from an empty one.
  static std::string Text(const rt::Container& w, const std::string& path) {
    auto field = uibase::LabelField(w.Find(path));
    return field ? field->Text() : "(none)";
  }
  /// The row of a list that shows the line of that position, whichever slot it took.
  static std::shared_ptr<rt::Clip> RowAt(const Ranklist& w, const char* list, const char* prefix,
                                         const std::string& position) {
    // Slots are looked through by what they show, because a scrolled list may place a position in
    // any of them. Hidden ones are passed over, as they may still hold an old text. Null when the
    // position is not in view.
    for (int n = 1; n <= 8; ++n) {
      auto row = std::dynamic_pointer_cast<rt::Clip>(w.Find(std::string(list) + "." + prefix + std::to_string(n)));
      if (row && row->Visible() && Text(*row, "POSITION") == position) return row;
    }
    return nullptr;
  }
  /// What a part shows, object by object: its name, whether it shows, its frame and its text.
  static std::string Describe(const rt::DisplayObject& object, const std::string& path = "") {
    // Puts the object's path at the start of its line, then goes down through its children in
    // drawing order. Two parts with equal descriptions thus agree in structure, visibility, frame
    // and text, though not in their images.
    const std::string here = path + "/" + object.Name();
    std::string out = here + (object.Visible() ? "" : " hidden");
    if (auto clip = dynamic_cast<const rt::Clip*>(&object)) out += " @" + std::to_string(clip->CurrentFrame());
    if (auto field = dynamic_cast<const rt::TextField*>(&object)) out += " '" + field->Text() + "'";
    out += "\n";
    if (auto container = dynamic_cast<const rt::Container*>(&object))
      for (const auto& child : container->Children()) out += Describe(*child, here);
    return out;
  }
  /// The named rows of the lists in view whose avatar shows nobody.
  static std::string AvatarsMissing(const Ranklist& w) {
    std::string out;
    for (const char* list : {"DITEMS", "FITEMS", "PITEMS"}) {
      auto items = std::dynamic_pointer_cast<rt::Container>(w.ChildByName(list));
      // Only the lists of the page in view count; the others may hold rows of a tab shown earlier.
      if (!items || !items->Visible()) continue;
      for (const auto& row : items->Children()) {
        auto clip = std::dynamic_pointer_cast<rt::Clip>(row);
        auto avatar = clip ? clip->Child<syscode::AvatarMov>("AVATAR") : nullptr;
        // A row counts only if it is visible, has a name and has an avatar whose uid is empty.
        // Rows without a player are meant to have none.
        if (avatar && clip->Visible() && !Text(*clip, "NAMEE").empty() && avatar->uid().empty())
          out += std::string(list) + "." + row->Name() + " ";
      }
    }
    return out;
  }
  // Describes the parts that make up a week's page and skips those the window does not have. The
  // all-time list is not among them.
  static std::string DescribePage(const Ranklist& w) {
    std::string out;
    for (const char* part : {"CROWN", "C_ACTLEAGUE", "DITEMS", "FITEMS", "CITEMS"})
      if (auto found = w.ChildByName(part)) out += Describe(*found);
    return out;
  }
  // Counts the reports that the weekly challenge was seen, one for each request body with the word
  // in it.
  int Seen() const {
    int n = 0;
    for (const std::string& body : web) n += body.find("seen") != std::string::npos;
    return n;
  }

  rt::LocalNetwork network;
  std::vector<std::string> queries;
  std::vector<std::string> web;
  // The HTTP status of the game server's answers.
  int game_status = 200;
  // How many users the weekly challenge lists: five fill its places, fewer make it "coming soon".
  int weekly_users = 5;
};

// Goes through the three tabs of the rankings and counts the game server's queries: one for each
// tab the first time, none when it comes back.
TEST_F(RanklistTest, EachTabAsksOnceAndShowsThePlayersLine) {
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Initialized());
  ASSERT_EQ(queries.size(), 1u);
  // The query is compared as a whole, since it carries everything the server needs: the lists, the
  // week, the player and the country.
  EXPECT_EQ(queries[0], std::string(GAME) +
                            "/rlquery?types=division,friends,countries&all=0&prev=0&userid=42&from=-1&countryid=fr");
  EXPECT_EQ(Text(*w, "C_ACTLEAGUE"), "3. " + syscode::Lang::Get("league_name_3"));
  // The player is sixth of ten: the division starts at the fourth, the player's line third.
  auto division = std::dynamic_pointer_cast<uibase::List>(w->Find("DITEMS"));
  ASSERT_TRUE(division);
  // The player's index is 5, and 5 - 2 = 3 puts two rows above it.
  EXPECT_EQ(division->first, 3);
  auto sixth = RowAt(*w, "DITEMS", "DLINE", "6");
  ASSERT_TRUE(sixth);
  EXPECT_EQ(Text(*sixth, "NAMEE"), "Aline");
  EXPECT_TRUE(sixth->ChildByName("HILITE")->Visible());
  EXPECT_EQ(Text(*sixth, "XPCHANGE"), "994 XP");
  EXPECT_EQ(sixth->CurrentFrame(), 1);
  EXPECT_FALSE(RowAt(*w, "DITEMS", "DLINE", "5")->ChildByName("HILITE")->Visible());
  // With two relegated of ten, positions 9 and 10 are on frame 3. This row is in view because the
  // list starts at position 4.
  EXPECT_EQ(RowAt(*w, "DITEMS", "DLINE", "9")->CurrentFrame(), 3) << "relegated";
  // Friend 1 once, with the better of its two lines, ahead of the player.
  EXPECT_EQ(Text(*w, "FITEMS.FLINE1.NAMEE"), "Joueur1");
  EXPECT_EQ(Text(*w, "FITEMS.FLINE1.XPCHANGE"), "300");
  EXPECT_EQ(Text(*w, "FITEMS.FLINE2.NAMEE"), "Aline");
  EXPECT_FALSE(w->Find("FITEMS.FLINE3")->Visible()) << "no third friend";
  EXPECT_EQ(Text(*w, "CITEMS.CLINE2.COUNTRYNAME"), syscode::Lang::Get("unknown"));
  // The shields come from the web back end, in a request of their own, and are kept by user id.
  EXPECT_DOUBLE_EQ(Ranklist::shields_data["3"], 258);

  w->SetActiveType(Ranklist::ALL_TIME);
  Run(2000);
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_NE(queries[1].find("types=personal,friends,countries&all=1&prev=0"), std::string::npos) << queries[1];
  EXPECT_EQ(Text(*w, "PITEMS.PLINE1.POSITION"), "98.");
  EXPECT_EQ(Text(*w, "PITEMS.PLINE3.POSITION"), "1%") << "rank 100 of 20 000";
  EXPECT_FALSE(w->Find("PITEMS.PLINE4")->Visible());

  // This week was loaded by the opening, so this change asks nothing. Last week is new and makes
  // the third query; the return to all-time again asks nothing.
  w->SetActiveType(Ranklist::THIS_WEEK);
  Run(1000);
  w->SetActiveType(Ranklist::LAST_WEEK);
  Run(2000);
  w->SetActiveType(Ranklist::ALL_TIME);
  Run(1000);
  ASSERT_EQ(queries.size(), 3u) << "a tab shown again draws from what it kept";
  EXPECT_NE(queries[2].find("prev=1"), std::string::npos);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// The first page is drawn at once and serves as the model. The later ones are built over several
// frames, during which no half-made list may show, and the last must end exactly like the model.
TEST_F(RanklistTest, APageDrawnInTheOpenWindowShowsOnlyWholeAndEndsAsDrawnAtOnce) {
  auto w = Open();
  ASSERT_TRUE(w);
  // The opening draws the week's page at once, its avatars a moment later.
  const std::string atonce = DescribePage(*w);
  ASSERT_NE(atonce.find("Aline"), std::string::npos);
  struct Case {
    const char* what;
    int tab;
    bool large;  // more images than one frame makes
  };
  // The order matters: the walk ends on this week's tab, the one described in atonce, so the two
  // descriptions can be compared.
  for (const Case& c :
       {Case{"another tab, asked for", Ranklist::LAST_WEEK, true}, Case{"a short one", Ranklist::ALL_TIME, false},
        Case{"back, from what it kept", Ranklist::THIS_WEEK, true}}) {
    w->SetActiveType(c.tab);
    int frames = 0, revealing = 0;
    // Runs at least 150 steps of 10 ms, so that an answer and the avatars have time to arrive even
    // when nothing is being revealed yet. It goes on while a page is in the making, up to 300
    // steps, so a page that never finishes ends the loop and fails below.
    for (; frames < 300 && (w->Revealing() || frames < 150); ++frames) {
      if (w->Revealing()) {
        ++revealing;
        for (const char* list : {"DITEMS", "FITEMS", "PITEMS"}) {
          auto part = w->ChildByName(list);
          EXPECT_FALSE(part && part->Visible()) << c.what << ": " << list << " in view while its page is made";
        }
      }
      Run(10);
    }
    EXPECT_FALSE(w->Revealing()) << c.what;
    // A short page may be done within one frame, so the count is only checked for the large ones.
    if (c.large) {
      EXPECT_GT(revealing, 1) << c.what << ": the page is made over several frames";
    }
    EXPECT_EQ(AvatarsMissing(*w), "") << c.what << ": every named row shows its player";
  }
  EXPECT_EQ(DescribePage(*w), atonce) << "the page made over frames ends as the one drawn at once";
  EXPECT_TRUE(w->ChildByName("DITEMS")->Visible());
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// Opens the weekly page three times: a full challenge, the same one again, and one with too few
// users. The number of "seen" reports must stay at 1 throughout.
TEST_F(RanklistTest, TheWeeklyChallengeIsSeenOnceARunAndAShortOneIsComingSoon) {
  auto w = Open(Ranklist::WEEKLY);
  ASSERT_TRUE(w);
  // The window first opens with its rankings; the extra time lets it change to the weekly page and
  // get that page's answer.
  Run(2000);
  EXPECT_EQ(w->CurrentType(), Ranklist::WEEKLY) << "the asked page follows the opening";
  EXPECT_EQ(Text(*w, "TITLE"), syscode::Lang::Get("the_league_of_didodidi"));
  EXPECT_EQ(Text(*w, "P1.NAME"), "Joueur1") << "trimmed";
  EXPECT_EQ(Text(*w, "P5.XP"), syscode::Util::FormatNumber(4995) + " XP");
  EXPECT_EQ(Text(*w, "WEEKLY_C_INFO.INFO"), syscode::Lang::Get("congratulations"));
  // 14 is the player's own row number in the answer's positions.
  EXPECT_NE(Text(*w, "WEEKLY_P_INFO.INFO").find("14"), std::string::npos);
  EXPECT_EQ(Seen(), 1);
  w->Hide();
  Run(1000);

  w = Open(Ranklist::WEEKLY);
  Run(2000);
  EXPECT_EQ(Seen(), 1) << "once a run";
  w->Hide();
  Run(1000);

  // Takes the flag back as if this were a new run. The count staying at 1 is then due to the four
  // users alone.
  Ranklist::wassent_seen = false;
  weekly_users = 4;
  w = Open(Ranklist::WEEKLY);
  Run(2000);
  EXPECT_EQ(Text(*w, "TITLE"), syscode::Lang::Get("coming_soon"));
  EXPECT_FALSE(w->Find("P1")->Visible());
  EXPECT_EQ(Seen(), 1) << "a challenge of four is not seen";
}

/// The base UI's message window, keeping the title of each message it is asked to show.
class TitleDialogs : public syscode::DialogsApi {
 public:
  // Keeps the title and neither shows anything nor calls Closed, so the window has to give way
  // without waiting for the message to be closed.
  void ShowMessage(const std::string& title, const std::string&, Closed, int) override { titles.push_back(title); }
  void AskYesNo(const std::string&, const std::string&, const std::string&, const std::string&, Closed,
                rt::Value) override {}
  void ShowWaitAnim(bool) override {}
  void HideWaitAnim() override {}
  void ShowResumeWindow(const std::string&, std::function<void()>) override {}
  std::vector<std::string> titles;
};

// Two ways to be left without a first answer must end alike: no window, and exactly one message.
TEST_F(RanklistTest, WithoutAFirstAnswerTheWindowSaysSoAndGivesWay) {
  TitleDialogs dialogs;
  std::vector<std::string>& told = dialogs.titles;
  // The provider is shared by the whole program, so the one in place is remembered and put back at
  // the end.
  syscode::DialogsApi* const shown = syscode::DialogsApi::Get();
  syscode::DialogsApi::Provide(&dialogs);
  struct Case {
    const char* what;
    int status;
    int connstate;
  };
  // Each case breaks one thing only: the server fails on a live connection, or the server would
  // answer but the connection is stopped.
  for (const Case& c : {Case{"a failed query", 500, syscode::LinkSession::STATE_LISTENING},
                        Case{"no connection", 200, syscode::LinkSession::STATE_STOPPED}}) {
    // Cleared for each case, so that the comparison below also finds a second message.
    told.clear();
    game_status = c.status;
    syscode::Comm::connstate = c.connstate;
    syscode::WinMgr::OpenWindow(Ranklist::SYMBOL, std::make_shared<syscode::WinProperties>());
    Run(3000);
    EXPECT_FALSE(Ranklist::mc) << c.what;
    EXPECT_EQ(told, std::vector<std::string>{syscode::Lang::Get("ranklist_unavailable_title")}) << c.what;
  }
  // The window manager has not been left waiting: the next opening shows.
  game_status = 200;
  syscode::Comm::connstate = syscode::LinkSession::STATE_LISTENING;
  auto w = Open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->Initialized());
  // Put back before the end of the test, as dialogs is a local that goes with it.
  syscode::DialogsApi::Provide(shown);
}

}  // namespace
}  // namespace ranklist
