/*
 * Holds the fixed stock of quiz questions in one list and hands it out by reference. Multiple
 * choice and guess questions alternate, and both kinds share one record, so the meaning of its
 * last number depends on the type.
 */
#include "standin/MiniQuizSeeds.h"

namespace standin {

// For type 1 the last number is a place counted from 1: qp-101 has 2, which means "Chenonceau", so
// reordering the answers means changing it too. For type 2 the answers stay empty and the number
// is the value itself, as 1889 in qp-102.
const std::vector<MiniQuizQuestion>& MiniQuizSeed() {
  // Written by the scripted players of the clans and the lobby (ids from 900101 and 900201).
  static const std::vector<MiniQuizQuestion> seed = {
      {"qp-101",
       900101,
       1,
       "Quel château de la Loire enjambe le Cher sur des arches ?",
       {"Chambord", "Chenonceau", "Amboise", "Blois"},
       2},
      {"qp-102", 900201, 2, "En quelle année la tour Eiffel a-t-elle été inaugurée ?", {}, 1889},
      {"qp-103",
       900102,
       1,
       "Quel fromage est fabriqué à Roquefort-sur-Soulzon ?",
       {"Le comté", "Le roquefort", "Le reblochon", "Le munster"},
       2},
      {"qp-104", 900202, 2, "Combien de départements compte la région Bretagne ?", {}, 4},
      {"qp-105",
       900103,
       1,
       "Quel peintre a représenté les nymphéas de son jardin de Giverny ?",
       {"Claude Monet", "Paul Cézanne", "Edgar Degas", "Henri Matisse"},
       1},
      {"qp-106", 900203, 2, "Quelle est la hauteur du mont Blanc, en mètres (arrondie) ?", {}, 4806},
      {"qp-107",
       900104,
       1,
       "Quel fleuve se jette dans la Manche au Havre ?",
       {"La Loire", "La Garonne", "La Seine", "Le Rhône"},
       3},
      {"qp-108", 900204, 2, "Combien de joueurs compte une équipe de rugby à XV sur le terrain ?", {}, 15},
      {"qp-109",
       900105,
       1,
       "Qui a écrit « Les Misérables » ?",
       {"Émile Zola", "Gustave Flaubert", "Honoré de Balzac", "Victor Hugo"},
       4},
      {"qp-110", 900201, 2, "En quelle année a eu lieu la prise de la Bastille ?", {}, 1789},
      {"qp-111",
       900102,
       1,
       "Quelle ville est surnommée la « Ville rose » ?",
       {"Toulouse", "Albi", "Montpellier", "Nîmes"},
       1},
      {"qp-112", 900203, 2, "Combien de kilomètres mesure à peu près la Loire ?", {}, 1006},
  };
  // The list is built on the first call and lives until the program ends, so the reference stays
  // valid.
  return seed;
}

}  // namespace standin
