// The sounds of the game and the voice sets of the sites.
#include <array>
#include <string_view>
#include <utility>

#include "syscode/sound/Sounds.h"
#include "syscode/sound/SoundsHost.h"

namespace syscode {

namespace {

// The views point at string literals, which live as long as the program. Init copies them into
// strings.
struct Registered {
  std::string_view name, file, tag;
};

// Row order is load order within a tag. Rows may share a file, and an exactly equal file name lets
// the later one reuse samples already read: once the "velmora" sounds are in, the nine
// "knightgame" rows need only two fetches, the clash and the gallop. Case in names does not
// matter, as SetSound upper-cases them.
constexpr std::array SOUNDS = {
    Registered{"Click", "click.mp3", "general"},
    Registered{"gold", "gold.mp3", "general"},
    Registered{"fortress_using", "booster-using-architect.mp3", "velmora"},
    Registered{"selhalf_using", "booster-using-blacksmith.mp3", "velmora"},
    Registered{"subject_using", "booster-using-general.mp3", "velmora"},
    Registered{"selansw_using", "booster-using-innkeeper.mp3", "velmora"},
    Registered{"tipaver_using", "booster-using-petmerchant.mp3", "velmora"},
    Registered{"tiprang_using", "booster-using-scientist.mp3", "velmora"},
    Registered{"airborne_using", "booster-using-wizard.mp3", "velmora"},
    Registered{"arrow_shoot", "arrow1.mp3", "velmora"},
    Registered{"arrow_hit", "arrow2.mp3", "velmora"},
    Registered{"board_appear", "board_appear.mp3", "velmora"},
    Registered{"score_change", "change_points.mp3", "velmora"},
    Registered{"question_in", "qwindow_appear.mp3", "velmora"},
    Registered{"question_out", "qwindow_out.mp3", "velmora"},
    Registered{"guess_good_answer", "guess_good_answer.mp3", "velmora"},
    Registered{"fanfare_win", "fanfare_win.mp3", "velmora"},
    Registered{"fanfare_lose", "fanfare_lose.mp3", "velmora"},
    Registered{"fanfare_draw", "fanfare_draw.mp3", "velmora"},
    Registered{"gong", "gong.mp3", "velmora"},
    Registered{"explosion", "explosion.mp3", "velmora"},
    Registered{"explosion_reverse", "explosion_reverse.mp3", "velmora"},
    Registered{"swords_drawn", "swords_drawn.mp3", "velmora"},
    Registered{"territory_select", "territory_select.mp3", "velmora"},
    Registered{"answer_tiktak", "answer_it.mp3", "velmora"},
    Registered{"drum_roll_loop", "drum_roll_loop.mp3", "velmora"},
    Registered{"area_selection", "select_area.mp3", "velmora"},
    Registered{"select_base", "base_selection.mp3", "velmora"},
    Registered{"battle_begin", "battle_begin.mp3", "velmora"},
    Registered{"passive_player", "passive_player.mp3", "velmora"},
    Registered{"help_clicked", "help_clicked.mp3", "velmora"},
    // The knight duel's, loaded when its window opens.
    Registered{"knightgame_tick", "change_points.mp3", "knightgame"},
    Registered{"knightgame_charge", "battle_begin.mp3", "knightgame"},
    Registered{"knightgame_right", "guess_good_answer.mp3", "knightgame"},
    Registered{"knightgame_wrong", "arrow2.mp3", "knightgame"},
    Registered{"knightgame_crash", "knightgame_clash.mp3", "knightgame"},
    Registered{"knightgame_gallop", "knightgame_gallop.mp3", "knightgame"},
    Registered{"knightgame_win", "fanfare_win.mp3", "knightgame"},
    Registered{"knightgame_lose", "fanfare_lose.mp3", "knightgame"},
    Registered{"knightgame_draw", "fanfare_draw.mp3", "knightgame"},
};

// Each item serves as both the sound's name and its file name without the extension, so a new
// voice needs a file of that name in the folder of every voice set.
constexpr std::array VOICES = {
    "voice_answer_it",
    "voice_base_selection",
    "voice_castle_attack",
    "voice_defeat_laughter",
    "voice_draw",
    "voice_en_garde",
    "voice_expand_your_empire",
    "voice_fall_back",
    "voice_final_guess",
    "voice_final_round",
    "voice_first_round",
    "voice_fourth_round",
    "voice_full_map_victory",
    "voice_game_over",
    "voice_glorious_victory",
    "voice_go_for_the_win",
    "voice_guess_fast",
    "voice_hurry",
    "voice_in_the_lead",
    "voice_last_chance_to_win",
    "voice_last_tower",
    "voice_let_the_battle_begin",
    "voice_second_round",
    "voice_spreading",
    "voice_third_round",
    "voice_too_slow",
    "voice_victory",
    "voice_yess",
    "voice_you_are_the_last",
    "voice_you_came_in_second",
    "voice_you_have_been_destroyed",
    "voice_you_have_conquered_the_blue_empire",
    "voice_you_have_conquered_the_green_empire",
    "voice_you_have_conquered_the_red_empire",
};

/// The site and the voice set it speaks; sites not listed have none.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> VOICE_SETS = {{
    {"xe", "en"},
    {"us", "en"},
    {"xs", "xs"},
    {"ar", "xs"},
    {"es", "es"},
    {"br", "br"},
    {"tr", "tr"},
    {"de", "de"},
    {"ru", "ru"},
    {"xa", "xa"},
    {"hu", "hu"},
}};

// Becomes part of the registered url, to which the loader adds the base address and "assets/" in
// front.
constexpr std::string_view SOUND_FOLDER = "sounds/";
// Shares a tag with the table above, so one load brings in both, the voices last because they are
// registered last.
constexpr std::string_view VOICE_TAG = "velmora";

// Compares the site exactly, case included: "us" gives "en", while "fr" gives an empty view. The
// result points into the constant table and stays valid.
std::string_view VoiceSetOf(const std::string& site) {
  for (const auto& [id, set] : VOICE_SETS) {
    if (id == site) return set;
  }
  return {};
}

}  // namespace

// The host's site must be installed before this runs, since it is asked only here. Running it
// again replaces the entries, so their samples have to be loaded again.
void Sounds::Init() {
  for (const Registered& s : SOUNDS)
    SetSound(std::string(s.name), std::string(SOUND_FOLDER) + std::string(s.file), std::string(s.tag));
  const std::string_view set = VoiceSetOf(SoundsHost::Current().siteid());
  // Without a set the voice names stay unregistered, so PlayVoice answers 0 and calls the end
  // callback at once.
  if (set.empty()) return;
  for (std::string_view voice : VOICES) {
    // For site "us" the voice "voice_hurry" becomes "sounds/voices_en/voice_hurry.mp3".
    const std::string file =
        std::string(SOUND_FOLDER) + "voices_" + std::string(set) + "/" + std::string(voice) + ".mp3";
    SetSound(std::string(voice), file, std::string(VOICE_TAG));
  }
}

}  // namespace syscode
