/*
 * Draws an overlong entry itself and leaves everything else to QLineEdit. TextRect gives the room
 * inside frame and margins, IsEliding measures the whole text against it, and paintEvent uses both
 * to choose between the base painting and ShownText. Nothing is cached, so a change of text, font
 * or size counts at the next paint.
 */
#include "ui/ElidingLineEdit.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace jibeloom {

namespace {

// The line edit's own inner margin around its text, in pixels.
constexpr int kHorizontalMargin = 2;

}  // namespace

QRect CElidingLineEdit::TextRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    return r.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

bool CElidingLineEdit::IsEliding() const {
    // Focus alone does not end the cut: setText resets isModified, so an entry set by code stays
    // cut until the user edits it.
    const bool typing = hasFocus() && isModified();
    return !typing && fontMetrics().horizontalAdvance(text()) > TextRect().width();
}

QString CElidingLineEdit::ShownText() const {
    return IsEliding() ? fontMetrics().elidedText(text(), Qt::ElideRight, TextRect().width())
                       : text();
}

void CElidingLineEdit::paintEvent(QPaintEvent* e) {
    if (!IsEliding()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect r = TextRect();
    const QString shown = ShownText();
    // A whole selection (the field selects all on focus) stays visible.
    QColor pen = palette().color(QPalette::Text);
    // Comparing lengths is enough, since a selection as long as the text must be all of it.
    if (hasSelectedText() && selectedText().size() == text().size()) {
        QRect box = fontMetrics().boundingRect(r, Qt::AlignLeft | Qt::AlignVCenter, shown);
        painter.fillRect(box, palette().brush(QPalette::Highlight));
        pen = palette().color(QPalette::HighlightedText);
    }
    painter.setPen(pen);
    painter.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

}  // namespace jibeloom
