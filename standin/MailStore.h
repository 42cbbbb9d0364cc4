// The stand-in's mail: every mail between its players, its robots and the game itself, kept in
// its state folder beside the accounts, so that a restart finds it again (or in memory alone,
// without a file). A mail has two copies, the sender's (its outbox) and the recipient's (its
// inbox), each with its own read mark and its own removal, so that one side's deletion or read
// mark leaves the other's as it was. Texts are kept as the wire carries them: "<" and ">" that a
// player typed escaped, line breaks as "<br />" and CR LF.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

struct Mail {
  int64_t id = 0;
  int64_t fromid = 0;  ///< 0 for a mail of the game itself
  int64_t toid = 0;
  std::string fromname;
  std::string toname;
  std::string title;
  std::string text;
  std::string time;  ///< as the lists show it
  int64_t priorid = 0;
  bool read = false;          ///< the recipient's copy
  bool sender_read = true;    ///< the sender's copy
  bool removed_to = false;    ///< gone from the recipient's inbox
  bool removed_from = false;  ///< gone from the sender's outbox
};

/// Which mails a list names: the inbox ("to"), the outbox ("from"), or the mails between the
/// player and one partner in both directions (partner 0: the game's own mails to the player).
struct MailBox {
  enum class Kind { INBOX, OUTBOX, PARTNER };
  Kind kind = Kind::INBOX;
  int64_t partner = 0;
};

class MailStore {
 public:
  /// Mails a player's inbox holds at most; a send to a full inbox is refused.
  static constexpr size_t INBOX_CAPACITY = 300;
  static constexpr uintmax_t MAX_FILE_BYTES = 64u << 20;

  /// Opens the mail file, or starts empty when there is none. A damaged file (or one too large)
  /// is set aside and the mail starts empty, with the line for the log in `notice`. Nothing,
  /// with the reason naming the file in `error`, when the file cannot be read or set aside.
  static std::optional<MailStore> Open(const std::filesystem::path& file, std::string* error,
                                       std::string* notice = nullptr);

  /// The mails of the box as `owner` sees them, newest first.
  std::vector<const Mail*> List(int64_t owner, const MailBox& box) const;
  /// The read mark of the owner's copy.
  static bool ReadBy(const Mail& mail, int64_t owner);

  /// Marks the owner's copy read (flag 1) or takes it out of the named box (flag 2); false for
  /// a mail that the box does not hold.
  bool Set(int64_t owner, const MailBox& box, int64_t id, int flag);

  /// Escapes the typed texts and stores the mail; its id.
  int64_t Add(Mail mail);
  /// Stores a mail whose texts are already in the wire's form.
  int64_t AddRaw(Mail mail);
  const Mail* Find(int64_t id) const;

  /// The mails before `priorid` in its thread that `owner` took part in, newest first,
  /// `priorid` itself included.
  std::vector<const Mail*> Thread(int64_t owner, int64_t priorid) const;

  /// Mails in the player's inbox that it has not removed.
  size_t InboxCount(int64_t owner) const;
  /// Whether the player's mails have been seeded.
  bool Seeded(int64_t owner) const;
  void MarkSeeded(int64_t owner);
  /// Runs `changes` and writes the file once after them, not after each.
  void Batch(const std::function<void()>& changes);
  /// How many writes have failed since the store was opened.
  uint64_t FailedWrites() const { return failed_writes_; }

 private:
  bool Holds(int64_t owner, const MailBox& box, const Mail& mail) const;
  /// Writes the file after a change; a failed write keeps the old file and is said in the log.
  void Save() const;

  std::filesystem::path file_;
  bool batching_ = false;
  mutable uint64_t failed_writes_ = 0;

  std::vector<Mail> mails_;
  std::vector<int64_t> seeded_;
  int64_t next_id_ = 1;
};

}  // namespace standin
