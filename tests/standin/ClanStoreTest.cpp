// The stand-in's clans as the client's queries meet them: the rights of each rank, founding with
// its refusals, the three ways in, the rankings and their weekly close, and the clan chat with
// its scripted members.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "RecordFixture.h"
#include "collation/FrenchCollation.h"
#include "standin/ClanStore.h"

namespace standin {
namespace {

using nlohmann::json;

// Three added players share one clan at ranks 2, 1 and 0, while the base fixture's own player, the
// loner, starts outside any clan.
class ClanStoreTest : public RecordFixture {
 protected:
  void SetUp() override {
    RecordFixture::SetUp();
    founder = Add("fondateur@velmora.local", "Fanny");
    admin = Add("admin@velmora.local", "Alban");
    member = Add("membre@velmora.local", "Maud");
    loner = session_.uid;
    store_->Edit(loner)->record.xp = 5000;  // level 10 and more: may found a clan
    Reopen();
  }
  // Stands for a restart: a new store reads the same file. The reset comes first because a plain
  // assignment would build the new store while the old one was still alive.
  void Reopen() {
    clans.reset();
    clans = std::make_unique<ClanStore>(*store_, clock_, scheduler_, dir_ / ClanStore::FILE_NAME);
    clans->SetNews([this](int64_t uid, std::string elements) { pushed.emplace_back(uid, std::move(elements)); });
    // The chat test calls ChatLines and Say with no query before them, so the three players make
    // their first one here.
    for (int64_t uid : {founder, admin, member}) Ask(uid, {{"cmd", "menubutton"}});
  }
  int64_t Add(const std::string& email, const std::string& name) {
    Player p;
    p.email = email;
    p.name = name;
    return store_->AddPlayer(p);
  }
  ClanStore::Answer Ask(int64_t uid, const json& request) { return clans->Query(uid, request.dump()); }
  // A refusal is recorded as a test failure but does not stop the test; an answer without data
  // becomes a null value.
  json Data(int64_t uid, const json& request) {
    const ClanStore::Answer a = Ask(uid, request);
    EXPECT_EQ(a.error, 0) << request.dump() << ": " << a.errormsg;
    return a.data.empty() ? json() : json::parse(a.data);
  }
  // The menu button's answer carries both the clan's id and the player's rank; an id of 0 means no
  // clan.
  int64_t ClanOf(int64_t uid) { return Data(uid, {{"cmd", "menubutton"}})["id"].get<int64_t>(); }
  int RankOf(int64_t uid) { return Data(uid, {{"cmd", "menubutton"}})["adminright"].get<int>(); }
  // Looks for the exact name in the all-time ranking and gives 0 when no clan has it.
  int64_t ClanNamed(const std::string& name) {
    // The answer is kept in a variable because, before C++23, a loop straight over
    // Data(...)["clans"] would walk a reference into a temporary that is already gone.
    const json all = Data(loner, {{"cmd", "alltime"}});
    for (const json& row : all["clans"])
      if (row["name"] == name) return row["id"].get<int64_t>();
    return 0;
  }

  int64_t founder = 0, admin = 0, member = 0, loner = 0;
  std::unique_ptr<ClanStore> clans;
  std::vector<std::pair<int64_t, std::string>> pushed;
};

TEST_F(ClanStoreTest, EachRankMayDoWhatItsRightAllowsAndNoMore) {
  EXPECT_EQ(RankOf(founder), 2);
  EXPECT_EQ(RankOf(admin), 1);
  EXPECT_EQ(RankOf(member), 0);
  auto target = [](int64_t uid) { return std::to_string(uid); };
  struct Case {
    int64_t by;
    const char* cmd;
    int64_t on;
    bool allowed;
  };
  // The rows run in order and build on each other. The admin cannot kick Maud while the founder's
  // grant holds, since both then have rank 1; after the revoke she is back at 0 and the same kick
  // goes through.
  const Case cases[] = {
      {member, "kick", admin, false},    {member, "grant", member, false}, {admin, "grant", member, false},
      {admin, "kick", founder, false},   {founder, "grant", member, true}, {admin, "kick", member, false},
      {founder, "revoke", member, true}, {admin, "kick", member, true},
  };
  for (const Case& c : cases) {
    const ClanStore::Answer a = Ask(c.by, {{"cmd", c.cmd}, {"target", target(c.on)}, {"msg", "Sûr ?"}});
    EXPECT_EQ(a.error == 0, c.allowed) << c.cmd << " by " << c.by << ": " << a.errormsg;
  }
  EXPECT_EQ(ClanOf(member), 0);
  // The history runs from oldest to newest, so its last entry is the kick just made. Events at the
  // same virtual time share a stamp, hence the comparison that allows equals.
  const json history = Data(founder, {{"cmd", "history"}, {"allianceid", ClanOf(founder)}, {"page", 0}})["history"];
  EXPECT_EQ(history.back()["event"], "kick");
  EXPECT_EQ(history.back()["targetname"], "Maud");
  for (size_t i = 1; i < history.size(); ++i) EXPECT_LE(history[i - 1]["uts"], history[i]["uts"]);
}

TEST_F(ClanStoreTest, FoundingRefusesBadNamesTakenNamesAndTooLowALevel) {
  struct Case {
    std::string name;
    int error;
  };
  // Names are trimmed before they are measured, so the first has 3 characters and not 7. The
  // second, with 25, is one over the longest allowed, and the last differs from a seeded clan's
  // name only in case and accents.
  const Case cases[] = {
      {"  abc  ", ClanStore::ERROR_NAME_RULES},
      {std::string(25, 'a'), ClanStore::ERROR_NAME_RULES},
      {"Ça va ?", ClanStore::ERROR_NAME_RULES},
      {"hardis de BROCELIANDE", ClanStore::ERROR_NAME_TAKEN},
  };
  for (const Case& c : cases) EXPECT_EQ(Ask(loner, {{"cmd", "found"}, {"name", c.name}}).error, c.error) << c.name;
  EXPECT_EQ(Ask(member, {{"cmd", "found"}, {"name", "Deuxième maison"}}).error, ClanStore::ERROR_ALREADY_MEMBER);
  // The novice keeps a new player's xp, whereas the loner was given 5000 in SetUp, so only the
  // level stands in the way here.
  const int64_t novice = Add("novice@velmora.local", "Noé");
  EXPECT_EQ(Ask(novice, {{"cmd", "found"}, {"name", "Les Novices"}}).error, ClanStore::ERROR_REFUSED);
  // Twenty-four letters with accents: the length counts characters, not bytes.
  const std::string name = "Éèêëàâäîïôöùûüçéèêëàâäîï";
  ASSERT_EQ(collation::CharacterCount(name), 24u);
  // The two leading spaces would make 26 characters if they counted. The level condition of 350 is
  // not refused but lowered to 200, as the record shows below.
  ASSERT_EQ(Ask(loner, {{"cmd", "found"}, {"name", "  " + name}, {"admission", 1}, {"cond_minxplevel", 350}}).error, 0);
  const json mine = Data(loner, {{"cmd", "alliance"}, {"social_friends", ""}})["alliance"];
  EXPECT_EQ(mine["name"], name);
  EXPECT_EQ(mine["adminright"], 2);
  EXPECT_EQ(mine["cond_minxplevel"], 200);
  EXPECT_EQ(mine["admission"], 1);
}

TEST_F(ClanStoreTest, OpenClansTakeAPlayerAtOnceApplicationsWaitForAnAdminAndInvitationsAloneOpenTheOthers) {
  const int64_t open = ClanNamed("Chevaliers du Lys");
  const int64_t by_application = ClanNamed("Ordre de la Licorne");
  const int64_t invitation = ClanNamed("Éclaireurs d’Occitanie");
  EXPECT_EQ(Ask(loner, {{"cmd", "signup"}, {"label", "join"}, {"allianceid", std::to_string(invitation)}}).error,
            ClanStore::ERROR_REFUSED);
  // The signup succeeds, yet the loner's clan stays 0: it has only left an application, which the
  // roster list marks with signup 1.
  ASSERT_EQ(Ask(loner, {{"cmd", "signup"}, {"label", "join"}, {"allianceid", std::to_string(by_application)}}).error,
            0);
  EXPECT_EQ(ClanOf(loner), 0);
  bool listed = false;
  for (const json& row : Data(loner, {{"cmd", "rosterlist"}, {"admission", 1}}))
    if (row["id"] == by_application) listed = row["signup"] == 1;
  EXPECT_TRUE(listed);
  scheduler_.Advance(25000);  // the clan's scripted admin answers
  EXPECT_EQ(ClanOf(loner), by_application);
  ASSERT_EQ(Ask(loner, {{"cmd", "exit"}, {"msg", "Quitter ?"}}).error, 0);
  // The clock does not move between this signup and the check, so an open clan takes the player in
  // the same call.
  ASSERT_EQ(Ask(loner, {{"cmd", "signup"}, {"label", "join"}, {"allianceid", std::to_string(open)}}).error, 0);
  EXPECT_EQ(ClanOf(loner), open);
}

TEST_F(ClanStoreTest, RankingsSortByTheirPointsAndTheWeeklyCloseMakesThisWeekLastWeek) {
  const json weekly = Data(loner, {{"cmd", "weekly"}})["clans"];
  // The lines below index the first row, so a short list has to end the test here.
  ASSERT_GT(weekly.size(), 5u);
  for (size_t i = 1; i < weekly.size(); ++i) EXPECT_GE(weekly[i - 1]["xp"], weekly[i]["xp"]);
  const std::string leader = weekly[0]["name"];
  const int64_t points = weekly[0]["xp"];
  // The search ignores case, as "lys" finds the clan with "Lys" in its name; two letters are too
  // few and give an error.
  EXPECT_EQ(Data(loner, {{"cmd", "search"}, {"search", "lys"}})["clans"].size(), 1u);
  EXPECT_NE(Ask(loner, {{"cmd", "search"}, {"search", "ly"}}).error, 0);
  // Eight days hold at least one weekly close, whatever weekday the clock starts on. The leader
  // and its points were copied before, because the close sets the current week to 0.
  scheduler_.Advance(int64_t(8) * 24 * 3600 * 1000);
  const json prev = Data(loner, {{"cmd", "prev"}})["clans"];
  EXPECT_EQ(prev[0]["name"], leader);
  EXPECT_EQ(prev[0]["xp"], points);
  EXPECT_EQ(prev[0]["prev_week_pos"], 1);
  const json after = Data(loner, {{"cmd", "weekly"}});
  for (const json& row : after["clans"]) EXPECT_EQ(row["xp"], 0);
}

TEST_F(ClanStoreTest, AClanLineReachesEveryMemberAndAScriptedMemberAnswers) {
  const size_t seeded = clans->ChatLines(member).size();
  EXPECT_GT(seeded, 0u);
  EXPECT_TRUE(clans->ChatLines(loner).empty());
  EXPECT_FALSE(clans->Say(loner, "Bonjour"));
  // The hex escape ends before the "l", which is no hex digit; a following letter from a to f
  // would become part of it.
  ASSERT_TRUE(clans->Say(member, "Salut \x01la compagnie"));
  ASSERT_EQ(pushed.size(), 3u);  // the three players of the clan; its scripted members have no session
  EXPECT_NE(pushed[0].second.find("PCH=\"-3\""), std::string::npos);
  EXPECT_NE(pushed[0].second.find("MSG=\"Salut la compagnie\""), std::string::npos);
  scheduler_.Advance(10000);
  // One answer from a scripted member goes to the same three players, so 3 pushes become 6.
  EXPECT_EQ(pushed.size(), 6u);
  EXPECT_GT(clans->ChatLines(founder).size(), seeded);
}

TEST_F(ClanStoreTest, ClansComeBackAsTheyWereAfterARestartAndADamagedFileIsSetAside) {
  // Three kinds of change have to survive the restart: a clan founded, a field edited and a member
  // removed.
  ASSERT_EQ(Ask(loner, {{"cmd", "found"}, {"name", "Gardiens du Léman"}, {"intro", "Au bord de l’eau."}}).error, 0);
  ASSERT_EQ(Ask(loner, {{"cmd", "update"}, {"shield", 517}}).error, 0);
  ASSERT_EQ(Ask(founder, {{"cmd", "kick"}, {"target", std::to_string(member)}, {"msg", "Sûr ?"}}).error, 0);
  const int64_t mine = ClanOf(loner);
  Reopen();
  EXPECT_EQ(ClanOf(loner), mine);
  EXPECT_EQ(RankOf(loner), 2);
  EXPECT_EQ(ClanOf(member), 0);  // a kicked member is not placed in the clan again
  const json record = Data(loner, {{"cmd", "alliance"}, {"social_friends", ""}});
  EXPECT_EQ(record["alliance"]["shield"], 517);
  EXPECT_EQ(record["alliance"]["intro"], "Au bord de l’eau.");
  const json again = Data(loner, {{"cmd", "history"}, {"allianceid", mine}, {"page", 0}})["history"];
  EXPECT_EQ(again.back()["event"], "shield");

  { std::ofstream(dir_ / ClanStore::FILE_NAME) << "{\"clans\": [{\"id\": "; }
  // The file now holds JSON cut off in the middle. The store keeps it under the added .damaged
  // ending and starts from its seed, so the loner's own clan is gone.
  Reopen();
  EXPECT_TRUE(std::filesystem::exists(dir_ / (std::string(ClanStore::FILE_NAME) + ".damaged")));
  EXPECT_EQ(ClanOf(loner), 0);
  EXPECT_GT(ClanNamed("Chevaliers du Lys"), 0);  // seeded anew
}

TEST_F(ClanStoreTest, AUserRecordsClanIsSeenFromTheAskersSide) {
  // The first id is the asker and the second the player asked about; here an outsider looks at a
  // member.
  const ClanFacts of_member = clans->Facts(loner, member);
  EXPECT_EQ(of_member.clan_id, ClanOf(founder));
  EXPECT_EQ(of_member.rank, 0);
  EXPECT_EQ(of_member.level, Data(member, {{"cmd", "menubutton"}})["xplevel"]);
  EXPECT_EQ(clans->Facts(loner, founder).rank, 2);
  const int64_t folk_founder = ClanStore::FOLK_FIRST_ID;
  EXPECT_EQ(clans->Facts(loner, folk_founder).clan_id, ClanNamed("Hardis de Brocéliande"));

  const int64_t by_application = ClanNamed("Hardis de Brocéliande");
  ASSERT_EQ(Ask(loner, {{"cmd", "signup"}, {"label", "join"}, {"allianceid", std::to_string(by_application)}}).error,
            0);
  ASSERT_EQ(ClanOf(loner), 0);  // the application waits for an admin
  // The pending application shows as a non-zero signup time, and a player without one has 0.
  EXPECT_NE(clans->Facts(founder, loner).signup_uts, 0);
  EXPECT_EQ(clans->Facts(member, member).signup_uts, 0);
}

TEST(FrenchCollation, AccentsAndCaseComeAfterTheLettersThemselves) {
  std::vector<std::string> names = {"Emma", "Élodie", "eliott", "Eliott", "Zoé", "Zoe", "Œdipe", "Odile"};
  std::stable_sort(names.begin(), names.end(), collation::FrenchLess);
  // Letters decide first, without accents or case, and Œ counts as "oe": Élodie stands between
  // eliott and Emma, and Œdipe after Odile. On a tie small letters precede capitals and plain ones
  // accented. Zoé precedes Zoe in the input, so a comparison that held them equal would leave them
  // the wrong way round.
  EXPECT_EQ(names, (std::vector<std::string>{"eliott", "Eliott", "Élodie", "Emma", "Odile", "Œdipe", "Zoe", "Zoé"}));
}

}  // namespace
}  // namespace standin
