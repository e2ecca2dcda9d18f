#include "ui/FolderPicker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/Preferences.h"

#include "support/TempDir.h"
#include "ui/ModalWindows.h"

namespace jibeloom {
namespace {

class FolderPickerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "folder_picker_test";
        static char* argv[] = {name, nullptr};
        // Qt's own dialog, headless: a platform theme would bring a native
        // one that the test cannot answer.
        qunsetenv("QT_QPA_PLATFORMTHEME");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        s_app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete s_app;
        s_app = nullptr;
    }

    // Runs `answer` on the chooser once it is open, as a user would. Whatever
    // modal window is open then and is still open after the answer is closed,
    // so that a chooser that does not close fails the test instead of holding it.
    static void WhenOpen(std::function<void(QFileDialog&)> answer) {
        auto* poll = new QTimer(s_app);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                answer(*dialog);
            } else {
                ADD_FAILURE() << "a modal window that is no folder chooser";
            }
            test::CloseModalWindows();
        });
        poll->start(10);
    }

    static QApplication* s_app;
    test::TempDir m_dir;
};

QApplication* FolderPickerTest::s_app = nullptr;

TEST_F(FolderPickerTest, ChooserShowsTitleAndStartFolderAndGivesTheChoice) {
    QDir(QString::fromStdString(m_dir.str())).mkpath("Games/Vantelle");
    const QString start = QString::fromStdString(m_dir.str() + "/Games");
    const QString chosen = start + "/Vantelle";
    QString title;
    QString opened;
    WhenOpen([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        opened = dialog.directory().absolutePath();
        dialog.setDirectory(chosen);
        static_cast<QDialog&>(dialog).accept();
    });

    CFolderPicker picker;
    picker.SetTitle(PreferencesTitle());
    picker.SetStartFolder(start.toStdString() + "/");
    EXPECT_TRUE(picker.Browse());
    EXPECT_EQ(title, "Please Locate Your Vantelle Folder");
    EXPECT_EQ(opened, QDir::fromNativeSeparators(start));
    EXPECT_EQ(picker.GetPath(), QDir::toNativeSeparators(chosen).toStdString());
}

TEST_F(FolderPickerTest, CancelGivesFalseAndForgetsAnEarlierChoice) {
    CFolderPicker picker;
    picker.SetStartFolder(m_dir.str());
    WhenOpen([](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    ASSERT_TRUE(picker.Browse());
    ASSERT_FALSE(picker.GetPath().empty());

    WhenOpen([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(picker.Browse());
    EXPECT_EQ(picker.GetPath(), "");
}

}  // namespace
}  // namespace jibeloom
