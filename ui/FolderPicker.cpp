/*
 * Asks for a folder with Qt's modal directory dialog, using the title and start folder set
 * beforehand, and keeps the answer for GetPath() until the next Browse().
 */
#include "ui/FolderPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QString>

#include "front/MessageText.h"

namespace jibeloom {

CFolderPicker::CFolderPicker(QWidget* parent) : m_pParent(parent) {}

CFolderPicker::~CFolderPicker() = default;

void CFolderPicker::SetTitle(CMessage title) {
    m_title = std::move(title);
}

void CFolderPicker::SetStartFolder(std::string folder) {
    m_strStartFolder = std::move(folder);
}

bool CFolderPicker::Browse() {
    const QString chosen = QFileDialog::getExistingDirectory(
        m_pParent, MessageText(m_title), QString::fromStdString(m_strStartFolder),
        QFileDialog::ShowDirsOnly);
    // A cancel gives an empty string. The earlier choice is cleared with it, so GetPath() does not
    // return an old folder after false.
    if (chosen.isEmpty()) {
        m_strPath.clear();
        return false;
    }
    // Qt speaks '/' everywhere; game folders use the platform's separator.
    m_strPath = QDir::toNativeSeparators(chosen).toStdString();
    return true;
}

std::string CFolderPicker::GetPath() const {
    return m_strPath;
}

}  // namespace jibeloom
