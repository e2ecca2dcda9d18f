#include "ui/WidgetPrompts.h"

#include <QMessageBox>

#include "ui/FolderPicker.h"

namespace jibeloom {

void CWidgetPrompts::ShowMessage(QWidget* owner, const QString& text) {
    // Texts break their lines the Windows way; a label wants a bare line feed.
    QString shown = text;
    shown.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kMessageBoxTitle), shown,
                    QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    box.exec();
}

std::unique_ptr<IFolderPicker> CWidgetPrompts::MakeFolderPicker(QWidget* owner) {
    return std::make_unique<CFolderPicker>(owner);
}

}  // namespace jibeloom
