// The client's side of a stand-in match for tests: every message goes through the client's own
// tag loop (the shared-state readers keep the player record, the question, the command, the
// division and the broken series), and the match attributes are read back the way the match
// model reads them, field by field as the client's match tags are defined: the state and its
// turn, the scores, castles, picks and areas, the players and the command.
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
  static bool Missing(const rt::Value& v) { return v.IsAbsent() || v.IsNull(); }
  static std::vector<int64_t> Fields(const rt::Value& v) {
    std::vector<int64_t> out;
    for (const std::string& f : syscode::Sys::Split(syscode::Util::StringVal(v), ','))
      out.push_back(static_cast<int64_t>(syscode::Util::NumberVal(rt::Value(f))));
    return out;
  }

  void State(const rt::Value& tag) {
    ++states_read;
    screen = syscode::Util::StringVal(tag["SCR"]);
    const auto st = Fields(tag["ST"]);
    state = st.size() > 0 ? static_cast<int>(st[0]) : 0;
    round = st.size() > 1 ? static_cast<int>(st[1]) : 0;
    phase = st.size() > 2 ? static_cast<int>(st[2]) : 0;
    const auto cp = Fields(tag["CP"]);
    lpnum = cp.size() > 0 ? static_cast<int>(cp[0]) : 0;
    nextplayer = cp.size() > 1 ? static_cast<int>(cp[1]) : 0;
    const auto pts = Fields(tag["PTS"]);
    const auto chs = Fields(tag["CHS"]);
    const std::string sel = syscode::Util::StringVal(tag["SEL"]);
    const std::string b = syscode::Util::StringVal(tag["B"]);
    for (size_t n = 1; n <= 3; ++n) {
      ReadPlayer& p = players[n];
      p.points = n - 1 < pts.size() ? pts[n - 1] : 0;
      p.chatstate = n - 1 < chs.size() ? static_cast<int>(chs[n - 1]) : 0;
      p.selection = static_cast<int>(Hex(sel, (n - 1) * 2, 2));
      const uint32_t code = Hex(b, (n - 1) * 2, 2);
      p.base = static_cast<int>(code & 31);
      p.basestate = static_cast<int>((code >> 6) & 3);
    }
    const std::string a = syscode::Util::StringVal(tag["A"]);
    areas.assign(a.size() / 2, ReadArea{});
    for (size_t n = 0; n < areas.size(); ++n) {
      const uint32_t c = Hex(a, n * 2, 2);
      ReadArea& area = areas[n];
      area.owner = static_cast<int>(c & 3);
      area.fortress = (c & 128) != 0;
      static constexpr int VALUES[] = {0, 1000, 400, 300, 200, 0, 0, 0};
      const uint32_t code = (c >> 4) & 7;
      area.value = VALUES[code];
      area.base =
          code == 1 && area.owner >= 1 && players[static_cast<size_t>(area.owner)].base == static_cast<int>(n + 1);
    }
    for (size_t n = 1; n <= 3; ++n) {
      const ReadPlayer& p = players[n];
      if (p.base > 0 && static_cast<size_t>(p.base) <= areas.size())
        areas[static_cast<size_t>(p.base - 1)].towers = 3 - p.basestate;
    }
    warorder = Missing(tag["WO"]) ? "123231312132213321" : syscode::Util::StringVal(tag["WO"]);
    if (!Missing(tag["AA"])) available = Hex(syscode::Util::StringVal(tag["AA"]));
  }

  void Players(const rt::Value& tag) {
    const auto rules_fields = Fields(tag["RULES"]);
    rules = rules_fields.empty() ? 0 : static_cast<int>(rules_fields[0]);
    gameid = static_cast<int64_t>(syscode::Util::NumberVal(tag["GAMEID"]));
    const auto you = Fields(tag["YOU"]);
    iam = you.empty() ? 0 : static_cast<int>(you[0]);
    for (size_t n = 1; n <= 3; ++n) {
      ReadPlayer& p = players[n];
      p.name = syscode::Util::StringVal(tag["P" + std::to_string(n)]);
      const std::vector<std::string> pd =
          syscode::Sys::Split(syscode::Util::StringVal(tag["PD" + std::to_string(n)]), ',');
      p.id = pd.size() > 0 ? static_cast<int64_t>(syscode::Util::NumberVal(rt::Value(pd[0]))) : -1;
      p.level = pd.size() > 2 ? static_cast<int>(syscode::Util::NumberVal(rt::Value(pd[2]))) : 0;
      p.avatar = pd.size() > 7 ? pd[7] : "";
    }
  }
};

}  // namespace standin
