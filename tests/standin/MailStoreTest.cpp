// The stand-in's mail file: what a run leaves, the next finds, read marks and removals included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "standin/MailStore.h"

namespace standin {
namespace {

// The folder name joins the process id and the running test's name, so test processes running side
// by side don't write into each other's mail file.
class MailStoreTest : public ::testing::Test {
 protected:
  MailStoreTest()
      : folder_(std::filesystem::temp_directory_path() /
                ("standin-mail-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    // A folder left by an earlier run under the same name would bring its old mail along, so it is
    // cleared before use.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  ~MailStoreTest() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path File() const { return folder_ / "mail.json"; }

  std::filesystem::path folder_;
};

TEST_F(MailStoreTest, ARestartFindsTheMailWithItsMarks) {
  int64_t kept = 0;
  {
    // The inner block ends the first store's life before the file is opened again, so what is
    // found below can only come from the file.
    std::string error;
    auto mails = MailStore::Open(File(), &error);
    ASSERT_TRUE(mails) << error;
    Mail mail;
    mail.fromid = 7;
    mail.toid = 8;
    mail.title = "3 < 5";
    kept = mails->Add(mail);
    const int64_t gone = mails->Add(mail);
    mails->MarkSeeded(8);
    ASSERT_TRUE(mails->Set(8, {MailBox::Kind::INBOX, 0}, kept, 1));
    // Mark 1 reads a mail and mark 2 removes it, here from the inbox of player 8.
    ASSERT_TRUE(mails->Set(8, {MailBox::Kind::INBOX, 0}, gone, 2));
  }
  std::string error;
  auto again = MailStore::Open(File(), &error);
  ASSERT_TRUE(again) << error;
  const auto inbox = again->List(8, {MailBox::Kind::INBOX, 0});
  ASSERT_EQ(inbox.size(), 1u);
  EXPECT_EQ(inbox[0]->id, kept);
  // The title comes back escaped for markup: "3 < 5" was added, "3 &lt; 5" is listed.
  EXPECT_EQ(inbox[0]->title, "3 &lt; 5");
  EXPECT_TRUE(MailStore::ReadBy(*inbox[0], 8));
  // Both mails are still in the sender's outbox, because the removal counts for the recipient
  // alone.
  EXPECT_EQ(again->List(7, {MailBox::Kind::OUTBOX, 0}).size(), 2u);
  EXPECT_TRUE(again->Seeded(8));
  // New mail after the restart takes a fresh id.
  EXPECT_GT(again->Add(Mail{}), kept + 1);
}

}  // namespace
}  // namespace standin
