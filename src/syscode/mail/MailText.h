// The texts of mail as the wire carries them and as the screens show them. The back end sends a
// "<" or ">" that a player typed as "&lt;" or "&gt;" and a line break as "<br />" with CR LF; a
// plain text field shows the decoded form, decoded once from the wire's text, while an HTML view
// takes the wire's text as it is.
#pragma once

#include <string>
#include <string_view>

namespace syscode {

class MailText {
 public:
  MailText() = delete;

  /// The wire's text as plain text: the entities of "<" and ">" (any letter case) decoded and
  /// each "<br />" (with the CR LF after it, when there is one) made one line break.
  static std::string Plain(std::string_view wire);
  /// The title that an answer proposes: ">" before the title.
  static std::string AnswerTitle(std::string_view title);
};

}  // namespace syscode
