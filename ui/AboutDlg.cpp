#include "ui/AboutDlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

#include "ui/DialogUnits.h"

namespace jibeloom {

namespace {

// Plain text, never markup: an ampersand or angle bracket shows as itself.
QLabel* AddText(QWidget* parent, const QString& text, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1StringView(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // What the box says may be copied, into a bug report for one; the
    // keyboard reaches it too, and so does a screen reader.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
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

    // The icon at the left, the texts beside it, OK at the right; the box is
    // as large as its texts need, in any language and font.
    const CDialogUnits du(font());
    auto* grid = new QGridLayout(this);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setContentsMargins(du.X(11), du.Y(10), du.X(7), du.Y(7));
    grid->setHorizontalSpacing(du.X(8));
    grid->setVerticalSpacing(du.Y(2));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setPixmap(QIcon(QStringLiteral(":/jibeloom/jibeloom-32.png")).pixmap(32, 32));
    grid->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);

    const QString version = QString::fromLatin1(kAboutVersionText);
    QLabel* versionLine = AddText(this, version, "aboutVersion");
    // Tab reaches it, so that a screen reader reads it as it reads a field.
    versionLine->setFocusPolicy(Qt::StrongFocus);
    grid->addWidget(versionLine, 0, 1);
    // Said with the box's title when it opens, where the focus is on OK.
    setAccessibleDescription(version);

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
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    notice->setText(copyright.toHtmlEscaped() + QStringLiteral("<br>") +
                    Link(QLatin1StringView(kWebPageUrl), web) + QStringLiteral("<br>") +
                    Link(QStringLiteral("mailto:") + mail, mail));
    notice->setTextInteractionFlags(Qt::TextBrowserInteraction);
    notice->setOpenExternalLinks(true);
    grid->addWidget(notice, 1, 1);

    auto* ok = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("aboutOk"));
    // The template's width, or the text's where a translation needs more.
    ok->ensurePolished();
    ok->setMinimumWidth(std::max(du.X(50), ok->sizeHint().width()));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 1, 2, Qt::AlignRight | Qt::AlignBottom);
    grid->setColumnStretch(1, 1);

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
    // Below the notice, as wide as the box: a long file name never pushes OK away.
    grid->addWidget(AddText(this, credit, "aboutCredit"), 2, 1, 1, 2);
    grid->setRowMinimumHeight(2, du.Y(18));

    setTabOrder(ok, versionLine);
    ok->setFocus();
}

}  // namespace jibeloom
