// The way back to the client for one request: the connection it came on, or the reply of one
// HTTP request. A route may be used later (a held listen) or never.
#pragma once

#include <cstdint>
#include <functional>

#include "runtime/codec/Bytes.h"

namespace standin {

struct AnswerRoute {
  enum class Transport { TCP, HTTP };
  Transport transport = Transport::HTTP;
  uint64_t id = 0;                      ///< the connection, or the HTTP request
  std::function<void(rt::Bytes)> send;  ///< writes one answer frame
  std::function<void()> close;          ///< closes the connection, or ends the request unanswered
};

}  // namespace standin
