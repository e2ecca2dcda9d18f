#include "ui/Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QString>
#include <QValidator>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace jibeloom {

namespace {

// A line edit's text for a screen reader. Qt's own reports each character's
// text attributes as an empty run ending where it starts, and a reader that
// builds the line from runs (Orca does) then drops the last character: 10000
// is read "1000". A line edit has one font for all its text, so here the
// whole text is one run; the rest answers as Qt's own does.
class CLineEditAccessible final : public QAccessibleWidget,
                                  public QAccessibleTextInterface,
                                  public QAccessibleEditableTextInterface {
public:
    explicit CLineEditAccessible(QLineEdit* edit)
        : QAccessibleWidget(edit, QAccessible::EditableText) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        if (type == QAccessible::EditableTextInterface) {
            return static_cast<QAccessibleEditableTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text which) const override {
        QString value;
        if (which == QAccessible::Value) {
            value = Shown();
        }
        if (value.isEmpty()) {
            value = QAccessibleWidget::text(which);
        }
        if (value.isEmpty() && which == QAccessible::Description) {
            value = Edit()->placeholderText();
        }
        return value;
    }

    void setText(QAccessible::Text which, const QString& text) override {
        if (which != QAccessible::Value) {
            QAccessibleWidget::setText(which, text);
            return;
        }
        // As typing would: nothing the field's validator refuses.
        QString candidate = text;
        int position = 0;
        if (const QValidator* validator = Edit()->validator();
            validator != nullptr &&
            validator->validate(candidate, position) != QValidator::Acceptable) {
            return;
        }
        Edit()->setText(candidate);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (Edit()->isReadOnly()) {
            state.readOnly = true;
        } else {
            state.editable = true;
        }
        if (Edit()->echoMode() != QLineEdit::Normal) {
            state.passwordEdit = true;
        }
        state.selectableText = true;
        return state;
    }

    // Selection: a line edit has at most one.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && Edit()->hasSelectedText()) {
            *start = Edit()->selectionStart();
            *end = Edit()->selectionEnd();
        }
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            Edit()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            Edit()->setSelection(start, end - start);
        }
    }

    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }

    // A hidden text (a password) is told to no one.
    QString text(int start, int end) const override {
        if (start > end || Edit()->echoMode() != QLineEdit::Normal) {
            return {};
        }
        return Edit()->text().mid(start, end - start);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                             int* end) const override {
        if (Hidden(start, end)) {
            return {};
        }
        return QAccessibleTextInterface::textBeforeOffset(AtCaret(offset), boundary, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                            int* end) const override {
        if (Hidden(start, end)) {
            return {};
        }
        return QAccessibleTextInterface::textAfterOffset(AtCaret(offset), boundary, start, end);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                         int* end) const override {
        if (Hidden(start, end)) {
            return {};
        }
        return QAccessibleTextInterface::textAtOffset(AtCaret(offset), boundary, start, end);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }

    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        if (character.isEmpty()) {
            return {};
        }
        // The caret's place is the one the field tells; another offset's is
        // as far from it as the text between them is wide.
        const QLineEdit* edit = Edit();
        const QFontMetrics metrics(edit->font());
        const QString whole = edit->text();
        const QRect caret = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const int x = caret.x() + metrics.horizontalAdvance(whole.left(offset)) -
                      metrics.horizontalAdvance(whole.left(edit->cursorPosition()));
        const int width = metrics.horizontalAdvance(character);
        if (width == 0) {
            return {};
        }
        const QRect local(x, caret.y(), width, std::max(caret.height(), metrics.height()));
        return QRect(edit->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int end) override {
        Edit()->setCursorPosition(end);
        Edit()->setCursorPosition(start);
    }

    // The whole text is one run; no attribute differs from the field's own.
    QString attributes(int offset, int* start, int* end) const override {
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return {};
        }
        *start = 0;
        *end = count;
        return {};
    }

    void deleteText(int start, int end) override {
        Edit()->setText(Edit()->text().remove(start, end - start));
    }
    void insertText(int offset, const QString& text) override {
        Edit()->setText(Edit()->text().insert(offset, text));
    }
    void replaceText(int start, int end, const QString& text) override {
        Edit()->setText(Edit()->text().replace(start, end - start, text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // The text as the field shows it: a password as stars, or nothing.
    QString Shown() const {
        switch (Edit()->echoMode()) {
            case QLineEdit::Normal:
                return Edit()->text();
            case QLineEdit::NoEcho:
                return {};
            case QLineEdit::Password:
            case QLineEdit::PasswordEchoOnEdit:
                break;
        }
        return QString(Edit()->text().size(), QLatin1Char('*'));
    }
    bool Hidden(int* start, int* end) const {
        if (Edit()->echoMode() == QLineEdit::Normal) {
            return false;
        }
        *start = *end = -1;
        return true;
    }
    // -2 stands for the caret.
    int AtCaret(int offset) const { return offset == -2 ? cursorPosition() : offset; }
};

// What Announce says stands in a widget of its own, of the role that a screen
// reader speaks when it appears, wherever the focus is.
class CAnnouncement final : public QWidget {
    Q_OBJECT
public:
    explicit CAnnouncement(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("announcement"));
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Nothing to see: sighted users read the same news where it shows.
        setGeometry(0, 0, 1, 1);
        hide();
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (object == nullptr || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("QLineEdit")) {
        return new CLineEditAccessible(static_cast<QLineEdit*>(object));
    }
    if (className == QLatin1String(CAnnouncement::staticMetaObject.className())) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

}  // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

void Announce(QWidget* context, const QString& text) {
    // Made and shown whether or not a screen reader listens now: a hidden
    // widget costs nothing, and one that starts later finds the last news.
    if (context == nullptr || text.isEmpty()) {
        return;
    }
    QWidget* window = context->window();
    auto* announcement = window->findChild<CAnnouncement*>(QString(), Qt::FindDirectChildrenOnly);
    if (announcement == nullptr) {
        announcement = new CAnnouncement(window);
    }
    // Shown anew for every piece of news, the same text again included.
    announcement->hide();
    announcement->setAccessibleName(text);
    announcement->show();
    announcement->lower();
}

}  // namespace jibeloom

#include "Accessibility.moc"
