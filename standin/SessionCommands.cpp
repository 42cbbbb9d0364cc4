/*
 * Answers READY with a default CommandAnswer, whatever the session or attributes.
 */
#include "standin/Commands.h"

namespace standin {

void AddSessionCommands(Commands& commands) {
  commands.Add("READY", [](GameSession&, const Attributes&) { return CommandAnswer{}; });
}

}  // namespace standin
