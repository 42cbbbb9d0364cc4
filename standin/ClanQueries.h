// Where the clans meet the stand-in's two sides: the web query family and the game server's
// clan chat.
#pragma once

#include "standin/ClanStore.h"
#include "standin/Commands.h"

namespace standin {

class WebQueries;

/// "client_clans.php", over the notification bar's answer of the same path.
void AddClanQueries(WebQueries& queries, ClanStore& clans);
/// `STARTCLANCHAT`; the clan channel's `CHATMSG` goes to `ClanStore::Say` through the chat service.
void AddClanCommands(Commands& commands, ClanStore& clans);

}  // namespace standin
