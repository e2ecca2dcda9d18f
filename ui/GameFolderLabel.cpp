#include "ui/GameFolderLabel.h"

#include <QDir>
#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

#include "config/ShownName.h"

namespace jibeloom {

namespace {

QString Native(const std::string& folder) {
    return QDir::toNativeSeparators(QString::fromStdString(ShownName(folder)));
}

// Without the separator a game folder carries at its end; a root keeps it.
QString WithoutTrailingSeparator(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QDir::separator()) &&
           !(folder.size() == 3 && folder[1] == u':')) {
        folder.chop(1);
    }
    return folder;
}

QString Caption() {
    return CGameFolderLabel::tr("Game folder: %1");
}

}  // namespace

QString ShortFolderText(const std::string& folder, const QString& home) {
    QString text = WithoutTrailingSeparator(Native(folder));
#ifndef Q_OS_WIN
    const QString base = WithoutTrailingSeparator(QDir::toNativeSeparators(home));
    if (base.size() > 1) {
        if (text == base) {
            return QStringLiteral("~");
        }
        if (text.startsWith(base + QDir::separator())) {
            return QStringLiteral("~") + text.mid(base.size());
        }
    }
#else
    (void)home;
#endif
    return text;
}

CGameFolderLabel::CGameFolderLabel(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("gameFolder"));
    setTextFormat(Qt::PlainText);
    // The status line's width, whatever the folder's length: a long one
    // neither widens the window nor pushes anything out.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void CGameFolderLabel::SetFolder(const std::string& folder) {
    m_strFolder = WithoutTrailingSeparator(Native(folder));
    m_strShort = folder.empty() ? QString() : ShortFolderText(folder, QDir::homePath());
    const QString whole = folder.empty() ? QString() : Caption().arg(m_strFolder);
    setToolTip(whole);
    // Read whole, as the tooltip shows it: the elided text would be read with its "…".
    setAccessibleName(whole);
    Elide();
}

void CGameFolderLabel::Elide() {
    if (m_strShort.isEmpty()) {
        setText(QString());
        return;
    }
    const QFontMetrics metrics = fontMetrics();
    const QString caption = Caption();
    // The words stay whole; only the folder's middle gives way.
    const int room = contentsRect().width() - metrics.horizontalAdvance(caption.arg(QString()));
    setText(caption.arg(metrics.elidedText(m_strShort, Qt::ElideMiddle, std::max(0, room))));
}

QSize CGameFolderLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize CGameFolderLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    return {0, fontMetrics().height() + margins.top() + margins.bottom()};
}

void CGameFolderLabel::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    Elide();
}

void CGameFolderLabel::changeEvent(QEvent* e) {
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        Elide();
    }
}

}  // namespace jibeloom
