/*
 * Links live expectations into a stack through outer_; Take appends to the innermost, so they must
 * end in reverse order.
 */
#include "support/LoopErrors.h"

namespace testsupport {

namespace {
ExpectLoopErrors* innermost = nullptr;
}

ExpectLoopErrors::ExpectLoopErrors() : outer_(innermost) { innermost = this; }

ExpectLoopErrors::~ExpectLoopErrors() { innermost = outer_; }

bool ExpectLoopErrors::Take(const std::string& error) {
  if (!innermost) return false;
  innermost->seen_.push_back(error);
  return true;
}

}  // namespace testsupport
