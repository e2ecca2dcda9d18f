#include "ui/AboutDlg.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/AboutCredit.h"
#include "ui/DialogUnits.h"

namespace jibeloom {

namespace {

// Plain text, never markup: an ampersand or angle bracket shows as itself.
void AddText(QWidget* parent, const QString& text, QRect rect, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The template's boxes fit its own font exactly; give ours room for every line.
    const QFontMetrics metrics = label->fontMetrics();
    const int lines = static_cast<int>(text.count(QLatin1Char('\n'))) + 1;
    rect.setHeight(std::max(rect.height(), lines * metrics.lineSpacing()));
    rect.setWidth(std::max(rect.width(), metrics.size(0, text).width() + 1));
    label->setGeometry(rect);
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent, const QString& subtitleCredit) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About Jibeloom"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    const CDialogUnits du(font());
    setFixedSize(du.X(235), du.Y(81));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    const QRect iconRect = du.Rect(11, 17, 21, 20);
    icon->setGeometry(iconRect);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QIcon(QStringLiteral(":/jibeloom/jibeloom-32.png")).pixmap(32, 32));

    AddText(this, QString::fromLatin1(kAboutVersionText), du.Rect(40, 10, 119, 8), "aboutVersion");

    const QString notice =
        QStringLiteral("Copyright \u00a9 %1 %2\n%3\n%4")
            .arg(QLatin1StringView(kCopyrightYear), QLatin1StringView(kMakerName),
                 QLatin1StringView(kWebPage), QLatin1StringView(kContactAddress));
    AddText(this, notice, du.Rect(40, 20, 129, 23), "aboutNotice");

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setGeometry(du.Rect(178, 33, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    QString credit =
        QString::fromLatin1(kBuiltOnCredit)
            .arg(QLatin1StringView(qVersion()));
    if (!subtitleCredit.isEmpty()) {
        credit += QLatin1Char('\n') + subtitleCredit;
    }
    AddText(this, credit, du.Rect(40, 50, 123, 18), "aboutCredit");

    ok->setFocus();
}

}  // namespace jibeloom
