#pragma once
// Saves that a kill cut short while they rewrote autoexec.cfg in place: their
// journals live in the state folder, and every start of the program settles
// them before it reads any file.

#include <future>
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

// What every start does first, the window's and a command's, before it reads
// any file: the private temporary folders of earlier runs that were killed
// go (those of runs still going stay), and the interrupted saves are settled,
// whose messages it gives. The folders go on a thread of their own when
// `background` is given, their count arriving there (a window's start need
// not wait for them), else here before it returns.
std::vector<CMessage> SettleEarlierRuns(const std::string& applicationName,
                                        std::future<int>* background = nullptr);

}  // namespace jibeloom
