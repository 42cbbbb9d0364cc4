/*
 * Holds the colour tables of the default skin and registers a root clip factory for each of its
 * five modules during static initialisation. Creating a module's root symbol then yields a
 * `SkinRoot` filled with that module's table. The tables must stay above the registration, because
 * objects in one source file are initialised from top to bottom and the registration copies them.
 */
#include "skins/DefaultSkin.h"

#include <memory>
#include <string>

#include "runtime/module/SymbolClasses.h"

namespace skins {

const std::vector<syscode::SkinRoot::Variable> DefaultSkin::GENERAL_UI = {
    {"startWinHeaderFontcolor1", 0x8A6931},
    {"startWinHeaderFontcolorLvls", 0xFFFFFF},
};

const std::vector<syscode::SkinRoot::Variable> DefaultSkin::NOTIFICATIONS = {
    {"notifFontcolor1", 0x330000},
};

const std::vector<syscode::SkinRoot::Variable> DefaultSkin::VILLAGE = {
    {"headerFontcolor1", 0x886830},
    {"headerFontcolorLvls", 0xFFFFFF},
    {"headerEnergyTimer", 0xFFFFFF},
    {"headerXpPoints", 0x715742},
};

// The names shared with the general interface's table are separate entries: changing a colour
// there does not change it here.
const std::vector<syscode::SkinRoot::Variable> DefaultSkin::VELMORA = {
    {"startWinHeaderFontcolor1", 0x8A6931},
    {"startWinHeaderFontcolor2", 0x896830},
    {"startWinHeaderEnergyTimer", 0xFFFFFF},
    {"startWinHeaderFontcolorLvls", 0xFFFFFF},
    {"startWinLastPlaces", 0xFF9999},
    {"TurnDisplayCaptionColor", 0xFFFFFF},
    {"selectAreaCaptionColor", 0xFFFFFF},
    {"timerAreaCaptionColor", 0xFFFFFF},
    {"TelescopeCaptionColor", 0x4F280F},
    {"striprateColor", 0x976717},
    {"mcqWinQuestionColor", 0x884400},
    {"mcqWinReportCaptionColor", 0x91672F},
    {"mcqWinAnswerButtonCaptionColor", 0x884400},
    {"mcqWinHelpButtonCaptionColorInStock", 0x714D11},
    {"mcqWinHelpButtonCaptionColorForGold", 0xC10000},
    {"mcqWinHelpButtonCaptionColorUsed", 0x070707},
    {"mcqWinHelpButtonCaptionColorNoGold", 0x746047},
    {"guessQuestionWinQuestionColor", 0x884400},
    {"guessQuestionWinInputValueColor", 0xFFF5B0},
    {"phasedisplayLabelColor", 0xFFFFFF},
    {"waitingGameTitleColor", 0x894501},
    {"waitingGameTipColor", 0x894501},
    {"waitingGameRoomNameColor", 0xFFFFFF},
};

namespace {

// The factory captures its own copy of the table, so each call builds a fresh root from the values
// present at registration.
void Register(const std::string& module, const std::vector<syscode::SkinRoot::Variable>& table) {
  rt::SymbolClasses::Register(module + "." + DefaultSkin::ROOT,
                              [table] { return std::make_shared<syscode::SkinRoot>(table); });
}

/// Registers the roots once, before any module file is read.
const bool REGISTERED = [] {
  Register("skin_general_ui", DefaultSkin::GENERAL_UI);
  Register("skin_notifications", DefaultSkin::NOTIFICATIONS);
  Register("skin_village", DefaultSkin::VILLAGE);
  Register("skin_velmora", DefaultSkin::VELMORA);
  // The map skin has no variables but still needs its root symbol registered, hence the empty
  // table.
  Register("skin_map", {});
  return true;
}();

}  // namespace

}  // namespace skins
