// The texts that the client shows in the site's language, named by translation ids and loaded
// from one translation file at start-up. An id may carry a suffix after "+" ("display_name+:")
// and up to four parameters for "$1" to "$4"; an id that begins with "@" is shown as it is, one
// that begins with "^" without that first character. A field filled before the file has
// arrived is filled when it arrives, in the order of the calls, so the last fill wins.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/value/Value.h"
#include "syscode/lang/DeferredFills.h"

namespace rt {
class TextField;
}

namespace syscode {

class Lang {
 public:
  Lang() = delete;

  /// Receives true when the table arrived and was read, else false.
  using LoadCallback = std::function<void(bool ok)>;

  /// The text of an id. A parameter that is absent is not given and leaves its placeholder; a
  /// null one is given and reads "null". A missing id gives `("id")`.
  static std::string Get(std::string_view id, const rt::Value& p1 = {}, const rt::Value& p2 = {},
                         const rt::Value& p3 = {}, const rt::Value& p4 = {});
  /// Whether the table holds a text for the id, so that `Get` gives wording rather than `("id")`.
  static bool Has(std::string_view id);
  static std::string get(std::string_view id, const rt::Value& p1 = {}, const rt::Value& p2 = {},
                         const rt::Value& p3 = {}, const rt::Value& p4 = {}) {
    return Get(id, p1, p2, p3, p4);
  }
  /// Puts the text of an id into a field now, or when the table arrives. The field is held
  /// weakly: one that is gone by then is skipped.
  static void Set(const std::shared_ptr<rt::TextField>& field, std::string_view id, const rt::Value& p1 = {},
                  const rt::Value& p2 = {}, const rt::Value& p3 = {}, const rt::Value& p4 = {});
  static void SetLang(const std::shared_ptr<rt::TextField>& field, std::string_view id, const rt::Value& p1 = {},
                      const rt::Value& p2 = {}, const rt::Value& p3 = {}, const rt::Value& p4 = {});
  /// Loads the translation file once; the callback tells whether it could be read. From then on
  /// the core's helpers translate through this table.
  static void LoadLangData(const std::string& address, LoadCallback callback);
  /// Fills the fields that waited for the table, oldest first.
  static void ProcessTodoList();
  /// The text with every occurrence of `from` replaced by `to`.
  static std::string ReplaceStr(std::string_view text, std::string_view from, std::string_view to);
  /// The line with its first `$1` replaced by the player's name. A player who has no name yet is
  /// not addressed: "$1, le…" reads "Le…", "Bravo $1, tu…" reads "Bravo, tu…".
  static std::string WithName(std::string_view line, std::string_view name);

  static bool init() { return init_; }
  /// Forgets the table and the waiting fields, as at the start of a run.
  static void Reset();

 private:
  static void OnLangData(rt::Value& args, const std::string& address, const LoadCallback& callback);

  static inline rt::Value data_;
  static inline bool init_ = false;
  static inline DeferredFills todo_;
};

}  // namespace syscode
