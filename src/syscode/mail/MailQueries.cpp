/*
 * Builds the mail requests and interprets their answers. Each query gathers its keys in a record,
 * PathOf turns them into the address, and JsQuery::Load sends it with the caller's callback and
 * arguments. The remaining methods work on the answers: Succeeded checks the result, TakePage
 * merges a page into a held list, and the others read single mails. No state is kept here, so the
 * caller holds the list and its position.
 */
#include "syscode/mail/MailQueries.h"

#include <cstdlib>

#include "syscode/config/Config.h"
#include "syscode/extdata/ExtdataHost.h"
#include "syscode/util/Util.h"

namespace syscode {

namespace {

/// Every mail query names the box by one of its two keys.
void PutBox(rt::Value& keys, const MailBox& box) {
  switch (box.kind) {
    case MailBox::Kind::INBOX: keys.Set("postbox", "to"); break;
    case MailBox::Kind::OUTBOX: keys.Set("postbox", "from"); break;
    case MailBox::Kind::PARTNER: keys.Set("partnerid", Util::StringVal(box.partner, "0")); break;
  }
}

/// The query's own keys, then the login token and a random number.
std::string PathOf(rt::Value keys) {
  return std::string(MailQueries::PATH) + Util::FormatGetParams(&keys) + "&" + ExtdataHost::Current().stoc_query();
}

/// Ids come as numbers or as texts; "12" and 12 are the same id.
bool SameValue(const rt::Value& a, const rt::Value& b) {
  const std::string left = Util::StringVal(a);
  const std::string right = Util::StringVal(b);
  if (left == right) return true;
  // strtod reads an empty text as 0 with nothing left over, so without this test a missing id
  // would equal the id 0.
  if (left.empty() || right.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(left.c_str(), &end);
  if (*end != '\0') return false;
  const double y = std::strtod(right.c_str(), &end);
  // Both texts must be numbers to the last character; "12" and "12.0" then match, while "12x"
  // matches only itself.
  return *end == '\0' && x == y;
}

}  // namespace

bool MailBox::operator==(const MailBox& other) const {
  // The partner counts only for a partner box; two inboxes are equal whatever their partner fields
  // hold.
  return kind == other.kind && (kind != Kind::PARTNER || SameValue(partner, other.partner));
}

void MailQueries::List(Callback callback, rt::Value args, const MailBox& box, int first, int lines) {
  rt::Value keys = rt::Value::MakeRecord({{"cmd", "list"}, {"first", first}});
  PutBox(keys, box);
  if (lines > 0) keys.Set("lines", lines);
  JsQuery::Load(std::move(callback), std::move(args), PathOf(std::move(keys)));
}

void MailQueries::Set(Callback callback, rt::Value args, const MailBox& box, const rt::Value& msgid, int flag) {
  rt::Value keys = rt::Value::MakeRecord({{"cmd", "set"}, {"msgid", Util::StringVal(msgid)}, {"flag", flag}});
  PutBox(keys, box);
  JsQuery::Load(std::move(callback), std::move(args), PathOf(std::move(keys)));
}

void MailQueries::Send(Callback callback, rt::Value args, const rt::Value& to, const rt::Value& priorid,
                       const std::string& title, const std::string& message) {
  const rt::Value body =
      rt::Value::MakeRecord({{"to", Util::StringVal(to)},
                             {"priorid", Util::StringVal(priorid, "0")},
                             {"title", title},
                             {"message", message},
                             {"social_friends", Util::StringVal(Config::pageparams["social_friends"])}});
  // Only the command goes into the address; the recipient, title and message travel in the
  // separate body.
  JsQuery::Load(std::move(callback), std::move(args), PathOf(rt::Value::MakeRecord({{"cmd", "send"}})), body);
}

void MailQueries::Prior(Callback callback, rt::Value args, const rt::Value& priorid) {
  JsQuery::Load(std::move(callback), std::move(args),
                PathOf(rt::Value::MakeRecord({{"cmd", "prior"}, {"priorid", Util::StringVal(priorid)}})));
}

bool MailQueries::Succeeded(const rt::Value& result) {
  // An answer without an error field counts as failed, not as error 0.
  return result.IsRecord() && result.Has("error") && Util::NumberVal(result["error"], 1) == 0;
}

// With 25 mails held, first 20 and limit 10, an answer of 11 mails keeps the held 0 to 19, adds 10
// and returns true. The eleventh is only the sign that more exist, so a caller must let the query
// return more than limit entries to learn of them. If the answer is not a list, the held mails
// from first on are still dropped.
bool MailQueries::TakePage(rt::Value& mails, const rt::Value& data, int first, int limit) {
  rt::Value kept = rt::Value::MakeList();
  for (size_t i = 0; mails.IsList() && i < mails.Size() && static_cast<int>(i) < first; ++i) {
    // A marker left from an earlier page would otherwise stay in the middle of the longer list.
    if (!IsMoreMarker(mails[i])) kept.Push(mails[i]);
  }
  bool more = false;
  for (size_t i = 0; data.IsList() && i < data.Size(); ++i) {
    // The position in the answer is compared, so an entry that is skipped for not being a record
    // still uses up a place.
    if (static_cast<int>(i) >= limit) {
      more = true;
      break;
    }
    if (data[i].IsRecord()) kept.Push(data[i]);
  }
  mails = std::move(kept);
  return more;
}

rt::Value MailQueries::MoreMarker() { return rt::Value::MakeRecord({{"id", MORE_ID}, {"name", ""}, {"time", ""}}); }

bool MailQueries::IsMoreMarker(const rt::Value& entry) {
  // The absent sender field is what tells the marker from a mail, even from one whose id is -1.
  return entry.IsRecord() && !entry.Has("fromid") && Util::NumberVal(entry["id"]) == MORE_ID;
}

bool MailQueries::IsSystemMail(const rt::Value& mail) { return Util::NumberVal(mail["fromid"], -1) == 0; }

bool MailQueries::IsRead(const rt::Value& mail) { return Util::NumberVal(mail["flag"]) == FLAG_READ; }

rt::Value MailQueries::PartnerOf(const rt::Value& mail, const rt::Value& me) {
  // The addressee is tested first, so a mail from me to myself gives me as the partner.
  // PartnerName makes the same choice, which keeps id and name together.
  return SameValue(mail["toid"], me) ? mail["fromid"] : mail["toid"];
}

std::string MailQueries::PartnerName(const rt::Value& mail, const rt::Value& me) {
  return Util::StringVal(SameValue(mail["toid"], me) ? mail["fromname"] : mail["toname"]);
}

bool MailQueries::HasPrior(const rt::Value& mail) {
  const std::string prior = Util::StringVal(mail["priorid"]);
  // Both an empty value and a zero, as number or text, mean that no earlier mail exists; Send
  // writes "0" for a new mail.
  return !prior.empty() && Util::NumberVal(mail["priorid"]) != 0;
}

}  // namespace syscode
