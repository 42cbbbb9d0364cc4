// The client's one way of asking the game's web back end anything. Each query is an HTTP
// request to an address under the web base address whose answer is JSON text; it ends in
// exactly one call of the caller's callback, with a result record in front of the caller's own
// arguments, whether the answer came, failed or timed out. Queries keep no list of their own:
// each lives until its callback has come.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/value/Value.h"

namespace syscode {

class JsQuery {
 public:
  JsQuery() = delete;

  /// Result codes of a query that got no usable answer.
  static constexpr int ERROR_IO = 600;
  static constexpr int ERROR_START = 601;
  static constexpr int ERROR_TIMEOUT = 602;
  static constexpr int ERROR_JSON = 700;
  static constexpr int ERROR_SECURITY = 900;
  /// How long a query waits for its answer, on the loop's clock.
  static constexpr int64_t TIMEOUT_MS = 10000;

  /// Receives the argument list: the result first, then the caller's arguments. The result is
  /// the answer as the server sent it plus `plain`, the answer text, with column-packed rows
  /// expanded; or a record of only `error` and `errormsg`.
  using Callback = std::function<void(rt::Value& args)>;

  /// The web base address that every path is appended to.
  static inline std::string baseuri;

  /// Sends one query: a GET, or with `post` a POST of its JSON text as "application/json".
  /// A query without a callback is not sent. When the request cannot be started the callback
  /// comes before `Load` returns, else from a later turn.
  static void Load(Callback callback, rt::Value args, const std::string& path, const rt::Value& post = {});

  /// The result of an answer text: the parsed value with `plain`, rows expanded, or the 700
  /// record.
  static rt::Value ParseAnswer(const std::string& text);
  /// Turns each row of `data` into a record keyed by `fieldnames`, when the record carries them.
  static void ExpandRows(rt::Value& answer);
  static rt::Value ErrorRecord(int error, const std::string& message);
  /// True for the codes above: the back end never answered, and `errormsg` is this layer's own
  /// technical text, for the trace rather than for the player.
  static bool NoAnswer(const rt::Value& error);
};

}  // namespace syscode
