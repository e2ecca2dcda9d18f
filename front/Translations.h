#pragma once
// The program's translations: Qt's own (standard buttons, the file chooser,
// the command line's usage) and ours, for the language the user's system
// asks for, installed into the application for as long as this lives.

#include <QLocale>
#include <QString>
#include <QTranslator>

namespace jibeloom {

class CTranslations {
public:
    // Needs the application object. English, the language of our texts,
    // needs no translation: a system that puts it first gets none.
    explicit CTranslations(const QLocale& locale = QLocale::system());
    ~CTranslations();
    CTranslations(const CTranslations&) = delete;
    CTranslations& operator=(const CTranslations&) = delete;

    // The language whose translation of ours was installed ("de"); empty for English.
    const QString& Language() const { return m_strLanguage; }

private:
    QTranslator m_qt;
    QTranslator m_ours;
    QString m_strLanguage;
};

}  // namespace jibeloom
