/*
 * Draws the match's round table (cells, pointer, castles, info bubble) and runs the turn board
 * that opens a phase. `Init` binds the clips, which are held weakly and locked again for each use.
 * `Update` copies the match's state into `gs`, `gamerules`, `warrounds` and `keyframename` and
 * redraws at once from those copies, while the `sqadd_` methods queue animation steps on
 * `Sys::gsqc`, mostly from the live `Game` values. Those animations take the cells' visibility as
 * the last `Update` left it, so `Update` has to come first. A step that finds nothing to animate
 * calls `Next` itself, so that the queue goes on.
 */
#include "velmora/game/PhaseDisplay.h"

#include <algorithm>

#include "runtime/display/Clip.h"
#include "runtime/loop/Callback.h"
#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"
#include "syscode/imitation/Imitation.h"
#include "syscode/lang/Lang.h"
#include "syscode/sequencer/SqControl.h"
#include "syscode/sound/Sounds.h"
#include "syscode/state/Sys.h"
#include "syscode/util/Util.h"
#include "syscode/windows/Aligner.h"
#include "uibase/army/CastleMov.h"
#include "velmora/game/Game.h"
#include "velmora/game/Main.h"
#include "velmora/map/AreaMarkerMov.h"
#include "velmora/map/Map.h"

namespace velmora {

using syscode::Imitation;
using syscode::Sys;
using syscode::Util;

namespace {
// The gap is in a row's own units and the background margin in the table's. The two soldier
// lengths are multiplied by the table's scale where they are used.
constexpr double CELL_GAP = 7;
constexpr double BG_MARGIN = 65;
constexpr double SOLDIER_RISE = 43;
constexpr double SOLDIER_SPACING = 35;
constexpr double CELL_BITMAP_SCALE = 1.5;
constexpr double CELL_START_SCALE = 5;
constexpr double CELL_SECONDS = 0.3;
constexpr double CELL_STAGGER_LONG = 0.12;
constexpr double CELL_STAGGER = 0.15;
constexpr double POINTER_SECONDS = 0.5;
constexpr double FLIP_SECONDS = 0.1;
constexpr double LABEL_SECONDS = 0.5;
constexpr double LABEL_PAUSE = 0.7;
constexpr double SOLDIERS_SECONDS = 1;
// The height the board drops from and rises back to, before the stage's base scale: at a scale of
// 2 it is -140.
constexpr double BOARD_LIFT = -70;
constexpr double BOARD_DROP_SECONDS = 0.5;
constexpr double BOARD_RISE_SECONDS = 0.3;
constexpr double BOARD_STAY = 1.3;
constexpr double SHADE_ALPHA = 0.4;
constexpr double SHADE_SECONDS = 0.3;
constexpr double SHADE_PAUSE = 0.2;
constexpr double TABLE_FADE_SECONDS = 0.5;
// The height of the state line in the info bubble: 17 units higher when the round line shows as
// well.
constexpr double GAMESTATE_WITH_ROUND = -177;
constexpr double GAMESTATE_ALONE = -160;
/// Room left beside a line's text, so that its outline does not touch the bubble's edge.
constexpr double LINE_PADDING = 6;

// The sequencer has to exist before a `sqadd_` method queues anything, as the pointer is
// dereferenced here.
syscode::SqControl& Sq() { return *Sys::gsqc; }
std::shared_ptr<rt::Clip> Table() { return PhaseDisplay::mc.lock(); }

std::shared_ptr<rt::Container> ChildContainer(const std::shared_ptr<rt::Container>& parent, const std::string& name) {
  return parent ? parent->Child<rt::Container>(name) : nullptr;
}

std::shared_ptr<rt::Clip> ChildClip(const std::shared_ptr<rt::Container>& parent, const std::string& name) {
  return parent ? parent->Child<rt::Clip>(name) : nullptr;
}

void Show(const std::shared_ptr<rt::DisplayObject>& object, bool visible) {
  if (object) object->SetVisible(visible);
}

void SetLabel(const std::shared_ptr<rt::DisplayObject>& label, const std::string& text) {
  if (auto field = Util::FieldOf(label)) Util::SetText(*field, text);
}

/// A one-line label keeps to the room it was drawn with: a longer text is squeezed across it.
void FitLine(const std::shared_ptr<rt::DisplayObject>& label) {
  auto field = Util::FieldOf(label);
  if (!field) return;
  // The room is read before the scale is reset, and the text is measured after it, so that a
  // squeeze left by an earlier text does not distort the measure. With a room of 100 and a text
  // 119 wide, `needed` is 125; the field is made 125 wide and scaled by 0.8, which fills 100
  // again.
  const double room = field->Width();
  field->SetScaleX(1);
  field->SetWidth(room);
  const double needed = field->TextWidth() + LINE_PADDING;
  if (needed <= room) return;
  field->SetWidth(needed);
  field->SetScaleX(room / needed);
}

/// Every cell that shows, in the order rows, then cells.
template <class F>
void ForVisibleCells(F each) {
  // Goes by the clips' own visible flag and not by `CellVisible`, so it gives the cells as
  // `Update` or a later step left them. A missing cell is skipped.
  for (int r = 1; r <= PhaseDisplay::ROWS; ++r)
    for (int p = 1; p <= PhaseDisplay::CELLS; ++p)
      if (auto cell = PhaseDisplay::Cell(r, p); cell && cell->Visible()) each(r, p, cell);
}
}  // namespace

void PhaseDisplay::Init(const std::shared_ptr<rt::Clip>& amc, const std::shared_ptr<rt::Clip>& aturnmc,
                        const std::shared_ptr<rt::Clip>& aturnshader) {
  mc = amc;
  turnmc = aturnmc;
  turnshader = aturnshader;
  if (amc) {
    Util::StopAllChildrenMov(amc.get());
    amc->SetVisible(false);
    // Both hidden and transparent, so that a later fade of the bubble starts from nothing.
    if (auto info = amc->ChildByName("INFO")) {
      info->SetVisible(false);
      info->SetAlpha(0);
    }
  }
  // The turn board, not the table, decides this flag, and with it whether `Update` has the map
  // place the table.
  aligned = static_cast<bool>(aturnmc);
  if (!aturnmc) return;
  if (auto bg = aturnmc->Child<rt::Clip>("BG")) bg->GotoAndStop(1);
  aturnmc->SetVisible(false);
  Show(aturnshader, false);
}

// Follows the names down from the table: `Cell(2, 3)` is ROUNDS, then R2, then P3. The helpers
// pass a null parent on, so a gap at any level gives null and callers need to check only the
// result.
std::shared_ptr<rt::Clip> PhaseDisplay::Cell(int r, int p) {
  auto rows = ChildContainer(Table(), "ROUNDS");
  return ChildClip(ChildContainer(rows, "R" + std::to_string(r)), "P" + std::to_string(p));
}

std::shared_ptr<rt::Clip> PhaseDisplay::GetCastle(int pnum) {
  return ChildClip(Table(), "CASTLE" + std::to_string(pnum));
}

// Puts the table directly beneath the question window, taking GQWIN when there is no MCQWIN. The
// table must be a direct child of the screen, since the two indices are compared within one
// parent.
void PhaseDisplay::Order() {
  auto table = Table();
  if (!table || !Main::mc) return;
  auto window = Main::mc->ChildByName("MCQWIN");
  if (!window) window = Main::mc->ChildByName("GQWIN");
  if (!window || table->Parent() != Main::mc.get()) return;
  const int at = Main::mc->ChildIndex(window.get());
  const int own = Main::mc->ChildIndex(table.get());
  // Taking the table out from below the window moves the window down by one. With the table at 3
  // and the window at 7, index 6 puts the table just under it; with the table at 9, index 7 does,
  // and pushes the window up to 8.
  Main::mc->SetChildIndex(table.get(), own < at ? at - 1 : at);
}

// Works from the copies made by the last `Update`. War shows the first `warrounds` rows and long
// rules a fixed number of them, while otherwise the count of areas sets the limit, cell by cell.
bool PhaseDisplay::CellVisible(int r, int p) {
  if (r < 1 || r > ROWS || p < 1 || p > CELLS) return false;
  if (gs.state == +MatchState::War) return r <= warrounds;
  if (gamerules == Game::LONG_RULES) return r <= Game::DEFAULT_WARROUNDS;
  // The map's count once a map is set up, else the state's own.
  const int mapareas = Map::areanum;
  // The first cell stands for area `CELLS` + 1, so the first `CELLS` areas have no cell. If a row
  // held 3 cells, 14 areas would fill three rows and two cells of the fourth, as 4 * 3 + 2 = 14.
  return r * CELLS + p <= (mapareas > 0 ? mapareas : Game::areanum);
}

// A seat's digit in the order is also the frame that shows it; a digit that is no valid seat gives
// the unknown frame.
int PhaseDisplay::CellFrame(const std::string& order, int r, int p) {
  const int digit = Game::DecodeWarorder(order, r, p);
  return Game::ValidSeat(digit) ? digit : UNKNOWN_FRAME;
}

void PhaseDisplay::Update() {
  Order();
  auto table = Table();
  if (!table) return;
  // Copied before the switch, because the colouring, `CellVisible` and the pointer's placing all
  // read these copies and would otherwise draw the previous state.
  gs = {Game::state, Game::lpnum, Game::gameround, Game::nextplayer};
  gamerules = Game::rules;
  warrounds = Game::warrounds;
  keyframename = gamerules == Game::LONG_RULES ? LONG_FRAME : NORMAL_FRAME;
  const bool longrules = gamerules == Game::LONG_RULES;
  auto pointer = ChildClip(table, "SIGN");
  switch (gs.state) {
    case +MatchState::CastleChoice:
      // Short rules have nothing to show on the table at this stage. Long rules show the castles
      // in place of the rows and the pointer.
      if (!longrules) {
        table->SetVisible(false);
        break;
      }
      ColourBaseSelection(*table);
      Show(table->ChildByName("ROUNDS"), false);
      Show(pointer, false);
      break;
    case +MatchState::Spreading: ColourCells(*table, Game::warorder, true); break;
    // The order of the free areas comes from the FAO tag of the server's state and not from
    // `warorder`. Long rules pass false for the rows and get the round label instead.
    case +MatchState::FreeAreas: ColourCells(*table, Util::StringVal(Sys::tag_state["FAO"]), !longrules); break;
    case +MatchState::War:
      ColourCells(*table, Game::warorder, true);
      // In war only the pointer's place is set here; its frame and its fading in are left to
      // `sqadd_UpdateSign`.
      if (pointer) pointer->SetX(RoundPlayerX(gs.gameround, gs.linplayer));
      break;
    default: table->SetVisible(false); break;
  }
  if (gs.state == +MatchState::Spreading || gs.state == +MatchState::FreeAreas) PlacePointer(*table);
  ResizeBackground(*table);
  // Every update puts the turn board and its shade away, so `sqadd_ShowTurn` has to come after it
  // to be seen.
  Show(turnmc.lock(), false);
  Show(turnshader.lock(), false);
  if (aligned) Map::AlignPhaseDisplay();
}

// Shows the castles without touching the table's own visibility, unlike `ColourCells`, which turns
// it on.
void PhaseDisplay::ColourBaseSelection(rt::Clip& table) {
  table.GotoAndStop(keyframename);
  Show(table.ChildByName("LONGFREEAREA"), false);
  if (auto icon = table.Child<rt::Clip>("ICON")) icon->GotoAndStop(+MatchState::CastleChoice);
  const double markerscale = Map::markerscale;
  // Makes up for part of the table's shrinking, so that the castles stay readable: with a table
  // scale of 0.8 and a marker scale of 1, `m` is 1.2 and a castle shows at 0.96. Above a table
  // scale of 1 the factor is simply 1.
  const double m = table.ScaleX() <= 1 ? (2 - table.ScaleX()) * markerscale : 1;
  for (int i = 1; i <= Game::SEATS; ++i) {
    auto castle = std::dynamic_pointer_cast<uibase::CastleMov>(GetCastle(i));
    if (!castle) continue;
    castle->Setup(static_cast<int>(Game::players[static_cast<size_t>(i)].castlelevel), i,
                  uibase::CastleMov::MAX_TOWERS);
    castle->SetScale(m);
    Map::ScaleEffects("CASTLE", castle.get(), m);
    // A castle goes once `lpnum` has reached its number: at 1, the first is hidden and the later
    // ones still show.
    castle->SetVisible(Game::lpnum < i);
  }
}

void PhaseDisplay::ColourCells(rt::Clip& table, const std::string& order, bool rows) {
  const bool freeareas = gs.state == +MatchState::FreeAreas;
  // The long frame results only under long rules outside the free areas, because `keyframename` is
  // itself the normal frame under other rules.
  table.GotoAndStop(freeareas                                                       ? NORMAL_FRAME
                    : gs.state == +MatchState::War && gamerules != Game::LONG_RULES ? NORMAL_FRAME
                                                                                    : keyframename);
  table.SetVisible(true);
  if (auto icon = table.Child<rt::Clip>("ICON")) icon->GotoAndStop(gs.state);
  for (int i = 1; i <= Game::SEATS; ++i) Show(GetCastle(i), false);
  auto label = table.Child<rt::Container>("LONGFREEAREA");
  // From round 2 on the label stays hidden in phase 0, so that `sqadd_FreeAreaAppear` can bring it
  // in; that method in turn skips round 1, where the label shows at once.
  const bool labelshown = freeareas && !rows && (gs.gameround == 1 || Game::phase > 0);
  Show(label, labelshown);
  if (labelshown && label)
    SetLabel(label->ChildByName("ROUND"), syscode::Lang::Get("roundnumber_" + std::to_string(gs.gameround)));
  Show(table.ChildByName("ROUNDS"), rows);
  for (int r = 1; r <= ROWS; ++r) {
    for (int p = 1; p <= CELLS; ++p) {
      auto cell = Cell(r, p);
      if (!cell) continue;
      const bool shown = rows && CellVisible(r, p);
      cell->SetVisible(shown);
      if (shown) Imitation::GotoFrame(*cell, CellFrame(order, r, p));
    }
  }
}

void PhaseDisplay::PlacePointer(rt::Clip& table) {
  auto pointer = table.Child<rt::Clip>("SIGN");
  if (!pointer) return;
  const bool shown =
      Game::ValidSeat(gs.linplayer) && !(gs.state == +MatchState::FreeAreas && gamerules == Game::LONG_RULES);
  pointer->SetVisible(shown);
  if (!shown) return;
  // While spreading, the pointer's frame and its place come from different fields: `curplayer`
  // picks the frame, but `linplayer` still picks the cell it stands at.
  const int frame = gs.state == +MatchState::Spreading ? gs.curplayer : gs.linplayer;
  if (Game::ValidSeat(frame)) pointer->GotoAndStop(frame);
  pointer->SetX(RoundPlayerX(gs.gameround, gs.linplayer));
}

void PhaseDisplay::ResizeBackground(rt::Clip& table) {
  auto bg = table.ChildByName("BG");
  if (!bg) return;
  // Ends as the place of the last visible cell in row order: a row at 120 with that cell at 40
  // gives a width of 160 + 65 = 225. With no cell visible it stays 0 and the background keeps its
  // width.
  double right = 0;
  for (int r = 1; r <= ROWS; ++r) {
    for (int p = 1; p <= CELLS; ++p) {
      if (!CellVisible(r, p)) continue;
      auto row = ChildContainer(ChildContainer(Table(), "ROUNDS"), "R" + std::to_string(r));
      auto cell = Cell(r, p);
      if (row && cell) right = row->X() + cell->X();
    }
  }
  if (right > 0) bg->SetWidth(right + BG_MARGIN);
}

// Gives an x in the table's own coordinates, taking the cell's place through the scales of its row
// and of ROUNDS. A round out of range is clamped to the nearest row. A round or player below 1
// means one gap before that row's first cell, and a player past the last means one gap after its
// last cell.
double PhaseDisplay::RoundPlayerX(int r, int p) {
  auto rows = ChildContainer(Table(), "ROUNDS");
  if (!rows) return 0;
  const int row = std::clamp(r, 1, ROWS);
  auto line = ChildContainer(rows, "R" + std::to_string(row));
  if (!line) return rows->X();
  double x = 0;
  if (r < 1 || p < 1) {
    auto first = Cell(row, 1);
    x = (first ? first->X() : 0) - CELL_GAP;
  } else if (p > CELLS) {
    auto last = Cell(row, CELLS);
    x = (last ? last->X() : 0) + CELL_GAP;
  } else if (auto cell = Cell(row, p)) {
    x = cell->X();
  }
  return rows->X() + (line->X() + x * line->ScaleX()) * rows->ScaleX();
}

// Adds the table's place and scale, so the result is in the coordinates of the table's parent,
// where the soldiers are placed too.
double PhaseDisplay::RoundPlayerGlobalX(int r, int p) {
  auto table = Table();
  return table ? table->X() + RoundPlayerX(r, p) * table->ScaleX() : 0;
}

// Reads the live `Game` values and not the copies, since queued steps call it after later changes
// may have come. A round of 0 counts as the first.
rt::Point PhaseDisplay::SoldierPos(int lpnum) {
  auto table = Table();
  if (!table) return {};
  const double k = table->ScaleX();
  const double y = table->Y() - SOLDIER_RISE * k;
  const int round = std::max(1, Game::gameround);
  // The soldiers stand in a group around the second cell: at a table scale of 1, players 1, 2 and
  // 3 get offsets of -35, 0 and 35. Under long rules they all go to the first cell of the first
  // row.
  if (Game::state == +MatchState::FreeAreas && Game::rules == Game::NORMAL_RULES)
    return {RoundPlayerGlobalX(round, 2) + (lpnum - 2) * SOLDIER_SPACING * k, y};
  if (Game::state == +MatchState::FreeAreas) return {RoundPlayerGlobalX(1, 1), y};
  return {RoundPlayerGlobalX(round, lpnum), y};
}

// An empty key means that the state has no turn board, and `sqadd_ShowTurn` then queues nothing.
std::string PhaseDisplay::TurnCaption(int state, int rules) {
  switch (state) {
    case +MatchState::CastleChoice: return rules == Game::LONG_RULES ? "gameround_1" : "gameround_1b";
    case +MatchState::Spreading:
    case +MatchState::FreeAreas:
    case +MatchState::War:
    case +MatchState::WarTieBreak:
    case +MatchState::GameOver: return "gameround_" + std::to_string(state);
    default: return "";
  }
}

// Must cover the same states as `TurnCaption`, since `sqadd_ShowTurn` checks only the caption
// before it plays the voice.
std::string PhaseDisplay::TurnVoice(int state) {
  switch (state) {
    case +MatchState::CastleChoice: return "voice_base_selection";
    case +MatchState::Spreading: return "voice_spreading";
    case +MatchState::FreeAreas: return "voice_expand_your_empire";
    case +MatchState::War: return "voice_let_the_battle_begin";
    case +MatchState::WarTieBreak: return "voice_draw";
    case +MatchState::GameOver: return "voice_game_over";
    default: return "";
  }
}

void PhaseDisplay::sqadd_ShowTurn() {
  auto board = turnmc.lock();
  auto shade = turnshader.lock();
  const std::string caption = TurnCaption(Game::state, Game::rules);
  // A phase is announced once: from its second round on, neither board nor voice comes.
  if (!board || caption.empty() || Game::gameround > 1) return;
  if (auto bg = board->Child<rt::Clip>("BG")) bg->GotoAndStop(1);
  if (auto icon = board->Child<rt::Clip>("ICON")) icon->GotoAndStop(Game::state);
  if (auto field = Util::FieldOf(board->ChildByName("CAPTION"))) Util::SetText(*field, syscode::Lang::Get(caption));
  const double w = syscode::Aligner::stagewidth, h = syscode::Aligner::stageheight;
  if (shade) {
    shade->SetPosition(0, 0);
    shade->SetWidth(w);
    shade->SetHeight(h);
  }
  board->SetScale(1);
  board->SetPosition(w / 2, h / 2);
  // Measured after the scale and position are set, in the parent's coordinates. A board centred at
  // 384 whose top is at 120 moves up to 264, so that its top meets the stage's edge; one that
  // already reaches the edge stays.
  const rt::Rect bounds = board->GetBounds(board->Parent());
  if (bounds.y > 0) board->SetY(board->Y() - bounds.y);
  const double place = board->Y();
  // Each part is shown just long enough to be prepared and then hidden until its step comes. This
  // includes the table that `Update` has just shown, which the TABLE_IN step brings back.
  for (const std::shared_ptr<rt::Clip>& part : {board, shade, Table()}) {
    if (!part) continue;
    part->SetVisible(true);
    Imitation::Prepare(*part);
    part->SetVisible(false);
  }
  syscode::Sounds::PlayVoice(TurnVoice(Game::state));
  const double lift = BOARD_LIFT * syscode::Aligner::basescale;
  Sq().AddDelay(0.1);
  Sq().PlayEffect("board_appear");
  // With the GPU the shade fades in while the board drops, both in one step. Without it the shade
  // appears at its final alpha, and the board follows after a pause.
  if (Imitation::usegpu && shade) {
    shade->SetAlpha(0);
    shade->SetVisible(true);
    auto step = Sq().AddTweenObj("TURNBOARD_IN");
    // The step owns this function, so it captures itself weakly; a shared pointer here would form
    // a cycle and keep the step alive for good.
    step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), board, shade, lift, place] {
      auto self = weak.lock();
      if (!self) return;
      board->SetVisible(true);
      self->AddTweenTo(shade, SHADE_SECONDS, {{"alpha", SHADE_ALPHA}});
      self->AddTweenFromTo(board, BOARD_DROP_SECONDS, {{"y", lift}}, {{"y", place}});
    };
  } else {
    Sq().AddCallBack2([shade] {
      if (!shade) return;
      shade->SetAlpha(SHADE_ALPHA);
      shade->SetVisible(true);
    });
    Sq().AddDelay(SHADE_PAUSE);
    Sq().AddCallBack2([board] { board->SetVisible(true); });
    Sq().AddTweenFromTo(board, BOARD_DROP_SECONDS, {{"y", lift}}, {{"y", place}});
  }
  Sq().AddDelay(BOARD_STAY);
  auto out = Sq().AddTweenObj("TURNBOARD_OUT");
  out->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(out), board, shade, lift] {
    auto self = weak.lock();
    if (!self) return;
    if (Imitation::usegpu && shade) self->AddTweenTo(shade, SHADE_SECONDS, {{"alpha", 0}});
    self->AddTweenTo(board, BOARD_RISE_SECONDS, {{"y", lift}},
                     {.onComplete = rt::Bind(board.get(), &rt::DisplayObject::SetVisible, false)});
  };
  if (!Imitation::usegpu) Sq().AddDelay(SHADE_PAUSE);
  // The shade shows at a phase's first turn alone, and is prepared again before it shows: its
  // image, as large as the screen, is let go of in the meantime.
  Sq().AddCallBack2([shade] {
    Show(shade, false);
    if (shade) Imitation::FreeBitmapAll(shade.get());
  });
  // Matches the states in which `Update` leaves the table in use: the castle choice fades it in
  // only under long rules, and a tie break or the game's end leaves it hidden.
  const bool table = (Game::state == +MatchState::CastleChoice && Game::rules == Game::LONG_RULES) ||
                     Game::state == +MatchState::Spreading || Game::state == +MatchState::FreeAreas ||
                     Game::state == +MatchState::War;
  if (table && Table()) {
    Sq().AddTweenOn("TABLE_IN", Table, [](const std::shared_ptr<syscode::SqTweenStep>& self, const auto& t) {
      t->SetVisible(true);
      self->AddTweenFromTo(t, TABLE_FADE_SECONDS, {{"alpha", 0}}, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
    });
  }
}

// Fills the bubble while it is transparent and leaves it visible at alpha 0; the fade to the
// wanted alpha is the caller's.
void PhaseDisplay::InitInfo() {
  auto table = Table();
  auto info = ChildContainer(table, "INFO");
  if (!table || !info) return;
  Order();
  info->SetAlpha(0);
  info->SetVisible(true);
  // May be null or have no name; the text then calls the player the first or second opponent,
  // depending on whether the seat is `myopp1`.
  const MatchPlayer* p = Game::Player(Game::nextplayer);
  // The labels are placed as clips; their fields hold the texts.
  auto oppname = info->ChildByName("OPPNAME");
  if (auto field = Util::FieldOf(oppname)) {
    const std::string text = p && !p->name.empty()
                                 ? syscode::Lang::Get("xy_turns", p->name)
                                 : syscode::Lang::Get("nth_opponent", Game::nextplayer == Game::myopp1 ? 1 : 2);
    Util::SetText(*field, text);
  }
  if (auto character = info->ChildByName("CHAR")) {
    // Starting from the absolute scale keeps repeated calls from turning the figure back and
    // forth: it is mirrored only while the table stands in the right half of the stage.
    const double sx = std::abs(character->ScaleX());
    character->SetScaleX(table->X() > syscode::Aligner::stagewidth / 2 ? -sx : sx);
  }
  auto state = info->ChildByName("GAMESTATE");
  auto round = info->ChildByName("GAMEROUND");
  SetLabel(state, syscode::Lang::Get(TurnCaption(Game::state, Game::rules)));
  FitLine(state);
  if (Game::gameround > 0) {
    if (state) state->SetY(GAMESTATE_WITH_ROUND);
    Show(round, true);
    SetLabel(round, syscode::Lang::Get("roundnumber_" + std::to_string(Game::gameround)));
    FitLine(round);
  } else {
    if (state) state->SetY(GAMESTATE_ALONE);
    Show(round, false);
  }
}

void PhaseDisplay::sqadd_RoundsAppear() {
  // Made transparent as the step is queued, not when it starts, so that the cells do not show at
  // full size while earlier steps run.
  ForVisibleCells([](int, int, const std::shared_ptr<rt::Clip>& cell) {
    cell->SetAlpha(0);
    Imitation::SetBitmapScale(*cell, CELL_BITMAP_SCALE);
  });
  if (auto pointer = ChildClip(Table(), "SIGN")) {
    pointer->SetVisible(false);
    // The pointer waits one gap before the first cell, hidden, ready to move in from there.
    pointer->SetX(RoundPlayerX(0, 0));
  }
  const double stagger = keyframename == LONG_FRAME ? CELL_STAGGER_LONG : CELL_STAGGER;
  auto step = Sq().AddTweenObj("ROUNDSAPPEAR");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), stagger] {
    auto self = weak.lock();
    if (!self) return;
    int k = 0;
    ForVisibleCells([&](int, int, const std::shared_ptr<rt::Clip>& cell) {
      // The cells start one after another: with 12 cells and a stagger of 0.15, the last begins at
      // 1.65 seconds and ends at 1.95.
      self->AddTweenFromTo(cell, CELL_SECONDS, {{"scale", CELL_START_SCALE}, {"alpha", 0}},
                           {{"scale", 1}, {"alpha", 1}}, {.ease = rt::Ease::CubicIn, .delay = k++ * stagger});
    });
    if (k == 0) self->Next();
  };
}

void PhaseDisplay::sqadd_SpreadingRoundsDisappear() {
  auto step = Sq().AddTweenObj("ROUNDSDISAPPEAR");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step)] {
    auto self = weak.lock();
    if (!self) return;
    int k = 0;
    for (int r = Game::gameround + 1; r <= ROWS; ++r) {
      for (int p = 1; p <= CELLS; ++p) {
        auto cell = Cell(r, p);
        if (!cell) continue;
        // Rows past the war's rounds vanish at once and take no part in the stagger. With
        // `gameround` 4 and `warrounds` 6, rows 5 and 6 are animated and any later row is just
        // hidden.
        if (r > Game::warrounds) cell->SetVisible(false);
        if (!cell->Visible()) continue;
        self->AddTweenFromTo(cell, CELL_SECONDS, {{"scale", CELL_START_SCALE}, {"alpha", 0}},
                             {{"scale", 0}, {"alpha", 1}}, {.ease = rt::Ease::CubicIn, .delay = k++ * CELL_STAGGER});
      }
    }
    if (k == 0) self->Next();
  };
}

void PhaseDisplay::sqadd_FreeAreaAppear() {
  auto label = ChildClip(Table(), "LONGFREEAREA");
  if (!label || Game::rules != Game::LONG_RULES || Game::gameround <= 1) return;
  auto step = Sq().AddTweenObj("FREEAREAAPPEAR");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), label] {
    auto self = weak.lock();
    if (!self) return;
    label->SetVisible(true);
    Imitation::SetBitmapScale(*label, CELL_BITMAP_SCALE);
    // The delay equals the tween's length, so the label is full after one second; the pause that
    // follows holds the queue for another 0.7.
    self->AddTweenFromTo(label, LABEL_SECONDS, {{"scale", 0}}, {{"scale", 1}},
                         {.ease = rt::Ease::BackOut, .delay = LABEL_SECONDS});
  };
  Sq().AddDelay(LABEL_PAUSE);
}

void PhaseDisplay::sqadd_FreeAreasResult() {
  auto step = Sq().AddTweenObj("FREEAREASRESULT");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step)] {
    auto self = weak.lock();
    if (!self) return;
    auto table = Table();
    const double k = table ? table->ScaleX() : 1;
    bool any = false;
    for (int i = 1; i <= Game::SEATS; ++i) {
      auto soldier = Main::Part(("FASOLDIER" + std::to_string(i)).c_str());
      if (!soldier) continue;
      // Under normal rules a soldier flies only if this round has a visible cell for it. One
      // without a cell, or one already hidden, is put away and does not count towards `any`.
      const bool cell =
          Game::rules == Game::LONG_RULES || (Cell(Game::gameround, i) && Cell(Game::gameround, i)->Visible());
      if (!soldier->Visible() || !cell) {
        soldier->SetVisible(false);
        continue;
      }
      any = true;
      soldier->SetAlpha(1);
      const rt::Point to = SoldierPos(i);
      // Ends at the table's scale, so that the soldier fits the cell it lands over.
      self->AddTweenTo(soldier, SOLDIERS_SECONDS, {{"x", to.x}, {"y", to.y}, {"scale", k}});
    }
    if (!any) self->Next();
  };
}

void PhaseDisplay::sqadd_UpdateFreeAreasPointer() {
  const std::string order = Util::StringVal(Sys::tag_state["FAO"]);
  ForVisibleCells([&](int r, int p, const std::shared_ptr<rt::Clip>& cell) {
    const int frame = CellFrame(order, r, p);
    // Compared while queuing, so an unchanged cell adds no step. Each changed one adds two in a
    // row: it shrinks to nothing, swaps its frame while it cannot be seen, and grows again, 0.2
    // seconds in all.
    if (cell->CurrentFrame() == frame) return;
    Sq().AddTweenTo(cell, FLIP_SECONDS, {{"scale", 0}}, {.ease = rt::Ease::CubicIn});
    auto grow = Sq().AddTweenObj("CELLFLIP");
    grow->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(grow), cell, frame] {
      auto self = weak.lock();
      if (!self) return;
      Imitation::GotoFrame(*cell, frame);
      self->AddTweenFromTo(cell, FLIP_SECONDS, {{"scale", 0}}, {{"scale", 1}}, {.ease = rt::Ease::CubicOut});
    };
  });
  auto pointer = ChildClip(Table(), "SIGN");
  if (!pointer) return;
  // A hidden pointer starts transparent, so the tween below fades it in as it moves.
  if (!pointer->Visible()) pointer->SetAlpha(0);
  pointer->SetVisible(true);
  if (Game::ValidSeat(Game::nextplayer)) pointer->GotoAndStop(Game::nextplayer);
  const double x = RoundPlayerX(Game::gameround, Game::lpnum);
  // A pointer already in place and opaque queues nothing, which spares the queue an idle half
  // second.
  if (pointer->X() != x || pointer->Alpha() != 1)
    Sq().AddTweenTo(pointer, POINTER_SECONDS, {{"x", x}, {"alpha", 1}}, {.ease = rt::Ease::Linear});
}

void PhaseDisplay::sqadd_FreeAreasFinish() {
  auto pointer = ChildClip(Table(), "SIGN");
  if (!pointer || !pointer->Visible()) return;
  // Under long rules the pointer goes at every call; otherwise it stays until the last seat has
  // had its turn.
  if (Game::rules != Game::LONG_RULES && Game::lpnum != Game::SEATS) return;
  Sq().AddTweenTo(
      pointer, POINTER_SECONDS, {{"alpha", 0}},
      {.ease = rt::Ease::Linear, .onComplete = rt::Bind(pointer.get(), &rt::DisplayObject::SetVisible, false)});
}

// The frame changes and the target is worked out at once, but the pointer is shown and moved only
// when its step starts.
void PhaseDisplay::sqadd_UpdateSign() {
  auto pointer = ChildClip(Table(), "SIGN");
  if (!pointer) return;
  if (Game::ValidSeat(Game::nextplayer)) pointer->GotoAndStop(Game::nextplayer);
  const double x = RoundPlayerX(Game::gameround, Game::lpnum);
  auto step = Sq().AddTweenObj("UPDATESIGN");
  step->Start = [weak = std::weak_ptr<syscode::SqTweenStep>(step), pointer, x] {
    auto self = weak.lock();
    if (!self) return;
    pointer->SetVisible(true);
    self->AddTweenTo(pointer, POINTER_SECONDS, {{"x", x}, {"alpha", 1}}, {.ease = rt::Ease::Linear});
  };
}

// Queues the pointer's move first and the soldier's fade after it, so the soldier appears over the
// cell once the pointer has arrived.
void PhaseDisplay::sqadd_UpdateWarPointer() {
  sqadd_UpdateSign();
  auto soldier = Main::Part("ATTACKANIM");
  auto table = Table();
  if (!soldier || !table) return;
  if (auto* m = AreaMarkerMov::Of(soldier.get())) m->Setup(Game::nextplayer, 400, 0);
  if (auto value = soldier->ChildByName("CVALUE")) value->SetVisible(false);
  // Placed and scaled now and made visible at alpha 0, so that the queued tween has only the alpha
  // to raise.
  const rt::Point at = SoldierPos(Game::lpnum);
  soldier->SetPosition(at.x, at.y);
  soldier->SetScale(table->ScaleX());
  soldier->SetAlpha(0);
  soldier->SetVisible(true);
  Sq().AddTweenTo(soldier, POINTER_SECONDS, {{"alpha", 1}}, {.ease = rt::Ease::Linear});
}

}  // namespace velmora
