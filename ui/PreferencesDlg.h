#pragma once
// File > Preferences: the game folder in use, every installation of the game
// found to pick from, each with where it was found, and Browse... for any
// other folder.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GameInstall.h"

class QDialogButtonBox;
class QPushButton;
class QTreeWidget;

namespace jibeloom {

class IYesNoQuestion;

class CPreferencesDlg : public QDialog {
    Q_OBJECT
public:
    // Gives a folder chosen with the folder chooser, or nothing after a cancel.
    using Browser = std::function<std::optional<std::string>(QWidget* owner)>;

    // `installs` in the order found; the one whose folder is `current` is
    // selected. A picked installation that holds no game is taken only when
    // `useNoGameFolder` says Yes. Browse... runs `browse`, and a folder it
    // gives is the choice.
    CPreferencesDlg(QWidget* parent, const std::string& current,
                    const std::vector<CGameInstall>& installs, Browser browse,
                    IYesNoQuestion& useNoGameFolder);

    // The folder chosen, with a separator at its end; nothing unless accepted.
    const std::optional<std::string>& Chosen() const { return m_chosen; }

private:
    void OnUse();
    void OnBrowse();
    void ShowSelection();

    std::vector<CGameInstall> m_aInstalls;
    Browser m_browse;
    IYesNoQuestion& m_useNoGameFolder;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_use = nullptr;
    std::optional<std::string> m_chosen;
};

}  // namespace jibeloom
