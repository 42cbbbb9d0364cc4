#include "syscode/lang/Help.h"

#include <stdexcept>

#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/diag/DiagHost.h"
#include "syscode/lang/TextTable.h"
#include "syscode/web/MyLoader.h"

namespace syscode {

std::string Help::Get(std::string_view id) {
  const rt::Value& text = data_[id];
  if (!text.IsText() || text.Text().empty()) return "{" + std::string(id) + "}";
  return text.Text();
}

void Help::Set(const std::shared_ptr<rt::TextField>& field, std::string_view id) {
  try {
    if (!field) throw std::invalid_argument("the text field of help \"" + std::string(id) + "\" is missing");
    Fill fill{field, std::string(id)};
    if (init_) {
      Put(fill);
    } else {
      field->SetText("");
      todo_.push_back(std::move(fill));
    }
  } catch (const std::exception& error) {
    if (!DiagHost::Current().releaseversion()) throw;
    DBG::Trace("Help.Set", error.what());
  }
}

void Help::Put(const Fill& fill) {
  const std::shared_ptr<rt::TextField> field = fill.field.lock();
  if (!field) throw std::invalid_argument("the text field of help \"" + fill.id + "\" is gone");
  field->SetHtmlText(Get(fill.id));
}

void Help::ProcessTodoList() {
  std::vector<Fill> fills = std::move(todo_);
  todo_.clear();
  for (const Fill& fill : fills) {
    try {
      Put(fill);
    } catch (const std::exception& error) {
      DBG::Trace("Help.ProcessTodoList", error.what());
    }
  }
}

void Help::LoadData(const std::string& address, LoadCallback callback) {
  MyLoader::LoadText(address,
                     [address, callback = std::move(callback)](rt::Value& args) { OnData(args, address, callback); });
}

void Help::OnData(rt::Value& args, const std::string& address, const LoadCallback& callback) {
  init_ = true;
  std::string error;
  std::optional<rt::Value> table = TextTable::Read(args[0], address, error);
  if (!table) {
    DBG::Trace("Help.LoadData", error);
    if (callback) callback(false);
    return;
  }
  data_ = std::move(*table);
  ProcessTodoList();
  if (callback) callback(true);
}

void Help::Reset() {
  data_ = rt::Value();
  init_ = false;
  todo_.clear();
}

}  // namespace syscode
