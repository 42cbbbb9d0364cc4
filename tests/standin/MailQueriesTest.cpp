/*
 * Puts the mail requests of the web family straight to the core, without network or loop, and
 * reads the JSON that comes back. Ask adds the player's token, and List and Send build their
 * requests on it. One mail appears under the same id in the sender's "from" box and in the
 * recipient's "to" box, so the tests act on one side and then look at both. Mails are found by
 * title, which has to be given in its escaped form, such as "&lt;" for "<".
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <vector>

#include "standin/MailStore.h"
#include "support/StandinFixture.h"

namespace standin {
namespace {

class MailQueriesTest : public testsupport::StandinFixture {
 protected:
  // Alice is the player whom the base fixture provides, so the base must be set up before first_
  // is read; Bob is added to the same store.
  void SetUp() override {
    StandinFixture::SetUp();
    alice_ = first_;
    Player bob;
    bob.name = "Bob";
    bob_ = PlayerStore().AddPlayer(bob);
  }

  // Without a body the request is a GET, with one a POST; the token goes into the query in both
  // cases. Status 200 is expected even for a refused request, because refusals are told by "error"
  // in the JSON. The fault plan is new for each call, so nothing carries over.
  nlohmann::json Ask(int64_t uid, std::map<std::string, std::string> query, const nlohmann::json& body = nullptr) {
    query["stoc"] = core_->Web().Context().TokenOf(uid);
    FaultPlan faults;
    const WebAnswer answer = core_->Web().Answer(
        {body.is_null() ? "GET" : "POST", "client_messages.php", std::move(query), body.is_null() ? "" : body.dump()},
        faults);
    EXPECT_EQ(answer.status, 200);
    return nlohmann::json::parse(answer.body, nullptr, false);
  }
  // No "lines" is given, so the box comes back uncut, which the size checks rely on.
  nlohmann::json List(int64_t uid, std::map<std::string, std::string> box) {
    box["cmd"] = "list";
    box["first"] = "0";
    return Ask(uid, std::move(box))["data"];
  }
  // The command travels in the query and the mail in the body. The default priorid "0" starts a
  // new thread.
  nlohmann::json Send(int64_t from, int64_t to, const std::string& title, const std::string& text,
                      const std::string& priorid = "0") {
    return Ask(from, {{"cmd", "send"}},
               {{"to", std::to_string(to)}, {"priorid", priorid}, {"title", title}, {"message", text}});
  }
  // The pointer leads into the list passed in, so that list must outlive it: keep it in a
  // variable, or use the result within the same expression. Null means that no mail has the title.
  static const nlohmann::json* WithTitle(const nlohmann::json& mails, const std::string& title) {
    for (const auto& mail : mails)
      if (mail["title"] == title) return &mail;
    return nullptr;
  }

  int64_t alice_ = 0;
  int64_t bob_ = 0;
};

TEST_F(MailQueriesTest, EveryPlayerFindsASeededMailboxNewestFirstAndLongerThanTwoPages) {
  const auto inbox = List(alice_, {{"postbox", "to"}});
  ASSERT_TRUE(inbox.is_array());
  EXPECT_GT(inbox.size(), 101u);
  EXPECT_EQ(inbox[0]["title"], "Le tournoi de samedi");
  // A "<" that a player typed arrives as its entity, and a line break as "<br />" CR LF.
  ASSERT_TRUE(WithTitle(inbox, "Devinette : 3 &lt; 5 ?"));
  EXPECT_NE(inbox[0]["text"].get<std::string>().find("<br />\r\n"), std::string::npos);
  const auto system = List(alice_, {{"partnerid", "0"}});
  ASSERT_FALSE(system.empty());
  for (const auto& mail : system) EXPECT_EQ(mail["fromid"], 0);
  // A page from `first` on, at most `lines`.
  const auto page = Ask(alice_, {{"cmd", "list"}, {"first", "50"}, {"lines", "51"}, {"postbox", "to"}})["data"];
  // The page runs from entry 50 to entry 100, which the check for more than 101 mails guarantees
  // to exist. "first" counts from 0, so its first mail is inbox[50].
  ASSERT_EQ(page.size(), 51u);
  EXPECT_EQ(page[0]["id"], inbox[50]["id"]);
}

TEST_F(MailQueriesTest, AMailReachesItsRecipientWithItsThreadAndTellsItsGame) {
  ASSERT_TRUE(Send(alice_, bob_, "Salut <Bob>", "Une partie ?\nCe soir")["error"] == 0);
  const auto bob_inbox = List(bob_, {{"postbox", "to"}});
  const auto* mail = WithTitle(bob_inbox, "Salut &lt;Bob&gt;");
  ASSERT_TRUE(mail);
  EXPECT_EQ((*mail)["fromid"], alice_);
  EXPECT_EQ((*mail)["flag"], 0);
  EXPECT_EQ((*mail)["text"], "Une partie ?<br />\r\nCe soir");
  ASSERT_TRUE(WithTitle(List(alice_, {{"postbox", "from"}}), "Salut &lt;Bob&gt;"));

  // Bob answers within the thread; "prior" gives the mails before the answer, newest first.
  const std::string first_id = std::to_string((*mail)["id"].get<int64_t>());
  ASSERT_TRUE(Send(bob_, alice_, ">Salut <Bob>", "Avec plaisir", first_id)["error"] == 0);
  const auto between = List(alice_, {{"partnerid", std::to_string(bob_)}});
  const auto* answer = WithTitle(between, "&gt;Salut &lt;Bob&gt;");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["priorid"], (*mail)["id"]);
  // The mail named by priorid is itself part of the answer, so asking with the id of the thread's
  // first mail gives exactly one.
  const auto prior = Ask(alice_, {{"cmd", "prior"}, {"priorid", first_id}})["data"];
  ASSERT_EQ(prior.size(), 1u);
  EXPECT_EQ(prior[0]["text"], "Une partie ?<br />\r\nCe soir");
  // A thread of other players stays theirs.
  Player carol;
  carol.name = "Carole";
  const int64_t carol_id = core_->Web().Context().store.AddPlayer(carol);
  // A stranger to the thread gets an empty list, not an error.
  EXPECT_TRUE(Ask(carol_id, {{"cmd", "prior"}, {"priorid", first_id}})["data"].empty());
}

TEST_F(MailQueriesTest, ReadMarksAndDeletionsTouchOnlyTheCopyOfTheBoxNamed) {
  ASSERT_TRUE(Send(alice_, bob_, "Copie", "Deux exemplaires")["error"] == 0);
  // Both copies share this id, so "postbox" decides which one a set request changes. Flag 1 marks
  // the copy as read and flag 2 deletes it.
  const auto id = std::to_string((*WithTitle(List(bob_, {{"postbox", "to"}}), "Copie"))["id"].get<int64_t>());

  // The sender's read mark leaves the recipient's copy unread.
  Ask(alice_, {{"cmd", "set"}, {"msgid", id}, {"flag", "1"}, {"postbox", "from"}});
  EXPECT_EQ((*WithTitle(List(bob_, {{"postbox", "to"}}), "Copie"))["flag"], 0);
  // The answer of a set is the box again, not cut short.
  const auto after = Ask(bob_, {{"cmd", "set"}, {"msgid", id}, {"flag", "1"}, {"postbox", "to"}})["data"];
  EXPECT_EQ((*WithTitle(after, "Copie"))["flag"], 1);
  EXPECT_EQ(after.size(), List(bob_, {{"postbox", "to"}}).size());

  // Deleting from the inbox leaves the sender's outbox as it was.
  Ask(bob_, {{"cmd", "set"}, {"msgid", id}, {"flag", "2"}, {"postbox", "to"}});
  EXPECT_FALSE(WithTitle(List(bob_, {{"postbox", "to"}}), "Copie"));
  EXPECT_TRUE(WithTitle(List(alice_, {{"postbox", "from"}}), "Copie"));
  // Nobody changes a mail of someone else's box.
  Player carol;
  carol.name = "Carole";
  const int64_t carol_id = core_->Web().Context().store.AddPlayer(carol);
  // Carole gives a real id and the box that holds Alice's copy, but the box is looked up for the
  // player who asks, so nothing of Alice's changes.
  Ask(carol_id, {{"cmd", "set"}, {"msgid", id}, {"flag", "2"}, {"postbox", "from"}});
  EXPECT_TRUE(WithTitle(List(alice_, {{"postbox", "from"}}), "Copie"));
}

TEST_F(MailQueriesTest, RefusesWhatItCannotDeliverAndWhoeverHasNoToken) {
  // Each case is one reason for refusal: a recipient whose box is full, a recipient who does not
  // exist, an empty title and an empty text. Error 7 is for the full box alone; the others share 5
  // and differ in errormsg or input.
  struct Case {
    int64_t to;
    std::string title, text;
    int error;
    std::string errormsg;
  };
  const Case cases[] = {
      {900006, "Bonjour", "Ta boîte est pleine ?", 7, "warn_partner_full"},
      {424242, "Bonjour", "Personne ici", 5, "mail_error_recipient"},
      {bob_, "", "Sans titre", 5, "mail_error_empty"},
      {bob_, "Sans texte", "", 5, "mail_error_empty"},
  };
  for (const Case& c : cases) {
    const auto answer = Send(alice_, c.to, c.title, c.text);
    EXPECT_EQ(answer["error"], c.error) << c.to << " " << c.title;
    EXPECT_EQ(answer["errormsg"], c.errormsg) << c.to << " " << c.title;
  }
  // A refused mail must not have been stored on the way to its error.
  EXPECT_FALSE(WithTitle(List(bob_, {{"postbox", "to"}}), "Sans texte"));

  FaultPlan faults;
  // Answer is called directly because Ask would replace the forged token with a valid one.
  const WebAnswer forged = core_->Web().Answer(
      {"GET", "client_messages.php", {{"cmd", "list"}, {"postbox", "to"}, {"stoc", "1000001-forged"}}, ""}, faults);
  EXPECT_EQ(nlohmann::json::parse(forged.body)["error"], 9);
}

TEST_F(MailQueriesTest, ARobotAnswersWithinTheThread) {
  ASSERT_TRUE(Send(alice_, 900001, "Revanche", "Ce soir ?")["error"] == 0);
  const auto sent = List(alice_, {{"postbox", "from"}});
  const auto* mail = WithTitle(sent, "Revanche");
  ASSERT_TRUE(mail);
  EXPECT_FALSE(WithTitle(List(alice_, {{"postbox", "to"}}), "&gt;Revanche"));
  // The robot's reply is a scheduled task, so it is missing until the scheduler runs.
  scheduler_.RunAll();
  const auto inbox = List(alice_, {{"postbox", "to"}});
  const auto* answer = WithTitle(inbox, "&gt;Revanche");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)["fromid"], 900001);
  EXPECT_EQ((*answer)["priorid"], (*mail)["id"]);
}

TEST_F(MailQueriesTest, ARequestWhoseChangeCouldNotBeWrittenIsAnsweredAsFailed) {
  // A folder where a store's file should be: no file can replace it, so every write fails.
  const auto block = [&](const char* file) {
    // The file has to go first, since a directory cannot be created under a name that is taken.
    std::filesystem::remove(dir_ / file);
    std::filesystem::create_directory(dir_ / file);
  };
  // The fixture's Ask expects status 200 and returns only the JSON, whereas here the status itself
  // is what is tested.
  const auto ask = [&](const std::string& path, std::map<std::string, std::string> query, const nlohmann::json& body) {
    query["stoc"] = core_->Web().Context().TokenOf(alice_);
    FaultPlan faults;
    return core_->Web().Answer({"POST", path, std::move(query), body.dump()}, faults);
  };
  const auto send = [&] {
    return ask("client_messages.php", {{"cmd", "send"}},
               {{"to", std::to_string(bob_)}, {"priorid", "0"}, {"title", "Salut"}, {"message", "Bonjour"}});
  };
  const auto newsletter = [&] {
    return ask("client_newsletter.php", {}, {{"cmd", "newsletter"}, {"newsletter", 1}, {"clientver", 110310}});
  };
  // The first send must work, so that the later 500 can only come from the blocked file.
  ASSERT_EQ(send().status, 200);
  block(StandinCore::MAIL_FILE);
  EXPECT_EQ(send().status, 500);
  EXPECT_EQ(newsletter().status, 200) << "another store is written as before";
  block(StandinCore::STORE_FILE);
  // The newsletter choice is kept in the users' store, so it fails only now that this file is
  // blocked as well.
  EXPECT_EQ(newsletter().status, 500);
  // A handler that sees its own write fail keeps its reason.
  const WebAnswer guest = ask("mobil.php", {}, {{"cmd", "register_guid"}});
  EXPECT_EQ(guest.status, 200);
  // The handler reports the failure in its JSON with status 200, and that answer is not replaced
  // by a general 500.
  EXPECT_NE(nlohmann::json::parse(guest.body)["error"], 0) << guest.body;

  // The blocking folders are empty, so a plain remove is enough. The same requests then work
  // again, which shows that a failed write does not leave a store stuck.
  std::filesystem::remove(dir_ / StandinCore::MAIL_FILE);
  std::filesystem::remove(dir_ / StandinCore::STORE_FILE);
  EXPECT_EQ(send().status, 200);
  EXPECT_EQ(newsletter().status, 200);
  EXPECT_NE(log_.find("could not be written"), std::string::npos) << log_;
}

}  // namespace
}  // namespace standin
