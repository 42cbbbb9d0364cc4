// The help texts that the client asks for at start-up.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

const nlohmann::json& HelpTexts() {
  // Each entry is a pair that begins with a string, so nlohmann builds an object from the list; an
  // entry of another shape would turn the whole into an array. Built once, at the first call.
  static const nlohmann::json texts = {
      {"help_conquest", "<b>Conquête</b><br/>Répondez juste et vite pour prendre les territoires de vos adversaires."},
      {"help_village", "<b>Village</b><br/>Chaque bâtiment ouvre une partie du jeu."},
  };
  return texts;
}

WebAnswer JsonText(const nlohmann::json& value) { return WebAnswer{200, "application/json", value.dump()}; }

}  // namespace

void AddLanguageQueries(WebQueries& queries) {
  queries.Add("dat/help.json", [](const WebRequest&) { return JsonText(HelpTexts()); });
}

}  // namespace standin
