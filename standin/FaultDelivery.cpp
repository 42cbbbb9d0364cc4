// The answer side of the game server: every answer frame passes the fault plan on its way out.
#include "standin/GameServer.h"

namespace standin {

namespace {

/// Flips one enciphered byte, so that the answer no longer reads as a message.
void Garble(rt::Bytes& frame) {
  constexpr size_t CIPHER_START = FRAME_HEADER_BYTES + NONCE_BYTES;
  if (frame.size() > CIPHER_START) frame[CIPHER_START] ^= 0x5a;
}

constexpr int64_t SPLIT_GAP_MS = 30;

bool Take(int& count) {
  if (count <= 0) return false;
  --count;
  return true;
}

}  // namespace

void GameServer::Deliver(const AnswerRoute& route, char channel, rt::Bytes frame) {
  FaultPlan& f = faults_;
  if (f.freeze) return;
  if (!f.Touches(channel)) {
    Send(route, std::move(frame), false);
    return;
  }
  if (Take(f.drop)) {
    // Over HTTP the request still ends, with a body too short to be a frame: the answer is lost.
    log_(std::string("faults: answer on ") + channel + " dropped");
    if (route.transport == AnswerRoute::Transport::HTTP) route.send({});
    return;
  }
  if (Take(f.close)) {
    log_(std::string("faults: closing instead of answering on ") + channel);
    route.close();
    return;
  }
  if (Take(f.garble)) Garble(frame);
  const bool split = Take(f.split);
  const bool twice = Take(f.duplicate);
  auto send = [this, route, frame = std::move(frame), split, twice]() {
    Send(route, frame, split);
    if (twice) Send(route, frame, false);
  };
  if (f.delay_ms > 0) {
    scheduler_.After(f.delay_ms, std::move(send));
  } else {
    send();
  }
}

void GameServer::Send(const AnswerRoute& route, rt::Bytes frame, bool split) {
  if (!split || route.transport != AnswerRoute::Transport::TCP || frame.size() < 2) {
    route.send(std::move(frame));
    return;
  }
  const size_t half = frame.size() / 2;
  route.send(rt::Bytes(frame.begin(), frame.begin() + long(half)));
  scheduler_.After(SPLIT_GAP_MS,
                   [route, rest = rt::Bytes(frame.begin() + long(half), frame.end())]() { route.send(rest); });
}

}  // namespace standin
