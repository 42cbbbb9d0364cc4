// How the back end stores a mail text that a player typed: the angle brackets as entities and
// each line break as "<br />" with CR LF. The mail store writes it so; the fuzz target of the
// client's mail reader checks that the client reads it back as typed.
#pragma once

#include <string>
#include <string_view>

namespace standin {

/// "<" and ">" as entities, line breaks (CR LF, CR or LF) as "<br />" and CR LF; other characters
/// as typed.
std::string EscapeMailText(std::string_view typed);

}  // namespace standin
