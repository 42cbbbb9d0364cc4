// The client's side of a stand-in match for tests: every message goes through the client's own
// tag loop (the shared-state readers keep the player record, the question, the command, the
// division and the broken series), and the match attributes through the client's match model,
// from which the state and its turn, the scores, castles, picks and areas and the players are
// copied out for the tests.
#pragma once

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <array>
#include <string>
#include <vector>

#include "runtime/value/Value.h"
#include "syscode/link/CommMessage.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "velmora/game/Game.h"

namespace standin {

struct ReadArea {
  int owner = 0;
  int value = 0;
  bool fortress = false;
  bool base = false;
  int towers = 0;
};

struct ReadPlayer {
  std::string name;
  int64_t points = 0;
  int base = 0, basestate = 0, selection = 0, chatstate = 0;
  int64_t id = -1;
  int level = 0;
  std::string avatar;
};

class MatchReader {
 public:
  /// Reads one listen answer's elements; their names in order.
  std::vector<std::string> Read(const std::string& elements) {
    pugi::xml_document doc;
    EXPECT_TRUE(syscode::CommMessage::Parse(elements, doc)) << elements;
    const pugi::xml_node root = syscode::CommMessage::Root(doc);
    std::vector<std::string> names;
    for (const pugi::xml_node& node : root.children()) names.push_back(node.name());
    syscode::Sys::ProcessXMLTags(root);
    tags.clear();
    for (const pugi::xml_node& node : root.children()) {
      const rt::Value tag = syscode::Util::XMLTagToObject(node);
      tags.push_back({node.name(), tag});
      const std::string name = node.name();
      if (name == "STATE") State(tag);
      if (name == "PLAYERS") Players(tag);
      if (name == "GAMEOVER") gameover = tag;
    }
    return names;
  }

  /// The attribute of the named tag of the last message, empty when it had none.
  std::string Attr(const std::string& tag, const std::string& attribute) const {
    for (const auto& [name, value] : tags)
      if (name == tag) return syscode::Util::StringVal(value[attribute]);
    return "";
  }
  bool Has(const std::string& tag) const {
    for (const auto& [name, value] : tags)
      if (name == tag) return true;
    return false;
  }

  /// The command of the last match state, as the match takes it: its name, seconds and offer.
  std::string Command() const { return syscode::Util::StringVal(syscode::Sys::tag_cmd["CMD"]); }
  int CommandSeconds() const { return static_cast<int>(syscode::Util::NumberVal(syscode::Sys::tag_cmd["TO"], 10)); }
  uint32_t CommandAreas() const { return Hex(syscode::Util::StringVal(syscode::Sys::tag_cmd["AVAILABLE"])); }
  /// A booster price code of the question tag's `HELP`: -9 when it names none.
  static int Offer(const rt::Value& question, const char* key) {
    const rt::Value offers = syscode::Util::ParseJsVar(question["HELP"]);
    return static_cast<int>(syscode::Util::NumberVal(offers[key], -9));
  }

  static uint32_t Hex(const std::string& text, size_t at = 0, size_t count = std::string::npos) {
    uint32_t value = 0;
    for (size_t i = at; i < text.size() && i - at < count; ++i) {
      const char c = text[i];
      const int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                           : -1;
      if (d < 0) break;
      value = value * 16 + static_cast<uint32_t>(d);
    }
    return value;
  }

  int state = 0, round = 0, phase = 0, lpnum = 0, nextplayer = 0;
  int iam = 0, rules = 0;
  int64_t gameid = 0;
  uint32_t available = 0;
  std::string screen, warorder;
  std::array<ReadPlayer, 4> players;  ///< by seat, entry 0 unused
  std::vector<ReadArea> areas;        ///< by area number − 1
  int states_read = 0;
  rt::Value gameover;
  std::vector<std::pair<std::string, rt::Value>> tags;

 private:
  /// Takes the match attributes with the client's own match model and copies them out.
  void State(const rt::Value& tag) {
    ++states_read;
    screen = syscode::Util::StringVal(tag["SCR"]);
    velmora::Game::tagproc_STATE(tag);
    using velmora::Game;
    state = Game::state;
    round = Game::gameround;
    phase = Game::phase;
    lpnum = Game::lpnum;
    nextplayer = Game::nextplayer;
    for (size_t n = 1; n <= 3; ++n) {
      const velmora::MatchPlayer& from = Game::players[n];
      ReadPlayer& p = players[n];
      p.points = static_cast<int64_t>(from.points);
      p.chatstate = from.chatstate;
      p.selection = from.selection;
      p.base = from.base;
      p.basestate = from.basestate;
    }
    areas.assign(static_cast<size_t>(Game::areanum), ReadArea{});
    for (int n = 1; n <= Game::areanum; ++n) {
      const velmora::MatchArea& from = Game::areas[static_cast<size_t>(n)];
      areas[static_cast<size_t>(n - 1)] = {from.owner, from.value, from.fortress, from.base, from.towers};
    }
    warorder = Game::warorder;
    available = Game::availableareasmask;
  }

  /// Takes the seats with the client's own match model; the robots keep the names the client
  /// gives them, so the stand-in's own names are read from the tag.
  void Players(const rt::Value& tag) {
    velmora::Game::tagproc_PLAYERS(tag);
    using velmora::Game;
    rules = Game::rules;
    gameid = static_cast<int64_t>(Game::gameid);
    iam = Game::iam;
    for (size_t n = 1; n <= 3; ++n) {
      const velmora::MatchPlayer& from = Game::players[n];
      ReadPlayer& p = players[n];
      p.name = syscode::Util::StringVal(tag["P" + std::to_string(n)]);
      p.id = static_cast<int64_t>(from.id);
      p.level = static_cast<int>(from.xplevel);
      p.avatar = from.customavatar;
    }
  }
};

}  // namespace standin
