#pragma once
// Takes the place of the desktop's browser and mail program: records the
// addresses that the program asks it to open.

#include <QDesktopServices>
#include <QObject>
#include <QString>
#include <QUrl>

#include <vector>

namespace jibeloom::test {

class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(std::vector<QString> schemes) : m_schemes(std::move(schemes)) {
        for (const QString& scheme : m_schemes) {
            QDesktopServices::setUrlHandler(scheme, this, "Open");
        }
    }
    ~UrlRecorder() override {
        for (const QString& scheme : m_schemes) {
            QDesktopServices::unsetUrlHandler(scheme);
        }
    }

    Q_INVOKABLE void Open(const QUrl& url) { m_opened.push_back(url); }

    std::vector<QUrl> m_opened;

private:
    std::vector<QString> m_schemes;
};

}  // namespace jibeloom::test
