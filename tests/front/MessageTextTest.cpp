// The core's English messages in German: names kept, reasons and the slots'
// captions translated in turn; and the slots' texts as the window and the
// command line show them.

#include "front/MessageText.h"

#include <gtest/gtest.h>

#include <string>

#include "front/QtCoreApp.h"
#include "front/Translations.h"
#include "session/SlotTexts.h"

namespace jibeloom {
namespace {

class MessageTextTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQCoreApplication(); }
};

TEST_F(MessageTextTest, NamesStayAsTheyAreAndReasonsAreTranslatedInTurn) {
    const CTranslations translations{QLocale(QStringLiteral("de_DE"))};
    const struct {
        const char* english;
        const char* german;
    } cases[] = {
        {"Could not read 'autoexec.cfg': permission was denied.",
         "„autoexec.cfg“ ließ sich nicht lesen: Der Zugriff wurde verweigert."},
        // A name holding the text that follows it, and placeholders of its own.
        {"Could not write 'a': b %2': it is 2 MiB, larger than the limit of 1 MiB.",
         "„a': b %2“ ließ sich nicht schreiben: Die Datei ist 2 MiB groß und überschreitet die "
         "Grenze von 1 MiB."},
        {"Error opening: /g/100%1 (x)/Vantelle2.rez (permission denied)",
         "Fehler beim Öffnen: /g/100%1 (x)/Vantelle2.rez (Zugriff verweigert)"},
        {"The voice '%1.wav' cannot be read.", "Die Sprachzeile „%1.wav“ lässt sich nicht lesen."},
        // A slot's caption, in the window's words.
        {"Could not write 'autoexec.cfg': Death Match Taunt 4 holds no voice ID.",
         "„autoexec.cfg“ ließ sich nicht schreiben: Spruch 4 (Death Match) enthält keine "
         "Sprachzeilen-ID."},
        // The system's own words for a reason, and a message we do not know, as they came.
        {"Could not write 'autoexec.cfg': input/output error.",
         "„autoexec.cfg“ ließ sich nicht schreiben: input/output error."},
        {"Something new happened.", "Something new happened."},
        // Several lines, each its own message.
        {"Taunt Settings Applied to 'Vantelle'!\nUnity Taunt 1 is empty: its line in "
         "autoexec.cfg was left as it was.",
         "Sprüche für „Vantelle“ übernommen!\nSpruch 1 (Unity) ist leer: Die zugehörige Zeile in "
         "autoexec.cfg blieb unverändert."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TranslateMessageUtf8(c.english), c.german);
    }
}

// Untranslated, the window's texts of a slot are the session's English ones,
// so that a message naming a slot by TauntSlotCaption is told by the caption
// the window shows; translated, every slot's caption in a message is the
// window's translated one.
TEST_F(MessageTextTest, EverySlotIsNamedInMessagesAsTheWindowNamesIt) {
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(TauntGroupText(slot).toStdString(), kTauntSlotCaptions[slot].group);
        EXPECT_EQ(TauntButtonText(slot).toStdString(), kTauntSlotCaptions[slot].buttonCaption);
        EXPECT_EQ(TauntSlotCaptionText(slot).toStdString(), TauntSlotCaption(slot));
    }
    const CTranslations translations{QLocale(QStringLiteral("fr_FR"))};
    CTauntSaveResult save;
    save.fileName = "autoexec.cfg";
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        save.badSlot = slot;
        const QString caption = TauntSlotCaptionText(slot);
        EXPECT_NE(caption.toStdString(), TauntSlotCaption(slot));
        EXPECT_TRUE(TranslateMessage(TauntSaveErrorText(save)).contains(caption))
            << TranslateMessageUtf8(TauntSaveErrorText(save));
    }
}

}  // namespace
}  // namespace jibeloom
