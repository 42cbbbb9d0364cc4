// The French wording and the help texts that the client asks for at start-up.
#include <nlohmann/json.hpp>

#include "standin/WebQueries.h"

namespace standin {

namespace {

const nlohmann::json& Translations() {
  static const nlohmann::json texts = {
      {"server_connect_error", "La connexion au serveur a été perdue."},
      {"gs_error_3", "Votre session a expiré. Veuillez vous reconnecter."},
      {"gs_error_11", "Le serveur est en maintenance. Revenez dans quelques minutes."},
      {"gs_error_12", "Vous êtes déjà connecté sur un autre appareil."},
      {"loading", "Chargement…"},
      {"connecting", "Connexion en cours…"},
      {"password_reset_link_sent", "Un lien pour choisir un nouveau mot de passe vous a été envoyé."},
  };
  return texts;
}

const nlohmann::json& HelpTexts() {
  static const nlohmann::json texts = {
      {"help_conquest", "<b>Conquête</b><br/>Répondez juste et vite pour prendre les territoires de vos adversaires."},
      {"help_village", "<b>Village</b><br/>Chaque bâtiment ouvre une partie du jeu."},
  };
  return texts;
}

WebAnswer JsonText(const nlohmann::json& value) { return WebAnswer{200, "application/json", value.dump()}; }

}  // namespace

void AddLanguageQueries(WebQueries& queries) {
  queries.Add("dat/lang_xe.json", [](const WebRequest&) { return JsonText(Translations()); });
  queries.Add("dat/help.json", [](const WebRequest&) { return JsonText(HelpTexts()); });
}

}  // namespace standin
