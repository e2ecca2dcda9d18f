#include "ui/WidgetPrompts.h"

#include <QMessageBox>

#include "ui/FolderPicker.h"

namespace jibeloom {

void CWidgetPrompts::ShowMessage(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), text,
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

std::unique_ptr<IFolderPicker> CWidgetPrompts::MakeFolderPicker(QWidget* owner) {
    return std::make_unique<CFolderPicker>(owner);
}

}  // namespace jibeloom
