#pragma once
// The About box: the program's name and version, the maker's notice and a
// credit to the libraries the program is built on.

#include <QDialog>

#include "app/TauntApp.h"
#include "jibeloom_version.h"

namespace jibeloom {

// The program's one version, as --version prints it.
inline constexpr const char* kAboutVersionText = "Jibeloom " JIBELOOM_VERSION_TEXT;
// The maker's notice, kept together (the maker's name is kMakerName). No
// address is registered yet, so they stay under the reserved example domain
// until one is.
inline constexpr const char* kCopyrightYear = "2026";
inline constexpr const char* kWebPage = "www.example.com/jibeloom";
inline constexpr const char* kContactAddress = "jibeloom@example.com";
// Where the web address leads.
inline constexpr const char* kWebPageUrl = "https://www.example.com/jibeloom";

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // `subtitleCredit`, when not empty, is a further line of the credit: where
    // the voice list's subtitles come from.
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& subtitleCredit = QString());
};

}  // namespace jibeloom
