// The mail queries of the web back end, "client_messages.php", and what they need of the rest of
// the stand-in: a way to tell a player's game client of new mail, and deferred work for the
// robots' answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "standin/MailStore.h"
#include "standin/WebQueries.h"

namespace standin {

struct MailWiring {
  /// Queues elements for the player's next listen answer.
  std::function<void(int64_t uid, std::string elements)> news;
  /// Runs the function once, that many milliseconds from now.
  std::function<void(int64_t delay_ms, std::function<void()> fn)> after;
};

/// Serves the mail of `mails` (opened on the state folder's file, or in memory alone).
void AddMailQueries(WebQueries& queries, MailWiring wiring, MailStore mails = {});

}  // namespace standin
