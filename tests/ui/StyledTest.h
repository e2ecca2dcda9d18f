#pragma once
// Window tests run under each installed Qt style in turn: a style the
// machine lacks is skipped, naming the package that brings it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

#include <ostream>
#include <string>

#include "ui/QtTestApp.h"

namespace jibeloom::test {

struct StyleCase {
    const char* name;
    const char* package;  // the Debian package that brings it
};

inline void PrintTo(const StyleCase& style, std::ostream* out) { *out << style.name; }

// The test's name for a style: its name without dashes.
inline std::string StyleCaseName(const ::testing::TestParamInfo<StyleCase>& param) {
    std::string name = param.param.name;
    std::erase(name, '-');
    return name;
}

// Sets the application's style for the test, and gives the one before back after it.
class StyledTest : public ::testing::TestWithParam<StyleCase> {
public:
    static void SetUpTestSuite() { EnsureQApplication(); }

    void SetUp() override {
        if (!QStyleFactory::keys().contains(QString::fromLatin1(GetParam().name),
                                            Qt::CaseInsensitive)) {
            GTEST_SKIP() << "the style " << GetParam().name << " is not installed (Debian package "
                         << GetParam().package << ")";
        }
        m_previousStyle = QApplication::style()->name();
        QApplication::setStyle(QStyleFactory::create(QString::fromLatin1(GetParam().name)));
    }

    void TearDown() override {
        if (!m_previousStyle.isEmpty()) {
            QApplication::setStyle(QStyleFactory::create(m_previousStyle));
        }
    }

private:
    QString m_previousStyle;
};

}  // namespace jibeloom::test
