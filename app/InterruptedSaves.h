#pragma once
// Saves that a kill cut short while they rewrote autoexec.cfg in place: their
// journals live in the state folder, and every start of the program settles
// them before it reads any file.

#include <string>
#include <vector>

#include "base/Message.h"

namespace jibeloom {

// Where `applicationName`'s saves keep their journals (its state folder,
// made when first needed); empty when the system names no such place.
std::string SaveJournalFolder(const std::string& applicationName);

// Settles every journal there that no running copy of the program holds, and
// gives what the user is to be told of each, once, in English as the core
// writes it.
std::vector<CMessage> SettleInterruptedSaves(const std::string& applicationName);

}  // namespace jibeloom
