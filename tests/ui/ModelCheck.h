#pragma once
// QAbstractItemModelTester on a model for as long as this lives, every rule it
// finds broken a failure of the running test. Its Warning mode is used and its
// warnings caught: the Fatal mode would end the whole test program, the QtTest
// mode reports to a QtTest run that GoogleTest does not have.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QString>

#include <memory>

namespace jibeloom::test {

class ModelCheck {
public:
    explicit ModelCheck(QAbstractItemModel* model) {
        s_previous = qInstallMessageHandler(&Report);
        m_tester = std::make_unique<QAbstractItemModelTester>(
            model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    ~ModelCheck() {
        m_tester.reset();
        qInstallMessageHandler(s_previous);
        s_previous = nullptr;
    }
    ModelCheck(const ModelCheck&) = delete;
    ModelCheck& operator=(const ModelCheck&) = delete;

private:
    static void Report(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type != QtDebugMsg && type != QtInfoMsg && context.category != nullptr &&
            QLatin1StringView(context.category) == QLatin1StringView("qt.modeltest")) {
            ADD_FAILURE() << "model rule broken: " << text.toStdString();
            return;
        }
        if (s_previous != nullptr) {
            s_previous(type, context, text);
        }
    }

    static inline QtMessageHandler s_previous = nullptr;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

}  // namespace jibeloom::test
