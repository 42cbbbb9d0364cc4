// The one error that question files raise: a file that cannot be read or holds a damaged
// record, with the file and the record it concerns in its text.
#pragma once

#include <stdexcept>
#include <string>

namespace questions {

class QuestionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace questions
