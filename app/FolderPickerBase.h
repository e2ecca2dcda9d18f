#pragma once
// What the Preferences steps need from a folder chooser and from the user. The window gives them
// the real dialog; tests give them a scripted one.

#include <string>

#include "base/Message.h"

namespace jibeloom {

class IFolderPicker {
public:
    virtual ~IFolderPicker() = default;
    virtual void SetTitle(CMessage title) = 0;
    // The folder the chooser opens in: the current game folder, may be empty.
    virtual void SetStartFolder(std::string folder) = 0;
    // Shows the chooser; true after a choice, false after a cancel.
    virtual bool Browse() = 0;
    // The chosen folder; empty after a cancel.
    virtual std::string GetPath() const = 0;
};

// A question the user answers Yes or No, and why a choice was not taken; the
// window shows each in a box.
class IYesNoQuestion {
public:
    virtual ~IYesNoQuestion() = default;
    virtual bool Ask(const CMessage& question) = 0;
    virtual void Tell(const CMessage& message) = 0;
};

}  // namespace jibeloom
