#include "ui/AboutDlg.h"

#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/DialogUnits.h"

namespace jibeloom {

namespace {

// The box's templates fit their own font exactly; give ours room for every
// line of `lines` (shown as plain text, or as the label's markup).
void Fit(QLabel* label, const QString& lines, QRect rect) {
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QFontMetrics metrics = label->fontMetrics();
    const int count = static_cast<int>(lines.count(QLatin1Char('\n'))) + 1;
    rect.setHeight(std::max(rect.height(), count * metrics.lineSpacing()));
    rect.setWidth(std::max(rect.width(), metrics.size(0, lines).width() + 1));
    label->setGeometry(rect);
}

// Plain text, never markup: an ampersand or angle bracket shows as itself.
QLabel* AddText(QWidget* parent, const QString& text, QRect rect, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    // What the box says may be copied, into a bug report for one.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    Fit(label, text, rect);
    return label;
}

QString Link(const QString& target, const QString& shown) {
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(target.toHtmlEscaped(), shown.toHtmlEscaped());
}

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent, const QString& subtitleCredit) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(tr("About Jibeloom"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    const CDialogUnits du(font());

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    const QRect iconRect = du.Rect(11, 17, 21, 20);
    icon->setGeometry(iconRect);
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QIcon(QStringLiteral(":/jibeloom/jibeloom-32.png")).pixmap(32, 32));

    AddText(this, QString::fromLatin1(kAboutVersionText), du.Rect(40, 10, 119, 8), "aboutVersion");

    // The web address and the e-mail address open in the desktop's browser and
    // mail program, and are selectable like the rest.
    const QString copyright =
        QStringLiteral("Copyright \u00a9 %1 %2")
            .arg(QLatin1StringView(kCopyrightYear), QLatin1StringView(kMakerName));
    const QString web = QLatin1StringView(kWebPage);
    const QString mail = QLatin1StringView(kContactAddress);
    auto* notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("aboutNotice"));
    notice->setTextFormat(Qt::RichText);
    notice->setText(copyright.toHtmlEscaped() + QStringLiteral("<br>") +
                    Link(QLatin1StringView(kWebPageUrl), web) + QStringLiteral("<br>") +
                    Link(QStringLiteral("mailto:") + mail, mail));
    notice->setTextInteractionFlags(Qt::TextBrowserInteraction);
    notice->setOpenExternalLinks(true);
    Fit(notice, copyright + QLatin1Char('\n') + web + QLatin1Char('\n') + mail,
        du.Rect(40, 20, 129, 23));

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    ok->setGeometry(du.Rect(178, 33, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Qt under its own licence; on Windows it is linked into the program.
#ifdef _WIN32
    QString credit = tr("Built on Qt %1 (LGPL-3.0), linked in:\nqt.io")
#else
    QString credit =
        tr("Built on Qt %1 (LGPL-3.0) and GStreamer:\nqt.io, gstreamer.freedesktop.org")
#endif
                         .arg(QLatin1StringView(qVersion()));
    if (!subtitleCredit.isEmpty()) {
        credit += QLatin1Char('\n') + subtitleCredit;
    }
    AddText(this, credit, du.Rect(40, 50, 123, 18), "aboutCredit");

    // A translation, or the name of the game's subtitle file, may be wider
    // than the template's line: the box grows to show each line whole, its OK
    // button keeping its distance from the right edge.
    int width = du.X(235);
    int height = du.Y(81);
    for (const QLabel* label : findChildren<QLabel*>()) {
        width = std::max(width, label->geometry().right() + 1 + du.X(7));
        height = std::max(height, label->geometry().bottom() + 1 + du.Y(7));
    }
    ok->move(width - du.X(235 - 178), ok->y());
    setFixedSize(width, height);

    ok->setFocus();
}

}  // namespace jibeloom
