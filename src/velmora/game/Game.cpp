// NOT BUILT YET: empty bodies that let the game module link while its parts are written.
// Its owner replaces this file.
#include "velmora/game/Game.h"

#include <pugixml.hpp>

namespace velmora {

void Game::tagproc_STATE(const rt::Value& /*tag*/) {}
void Game::tagproc_PLAYERS(const rt::Value& /*tag*/) {}
void Game::tagproc_RECONNECT(const rt::Value& /*tag*/) {}
void Game::ProcessDataXML(const pugi::xml_node& /*xml*/) {}
void Game::ProcessXMLTags(const pugi::xml_node& /*xml*/, bool /*fromcmd*/) {}
void Game::ProcessCommandTag(const std::string& /*cmd*/, const rt::Value& /*tag*/) {}
void Game::ScreenChanged() {}
void Game::ClearPerMessageTags() {}
int Game::DecodeWarorder(const std::string& /*order*/, int /*round*/, int /*lpnum*/) { return 0; }
int Game::DecodeSpreadingorder(const std::string& /*order*/, int /*round*/, int /*lpnum*/) { return 0; }
std::vector<int> Game::DecodeAvailable(uint32_t /*mask*/) { return {}; }
std::string Game::GetBotFakeName(double /*n*/) { return {}; }
int Game::CheckActivePlayers() { return 0; }
bool Game::KeepBufferedMessages() { return false; }
void Game::Init() {}
void Game::Reset() {}
void Game::ResetForTests() {}

}  // namespace velmora
