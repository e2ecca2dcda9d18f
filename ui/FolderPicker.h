#pragma once
// The game folder chooser on Qt's directory dialog (the platform's own where
// Qt offers one).

#include <string>

#include "app/FolderPickerBase.h"

class QWidget;

namespace jibeloom {

class CFolderPicker : public IFolderPicker {
public:
    explicit CFolderPicker(QWidget* parent = nullptr);
    ~CFolderPicker() override;

    void SetTitle(CMessage title) override;
    void SetStartFolder(std::string folder) override;
    bool Browse() override;
    std::string GetPath() const override;

private:
    QWidget* m_pParent;
    std::string m_strPath;
    CMessage m_title = MakeMessage(MessageId::LocateFolder);
    std::string m_strStartFolder;
};

}  // namespace jibeloom
