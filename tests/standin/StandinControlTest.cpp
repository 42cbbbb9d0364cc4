#include "standin/StandinControl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "ProtocolClient.h"
#include "runtime/loop/Loop.h"
#include "runtime/net/HttpClient.h"
#include "runtime/net/LocalNetwork.h"
#include "standin/LocalStandin.h"
#include "standin/StandinCore.h"

namespace standin {
namespace {

using standin::ProtocolClient;

class StandinControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(standin_.Start(&error)) << error;
    // A failed ASSERT leaves SetUp at once, so control_ is filled only after a start that
    // succeeded.
    control_.emplace(standin_.Core(), dir_);
  }
  void TearDown() override {
    // The stand-in writes its stores on a worker: the folder goes once the last write is done.
    loop_.RunUntil([this] { return !loop_.Working(); }, 10'000);
    // The outcome of the wait is not looked at: the folder is removed even when the loop is still
    // working after 10'000 ms.
    std::filesystem::remove_all(dir_);
  }

  standin::FaultPlan& Plan() { return standin_.Core().Game().Faults(); }

  // The process id keeps test processes that run side by side out of each other's folders, and the
  // test name does the same within one process. Members are initialised in the order of their
  // declaration, so this one has to stand before standin_, which takes it.
  std::filesystem::path dir_ =
      std::filesystem::temp_directory_path() / ("drive-standin-" + std::to_string(getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
  rt::VirtualClock clock_;
  rt::Loop loop_{clock_};
  rt::LocalNetwork network_;
  standin::LocalStandin standin_{network_, loop_, dir_, [](const std::string&) {}};
  std::optional<StandinControl> control_;
};

TEST_F(StandinControlTest, SetsTheFaultPlanFieldByFieldFromText) {
  std::string error;
  ASSERT_TRUE(control_->SetFault("delay_ms", "3000", &error)) << error;
  ASSERT_TRUE(control_->SetFault("freeze", "true", &error)) << error;
  ASSERT_TRUE(control_->SetFault("result_command", "LOGIN", &error)) << error;
  EXPECT_EQ(Plan().delay_ms, 3000);
  EXPECT_TRUE(Plan().freeze);
  EXPECT_EQ(Plan().result_command, "LOGIN");
  struct Bad {
    std::string field, value, reason;
  };
  // The value "2.5" shows that a fraction is refused rather than cut to 2, and "melt" that an
  // unknown field has a reason of its own, whatever its value.
  for (const Bad& bad :
       {Bad{"freeze", "yes", "freeze is true or false, not yes"}, Bad{"drop", "2.5", "drop is a whole number, not 2.5"},
        Bad{"drop", "many", "drop is a whole number, not many"},
        Bad{"melt", "1", "the fault plan has no field melt"}}) {
    EXPECT_FALSE(control_->SetFault(bad.field, bad.value, &error));
    EXPECT_EQ(error, bad.reason);
  }
  EXPECT_EQ(Plan().drop, 0) << "a refused value leaves the plan as it was";
  // "clear" acts on the whole plan and needs no value. Comparing the JSON with that of a fresh
  // plan covers the three fields set above in one check.
  ASSERT_TRUE(control_->SetFault("clear", "", &error));
  EXPECT_EQ(Plan().ToJson(), standin::FaultPlan{}.ToJson());
}

TEST_F(StandinControlTest, GivesTheStandInAnAccountThatItsLoginTakes) {
  std::string error;
  ASSERT_TRUE(control_->SetPlayer("aline@velmora.local", "mot de passe", "Aline", &error)) << error;
  // This reference is used to the end of the test, so what the control changes later has to show
  // in this same store.
  const standin::Store& store = standin_.Core().Web().Context().store;
  const standin::Player* aline = store.FindByEmail("aline@velmora.local");
  ASSERT_TRUE(aline);
  EXPECT_EQ(aline->name, "Aline");
  EXPECT_TRUE(store.CheckPassword(*aline, "mot de passe"));
  // An empty name is accepted for an account that already exists, so a password can be changed
  // without repeating the name.
  ASSERT_TRUE(control_->SetPlayer(standin::StandinCore::DEFAULT_EMAIL, "nouveau", "", &error)) << error;
  EXPECT_TRUE(store.CheckPassword(*store.FindByEmail(standin::StandinCore::DEFAULT_EMAIL), "nouveau"));
  EXPECT_FALSE(control_->SetPlayer("aline@velmora.local", "x", "Bruno", &error));
  EXPECT_EQ(error, "the stand-in already has aline@velmora.local, named Aline");
  EXPECT_FALSE(control_->SetPlayer("aline", "x", "", &error));

  ASSERT_TRUE(control_->SetLevel("aline@velmora.local", 12, &error)) << error;
  EXPECT_EQ(store.FindByEmail("aline@velmora.local")->record.Level(), 12);
  EXPECT_FALSE(control_->SetLevel("aline@velmora.local", 0, &error));
  EXPECT_FALSE(control_->SetLevel("bruno@velmora.local", 5, &error));
  EXPECT_EQ(error, "the stand-in has no bruno@velmora.local");
}

TEST_F(StandinControlTest, GivesAnAccountAWinSeriesThatItsNextLostMatchBreaks) {
  std::string error;
  ASSERT_TRUE(control_->SetSeries(standin::StandinCore::DEFAULT_EMAIL, 3, &error)) << error;
  standin::Store& store = standin_.Core().Web().Context().store;
  // The reference is kept across the second SetSeries below, so that call has to change this same
  // record in place for the last checks to hold.
  standin::PlayerRecord& record = store.Edit(store.FindByEmail(standin::StandinCore::DEFAULT_EMAIL)->id)->record;
  EXPECT_EQ(record.series.wins, 3);
  EXPECT_EQ(record.series.noloss, 3);
  // Each match leaves one digit, its place: a series of three wins gives three times 1.
  EXPECT_EQ(record.last_places, "111");
  EXPECT_TRUE(record.CountPlace(2)) << "a second place breaks the series of three";
  EXPECT_EQ(record.series.prev_wins, 3);

  // Twelve wins do not leave twelve digits: the list of places ends up with exactly LAST_PLACES of
  // them.
  ASSERT_TRUE(control_->SetSeries(standin::StandinCore::DEFAULT_EMAIL, 12, &error)) << error;
  EXPECT_EQ(record.last_places.size(), standin::PlayerRecord::LAST_PLACES);
  EXPECT_FALSE(control_->SetSeries("bruno@velmora.local", 2, &error));
  EXPECT_EQ(error, "the stand-in has no bruno@velmora.local");
}

TEST_F(StandinControlTest, InjectsIntoTheNextListenAnswerOfThePlayerLoggedIn) {
  ProtocolClient client(standin_.Core().ParamsFile());
  rt::HttpClient http(loop_);
  // The transfer stays in scope while the loop runs, and the callback copies the response out. On
  // a timeout the EXPECT records the failure and an empty response lets the caller go on.
  auto send = [&](rt::HttpRequest request) {
    std::optional<rt::HttpResponse> answer;
    rt::Transfer t = http.Send(std::move(request), [&](const rt::HttpResponse& r) { answer = r; });
    EXPECT_TRUE(loop_.RunUntil([&] { return answer.has_value(); }, 60000));
    return answer.value_or(rt::HttpResponse{});
  };
  // Channel and message number go into the URL and into the sealed text from the same arguments,
  // so the two cannot disagree.
  auto game = [&](char channel, int64_t mn, const std::string& body) {
    const std::string url = standin::LocalStandin::BaseAddress() + "game?CID=" + client.Cid() + "&CH=" + channel +
                            "&MN=" + std::to_string(mn) + "&TRY=1";
    auto frame = standin::FrameCodec::Parse(
        send(rt::HttpRequest::PostBytes(url, client.Seal(channel, client.RequestText(channel, mn, body)))).body);
    return frame ? client.Open(*frame) : ProtocolClient::Answer{};
  };
  const nlohmann::json query = {
      {"cmd", "login"}, {"loginname", standin::StandinCore::DEFAULT_EMAIL}, {"password", control_->Password()}};
  const auto web = send(
      rt::HttpRequest::PostText(standin::LocalStandin::BaseAddress() + "mobil.php", query.dump(), "application/json"));
  ASSERT_EQ(client.AcceptLogin(game('C', 0, client.LoginBody(nlohmann::json::parse(web.Text())["data"]))), 0);
  // The welcome uses up listen 0, so the injected element below is looked for in listen 1.
  ASSERT_EQ(game('L', 0, "<LISTEN READY=\"1\" />").Header("R"), "0");  // the welcome

  std::string error;
  ASSERT_TRUE(control_->Inject("<NOTIFICATIONS LIST=\"FRIENDSUPDATE\" />", &error)) << error;
  EXPECT_NE(game('L', 1, "<LISTEN READY=\"1\" />").text.find("<NOTIFICATIONS LIST=\"FRIENDSUPDATE\" />"),
            std::string::npos);
}

TEST_F(StandinControlTest, GivesTheReportsFromAnyOneOnAsTheWholeListHasThem) {
  rt::HttpClient http(loop_);
  constexpr int SENT = 103;  // three more than the stand-in keeps
  // Each report is answered before the next is sent, which fixes their order: report i has index
  // i.
  for (int i = 0; i < SENT; ++i) {
    bool answered = false;
    const nlohmann::json report = {{"cmd", "errorlog"}, {"message", "report " + std::to_string(i)}};
    rt::Transfer t = http.Send(rt::HttpRequest::PostText(standin::LocalStandin::BaseAddress() + "client_errorlog.php",
                                                         report.dump(), "application/json"),
                               [&](const rt::HttpResponse&) { answered = true; });
    ASSERT_TRUE(loop_.RunUntil([&] { return answered; }, 60000));
  }
  const std::vector<std::string> all = control_->Reports();
  // Dropped reports still hold their places. With 103 sent and 100 kept, indexes 0 to 2 are
  // placeholders and report 3 stays at index 3.
  ASSERT_EQ(all.size(), static_cast<size_t>(SENT));
  EXPECT_EQ(all[2], "(no longer kept)");
  EXPECT_EQ(all[3], "errorlog: report 3");
  EXPECT_EQ(all.back(), "errorlog: report 102");
  // The starts are the whole list, the last placeholder, the first kept report, the last two, the
  // end and beyond it. For 108, std::min gives 103, so the expected tail is empty.
  for (const size_t from : {size_t{0}, size_t{2}, size_t{3}, size_t{101}, size_t{SENT}, size_t{SENT + 5}}) {
    const std::vector<std::string> tail = control_->Reports(from);
    const std::vector<std::string> expected(all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())),
                                            all.end());
    EXPECT_EQ(tail, expected) << "from " << from;
  }
  const nlohmann::json answer = control_->Handle({{"verb", "reports"}, {"from", 102}});
  EXPECT_EQ(answer["value"], nlohmann::json::array({"errorlog: report 102"}));
}

TEST_F(StandinControlTest, ReadsTheFirstPlayersPasswordAndInjectsOnlyToSomeoneLoggedIn) {
  const standin::Player* first = standin_.Core().Web().Context().store.FindByEmail(standin::StandinCore::DEFAULT_EMAIL);
  ASSERT_TRUE(first);
  EXPECT_TRUE(standin_.Core().Web().Context().store.CheckPassword(*first, control_->Password()));
  std::string error;
  EXPECT_FALSE(control_->Inject("<NEWS />", &error));
  EXPECT_EQ(error, "nobody is logged in to the stand-in");
  EXPECT_TRUE(control_->Reports().empty());
}

}  // namespace
}  // namespace standin
