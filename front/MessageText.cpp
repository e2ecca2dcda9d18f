#include "front/MessageText.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

#include "session/SlotTexts.h"

namespace jibeloom {

namespace {

constexpr const char* kContext = "Messages";

// A message as the core (or a plain C++ part of ours) writes it, with %1, %2...
// where it puts names, numbers or reasons. `nested` lists the placeholders
// whose pieces are themselves known phrases (a reason, a size, a slot's
// caption) and are translated in turn; every other piece is a name or a
// number and stays as it is. The more particular of two templates that
// both match comes first.
struct MessageTemplate {
    const char* source;
    const char* nested;
};

constexpr std::array kTemplates = {
    // config/TauntConfig, and the slot that holds no voice ID (session/SlotTexts)
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Could not write '%1': %2 holds no voice ID."),
                    "2"},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Could not write '%1': the game (or another program) kept changing it "
                          "while Jibeloom saved; nothing was saved. Try again once the game has "
                          "closed."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Could not write '%1': another program (the game, perhaps) is still "
                          "writing it, so nothing was saved. Try again once it has finished."),
        ""},
    // config/RewriteJournal: a save that a kill cut short, as the next start settled it
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Jibeloom was stopped while it saved '%1', but the save had already "
                          "reached the file: it holds the new taunts."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages",
                                      "Jibeloom was stopped while it saved '%1'; the file was put "
                                      "back as it was before that save."),
                    ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Jibeloom was stopped while it saved '%1'; the file has been changed "
                          "since (by the game or another program), so it was kept as it is."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Jibeloom was stopped while it saved '%1', and the file could not be "
                          "put back as it was: %2. Jibeloom tries again at its next start."),
        "2"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Could not read '%1': %2."), "2"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Could not write '%1': %2."), "2"},
    // Why a file could not be read or written (config/GamePath, TauntConfig,
    // AtomicFileWriter; app/TauntApp for the settings file).
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "no game folder is set"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the file is not in the game folder"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the disk is full"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "permission was denied"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the file system is read-only"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the file does not exist"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "its path is too long"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "its path goes through too many symbolic links"),
                    ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "a part of its path is not a folder"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it is not a regular file"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it is %1, larger than the limit of %2"), "12"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it would be %1, larger than the limit of %2"),
                    "12"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it is larger than the limit of %1"), "1"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it cannot be opened"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it cannot be read"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "there is not enough memory"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the file is read-only"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "the file changed while it was being saved"), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "the save's journal could not be written in %1: %2"), "2"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "its contents are not in the settings format"),
                    ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it cannot be written"), ""},
    // Sizes in those reasons.
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "%1 byte"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "%1 bytes"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "%1 KiB"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "%1 MiB"), ""},
    // rez/RezCatalog
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "File: '%1' is damaged; some voices may be missing."), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Error opening: %1 (%2)"), "2"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Error opening: %1"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "permission denied"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "does not exist"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "name too long"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "too many symbolic links"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "not a regular file"), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "The voice cannot be played: %1 could not be opened."), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "The voice cannot be played: %1 is not a valid archive."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "The voice cannot be played: no Vantelle folder is known."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "File: '%1' does not appear to be a Valid Rez File!"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Voice %1 is not in %2"), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "The voice '%1' is too large to play: %2 bytes, more than 64 MiB."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Error writing temp File"), ""},
    // voice/VoicePlayer, VoicePreview, GameSubtitles
    MessageTemplate{
        QT_TRANSLATE_NOOP(
            "Messages", "The voice '%1' cannot be played: the sound system could not be started."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP(
            "Messages", "The voice '%1' cannot be played: a part of the sound system is missing."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "The voice '%1' cannot be read."), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "The voice '%1' is not a WAV file."), ""},
    MessageTemplate{QT_TRANSLATE_NOOP(
                        "Messages", "No sound output was found, so the voice cannot be heard: %1"),
                    "1"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "no sound device answered."), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "The voice '%1' cannot be played."), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "Voice %1 cannot be played: its sound data is damaged (%2)."),
        "2"},
    // The damaged field in that message (voice/WavHeader).
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "format"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "channels"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "sample rate"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "byte rate"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "block size"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "bits per sample"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "samples per block"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "coefficients"), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP(
            "Messages",
            "The voice '%1' stopped: its sound is damaged, or the sound device failed."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Subtitles from your copy of Vantelle (%1)"), ""},
    // app/Preferences, TauntApp
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "%1 holds no Vantelle game (no %2, no %3). Use it anyway?"),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "The settings file %1 is not a regular file; Jibeloom neither "
                          "reads the game folder from it nor stores one in it."),
        ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "The settings file %1 is left as it is: %2. Jibeloom neither reads the "
                          "game folder from it nor stores one in it."),
        "2"},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "The game folder's setting %1 is left as it is: %2. Jibeloom neither "
                          "reads the game folder from it nor stores one in it."),
        "2"},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "Jibeloom could not store the game folder in %1: %2; it is used for this "
                          "run only."),
        "2"},
    // Why the settings are left as they are (besides the reasons above).
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it is a link to a file that does not exist"),
                    ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "it is of the type %1, not text"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Please Locate Your Vantelle Folder"), ""},
    // app/GameFolder
    MessageTemplate{QT_TRANSLATE_NOOP("Messages",
                                      "'%1' is a device path, not a folder on a drive or a "
                                      "network share: it cannot be the Vantelle folder."),
                    ""},
    // session/SlotTexts, ui/UnsavedTaunts: what a save left undone, and its questions
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages", "%1 is empty: its line in %2 was left as it was."), "1"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "%1 has no line in %2: its value was not saved."),
                    "1"},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "%1 holds %2, which is no voice line's ID; it was saved as it is."),
        "1"},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "No voice line has the ID %1"), ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP(
            "Messages",
            "The folder of %1 cannot be written to, so the file was rewritten in place."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP(
                        "Messages", "%1 had 1 other name (a hard link); it keeps the old content."),
                    ""},
    MessageTemplate{
        QT_TRANSLATE_NOOP("Messages",
                          "%1 had %2 other names (hard links); they keep the old content."),
        ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Taunt Settings Applied to 'Vantelle'!"), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "The taunt settings could not be saved."), ""},
    MessageTemplate{QT_TRANSLATE_NOOP("Messages", "Save the changes to your taunts?"), ""},
};

// A caption as "%1 Taunt %2" makes it: the mode's name and the row.
constexpr const char* kCaptionTemplate = QT_TRANSLATE_NOOP("TauntSlots", "%1 Taunt %2");

// Pieces nest a few levels at most ("Could not write", its reason, a size).
constexpr int kMaxDepth = 4;

struct CompiledTemplate {
    QRegularExpression pattern;
    std::vector<int> groups;   // capture group of %1, %2... (0: not in the template)
    std::vector<bool> nested;  // by placeholder, from %1
};

std::vector<CompiledTemplate> Compile() {
    std::vector<CompiledTemplate> compiled;
    compiled.reserve(kTemplates.size());
    for (const MessageTemplate& entry : kTemplates) {
        const QString source = QString::fromUtf8(entry.source);
        const QString nested = QString::fromLatin1(entry.nested);
        CompiledTemplate t;
        QString pattern = QStringLiteral("\\A");
        int groupCount = 0;
        qsizetype literalStart = 0;
        for (qsizetype i = 0; i + 1 < source.size(); ++i) {
            if (source[i] != u'%' || source[i + 1] < u'1' || source[i + 1] > u'9') {
                continue;
            }
            pattern += QRegularExpression::escape(source.mid(literalStart, i - literalStart));
            const int number = source[i + 1].unicode() - u'0';
            if (t.groups.size() < static_cast<std::size_t>(number)) {
                t.groups.resize(static_cast<std::size_t>(number), 0);
                t.nested.resize(static_cast<std::size_t>(number), false);
            }
            const auto index = static_cast<std::size_t>(number - 1);
            if (t.groups[index] != 0) {
                pattern += QStringLiteral("\\g{%1}").arg(t.groups[index]);
            } else {
                t.groups[index] = ++groupCount;
                t.nested[index] = nested.contains(source[i + 1]);
                // A name takes all it can, so that a path holding the text
                // that follows it stays whole; a phrase takes the least.
                pattern += t.nested[index] ? QStringLiteral("(.*?)") : QStringLiteral("(.*)");
            }
            literalStart = i + 2;
            ++i;
        }
        pattern += QRegularExpression::escape(source.mid(literalStart));
        pattern += QStringLiteral("\\z");
        // A piece never spans lines: a message of several lines is translated line by line.
        t.pattern = QRegularExpression(pattern);
        compiled.push_back(std::move(t));
    }
    return compiled;
}

const std::vector<CompiledTemplate>& Compiled() {
    static const std::vector<CompiledTemplate> compiled = Compile();
    return compiled;
}

// %1, %2... of `text` replaced by the pieces in one pass, so that a piece
// holding "%2" (a folder's name may) is never taken for a placeholder.
QString Fill(const QString& text, const QStringList& pieces) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            const qsizetype index = text[i + 1].unicode() - u'1';
            if (index < pieces.size()) {
                out += pieces[index];
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::optional<std::size_t> Match(const QString& text, QRegularExpressionMatch& match) {
    const std::vector<CompiledTemplate>& compiled = Compiled();
    for (std::size_t i = 0; i < compiled.size(); ++i) {
        match = compiled[i].pattern.match(text);
        if (match.hasMatch()) {
            return i;
        }
    }
    return std::nullopt;
}

// The templates a translation used, when asked.
using UsedTemplates = std::vector<std::size_t>;

QString Translate(const QString& text, int depth, UsedTemplates* used);

QString TranslatePiece(const QString& piece, int depth, UsedTemplates* used) {
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        if (piece == QString::fromStdString(TauntSlotCaption(slot))) {
            return TauntSlotCaptionText(slot);
        }
    }
    return depth < kMaxDepth ? Translate(piece, depth + 1, used) : piece;
}

QString Translate(const QString& text, int depth, UsedTemplates* used) {
    QRegularExpressionMatch match;
    const std::optional<std::size_t> index = Match(text, match);
    if (!index) {
        return text;
    }
    if (used != nullptr) {
        used->push_back(*index);
    }
    const CompiledTemplate& t = Compiled()[*index];
    QStringList pieces;
    for (std::size_t n = 0; n < t.groups.size(); ++n) {
        QString piece = t.groups[n] != 0 ? match.captured(t.groups[n]) : QString();
        pieces.push_back(t.nested[n] ? TranslatePiece(piece, depth, used) : piece);
    }
    return Fill(QCoreApplication::translate(kContext, kTemplates[*index].source), pieces);
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString TranslateMessage(std::string_view english) {
    const QString text = FromUtf8(english);
    QRegularExpressionMatch match;
    if (Match(text, match) || !text.contains(u'\n')) {
        return Translate(text, 0, nullptr);
    }
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        line = Translate(line, 0, nullptr);
    }
    return lines.join(u'\n');
}

std::string TranslateMessageUtf8(std::string_view english) {
    return TranslateMessage(english).toStdString();
}

std::vector<std::size_t> MessageTemplatesOf(std::string_view english) {
    UsedTemplates used;
    Translate(FromUtf8(english), 0, &used);
    return used;
}

std::size_t MessageTemplateCount() {
    return kTemplates.size();
}

QString TauntGroupText(std::size_t slot) {
    return QCoreApplication::translate("TauntSlots", kTauntSlotCaptions.at(slot).group.data());
}

QString TauntButtonText(std::size_t slot) {
    return QCoreApplication::translate("TauntSlots",
                                       kTauntSlotCaptions.at(slot).buttonCaption.data());
}

QString TauntSlotCaptionText(std::size_t slot) {
    return QCoreApplication::translate("TauntSlots", kCaptionTemplate)
        .arg(QString::fromStdString(TauntSlotGroupName(slot)),
             QString::number(kTauntSlotCaptions.at(slot).row));
}

}  // namespace jibeloom
