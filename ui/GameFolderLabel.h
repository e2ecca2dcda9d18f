#pragma once
// The status line's note of the game folder the window edits: shortened to
// fit (the home folder as ~, the middle elided), whole in its tooltip and in
// what a screen reader hears.

#include <QLabel>
#include <QString>

#include <string>

namespace jibeloom {

// `folder` as the status line shows it: without its trailing separator
// (unless it is a root), in the platform's separators, control characters
// escaped (ShownName), and, where home folders are written so (not on
// Windows), `home` or a folder inside it as "~" and "~/...".
QString ShortFolderText(const std::string& folder, const QString& home);

class CGameFolderLabel : public QLabel {
    Q_OBJECT
public:
    explicit CGameFolderLabel(QWidget* parent = nullptr);

    // The folder shown; empty shows nothing.
    void SetFolder(const std::string& folder);
    // The folder as set, whole.
    const QString& Folder() const { return m_strFolder; }
    // What the label shows now, elided to its width.
    QString ShownText() const { return text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Elide();

    QString m_strFolder;  // whole, in the platform's separators
    QString m_strShort;   // ShortFolderText, before eliding
};

}  // namespace jibeloom
