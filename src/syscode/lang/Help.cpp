/*
 * Looks up help texts by id in a table that arrives asynchronously. LoadData hands the answer to
 * OnData, which parses it, stores the table and then runs the fills that Set had queued. All state
 * is static, so every caller shares one table and one queue.
 */
#include "syscode/lang/Help.h"

#include "runtime/text/TextField.h"
#include "syscode/diag/DBG.h"
#include "syscode/lang/TextTable.h"
#include "syscode/web/MyLoader.h"

namespace syscode {

std::string Help::Get(std::string_view id) {
  const rt::Value& text = data_[id];
  if (!text.IsText() || text.Text().empty()) return "{" + std::string(id) + "}";
  return text.Text();
}

void Help::Set(const std::shared_ptr<rt::TextField>& field, std::string_view id) {
  // The id is copied because the view may be dead when the fill runs; the text is looked up only
  // then, from the table of that moment.
  auto fill = [id = std::string(id)](rt::TextField& f) { f.SetHtmlText(Get(id)); };
  todo_.Put(field, init_, std::move(fill), "Help.Set");
}

void Help::ProcessTodoList() {
  todo_.Run([](const std::string& error) { DBG::Trace("Help.ProcessTodoList", error); });
}

void Help::LoadData(const std::string& address, LoadCallback callback) {
  MyLoader::LoadText(address,
                     [address, callback = std::move(callback)](rt::Value& args) { OnData(args, address, callback); });
}

void Help::OnData(rt::Value& args, const std::string& address, const LoadCallback& callback) {
  // Set for an unreadable file too: later fills then run at once and show "{id}" instead of
  // waiting.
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
  todo_.Clear();
}

}  // namespace syscode
