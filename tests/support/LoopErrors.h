// Errors that a loop reports fail the running test, unless the test says it means them: while an
// `ExpectLoopErrors` lives, they are counted instead.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

class ExpectLoopErrors {
 public:
  ExpectLoopErrors();
  ~ExpectLoopErrors();
  ExpectLoopErrors(const ExpectLoopErrors&) = delete;
  ExpectLoopErrors& operator=(const ExpectLoopErrors&) = delete;

  /// The errors reported since this was made, in order.
  const std::vector<std::string>& Seen() const { return seen_; }

  /// Called by the runner for every error a loop reports; false when no test expects it.
  static bool Take(const std::string& error);

 private:
  std::vector<std::string> seen_;
  ExpectLoopErrors* outer_;
};

}  // namespace testsupport
