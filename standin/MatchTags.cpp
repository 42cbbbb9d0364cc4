/*
 * Turns match data into the text of the client's tags. The functions are static and keep nothing
 * between calls; each returns whole lines, or an empty text when there is nothing to say. An
 * Element collects attributes, Line closes it with CR LF, and ResultTags supplies hex codes and
 * the result elements. Seats are numbered from 1 while the arrays start at 0, hence the s - 1.
 * Many attributes are bare lists whose fields are known by position alone, so a field must not be
 * dropped or moved.
 */
#include "standin/MatchTags.h"

#include <algorithm>
#include <cmath>

#include "matchtags/Element.h"
#include "matchtags/ResultTags.h"

namespace standin {

namespace {

using matchtags::Element;
using matchtags::ResultTags;

constexpr const char* CRLF = "\r\n";
constexpr const char* ALL_CONNECTED = "123";
// The width matters where codes are joined without a separator: at two digits a code, three seats
// fill six characters, and a reader can split them only by counting.
constexpr int MASK_DIGITS = 6;
constexpr int CODE_DIGITS = 2;
/// `YOU` by the own seat: the seat, then the two opponents.
constexpr const char* YOU[] = {"1,2,3", "1,2,3", "2,1,3", "3,1,2"};

std::string Line(const Element& e) { return e.Text() + CRLF; }

std::string Pair(int64_t a, int64_t b) { return std::to_string(a) + "," + std::to_string(b); }

// Puts the separator before each seat's item but the first: points 1000, 800 and 200 with a comma
// give "1000,800,200". The item must return a std::string, as the joining relies on its operator
// +.
template <typename F>
std::string PerSeat(const char* separator, F item) {
  std::string text;
  for (int s = 1; s <= rules::SEATS; ++s) text += (s > 1 ? separator : "") + item(s);
  return text;
}

std::string Fraction(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

}  // namespace

std::string MatchTags::State(const rules::MatchMessage& m, const std::string& screen, int own_seat,
                             const std::array<int, rules::SEATS>& chat, const char* room_type) {
  const bool war = m.state == rules::MatchState::WAR;
  const auto seat = [&m](int s) -> const rules::Seat& { return m.seats[static_cast<size_t>(s - 1)]; };
  Element tag("STATE");
  // Outside a war CP has two numbers; in a war the defender follows as a third. With lpnum 4,
  // nextplayer 2 and defender 3 it is "4,2" or "4,2,3".
  tag.Attr("SCR", screen)
      .Attr("RT", room_type)
      .Attr("ST",
            std::to_string(static_cast<int>(m.state)) + "," + std::to_string(m.round) + "," + std::to_string(m.phase))
      .Attr("CP", Pair(m.lpnum, m.nextplayer) + (war ? "," + std::to_string(m.defender) : ""))
      .Attr("HC", ALL_CONNECTED)
      .Attr("CHS", PerSeat(",", [&chat](int s) { return std::to_string(chat[static_cast<size_t>(s - 1)]); }));
  if (war) tag.Attr("WO", m.warorder);
  tag.Attr("PTS", PerSeat(",", [&](int s) { return std::to_string(seat(s).points); }))
      .Attr("SEL",
            PerSeat("", [&](int s) { return ResultTags::Hex(static_cast<uint32_t>(seat(s).selection), CODE_DIGITS); }))
      .Attr("B", PerSeat("", [&](int s) { return ResultTags::Hex(ResultTags::CastleCode(seat(s)), CODE_DIGITS); }));
  std::string areas;
  // No area number is sent: a code's place in the string is what tells its area, so the codes must
  // follow the order of m.areas.
  for (const rules::Area& area : m.areas) areas += ResultTags::Hex(ResultTags::AreaCode(area), CODE_DIGITS);
  tag.Attr("A", areas).Attr("AA", ResultTags::Hex(m.available, MASK_DIGITS));
  // An own seat outside 1 to 3 gets 0 here, as seat() would index outside the array.
  tag.Attr("UH", own_seat >= 1 && own_seat <= rules::SEATS ? seat(own_seat).used_boosters : 0);
  if (m.state == rules::MatchState::FREEAREAS) tag.Attr("FAO", m.freeareas_win_order);
  return Line(tag);
}

std::string MatchTags::Players(const std::array<MatchEntrant, rules::SEATS>& seats, int own_seat, rules::RuleSet rules,
                               int64_t game_id, int room) {
  Element tag("PLAYERS");
  for (int s = 1; s <= rules::SEATS; ++s) tag.Attr("P" + std::to_string(s), seats[static_cast<size_t>(s - 1)].name);
  for (int s = 1; s <= rules::SEATS; ++s) {
    const MatchEntrant& e = seats[static_cast<size_t>(s - 1)];
    // Ten fields by position, the fifth a constant 0. An empty avatar keeps its commas:
    // "7,1200,5,30,0,fr,1,,1,2" is player 7 with 1200 XP, level 5, 30 games, castle level 1,
    // soldier 1 and league 2. The name has its own attribute, so a comma in it cannot shift these
    // fields.
    tag.Attr("PD" + std::to_string(s), std::to_string(e.id) + "," + std::to_string(e.xp) + "," +
                                           std::to_string(e.level) + "," + std::to_string(e.gamecount) + ",0," +
                                           e.country + "," + std::to_string(e.castle_level) + "," + e.avatar + "," +
                                           std::to_string(e.soldier) + "," + std::to_string(e.league));
  }
  // Entry 0 of YOU only fills the index, so that seat 2 finds "2,1,3" directly; an own seat out of
  // range is answered as seat 1.
  tag.Attr("YOU", YOU[own_seat >= 1 && own_seat <= rules::SEATS ? own_seat : 1])
      .Attr("GAMEID", game_id)
      .Attr("ROOM", room)
      .Attr("RULES", std::to_string(static_cast<int>(rules)) + ",0");
  return Line(tag);
}

std::string MatchTags::Command(const rules::PendingCommand& command, int64_t seconds, const std::string& map_boosters) {
  if (command.command == rules::Command::NONE) return "";
  Element tag("CMD");
  tag.Attr("CMD", ResultTags::CommandName(command.command));
  switch (command.command) {
    case rules::Command::SELECT:
      tag.Attr("AVAILABLE", ResultTags::Hex(command.available, MASK_DIGITS));
      if (command.map_boosters && !map_boosters.empty()) tag.Attr("MAPHELPS", map_boosters);
      break;
    case rules::Command::ANSWER:
      if (command.opponent) tag.Attr("OPPONENT", command.opponent);
      break;
    case rules::Command::TIP:
      if (command.all_three) tag.Attr("PLAYERS", "3");
      break;
    case rules::Command::NONE: break;
  }
  return Line(tag.Attr("TO", seconds));
}

std::string MatchTags::Question(const rules::ShownQuestion& q, const questions::Question* source,
                                const std::array<int, 2>& offers) {
  const bool markable = !source || source->markable;
  const bool verified = source && source->verified;
  Element tag(q.tip ? "TIPQUESTION" : "QUESTION");
  tag.Attr("QUESTION", q.text).Attr("ALLOWMARK", markable ? "1" : "0");
  if (verified) tag.Attr("NONMARKABLE", "1");
  tag.Attr("THEME", q.subject);
  // A tip question ends here, without options, picture or colour. The kind decides what the offers
  // mean: {0, -3} says AVERAGE is in stock and gold is short for RANGE, while for a choice
  // question the same pair speaks of HALF and ANSWERS.
  if (q.tip) {
    return Line(
        tag.Attr("HELP", "{AVERAGE:" + std::to_string(offers[0]) + ",RANGE:" + std::to_string(offers[1]) + "}"));
  }
  for (size_t i = 0; i < q.options.size(); ++i) tag.Attr("OP" + std::to_string(i + 1), q.options[i]);
  if (source && !source->picture.empty()) tag.Attr("ICON_URL", source->picture);
  if (source && !source->color.empty()) tag.Attr("COLOR_CODE", source->color);
  return Line(tag.Attr("HELP", "{HALF:" + std::to_string(offers[0]) + ",ANSWERS:" + std::to_string(offers[1]) + "}"));
}

std::string MatchTags::Results(const rules::Results& results) {
  std::string tags;
  if (results.answer) tags += ResultTags::AnswerResult(*results.answer) + CRLF;
  if (results.tip_info) tags += ResultTags::TipInfo(*results.tip_info) + CRLF;
  if (results.tip_result) tags += ResultTags::TipResult(*results.tip_result) + CRLF;
  return tags;
}

std::string MatchTags::Message(int from, const std::string& text) {
  return Line(Element("MESSAGE").Attr("FROM", from).Attr("MSG", text));
}

std::string MatchTags::Reconnect() { return Line(Element("RECONNECT")); }

std::string MatchTags::GameOver(const rules::GameOverResult& over, int room, const MatchCounts& counts, int64_t gold,
                                const MiniResult& mini) {
  // Seats are single digits, so no separator is needed: placings 2, 1, 3 give "213".
  std::string placings;
  for (int seat : over.placings) placings += std::to_string(seat);
  const rules::ExperienceGain& gain = over.gain;
  Element tag("GAMEOVER");
  // Round 0 marks a game outside a mini tournament; the four attributes are then left out, not
  // sent as zeros.
  if (mini.round > 0)
    tag.Attr("MINITOUR", 1)
        .Attr("MTROUND", mini.round)
        .Attr("MTFINISHED", mini.finished ? 1 : 0)
        .Attr("PRIZEXP", mini.prize_xp);
  // XP holds the old total, the gain, the new level and whether it changed: 900 XP plus 150 with a
  // rise to level 4 gives "900,150,4,1".
  std::string tags =
      Line(tag.Attr("PLACINGS", placings)
               .Attr("ROOMID", room)
               .Attr("XP", Pair(over.old_xp, gain.total) + "," + Pair(over.new_level, over.level_changed ? 1 : 0))
               .Attr("XPPL", Pair(over.place, gain.base))
               .Attr("XPPP", Pair(gain.share_percent, gain.share_bonus))
               .Attr("XPOPP", Pair(gain.opponents_level, gain.level_bonus))
               .Attr("XPCW", Pair(gain.series_count, gain.series_bonus))
               .Attr("XPCW2", Pair(gain.second_series_count, gain.second_series_bonus))
               .Attr("ALLY", "0," + Pair(gain.clan_percent, gain.clan_bonus))
               .Attr("ANSWERS", Pair(counts.answers, counts.right))
               .Attr("TIPS", Pair(counts.tips, counts.tips_won))
               .Attr("VEPTIPS", Pair(counts.rated_tips, counts.accuracy_total))
               .Attr("GOLDS", gold));
  if (over.level_changed) tags += ResultTags::LevelChange(over.new_level) + CRLF;
  return tags;
}

std::string MatchTags::Division(std::vector<DivisionLine> lines, int up, int down) {
  // The lines came by value, so the caller's order is untouched. The stable sort keeps equal XP in
  // the order given: 50, 80, 50 puts the second line first and leaves the first ahead of the
  // third.
  std::stable_sort(lines.begin(), lines.end(),
                   [](const DivisionLine& a, const DivisionLine& b) { return a.xp > b.xp; });
  std::string children;
  for (const DivisionLine& l : lines)
    children += Element("LINE").Attr("UID", l.uid).Attr("XP", l.xp).Attr("L", l.level).Text();
  return Element("DIVISION").Attr("UP", up).Attr("DOWN", down).Around(children) + CRLF;
}

std::string MatchTags::BrokenSeries(const Broken& b) {
  const rules::ExperienceGain& s = b.saved;
  Element tag("BROKENSERIES");
  tag.Attr("GAMEID", b.game_id)
      .Attr("PLACE", b.place)
      .Attr("POINTS", b.points)
      .Attr("PPP", Fraction(b.share))
      .Attr("OPPLEVEL", b.opponents_level)
      .Attr("XPCW", Pair(b.series, 0))
      .Attr("XPCW2", Pair(b.noloss, 0))
      .Attr("ALLYLEVEL", s.clan_percent)
      .Attr("XPPOINTS", b.xp)
      .Attr("IAM", b.own_seat)
      .Attr("OPP1", b.opp1)
      .Attr("OPP2", b.opp2);
  // The opponent arrays must share one order, the same as opp1 and opp2, or one opponent's points
  // would appear under the other's name.
  for (size_t k = 0; k < 2; ++k) {
    const std::string n = "OPP" + std::to_string(k + 1);
    tag.Attr(n + "USERID", b.opponents[k].id)
        .Attr(n + "PLACE", b.opponent_places[k])
        .Attr(n + "NAME", b.opponents[k].name)
        .Attr(n + "XPLEVEL", b.opponents[k].level)
        .Attr(n + "POINTS", b.opponent_points[k])
        .Attr(n + "PPP", Fraction(b.opponent_shares[k]));
  }
  tag.Attr("ANSWERCOUNT", b.counts.answers)
      .Attr("GOODANSWERS", b.counts.right)
      .Attr("TIPCOUNT", b.counts.tips)
      .Attr("TIPWINS", b.counts.tips_won)
      .Attr("TIPVEPCOUNT", b.counts.rated_tips)
      .Attr("TIPVEPTOTAL", b.counts.accuracy_total)
      .Attr("CALC", std::to_string(s.total) + "," + std::to_string(s.base) + "," + std::to_string(s.share_bonus) + "," +
                        std::to_string(s.opponents_level) + "," + std::to_string(s.series_bonus) + "," +
                        std::to_string(s.second_series_bonus) + "," + std::to_string(s.clan_percent) + "," +
                        std::to_string(s.clan_bonus))
      .Attr("PRICE", b.price);
  return Line(tag);
}

std::string MatchTags::WrongQuestion(const questions::Question& q) {
  Element tag("WRONGQ");
  tag.Attr("QTXT", q.text);
  // A choice question lists its answers as A1, A2 and so on with type 1. Any other kind puts its
  // one value in A1, followed by a space and the unit if it has one, with type 2.
  if (q.kind == questions::QuestionKind::Choice) {
    for (size_t i = 0; i < q.answers.size(); ++i) tag.Attr("A" + std::to_string(i + 1), q.answers[i]);
    return Line(tag.Attr("TYPE", 1));
  }
  const std::string value = std::to_string(q.value) + (q.unit.empty() ? "" : " " + q.unit);
  return Line(tag.Attr("A1", value).Attr("TYPE", 2));
}

}  // namespace standin
