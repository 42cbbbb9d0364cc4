/*
 * Resets the static match state that the question windows read, and sends their commands through a
 * replaceable hook or the client's link.
 */
#include "velmora/questions/QuestionMatch.h"

#include "syscode/comm/Comm.h"

namespace velmora {

// Static values last for the whole run, so a new field must be reset here too, to the same default
// as its declaration.
void QuestionMatch::Reset() {
  state = iam = myopp1 = myopp2 = offender = defender = attackedarea = rules = gameround = 0;
  attacked = {};
  players = {};
  roomtype.clear();
  warobserver = showcastleattack = commandprocessed = false;
  clocktimeout = DEFAULT_CLOCK_SECONDS;
  tag_answerresult = tag_tipinfo = tag_tipresult = rt::Value();
  mylastanswer = 0;
  questionmarkable = questionverified = false;
  cleany = 0;
  cleanheight = 480;
  areanum = 20;
  send_command = {};
  update_chat_buttons = {};
  hide_info_bubble = {};
  setup_marker = {};
  free_area_soldier = {};
  shader = {};
}

void QuestionMatch::Send(const std::string& cmd, const std::string& params, syscode::CommResult result) {
  if (send_command) {
    send_command(cmd, params, std::move(result));
    // Leaves here so that the command goes out once and the moved result is not used again.
    return;
  }
  syscode::Comm::SendCommand(cmd, params, std::move(result));
}

const QuestionSeat& QuestionMatch::Seat(int seat) {
  static const QuestionSeat NOBODY;
  return IsSeat(seat) ? players[static_cast<size_t>(seat)] : NOBODY;
}

}  // namespace velmora
