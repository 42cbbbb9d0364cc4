// The help texts of the client, loaded from the help file of the web back end and shown as
// simple HTML. A field filled before the file has arrived is filled when it arrives, in the
// order of the calls, so the last fill wins. A missing help id shows as "{id}".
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

class Help {
 public:
  Help() = delete;

  using LoadCallback = std::function<void(bool ok)>;

  static std::string Get(std::string_view id);
  static std::string get(std::string_view id) { return Get(id); }
  /// Puts the help text into the field as HTML now, or when the file arrives. The field is
  /// held weakly: one that is gone by then is skipped.
  static void Set(const std::shared_ptr<rt::TextField>& field, std::string_view id);
  static void set(const std::shared_ptr<rt::TextField>& field, std::string_view id) { Set(field, id); }
  /// Loads the help file; the callback, when given, tells whether it could be read.
  static void LoadData(const std::string& address, LoadCallback callback = {});
  /// Fills the fields that waited for the file, oldest first.
  static void ProcessTodoList();

  static bool init() { return init_; }
  /// Forgets the texts and the waiting fields, as at the start of a run.
  static void Reset();

 private:
  static void OnData(rt::Value& args, const std::string& address, const LoadCallback& callback);

  static inline rt::Value data_;
  static inline bool init_ = false;
  static inline DeferredFills todo_;
};

}  // namespace syscode
