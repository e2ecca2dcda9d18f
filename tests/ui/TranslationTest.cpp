// The window and the messages in German and French: the window's texts in the
// language the locale asks for, mnemonics that stay unique, and every message
// of the core and of ours with its template. The translations' own choice of
// language and the messages' pieces are tested without a window (tests/front).

#include <gtest/gtest.h>

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameFolder.h"
#include "app/Preferences.h"
#include "app/TauntApp.h"
#include "config/GamePath.h"
#include "config/RewriteJournal.h"
#include "config/TauntConfig.h"
#include "front/MessageText.h"
#include "front/Translations.h"
#include "rez/RezCatalog.h"
#include "session/SlotTexts.h"
#include "support/TempDir.h"
#include "ui/QtTestApp.h"
#include "ui/ScriptedPrompts.h"
#include "ui/TauntDlg.h"
#include "ui/UnsavedTaunts.h"
#include "voice/GameSubtitles.h"
#include "voice/WavHeader.h"

namespace jibeloom {
namespace {

// The key a caption's "&" gives ("&&" is a plain ampersand); 0 for none.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'&') {
            if (text[i + 1] != u'&') {
                return text[i + 1].toLower();
            }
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
        EXPECT_TRUE(keys.insert(key).second)
            << caption.toStdString() << ": its key is taken by another control";
    }
}

class TranslationTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQApplication(); }

    // The window as it is built, without its set-up (which would ask for a folder).
    std::unique_ptr<CTauntDlg> MakeWindow() {
        return std::make_unique<CTauntDlg>(m_app, m_prompts, CSettledGameFolder{},
                                           CVoiceLineTable::BuiltIn(), "fakesink");
    }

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
    };
    const Case cases[] = {
        {"de_DE", "&Datei", "&Hilfe", "&Speichern", "Sprüche: Death Match", "Spruch &1"},
        {"de_AT", "&Datei", "&Hilfe", "&Speichern", "Sprüche: Death Match", "Spruch &1"},
        {"fr_FR", "&Fichier", "&Aide", "&Enregistrer", "Provoc. Death Match", "Provoc. &1"},
        {"en_GB", "&File", "&Help", "&Save", "Death Match Taunts", "Taunt &1"},
        // A language we have no translation for: ours English.
        {"es_ES", "&File", "&Help", "&Save", "Death Match Taunts", "Taunt &1"},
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
        // What Alt reaches in the window: the menus, the voice's box, Play and Stop.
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
        windowKeys.push_back(
            window->findChild<QGroupBox*>(QStringLiteral("voiceLocator"))->title());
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

// One sample of each message the core and the plain C++ parts of ours make:
// made by the code itself where a test can reach it cheaply, so that a
// message whose wording changes there is found here.
std::vector<std::string> SampleMessages(const test::TempDir& dir) {
    std::vector<std::string> samples;
    const std::string emptyFolder = dir.str() + "/";
    samples.push_back(CTauntConfig().LoadTaunts("").error);
    samples.push_back(CTauntConfig().LoadTaunts(emptyFolder).error);
    for (const std::errc error :
         {std::errc::no_space_on_device, std::errc::permission_denied,
          std::errc::read_only_file_system, std::errc::no_such_file_or_directory,
          std::errc::filename_too_long, std::errc::too_many_symbolic_link_levels,
          std::errc::not_a_directory}) {
        samples.push_back("Could not write 'autoexec.cfg': " +
                          FileErrorReason(std::make_error_code(error)) + ".");
    }
    CRezCatalog catalog;
    samples.push_back(catalog.NoArchiveMessage());
    const RezLoadReport report = catalog.LoadArchive(emptyFolder);
    samples.insert(samples.end(), report.messages.begin(), report.messages.end());
    samples.push_back(catalog.NoArchiveMessage());
    samples.push_back(catalog.VoiceNotFoundMessage("10002.wav"));
    samples.push_back(NoGameInFolderQuestion("/home/me/Games"));
    samples.push_back(kPreferencesTitle);
    samples.push_back(DeviceFolderMessage(R"(\\.\PIPE\jibeloom)"));
    CGameSubtitles subtitles;
    subtitles.module = "Vantelle2Res.dll";
    samples.push_back(subtitles.Credit());
    CJournalSettled settled;
    settled.target = "/games/Vantelle/autoexec.cfg";
    settled.reason = FileErrorReason(std::make_error_code(std::errc::no_space_on_device));
    for (const CJournalSettled::Outcome outcome :
         {CJournalSettled::Outcome::Finished, CJournalSettled::Outcome::RolledBack,
          CJournalSettled::Outcome::Kept, CJournalSettled::Outcome::NotRolledBack}) {
        settled.outcome = outcome;
        samples.push_back(settled.Message());
    }

    CTauntSaveResult save;
    save.fileName = "autoexec.cfg";
    save.badSlot = 4;
    samples.push_back(TauntSaveErrorText(save));
    save.notes = {{0, CTauntSaveNote::Kind::EmptyLineKept}, {9, CTauntSaveNote::Kind::NoLine}};
    save.rewrittenInPlace = true;
    save.otherNames = 1;
    for (const std::string& note : TauntSaveNoteTexts(save)) {
        samples.push_back(note);
    }
    save.notes.clear();
    save.rewrittenInPlace = false;
    save.otherNames = 3;
    samples.push_back(TauntSaveNoteTexts(save).at(0));
    save.otherNames = 0;
    save.taunts = CTauntSlots();
    save.taunts->Slot(2) = "99999";
    samples.push_back(TauntSaveNoteTexts(save, CTauntSlotMask().set(2)).at(0));
    samples.push_back(NoVoiceLineText("99999"));
    samples.push_back(kSavedMessage);
    samples.push_back(kNotSavedMessage);
    samples.push_back(kSaveChangesQuestion);

    // The rest as the core words them, from paths a test cannot take cheaply.
    for (const char* text : {
             "Could not write 'autoexec.cfg': the game (or another program) kept changing it "
             "while Jibeloom saved; nothing was saved. Try again once the game has closed.",
             "Could not write 'autoexec.cfg': another program (the game, perhaps) is still "
             "writing it, so nothing was saved. Try again once it has finished.",
             "Could not read 'autoexec.cfg': it is not a regular file.",
             "Could not read 'autoexec.cfg': it is 1.5 MiB, larger than the limit of 1 MiB.",
             "Could not write 'autoexec.cfg': it would be 1025 KiB, larger than the limit of "
             "1 MiB.",
             "Could not read 'autoexec.cfg': it is larger than the limit of 512 bytes.",
             "Could not read 'autoexec.cfg': it is larger than the limit of 1 byte.",
             "Could not read 'autoexec.cfg': it cannot be opened.",
             "Could not read 'autoexec.cfg': it cannot be read.",
             "Could not read 'autoexec.cfg': there is not enough memory.",
             "Could not write 'autoexec.cfg': the file is read-only.",
             "Could not write 'autoexec.cfg': the file changed while it was being saved.",
             "Could not write 'autoexec.cfg': the save's journal could not be written in "
             "/home/me/.local/share/Corvessa Software/jibeloom: the disk is full.",
             "File: 'Vantelle2.rez' is damaged; some voices may be missing.",
             "Error opening: /games/Vantelle2.rez",
             "Error opening: /games/Vantelle2.rez (permission denied)",
             "Error opening: /games/Vantelle2.rez (name too long)",
             "Error opening: /games/Vantelle2.rez (too many symbolic links)",
             "Error opening: /games/Vantelle2.rez (not a regular file)",
             "The voice cannot be played: Vantelle2.rez is not a valid archive.",
             "File: 'Vantelle2.rez' does not appear to be a Valid Rez File!",
             "The voice '10042.wav' is too large to play: 70000000 bytes, more than 64 MiB.",
             "Error writing temp File",
             "The voice '10042.wav' cannot be played: the sound system could not be started.",
             "The voice '10042.wav' cannot be played: a part of the sound system is missing.",
             "The voice '10042.wav' cannot be read.",
             "The voice '10042.wav' is not a WAV file.",
             "No sound output was found, so the voice cannot be heard: no sound device answered.",
             "The voice '10042.wav' cannot be played.",
             "The voice '10042.wav' stopped: its sound is damaged, or the sound device failed.",
             "The settings file /home/me/.config/Corvessa Software/jibeloom.conf is not a "
             "regular file; Jibeloom neither reads the game folder from it nor stores one in it.",
             "Jibeloom could not store the game folder in /home/me/.config/jibeloom.conf: its "
             "contents are not in the settings format; it is used for this run only.",
             "Jibeloom could not store the game folder in /home/me/.config/jibeloom.conf: it "
             "cannot be written; it is used for this run only.",
             "The settings file /home/me/.config/Corvessa Software/jibeloom.conf is left as it is: "
             "it is a link to a file that does not exist. Jibeloom neither reads the game folder "
             "from it nor stores one in it.",
             "The game folder's setting HKEY_CURRENT_USER\\Software\\Corvessa "
             "Software\\Jibeloom\\Settings\\Location is left as it is: it is of the type "
             "REG_BINARY, not text. Jibeloom neither reads the game folder from it nor stores one "
             "in it.",
         }) {
        samples.emplace_back(text);
    }
    // A voice whose header a player refuses, each field in its words.
    for (int field = static_cast<int>(WavField::Format);
         field <= static_cast<int>(WavField::Coefficients); ++field) {
        samples.push_back("Voice 10042 cannot be played: its sound data is damaged (" +
                          std::string(WavFieldWords(static_cast<WavField>(field))) + ").");
    }
    return samples;
}

TEST_F(TranslationTest, EveryMessageOfTheCoreHasItsTranslation) {
    const test::TempDir dir;
    const std::vector<std::string> samples = SampleMessages(dir);
    // Without a translation each stays exactly as the core wrote it.
    for (const std::string& sample : samples) {
        EXPECT_EQ(TranslateMessageUtf8(sample), sample);
    }
    std::set<std::size_t> matched;
    for (const char* locale : {"de_DE", "fr_FR"}) {
        SCOPED_TRACE(locale);
        const CTranslations translations{QLocale(QString::fromLatin1(locale))};
        for (const std::string& sample : samples) {
            const std::vector<std::size_t> used = MessageTemplatesOf(sample);
            EXPECT_FALSE(used.empty()) << "no template for: " << sample;
            matched.insert(used.begin(), used.end());
            EXPECT_NE(TranslateMessageUtf8(sample), sample) << "not translated: " << sample;
        }
    }
    // And every template is one the core makes (a message or a piece of one):
    // none without its sample.
    for (std::size_t i = 0; i < MessageTemplateCount(); ++i) {
        EXPECT_TRUE(matched.contains(i)) << "template " << i << " has no sample message";
    }
}

}  // namespace
}  // namespace jibeloom
