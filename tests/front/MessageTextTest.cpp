// The core's messages in words: every identifier has its English text, and
// German and French ones with the same placeholders in the same order (a
// reordering only where the translator marked it); names stay as they are,
// reasons, sizes and the slots' captions are put into words in turn.

#include "front/MessageText.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "front/QtCoreApp.h"
#include "front/Translations.h"
#include "session/SlotTexts.h"

namespace jibeloom {
namespace {

class MessageTextTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { test::EnsureQCoreApplication(); }
};

// The placeholders' numbers in the order the text has them: "%2 … %1" is {2, 1}.
std::vector<int> Placeholders(const QString& text) {
    std::vector<int> numbers;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'%' && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            numbers.push_back(text[i + 1].unicode() - u'0');
            ++i;
        }
    }
    return numbers;
}

std::string Shown(const std::vector<int>& numbers) {
    std::string text;
    for (const int n : numbers) {
        text += "%" + std::to_string(n) + " ";
    }
    return text;
}

// A translation as its .ts file has it.
struct TsEntry {
    QString translation;
    QString translatorComment;
};
using TsEntries = std::map<std::pair<QString, QString>, TsEntry>;  // by context and source

// The .ts file as the test carries it (a resource: the same under Wine).
TsEntries ReadTs(const QString& path) {
    TsEntries entries;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    TsEntry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"context") {
                context.clear();
            } else if (name == u"name") {
                context = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"message") {
                source.clear();
                entry = {};
            } else if (name == u"source") {
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"translation") {
                entry.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (name == u"translatorcomment") {
                entry.translatorComment =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == u"message") {
            entries[{context, source}] = entry;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// A translator says that a translation puts the placeholders in another order
// on purpose with a comment that says "placeholders reordered".
bool ReorderIsMarked(const TsEntry& entry) {
    return entry.translatorComment.contains(QStringLiteral("placeholders reordered"),
                                            Qt::CaseInsensitive);
}

// Every identifier with an argument for each placeholder its English text has,
// each argument a marker of its own: in every language the text holds each
// marker as often as the English one holds its placeholder, and nothing else
// that looks like a placeholder; the template itself comes from the
// translation, with the English placeholders in the English order.
TEST_F(MessageTextTest, EveryMessageHasItsTextInEveryLanguageWithTheSourcesPlaceholders) {
    for (const char* language : {"en", "de", "fr"}) {
        SCOPED_TRACE(language);
        const bool english = QString::fromLatin1(language) == u"en";
        QTranslator translator;
        TsEntries ts;
        if (!english) {
            ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/jibeloom_%1.qm").arg(language)));
            ts = ReadTs(QStringLiteral(":/ts/jibeloom_%1.ts").arg(language));
        }
        const CTranslations installed{QLocale(QString::fromLatin1(language))};
        for (const MessageId id : kAllMessageIds) {
            SCOPED_TRACE(std::string(MessageIdName(id)));
            const QString source = QString::fromUtf8(MessageSource(id));
            ASSERT_FALSE(source.isEmpty());
            const std::vector<int> placeholders = Placeholders(source);
            QString text = source;
            if (!english) {
                text = translator.translate(kMessageContext, MessageSource(id));
                ASSERT_FALSE(text.isEmpty()) << "no translation of: " << source.toStdString();
                const auto entry = ts.find({QString::fromLatin1(kMessageContext), source});
                ASSERT_NE(entry, ts.end()) << "not in the .ts file: " << source.toStdString();
                if (!ReorderIsMarked(entry->second)) {
                    EXPECT_EQ(Shown(Placeholders(text)), Shown(placeholders)) << text.toStdString();
                }
            }
            // The views add line ends; a text has none.
            EXPECT_FALSE(text.contains(u'\n') || text.contains(u'\r')) << text.toStdString();

            CMessage message{id, DefaultSeverity(id), {}};
            int count = 0;
            for (const int n : placeholders) {
                count = std::max(count, n);
            }
            for (int n = 1; n <= count; ++n) {
                message.args.push_back(MessageArg("<" + std::to_string(n) + ">"));
            }
            const QString shown = MessageText(message);
            if (english) {
                EXPECT_EQ(shown,
                          QString(source).replace(QRegularExpression(QStringLiteral("%(\\d)")),
                                                  QStringLiteral("<\\1>")));
            }
            for (int n = 1; n <= count; ++n) {
                const QString marker = QStringLiteral("<%1>").arg(n);
                EXPECT_EQ(shown.count(marker), static_cast<qsizetype>(std::count(
                                                   placeholders.begin(), placeholders.end(), n)))
                    << marker.toStdString() << " in " << shown.toStdString();
            }
            EXPECT_TRUE(Placeholders(shown).empty()) << shown.toStdString();
        }
    }
}

// Beyond the messages: every translation in the .ts files keeps its source's
// placeholders in the source's order, unless its translator marked the
// reordering; "%2 … %1" without the mark fails.
TEST_F(MessageTextTest, TranslationsKeepThePlaceholdersOrderUnlessMarked) {
    for (const char* language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        const TsEntries ts = ReadTs(QStringLiteral(":/ts/jibeloom_%1.ts").arg(language));
        EXPECT_FALSE(ts.empty());
        for (const auto& [key, entry] : ts) {
            const std::vector<int> source = Placeholders(key.second);
            std::vector<int> translated = Placeholders(entry.translation);
            if (ReorderIsMarked(entry)) {
                std::sort(translated.begin(), translated.end());
                std::vector<int> sorted = source;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(Shown(translated), Shown(sorted)) << key.second.toStdString();
            } else {
                EXPECT_EQ(Shown(translated), Shown(source))
                    << key.first.toStdString() << ": " << key.second.toStdString() << " -> "
                    << entry.translation.toStdString();
            }
        }
    }
}

// Typography a reader of the language expects: French keeps « », : ; ! and ?
// on their word's line with a no-break space (a plain one lets a box or
// --help break the line there), and neither translation uses the straight
// quotes of the English sources.
TEST_F(MessageTextTest, TranslationsUseTheirLanguagesQuotesAndNoBreakSpaces) {
    for (const char* language : {"de", "fr"}) {
        SCOPED_TRACE(language);
        const TsEntries ts = ReadTs(QStringLiteral(":/ts/jibeloom_%1.ts").arg(language));
        for (const auto& [key, entry] : ts) {
            const QString& text = entry.translation;
            const std::string shown = key.second.toStdString() + " -> " + text.toStdString();
            EXPECT_FALSE(text.contains(u'\'') || text.contains(u'"')) << shown;
            if (QLatin1StringView(language) != QLatin1StringView("fr")) {
                continue;
            }
            for (qsizetype i = 0; i + 1 < text.size(); ++i) {
                const QChar next = text[i + 1];
                EXPECT_FALSE(text[i] == u' ' && QStringView(u":;!?\u00bb").contains(next))
                    << "a plain space before " << QString(next).toStdString() << ": " << shown;
                EXPECT_FALSE(text[i] == u'\u00ab' && next == u' ')
                    << "a plain space after «: " << shown;
            }
        }
    }
}

TEST_F(MessageTextTest, NamesStayAsTheyAreAndReasonsSizesAndSlotsAreWordsInTurn) {
    const CTranslations translations{QLocale(QStringLiteral("de_DE"))};
    const auto permission = MakeMessage(MessageId::ReasonPermissionDenied);
    const struct {
        CMessage message;
        const char* german;
    } cases[] = {
        {MakeMessage(MessageId::CouldNotRead, "autoexec.cfg", permission),
         "„autoexec.cfg“ ließ sich nicht lesen: Der Zugriff wurde verweigert."},
        // A name holding placeholders of its own, and sizes.
        {MakeMessage(MessageId::CouldNotWrite, "a': b %2",
                     MakeMessage(MessageId::ReasonSizeOverLimit, MessageBytes{2u << 20},
                                 MessageBytes{1u << 20})),
         "„a': b %2“ ließ sich nicht schreiben: Die Datei ist 2 MiB groß und überschreitet die "
         "Grenze von 1 MiB."},
        {MakeMessage(MessageId::ArchiveOpenFailedWhy, "/g/100%1 (x)/Vantelle2.rez",
                     MakeMessage(MessageId::ArchiveReasonPermissionDenied)),
         "Fehler beim Öffnen: /g/100%1 (x)/Vantelle2.rez (Zugriff verweigert)"},
        // A slot, by the window's caption.
        {MakeMessage(MessageId::CouldNotWriteNoVoiceId, "autoexec.cfg", MessageSlot{3}),
         "„autoexec.cfg“ ließ sich nicht schreiben: Spruch 4 (Death Match) enthält keine "
         "Sprachzeilen-ID."},
        // Slots listed in a question, each with its value.
        {NoVoiceLineQuestion(
             [] {
                 CTauntSlots taunts;
                 taunts.Slot(3) = "9";
                 taunts.Slot(5) = "20000";
                 taunts.Slot(11) = "123456";
                 return taunts;
             }(),
             CTauntSlotMask().set(3).set(5).set(11)),
         "Spruch 4 (Death Match) enthält 9, Spruch 2 (Harm) enthält 20000 und Spruch 4 (Unity) "
         "enthält 123456, doch keine Sprachzeile hat eine dieser IDs. Trotzdem speichern?"},
        // The system's own words for a reason stay as they came.
        {MakeMessage(MessageId::CouldNotWrite, "autoexec.cfg",
                     MakeMessage(MessageId::ReasonSystem, "input/output error")),
         "„autoexec.cfg“ ließ sich nicht schreiben: input/output error."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MessageTextUtf8(c.message), c.german);
    }
}

// The quotes around a name are the text's, so each language sets its own.
TEST_F(MessageTextTest, TheNotesOnTheSavedFileQuoteItAsTheLanguageQuotes) {
    CTauntSaveResult save;
    save.fileName = "autoexec.cfg";
    save.rewrittenInPlace = true;
    const struct {
        const char* language;
        std::uintmax_t otherNames;
        std::vector<std::string> notes;
    } cases[] = {
        {"de", 1,
         {"In den Ordner von „autoexec.cfg“ lässt sich nicht schreiben, daher wurde die Datei an "
          "Ort und Stelle überschrieben.",
          "„autoexec.cfg“ hatte einen weiteren Namen (einen harten Link); er behält den alten "
          "Inhalt."}},
        {"fr", 2,
         {"Le dossier de «\u00a0autoexec.cfg\u00a0» n’est pas accessible en écriture, le "
          "fichier a donc été réécrit sur place.",
          "«\u00a0autoexec.cfg\u00a0» avait 2 autres noms (liens physiques)\u00a0; ceux-ci "
          "gardent l’ancien contenu."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        const CTranslations translations{QLocale(QString::fromLatin1(c.language))};
        save.otherNames = c.otherNames;
        std::vector<std::string> notes;
        for (const CMessage& note : TauntSaveNotes(save)) {
            notes.push_back(MessageTextUtf8(note));
        }
        EXPECT_EQ(notes, c.notes);
    }
}

// Untranslated, the window's texts of a slot are the session's English ones;
// translated, every slot's caption in a message is the window's translated one.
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
        const std::optional<CMessage> error = TauntSaveError(save);
        ASSERT_TRUE(error);
        EXPECT_TRUE(MessageText(*error).contains(caption)) << MessageTextUtf8(*error);
    }
}

}  // namespace
}  // namespace jibeloom
