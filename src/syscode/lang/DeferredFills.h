// Text fields that wait for a table still on its way (the translations, the help texts). A fill
// asked for before the table has arrived clears the field and waits; once it is there the
// waiting fills run in the order in which they were asked for, so the last one wins. Fields are
// held weakly: one that is gone by then is skipped with an error.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rt {
class TextField;
}

namespace syscode {

class DeferredFills {
 public:
  /// Puts the text into the field.
  using Fill = std::function<void(rt::TextField& field)>;
  using ErrorSink = std::function<void(const std::string& error)>;

  /// Fills the field now when `ready`, else clears it and keeps the fill. A missing field is an
  /// error: in a release build it is traced under `label`, in others it is raised.
  void Put(const std::shared_ptr<rt::TextField>& field, bool ready, Fill fill, const std::string& label);
  /// Runs the waiting fills, oldest first; each one that fails goes to `on_error` and the next
  /// follows.
  void Run(const ErrorSink& on_error);
  void Clear() { waiting_.clear(); }

 private:
  struct Waiting {
    std::weak_ptr<rt::TextField> field;
    Fill fill;
  };
  std::vector<Waiting> waiting_;
};

}  // namespace syscode
