// The game module's side of the seams through which other modules read the match and take
// over the chat of a match: the match model as seats, and the chat window's lines.
#pragma once

namespace velmora {

/// Puts the game module's match and chat behind the core's interfaces (done once, at start).
void ProvideChatSeams();

}  // namespace velmora
