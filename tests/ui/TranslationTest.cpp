// The window in German and French: its texts in the language the locale asks
// for, and mnemonics that stay unique. The translations' own choice of
// language and the core's messages in every language are tested without a
// window (tests/front).

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <set>
#include <string>
#include <vector>

#include "app/TauntApp.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "session/SlotTexts.h"
#include "ui/AboutDlg.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"

namespace jibeloom {
namespace {

// The key a caption's "&" gives ("&&" is a plain ampersand); 0 for none.
QChar Mnemonic(const QString& text) {
    // Stopping one short of the end keeps text[i + 1] in range; an empty text or a lone "&" at the
    // end gives no key.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                // Lower case, so that "&S" and "&s" count as the same key.
                return text[i + 1].toLower();
            }
            // Together with the loop's own step this passes both ampersands. Without it the second
            // one of "&&x" would be taken for a marker and give x.
            ++i;
        }
    }
    return QChar();
}

// Each caption's key is there and differs from the others'.
void ExpectUniqueMnemonics(const std::vector<QString>& captions) {
    std::set<QChar> keys;
    for (const QString& caption : captions) {
        const QChar key = Mnemonic(caption);
        EXPECT_FALSE(key.isNull()) << caption.toStdString() << " has no mnemonic";
        // insert() reports false in second when the key is already in the set, so the message
        // names the later of two captions that clash.
        EXPECT_TRUE(keys.insert(key).second)
            << caption.toStdString() << ": its key is taken by another control";
    }
}

class TranslationTest : public ::testing::Test {
public:
    // Qt needs a QApplication before the first widget is made, so it is set up ahead of all the
    // tests here.
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // The window as it is built, without its set-up (which would ask for a folder).
    std::unique_ptr<CTauntDlg> MakeWindow() {
        return std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{},
                                           CVoiceLineTable::BuiltIn(), "fakesink");
    }

    // As members, the application object and the prompts exist before MakeWindow() uses them and
    // outlast the windows, which the tests hold as locals.
    CTauntApp m_app{"jibeloom-translationtest"};
    test::ScriptedPrompts m_prompts;
};

TEST_F(TranslationTest, TheWindowSpeaksTheLanguageTheLocaleAsksFor) {
    struct Case {
        const char* locale;
        const char* file;
        const char* help;
        const char* save;
        const char* group;
        const char* button;
        const char* buttonName;  // for a screen reader
    };
    const Case cases[] = {
        {"de_DE", "&Datei", "&Hilfe", "&Speichern", "Sprüche: Death Match", "Spruch &1",
         "Spruch 1 (Death Match) setzen"},
        {"de_AT", "&Datei", "&Hilfe", "&Speichern", "Sprüche: Death Match", "Spruch &1",
         "Spruch 1 (Death Match) setzen"},
        {"fr_FR", "&Fichier", "&Aide", "&Enregistrer", "Provoc. Death Match", "Provoc. &1",
         "Attribuer à Provocation 1 (Death Match)"},
        {"en_GB", "&File", "&Help", "&Save", "Death Match Taunts", "Taunt &1",
         "Set Death Match Taunt 1"},
        // A language we have no translation for: ours English.
        {"es_ES", "&File", "&Help", "&Save", "Death Match Taunts", "Taunt &1",
         "Set Death Match Taunt 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        const CTranslations translations{QLocale(QString::fromLatin1(c.locale))};
        const std::unique_ptr<CTauntDlg> window = MakeWindow();
        const auto* file = window->findChild<QMenu*>(QStringLiteral("menuFile"));
        const auto* help = window->findChild<QMenu*>(QStringLiteral("menuHelp"));
        const auto* save = window->findChild<QAction*>(QStringLiteral("ID_FILE_SAVE"));
        const auto* group = window->findChild<QGroupBox*>(QStringLiteral("slotGroup0"));
        const auto* button = window->findChild<QPushButton*>(QStringLiteral("IDC_SET_DM0"));
        ASSERT_TRUE(file && help && save && group && button);
        EXPECT_EQ(file->title(), QString::fromUtf8(c.file));
        EXPECT_EQ(help->title(), QString::fromUtf8(c.help));
        EXPECT_EQ(save->text(), QString::fromUtf8(c.save));
        EXPECT_EQ(group->title(), QString::fromUtf8(c.group));
        EXPECT_EQ(button->text(), QString::fromUtf8(c.button));
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.buttonName));
    }
    // Gone with the object: English again.
    EXPECT_EQ(MakeWindow()->findChild<QMenu*>(QStringLiteral("menuFile"))->title(),
              QStringLiteral("&File"));
}

TEST_F(TranslationTest, MnemonicsStayUniqueInEveryLanguage) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        const CTranslations translations{QLocale(QString::fromLatin1(locale))};
        const std::unique_ptr<CTauntDlg> window = MakeWindow();
        // What Alt reaches in the window: the menus, the voice's field, Play and Stop.
        std::vector<QString> windowKeys;
        for (const QAction* menu : window->findChild<QMenuBar*>()->actions()) {
            windowKeys.push_back(menu->text());
            std::vector<QString> items;
            for (const QAction* item : menu->menu()->actions()) {
                if (!item->isSeparator()) {
                    items.push_back(item->text());
                }
            }
            SCOPED_TRACE(menu->text().toStdString());
            ExpectUniqueMnemonics(items);
        }
        windowKeys.push_back(window->findChild<QLabel*>(QStringLiteral("voiceLabel"))->text());
        windowKeys.push_back(window->findChild<QPushButton*>(QStringLiteral("IDC_PLAY"))->text());
        windowKeys.push_back(window->findChild<QPushButton*>(QStringLiteral("IDC_STOP"))->text());
        ExpectUniqueMnemonics(windowKeys);
        // The slots' buttons share their row's digit across the groups, by design.
        for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
            const QString text =
                window
                    ->findChild<QPushButton*>(
                        QStringLiteral("IDC_SET_") +
                        QString::fromLatin1(kTauntSlots[slot].name.data(),
                                            static_cast<qsizetype>(kTauntSlots[slot].name.size()))
                            .toUpper())
                    ->text();
            EXPECT_EQ(Mnemonic(text), QChar(u'0' + kTauntSlotCaptions[slot].row))
                << text.toStdString();
        }
    }
}

// The About box is as wide as its template, and wider where a translation or
// the name of the game's subtitle file needs it: no line is cut at its edge,
// and none runs under the OK button.
TEST_F(TranslationTest, TheAboutBoxShowsEveryLineWholeInEveryLanguage) {
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        const CTranslations translations{QLocale(QString::fromLatin1(locale))};
        CAboutDlg box(nullptr, MessageText(MakeMessage(MessageId::SubtitleCredit, "Dialogue.DLL")));
        box.show();
        const auto* ok = box.findChild<QPushButton*>(QStringLiteral("aboutOk"));
        ASSERT_TRUE(ok);
        EXPECT_TRUE(box.rect().contains(ok->geometry()));
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_TRUE(box.rect().contains(label->geometry()))
                << label->text().toStdString() << " reaches past the box's edge";
            EXPECT_FALSE(label->geometry().intersects(ok->geometry()));
            if (label->textFormat() == Qt::PlainText) {
                const QSize needed = label->fontMetrics().size(0, label->text());
                EXPECT_GE(label->width(), needed.width()) << label->text().toStdString();
                EXPECT_GE(label->height(), needed.height()) << label->text().toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace jibeloom
