/*
 * Fills text fields at once when ready, or blanks them and queues the fill until the next run, in
 * order of arrival.
 */
#include "syscode/lang/DeferredFills.h"

#include <stdexcept>

#include "runtime/text/TextField.h"
#include "syscode/config/Config.h"
#include "syscode/diag/DBG.h"

namespace syscode {

void DeferredFills::Put(const std::shared_ptr<rt::TextField>& field, bool ready, Fill fill, const std::string& label) {
  try {
    if (!field) throw std::invalid_argument("the text field is missing");
    if (ready) {
      fill(*field);
    } else {
      field->SetText("");
      waiting_.push_back({field, std::move(fill)});
    }
  } catch (const std::exception& error) {
    if (!Config::releaseversion) throw;
    DBG::Trace(label, error.what());
  }
}

void DeferredFills::Run(const ErrorSink& on_error) {
  // The queue is emptied before any fill runs, so a fill that calls Put adds to the next run and
  // cannot disturb this loop.
  std::vector<Waiting> waiting = std::move(waiting_);
  waiting_.clear();
  for (const Waiting& w : waiting) {
    try {
      const std::shared_ptr<rt::TextField> field = w.field.lock();
      if (!field) throw std::invalid_argument("the text field is gone");
      w.fill(*field);
    } catch (const std::exception& error) {
      // One failed fill is reported and the rest still run.
      on_error(error.what());
    }
  }
}

}  // namespace syscode
