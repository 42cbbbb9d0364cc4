// The mail of the web back end, "client_messages.php": a page of one mailbox ("list"), a mail
// marked read or removed ("set", answered with the mailbox again), a new mail or an answer
// ("send") and the earlier mails of a thread ("prior"). Every mail screen sends these; each
// answer comes back with the mailbox it was asked for, so that a screen that has moved on to
// another box since can drop it.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/value/Value.h"
#include "syscode/web/JsQuery.h"

namespace syscode {

/// One mailbox: the inbox, the outbox, or the mails exchanged with one partner (0: the game's
/// own mails).
struct MailBox {
  enum class Kind { INBOX, OUTBOX, PARTNER };
  Kind kind = Kind::INBOX;
  rt::Value partner = 0;

  static MailBox Inbox() { return {Kind::INBOX, 0}; }
  static MailBox Outbox() { return {Kind::OUTBOX, 0}; }
  static MailBox With(const rt::Value& partner) { return {Kind::PARTNER, partner}; }
  bool operator==(const MailBox& other) const;
};

class MailQueries {
 public:
  MailQueries() = delete;

  static constexpr const char* PATH = "client_messages.php?";
  /// "set" flags.
  static constexpr int FLAG_READ = 1;
  static constexpr int FLAG_DELETE = 2;
  /// The send was refused because the recipient's mailbox is full.
  static constexpr int ERROR_MAILBOX_FULL = 7;
  /// The id of the entry that stands for the older mails after a page.
  static constexpr int MORE_ID = -1;

  /// The answer's callback: the result record, then the caller's arguments.
  using Callback = JsQuery::Callback;

  /// A page of the box from mail `first` on, at most `lines` mails (0 leaves the length to the
  /// back end).
  static void List(Callback callback, rt::Value args, const MailBox& box, int first, int lines);
  /// Marks the mail read or deletes it from the box; the answer is the box again from its top.
  static void Set(Callback callback, rt::Value args, const MailBox& box, const rt::Value& msgid, int flag);
  /// A new mail (`priorid` "0") or an answer to the mail `priorid`; the texts go as typed.
  static void Send(Callback callback, rt::Value args, const rt::Value& to, const rt::Value& priorid,
                   const std::string& title, const std::string& message);
  /// The earlier mails of the thread that ends at `priorid`.
  static void Prior(Callback callback, rt::Value args, const rt::Value& priorid);

  /// Whether a query's answer succeeded.
  static bool Succeeded(const rt::Value& result);

  /// Applies a page answer to a held list: keeps `mails` before `first`, appends the answer's
  /// mails up to `limit`, and tells whether older mails exist (the answer held more). A short
  /// answer says none do, whatever an earlier one said.
  static bool TakePage(rt::Value& mails, const rt::Value& data, int first, int limit);
  /// The entry after a page that stands for the older mails.
  static rt::Value MoreMarker();
  static bool IsMoreMarker(const rt::Value& entry);
  /// A mail of the game itself.
  static bool IsSystemMail(const rt::Value& mail);
  static bool IsRead(const rt::Value& mail);
  /// The other party of a mail as `me` sees it: the sender of a mail to me, else the addressee;
  /// and that party's name.
  static rt::Value PartnerOf(const rt::Value& mail, const rt::Value& me);
  static std::string PartnerName(const rt::Value& mail, const rt::Value& me);
  /// Whether the mail answers an earlier one.
  static bool HasPrior(const rt::Value& mail);
};

}  // namespace syscode
