/*
 * Answers logins and game requests with made-up outcomes. Each call builds a SocialEvent at once
 * and hands it to Later, which posts the handler to the loop, so a handler does not run inside the
 * call that took it. The friends list is the exception: it is returned directly.
 */
#include "syscode/platform/SimulatedSocialNetwork.h"

#include <algorithm>

#include "runtime/codec/Hex.h"
#include "runtime/codec/SecureRandom.h"
#include "runtime/loop/Loop.h"

namespace syscode {

namespace {

constexpr size_t ACCESS_TOKEN_BYTES = 24;

/// The made-up friends who do not play yet: more than one invitation may carry, so that the
/// cap on a request shows.
constexpr const char* FIRST_NAMES[] = {"Inès",    "Isabelle", "Hugo",  "Léa",   "Yanis",  "Chloé", "Mathis",
                                       "Manon",   "Enzo",     "Jade",  "Lucas", "Louise", "Ilan",  "Zoé",
                                       "Gabriel", "Camille",  "Irène", "Noé",   "Élise",  "Sacha"};
constexpr const char* LAST_NAMES[] = {"Martin", "Bernard", "Dubois"};

// Empty pieces are dropped: "a,,b" gives a and b, and an empty string gives an empty list. When no
// comma is left, std::min turns npos into the text's length, so the last id is still taken and the
// loop then ends.
rt::Value SplitIds(const std::string& ids) {
  rt::Value list = rt::Value::MakeList();
  size_t start = 0;
  while (start <= ids.size()) {
    const size_t comma = std::min(ids.find(',', start), ids.size());
    if (comma > start) list.Push(ids.substr(start, comma - start));
    start = comma + 1;
  }
  return list;
}

}  // namespace

SimulatedSocialNetwork::SimulatedSocialNetwork(rt::Loop& loop, bool cancel_logins)
    : loop_(loop), cancel_logins_(cancel_logins) {}

void SimulatedSocialNetwork::Later(Handler handler, SocialEvent event) {
  loop_.Post(rt::Bind(this, [handler = std::move(handler), event = std::move(event)] { handler(event); }));
}

void SimulatedSocialNetwork::Login(const std::string& /*appid*/, const std::string& /*permissions*/, Handler handler) {
  SocialEvent event;
  // A cancelled login leaves the access token empty; a granted one draws 24 fresh random bytes,
  // which make 48 hex digits.
  if (cancel_logins_) {
    event.outcome = SocialOutcome::LoginCancelled;
  } else {
    event.outcome = SocialOutcome::LoggedIn;
    event.access_token = rt::Hex::Encode(rt::SecureRandom::Draw(ACCESS_TOKEN_BYTES));
  }
  Later(std::move(handler), std::move(event));
}

void SimulatedSocialNetwork::GameRequest(const std::string& /*message*/, const std::string& /*title*/,
                                         const std::string& recipients, Handler handler) {
  SocialEvent event;
  event.outcome = SocialOutcome::DialogFinished;
  // The counter belongs to the object, so request ids run simreq1, simreq2 and start over with a
  // new object.
  event.result =
      rt::Value::MakeRecord({{"request", "simreq" + std::to_string(++requests_)}, {"to", SplitIds(recipients)}});
  Later(std::move(handler), std::move(event));
}

rt::Value SimulatedSocialNetwork::InvitableFriends() const {
  rt::Value list = rt::Value::MakeList();
  int n = 0;
  for (const char* last : LAST_NAMES) {
    for (const char* first : FIRST_NAMES) {
      // The 3 last names times 20 first names give 60 records. The number runs on across last
      // names, so simfriend21 is Inès Bernard; reordering either array changes whom a token names.
      list.Push(rt::Value::MakeRecord({{"invite_token", "simfriend" + std::to_string(++n)},
                                       {"name", std::string(first) + " " + last},
                                       {"avatar", ""}}));
    }
  }
  return list;
}

}  // namespace syscode
