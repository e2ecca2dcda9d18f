// The main window and its About box at twice the size (the test runs with
// QT_SCALE_FACTOR=2), with a 16 pt font, in German, French and English: every
// control gets the room its text needs, no two overlap, and the subtitle box
// shows whole lines only.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "tools/sample/SampleGame.h"
#include "ui/AboutDlg.h"
#include "ui/FilledWindow.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {
namespace {

QString NameOf(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

// What a control needs in one direction: its size hint, or its minimum size
// hint where its size policy lets it shrink (an eliding field, a slot's
// field); nothing where it ignores its hints.
int Needed(QSizePolicy::Policy policy, int hint, int least) {
    if (policy == QSizePolicy::Ignored) {
        return 0;
    }
    return (policy & QSizePolicy::ShrinkFlag) ? least : hint;
}

// Every visible control under `parent` has the room it needs and overlaps no
// sibling. Compound controls (a combo box, a text box, a line edit, the menu
// bar) are checked as a whole, not their parts.
void ExpectLaidOutWhole(const QWidget* parent) {
    std::vector<const QWidget*> shown;
    for (const QObject* child : parent->children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        if (widget != nullptr && !widget->isWindow() && widget->isVisible()) {
            shown.push_back(widget);
        }
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* widget = shown[i];
        SCOPED_TRACE(NameOf(widget).toStdString());
        const QSizePolicy policy = widget->sizePolicy();
        const QSize hint = widget->sizeHint();
        const QSize least = widget->minimumSizeHint().expandedTo(widget->minimumSize());
        EXPECT_GE(widget->width(), Needed(policy.horizontalPolicy(), hint.width(), least.width()));
        EXPECT_GE(widget->height(),
                  Needed(policy.verticalPolicy(), hint.height(), least.height()));
        EXPECT_TRUE(parent->rect().contains(widget->geometry()));
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(widget->geometry().intersects(shown[j]->geometry()))
                << "overlaps " << NameOf(shown[j]).toStdString();
        }
        if (!qobject_cast<const QComboBox*>(widget) &&
            !qobject_cast<const QAbstractScrollArea*>(widget) &&
            !qobject_cast<const QLineEdit*>(widget) && !qobject_cast<const QMenuBar*>(widget)) {
            ExpectLaidOutWhole(widget);
        }
    }
}

// A line of the subtitle box, as it lays them out: its leading included.
double LineHeight(const QPlainTextEdit* box) {
    return std::ceil(QFontMetricsF(box->font()).lineSpacing());
}

// The lines the subtitle box has room for, without scrolling: the document's
// margins above and below, and a pixel the box keeps spare.
double ShownLines(const QPlainTextEdit* box) {
    const double area = box->viewport()->height() - 2 * box->document()->documentMargin() - 1;
    return area / LineHeight(box);
}

class WindowLayoutTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        test::EnsureQApplication();
        QFont font = QApplication::font();
        font.setPointSize(16);
        QApplication::setFont(font);
    }

    std::unique_ptr<CTauntDlg> Open(const CVoiceLineTable& table = CVoiceLineTable::BuiltIn()) {
        std::string error;
        EXPECT_TRUE(m_game.Write(m_folder.str(), error)) << error;
        auto window = std::make_unique<CTauntDlg>(
            m_app, m_prompts, CSettledGameFolder{m_folder.str() + "/", {}}, table, "fakesink");
        window->OnInitDialog();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(test::WaitForVoiceList(*window));
        return window;
    }
    static void Select(CTauntDlg& window, int voiceId) {
        QComboBox* list = window.VoiceList();
        list->setCurrentIndex(list->findData(voiceId, Qt::UserRole));
        ASSERT_EQ(window.GetSelectedVoiceId(), voiceId);
        Settle();
    }
    // The layouts follow a new text or size: what they post is handled, and
    // what that posts in turn.
    static void Settle() {
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    test::TempDir m_data;
    test::ScopedEnv m_dataEnv{"XDG_DATA_HOME", m_data.str().c_str()};
    test::ProfileHome m_home;
    test::TempDir m_folder;
    CSampleGame m_game;
    CTauntApp m_app{m_home.AppName()};
    test::ScriptedPrompts m_prompts;
};

TEST_F(WindowLayoutTest, EveryControlGetsTheRoomItNeedsAndNoneOverlaps) {
    for (const char* locale : {"de_DE", "fr_FR", "en_US"}) {
        SCOPED_TRACE(locale);
        const CTranslations translations{QLocale(QString::fromLatin1(locale))};
        const std::unique_ptr<CTauntDlg> window = Open();
        EXPECT_EQ(window->devicePixelRatio(), 2.0);
        // The longest subtitle of the sample game, at the default size and larger.
        Select(*window, 12000);
        {
            SCOPED_TRACE("default size");
            ExpectLaidOutWhole(window.get());
            // Shown whole, in whole lines.
            auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
            const double shown = ShownLines(box);
            EXPECT_LT((shown - std::floor(shown)) * LineHeight(box), 1.0);
        }
        window->resize(window->size() * 3 / 2);
        Settle();
        {
            SCOPED_TRACE("larger");
            ExpectLaidOutWhole(window.get());
        }

        const std::optional<CMessage> credit = window->Session().SubtitleCredit();
        ASSERT_TRUE(credit);
        CAboutDlg about(window.get(), MessageText(*credit));
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        SCOPED_TRACE("About box");
        ExpectLaidOutWhole(&about);
        window->EndWindow();
    }
}

TEST_F(WindowLayoutTest, SubtitleBoxIsAsHighAsItsTextNeedsInWholeLines) {
    m_game.m_bSubtitleModule = false;
    const CVoiceLineTable table = CVoiceLineTable::FromText(
        "10000\tRun!\n"
        "10001\t" + std::string(40, 'x') + " two lines\n10002\t" +
        [] {
            std::string many;
            for (int i = 0; i < 400; ++i) {
                many += "word ";
            }
            return many;
        }() + "\n");
    const std::unique_ptr<CTauntDlg> window = Open(table);
    auto* box = window->findChild<QPlainTextEdit*>(QStringLiteral("IDC_VOICE_TEXT"));
    ASSERT_NE(box, nullptr);
    struct Case {
        int voiceId;
        int lines;      // shown
        bool scrolls;
    };
    // A short text keeps three lines; the longest scrolls past eight, by whole lines.
    for (const Case& c : {Case{10000, 3, false}, Case{10002, 8, true}, Case{10001, 3, false}}) {
        SCOPED_TRACE(c.voiceId);
        Select(*window, c.voiceId);
        const double shown = ShownLines(box);
        EXPECT_EQ(static_cast<int>(shown), c.lines);
        // Less than a pixel more than whole lines: none is cut.
        EXPECT_LT((shown - std::floor(shown)) * LineHeight(box), 1.0);
        EXPECT_EQ(box->verticalScrollBar()->maximum() > 0, c.scrolls);
    }
    window->EndWindow();
}

}  // namespace
}  // namespace jibeloom
