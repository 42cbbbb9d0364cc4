// The display names and the registration of an address, answered by the stand-in's own handlers
// for a new guest: suggestions for a taken name, the judgement of a chosen one, and the guest
// account that takes an e-mail address without the address reaching the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "runtime/loop/Clock.h"
#include "standin/SocialPortraits.h"
#include "standin/StandinCore.h"
#include "support/StandinFixture.h"

namespace standin {
namespace {

// Holds one guest who is registered and logged in before each test: guid_ and pass_ are the
// account's credentials, stoc_ the login token that the name requests carry in their query.
class NameQueriesTest : public testsupport::StandinFixture {
 protected:
  // The order matters: the base class must have set up core_ before Ask can use it, registering
  // yields the guid and password, and only the login with those two yields the token.
  void SetUp() override {
    StandinFixture::SetUp();
    const auto made = Ask("mobil.php", {}, {{"cmd", "register_guid"}});
    guid_ = made["data"]["guid"];
    pass_ = made["data"]["pass"];
    const auto login = Ask("mobil.php", {}, {{"cmd", "login_guid"}, {"guid", guid_}, {"password", pass_}});
    stoc_ = login["data"]["stoc"];
    ASSERT_EQ(login["data"]["username"], "") << "a new guest has no name yet";
  }

  // Hands the request straight to the web handlers, without a network. The HTTP status is expected
  // to be 200 even when the request is refused, because a refusal is told in the JSON's error
  // field. Parsing runs with exceptions off, so a body that is not JSON comes back as a discarded
  // value instead of throwing here.
  nlohmann::json Ask(const std::string& path, std::map<std::string, std::string> query, const nlohmann::json& body) {
    FaultPlan faults;
    const WebAnswer answer = core_->Web().Answer({"POST", path, std::move(query), body.dump()}, faults);
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  nlohmann::json Suggest(const std::string& tried, int sex = 1) {
    return Ask("client_namesugg.php", {{"stoc", stoc_}, {"rnd", "7"}},
               {{"data", tried}, {"sex", sex}, {"newsugg", {{"sex", sex}, {"tried_name", tried}}}});
  }
  // A name that is judged unfit still comes back with error 0; the verdict is in data.result, so
  // callers have to look there.
  nlohmann::json SetName(const std::string& name) {
    return Ask("stal_data.php", {{"stoc", stoc_}}, {{"cmd", "uname_set"}, {"uname", name}, {"suggested", false}});
  }

  std::string guid_, pass_, stoc_;
};

TEST_F(NameQueriesTest, ATakenNameGetsFreeSuggestionsThatFitAndAFreeOneComesBackAlone) {
  const auto taken = Suggest("camille");
  ASSERT_EQ(taken["error"], 0) << taken.dump();
  EXPECT_EQ(taken["tried_name"], "busy") << "taken whatever its case";
  ASSERT_GE(taken["data"].size(), 3u);
  for (const auto& name : taken["data"]) {
    const std::string text = name;
    // The length is counted in bytes, so a letter such as É, two bytes in UTF-8, takes two of the
    // twelve.
    EXPECT_LE(text.size(), 12u) << text;
    EXPECT_EQ(SetName(text)["data"]["result"], "OK") << "a suggestion can be had: " << text;
    break;  // the first one is now this guest's; the others stay free for the next
  }
  const auto free = Suggest("Ermengarde");
  EXPECT_EQ(free["tried_name"], "free");
  EXPECT_EQ(free["data"], nlohmann::json::array({"Ermengarde"}));
  EXPECT_EQ(free["timeout"], 30);

  // With nothing tried there is no verdict to give, so the tried_name key is absent altogether,
  // neither "busy" nor "free".
  const auto female = Suggest("", 2);
  EXPECT_FALSE(female.contains("tried_name"));
  EXPECT_FALSE(female["data"].empty()) << "names of the avatar's sex without a tried name";
}

// The eight refused names come before the single accepted one. A refusal that wrongly stored its
// name would be overwritten by the last case, so the loop relies on the result strings, and the
// checks after it look at the name that the last case left.
TEST_F(NameQueriesTest, AChosenNameIsJudgedAndTheAcceptedOneIsTheGuestsAndNoOneElses) {
  const struct {
    const char* name;
    const char* result;
  } cases[] = {{"", "CHAR"},        {"Ali<b>", "CHAR"},           {"Admin Val", "DENY"},
               {"VELMORA", "DENY"}, {"Yanis", "TAKEN"},           {"Bertille", "TAKEN"},
               {"Ama", "TAKEN"},    {"Chevalier Ulric", "TAKEN"}, {"Éléonore", "OK"}};
  for (const auto& c : cases) {
    const auto answer = SetName(c.name);
    EXPECT_EQ(answer["error"], 0) << c.name;
    EXPECT_EQ(answer["data"]["result"], c.result) << c.name;
  }
  EXPECT_EQ(SetName("Éléonore")["data"]["uname"], "Éléonore") << "the guest may confirm its own name again";
  const auto* guest = core_->Web().Context().store.FindByGuid(guid_);
  ASSERT_NE(guest, nullptr);
  EXPECT_EQ(guest->name, "Éléonore");
  EXPECT_EQ(Suggest("éléonore")["tried_name"], "free") << "the guest's own name is not taken from it";

  // A request without a valid login fails as a whole, so here error itself is not 0, unlike the
  // judged names above.
  const auto stranger = Ask("stal_data.php", {{"stoc", "1-forged"}}, {{"cmd", "uname_set"}, {"uname", "Gauvain"}});
  EXPECT_NE(stranger["error"], 0) << "a name is set only with a login token";
}

// The failed attempts come first on purpose. The wrong password is tried with the same address
// that later succeeds, so a refused attempt that claimed the address anyway would make the later
// upgrade fail.
TEST_F(NameQueriesTest, TheGuestAccountTakesAnAddressOnceAndTheAddressNeverReachesTheLog) {
  const auto wrong = Ask("mobil.php", {},
                         {{"cmd", "upgrade_guid"}, {"email", "aline@exemple.fr"}, {"guid", guid_}, {"password", "x"}});
  EXPECT_NE(wrong["error"], 0) << "the guest's own password is checked";
  // The password is right this time, so only the malformed address can be the reason for the
  // refusal.
  const auto odd = Ask("mobil.php", {},
                       {{"cmd", "upgrade_guid"}, {"email", "pas une adresse"}, {"guid", guid_}, {"password", pass_}});
  EXPECT_NE(odd["error"], 0);
  EXPECT_FALSE(odd["errormsg"].get<std::string>().empty()) << "the window shows the reason as it comes";

  const auto done = Ask("mobil.php", {},
                        {{"cmd", "upgrade_guid"}, {"email", "aline@exemple.fr"}, {"guid", guid_}, {"password", pass_}});
  EXPECT_EQ(done["error"], 0) << done.dump();
  // This compares pointers: both lookups have to lead to the same stored player, so the address
  // was added to the guest's account and no second account was made for it.
  EXPECT_EQ(core_->Web().Context().store.FindByEmail("aline@exemple.fr"),
            core_->Web().Context().store.FindByGuid(guid_));

  const auto again = Ask(
      "mobil.php", {}, {{"cmd", "register2"}, {"email", "aline@exemple.fr"}, {"newletter", 1}, {"clientver", 110310}});
  EXPECT_NE(again["error"], 0) << "an address has one account";
  // The same command with an unused address goes through, which shows that the refusal above was
  // about the address.
  const auto other = Ask("mobil.php", {},
                         {{"cmd", "register2"}, {"email", "odon@exemple.fr"}, {"newletter", 0}, {"clientver", 110310}});
  EXPECT_EQ(other["error"], 0);
  EXPECT_NE(core_->Web().Context().store.FindByEmail("odon@exemple.fr"), nullptr);
  // Searching for the domain covers both addresses at once, and would also catch one logged with
  // only its first part hidden.
  EXPECT_EQ(log_.find("exemple.fr"), std::string::npos) << log_;
  EXPECT_EQ(log_.find(pass_), std::string::npos);
}

// Each case splits a request in two: Begin returns the hashing as a step of its own, the store is
// changed, the hashing runs, and Finish gives the answer. The cases share one store and depend on
// their order: the third sets "autre-secret", which the fourth then gives as its old password.
TEST_F(NameQueriesTest, AccountChangesHashAsideAndAreJudgedOnTheStoreAsItStandsOnceHashed) {
  // Every command that hashes a password leaves it to the caller, which may run it on another
  // thread while other requests change the store meanwhile.
  Store& store = core_->Web().Context().store;
  FaultPlan faults;
  constexpr int TAKEN = 6, REFUSED = 3;
  struct Case {
    const char* what;
    std::map<std::string, std::string> query;
    nlohmann::json body;
    // Runs between Begin and the hashing, so whatever Begin saw in the store may no longer hold
    // when Finish decides.
    std::function<void()> meanwhile;
    int error;  // 0 for an answer that changed the account
  };
  const int64_t id = store.FindByGuid(guid_)->id;
  // Besides logging the player in, this query picks the path below: a case with an empty query
  // goes to mobil.php, one with the token to stal_data.php.
  const std::map<std::string, std::string> login{{"stoc", stoc_}};
  const Case cases[] = {
      {"an address taken by another registration",
       {},
       {{"cmd", "upgrade_guid"}, {"email", "aline@exemple.fr"}, {"guid", guid_}, {"password", pass_}},
       [&] {
         // This registration runs from start to end while the guest's upgrade is still held, so it
         // gets the address and the upgrade must end with 6.
         Ask("mobil.php", {}, {{"cmd", "register2"}, {"email", "aline@exemple.fr"}});
       },
       TAKEN},
      {"a registration of an address taken meanwhile",
       {},
       {{"cmd", "register2"}, {"email", "berthe@exemple.fr"}},
       [&] {
         // The same command with the same address as the held request: the one that finishes first
         // gets the account, the one that began first is refused.
         Ask("mobil.php", {}, {{"cmd", "register2"}, {"email", "berthe@exemple.fr"}});
       },
       TAKEN},
      {"the password changed before the address was set",
       login,
       {{"cmd", "changemail"}, {"email", "odon@exemple.fr"}, {"pass", pass_}},
       [&] { ASSERT_TRUE(store.SetPassword(id, "autre-secret")); },
       REFUSED},
      {"the new password, once the old one is checked",
       login,
       {{"cmd", "changepass"}, {"oldpass", "autre-secret"}, {"newpass", "nouveau-secret"}},
       [] {},
       0},
  };
  for (const Case& c : cases) {
    const WebRequest request{"POST", c.query.empty() ? "mobil.php" : "stal_data.php", c.query, c.body.dump()};
    WebAnswer begun = core_->Web().Begin(request, faults);
    // The check is fatal because the steps below call aside; without one there would be nothing to
    // run.
    ASSERT_TRUE(begun.aside && begun.finish) << c.what << ": the hashing is left to the caller";
    c.meanwhile();
    begun.aside();
    const auto answer = nlohmann::json::parse(core_->Web().Finish(request, std::move(begun)).body);
    EXPECT_EQ(answer["error"], c.error) << c.what << ": " << answer.dump();
  }
  EXPECT_EQ(store.FindByGuid(guid_)->email, "") << "the guest never took the address";
  EXPECT_EQ(store.FindByEmail("odon@exemple.fr"), nullptr);
  // The fourth case is the only one expected to change the guest's account through a request, and
  // its new password must be the one that holds at the end.
  EXPECT_TRUE(store.CheckPassword(*store.FindById(id), "nouveau-secret"));
  EXPECT_EQ(log_.find("nouveau-secret"), std::string::npos);
}

// Both requests go to RANK_QUERY_PATH but differ in method and keys: GET with "type" gets rows
// that start at once with LINE, POST with "types" and "all" gets a RANKLISTS element.
TEST_F(NameQueriesTest, TheWizardsShortRankingSharesThePathOfTheRankingsWindows) {
  FaultPlan faults;
  const WebAnswer wizard = core_->Web().Answer(
      {"GET", std::string(RANK_QUERY_PATH), {{"type", "countries"}, {"countryid", "fr"}}, ""}, faults);
  EXPECT_EQ(wizard.status, 200);
  EXPECT_TRUE(wizard.body.starts_with("<LINE ")) << "bare rows, no root: " << wizard.body.substr(0, 80);
  EXPECT_NE(wizard.body.find("C=\"fr\""), std::string::npos) << wizard.body;
  const WebAnswer window = core_->Web().Answer(
      {"POST", std::string(RANK_QUERY_PATH), {{"types", "countries"}, {"all", "0"}, {"countryid", "fr"}}, ""}, faults);
  EXPECT_NE(window.body.find("<RANKLISTS"), std::string::npos) << "the rankings window keeps its own form";
}

TEST_F(NameQueriesTest, GuestsJoinTheSimulatedSocialNetworkOnlyWhereTheStandInSaysSo) {
  // Registers another guest and returns the portrait number in its record, or -1 when the store
  // does not find the account.
  auto guest_portrait = [this] {
    const auto made = Ask("mobil.php", {}, {{"cmd", "register_guid"}});
    const auto* guest = core_->Web().Context().store.FindByGuid(made["data"]["guid"].get<std::string>());
    return guest ? guest->record.social : -1;
  };
  EXPECT_EQ(core_->Web().Context().store.FindByGuid(guid_)->record.social, 0) << "outside by default";
  // The guest from SetUp was registered while this was still off and is checked before the change;
  // the two registered below come after it.
  core_->Web().Context().social_guests = true;
  const int first = guest_portrait();
  const int second = guest_portrait();
  EXPECT_TRUE(SocialPortraits::Valid(first)) << first;
  EXPECT_TRUE(SocialPortraits::Valid(second)) << second;
  EXPECT_NE(first, second) << "two guests in a row do not share a portrait";
}

}  // namespace
}  // namespace standin
