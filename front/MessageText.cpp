/*
 * Turns a message identifier and its typed arguments into one sentence in the user's language.
 * MessageText has ArgText make a piece of text from each argument, looks up the translation of the
 * English text that MessageSource gives, and lets Fill put the pieces into it. A nested reason
 * sends ArgText back into MessageText, so an inner message is complete before the outer one takes
 * it in. The captions of taunt slots are looked up in a translation context of their own, and
 * ArgText uses them too. No text is cached, so a translator must be installed before a text is
 * made for it to have any effect.
 */
#include "front/MessageText.h"

#include <QCoreApplication>

#include "front/SizeText.h"
#include "session/SlotTexts.h"

namespace jibeloom {

namespace {

// A caption as "%1 Taunt %2" makes it: the mode's name and the row.
constexpr const char* kCaptionTemplate = QT_TRANSLATE_NOOP("TauntSlots", "%1 Taunt %2");

// %1, %2... of `text` replaced by the pieces in one pass, so that a piece
// holding "%2" (a folder's name may) is never taken for a placeholder.
QString Fill(const QString& text, const QStringList& pieces) {
    // Example: "Could not write '%1': %2." with the pieces "a%2b" and "the disk is full" gives
    // "Could not write 'a%2b': the disk is full." Pieces go straight to `out` and only `text` is
    // scanned, whereas chained QString::arg calls would search the inserted name again and replace
    // the "%2" inside it.
    QString out;
    // Only a first guess at the length; the string still grows when the pieces are longer than
    // their placeholders.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A placeholder is '%' and exactly one digit from 1 to 9, so "%10" is %1 followed by a
        // "0", and "%0" or a lone '%' is ordinary text. The length test must come before text[i +
        // 1] is read, because a '%' may be the last character.
        if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9') {
            // Placeholders count from 1 and pieces from 0: "%2" gives '2' - '1' = 1, the second
            // piece. The digit test above keeps the index within 0 to 8.
            const qsizetype index = text[i + 1].unicode() - u'1';
            // A placeholder without a piece is not dropped: control falls through to the plain
            // copy, which writes the '%' now and the digit on the next turn, so a missing argument
            // shows up as "%2" in the sentence.
            if (index < pieces.size()) {
                out += pieces[index];
                // Steps over the digit; the loop's own increment steps over the '%'. Without it
                // the digit would be printed after the piece.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The kind decides which member of the argument is read; the others are ignored. This function and
// MessageText call each other for nested messages, and the recursion ends at a message that has no
// nested argument.
QString ArgText(const CMessageArg& arg) {
    switch (arg.kind) {
        case CMessageArg::Kind::Text:
            return QString::fromStdString(arg.text);
        case CMessageArg::Kind::Number:
            // QString::number writes plain digits without group separators whatever the locale, so
            // an ID such as 12345 appears as "12345", in the form the user would type it.
            return QString::number(arg.number);
        case CMessageArg::Kind::Bytes:
            return SizeText(arg.bytes);
        case CMessageArg::Kind::Slot:
            // The number must be a valid index into kTauntSlotCaptions. A negative one would turn
            // into a huge index in this cast.
            return TauntSlotCaptionText(static_cast<std::size_t>(arg.number));
        case CMessageArg::Kind::Nested:
            // Only the first nested message is used. With none, the piece is empty but still takes
            // its place, so the pieces after it keep their numbers.
            return arg.nested.empty() ? QString() : MessageText(arg.nested.front());
    }
    // Reached only when `kind` holds a value that none of the cases names; it keeps the function
    // from running off its end without a result.
    return {};
}

}  // namespace

// No default: with -Werror=switch an identifier without its text does not compile.
const char* MessageSource(MessageId id) {
    // QT_TRANSLATE_NOOP does nothing at run time but yield its literal; it marks the text for
    // lupdate, which needs the context spelled out as a literal and cannot follow kMessageContext.
    // The two must stay equal, or MessageText would look in a context that lacks these texts. The
    // literal is also the lookup key: changing even one character of it detaches the existing
    // translations until they are updated. The pointers returned refer to static storage, so
    // nobody frees them.
    switch (id) {
        case MessageId::CouldNotRead:
            return QT_TRANSLATE_NOOP("Messages", "Could not read '%1': %2.");
        case MessageId::CouldNotWrite:
            return QT_TRANSLATE_NOOP("Messages", "Could not write '%1': %2.");
        case MessageId::CouldNotWriteNoVoiceId:
            return QT_TRANSLATE_NOOP("Messages", "Could not write '%1': %2 holds no voice ID.");
        case MessageId::CouldNotWriteKeptChanging:
            // The compiler joins adjacent literals into one text, so the blank at the end of each
            // piece is part of the sentence. Losing one would run two words together and change
            // the translation key as well.
            return QT_TRANSLATE_NOOP("Messages",
                                     "Could not write '%1': the game (or another program) kept "
                                     "changing it while Jibeloom saved; nothing was saved. Try "
                                     "again once the game has closed.");
        case MessageId::CouldNotWriteStillWriting:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Could not write '%1': another program (the game, perhaps) "
                                     "is still writing it, so nothing was saved. Try again once it "
                                     "has finished.");
        case MessageId::InterruptedSaveReached:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Jibeloom was stopped while it saved '%1', but the save had "
                                     "already reached the file: it holds the new taunts.");
        case MessageId::InterruptedSaveRestored:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Jibeloom was stopped while it saved '%1'; the file was put "
                                     "back as it was before that save.");
        case MessageId::InterruptedSaveChangedSince:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Jibeloom was stopped while it saved '%1'; the file has been "
                                     "changed since (by the game or another program), so it was "
                                     "kept as it is.");
        case MessageId::InterruptedSaveNotRestored:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Jibeloom was stopped while it saved '%1', and the file could "
                                     "not be put back as it was: %2. Jibeloom tries again at its "
                                     "next start.");
        // The Reason texts are fragments for the middle of a sentence: they start in lower case
        // and have no full stop, since the outer text supplies both. ReasonDiskFull nested as %2
        // of CouldNotWrite reads "Could not write 'autoexec.cfg': the disk is full."
        case MessageId::ReasonNoGameFolder:
            return QT_TRANSLATE_NOOP("Messages", "no game folder is set");
        case MessageId::ReasonNotInGameFolder:
            return QT_TRANSLATE_NOOP("Messages", "the file is not in the game folder");
        case MessageId::ReasonDiskFull:
            return QT_TRANSLATE_NOOP("Messages", "the disk is full");
        case MessageId::ReasonPermissionDenied:
            return QT_TRANSLATE_NOOP("Messages", "permission was denied");
        case MessageId::ReasonReadOnlyFileSystem:
            return QT_TRANSLATE_NOOP("Messages", "the file system is read-only");
        case MessageId::ReasonNoSuchFile:
            return QT_TRANSLATE_NOOP("Messages", "the file does not exist");
        case MessageId::ReasonPathTooLong:
            return QT_TRANSLATE_NOOP("Messages", "its path is too long");
        case MessageId::ReasonSymlinkLoop:
            return QT_TRANSLATE_NOOP("Messages", "its path goes through too many symbolic links");
        case MessageId::ReasonNotAFolder:
            return QT_TRANSLATE_NOOP("Messages", "a part of its path is not a folder");
        case MessageId::ReasonNotRegularFile:
            return QT_TRANSLATE_NOOP("Messages", "it is not a regular file");
        case MessageId::ReasonSizeOverLimit:
            return QT_TRANSLATE_NOOP("Messages", "it is %1, larger than the limit of %2");
        case MessageId::ReasonWouldBeOverLimit:
            return QT_TRANSLATE_NOOP("Messages", "it would be %1, larger than the limit of %2");
        case MessageId::ReasonOverLimit:
            // Here %1 is the limit, whereas in the two texts above %1 is the size and %2 the
            // limit. Arguments made for one form do not fit the other.
            return QT_TRANSLATE_NOOP("Messages", "it is larger than the limit of %1");
        case MessageId::ReasonCannotOpen:
            return QT_TRANSLATE_NOOP("Messages", "it cannot be opened");
        case MessageId::ReasonCannotRead:
            return QT_TRANSLATE_NOOP("Messages", "it cannot be read");
        case MessageId::ReasonNoMemory:
            return QT_TRANSLATE_NOOP("Messages", "there is not enough memory");
        case MessageId::ReasonFileReadOnly:
            return QT_TRANSLATE_NOOP("Messages", "the file is read-only");
        case MessageId::ReasonChangedWhileSaving:
            return QT_TRANSLATE_NOOP("Messages", "the file changed while it was being saved");
        case MessageId::ReasonJournalNotWritten:
            return QT_TRANSLATE_NOOP("Messages",
                                     "the save's journal could not be written in %1: %2");
        case MessageId::ReasonNotSettingsFormat:
            return QT_TRANSLATE_NOOP("Messages", "its contents are not in the settings format");
        case MessageId::ReasonCannotWrite:
            return QT_TRANSLATE_NOOP("Messages", "it cannot be written");
        case MessageId::ReasonDanglingLink:
            return QT_TRANSLATE_NOOP("Messages", "it is a link to a file that does not exist");
        case MessageId::ReasonNotText:
            return QT_TRANSLATE_NOOP("Messages", "it is of the type %1, not text");
        case MessageId::ReasonSystem:
            // The whole text is the argument, so wording that has no identifier of its own can
            // stand wherever a reason is expected. It gets no translation here, and percent signs
            // in it survive both this fill and that of the outer message.
            return QT_TRANSLATE_NOOP("Messages", "%1");
        case MessageId::ArchiveDamaged:
            return QT_TRANSLATE_NOOP("Messages",
                                     "File: '%1' is damaged; some voices may be missing.");
        case MessageId::ArchiveOpenFailed:
            return QT_TRANSLATE_NOOP("Messages", "Error opening: %1");
        case MessageId::ArchiveOpenFailedWhy:
            return QT_TRANSLATE_NOOP("Messages", "Error opening: %1 (%2)");
        case MessageId::ArchiveReasonPermissionDenied:
            // Terser than ReasonPermissionDenied and its like, to fit the parentheses of
            // ArchiveOpenFailedWhy: "Error opening: x (permission denied)".
            return QT_TRANSLATE_NOOP("Messages", "permission denied");
        case MessageId::ArchiveReasonNoSuchFile:
            return QT_TRANSLATE_NOOP("Messages", "does not exist");
        case MessageId::ArchiveReasonNameTooLong:
            return QT_TRANSLATE_NOOP("Messages", "name too long");
        case MessageId::ArchiveReasonSymlinkLoop:
            return QT_TRANSLATE_NOOP("Messages", "too many symbolic links");
        case MessageId::ArchiveReasonNotRegularFile:
            return QT_TRANSLATE_NOOP("Messages", "not a regular file");
        case MessageId::ArchiveInvalid:
            return QT_TRANSLATE_NOOP("Messages",
                                     "File: '%1' does not appear to be a Valid Rez File!");
        case MessageId::VoiceArchiveNotOpened:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice cannot be played: %1 could not be opened.");
        case MessageId::VoiceArchiveInvalid:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice cannot be played: %1 is not a valid archive.");
        case MessageId::VoiceNoGameFolder:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice cannot be played: no Vantelle folder is known.");
        case MessageId::VoiceNotInArchive:
            return QT_TRANSLATE_NOOP("Messages", "Voice %1 is not in %2.");
        case MessageId::VoiceTooLarge:
            // The limit is written into the sentence rather than passed as an argument, so
            // changing it means changing this text and its translations. The word "bytes" follows
            // %2, which therefore wants a plain number.
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice '%1' is too large to play: %2 bytes, more than 64 "
                                     "MiB.");
        case MessageId::TempFileNotWritten:
            return QT_TRANSLATE_NOOP("Messages", "Error writing temp File");
        case MessageId::SoundSystemNotStarted:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice '%1' cannot be played: the sound system could not "
                                     "be started.");
        case MessageId::SoundSystemPartMissing:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice '%1' cannot be played: a part of the sound system "
                                     "is missing.");
        case MessageId::SoundPlayerMissing:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice '%1' cannot be played: Jibeloom's sound player "
                                     "could not be loaded, so reinstalling Jibeloom should mend it. "
                                     "The system said: %2");
        case MessageId::VoiceUnreadable:
            return QT_TRANSLATE_NOOP("Messages", "The voice '%1' cannot be read.");
        case MessageId::VoiceNotWav:
            return QT_TRANSLATE_NOOP("Messages", "The voice '%1' is not a WAV file.");
        case MessageId::VoiceCannotPlay:
            return QT_TRANSLATE_NOOP("Messages", "The voice '%1' cannot be played.");
        case MessageId::VoiceDamaged:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Voice %1 cannot be played: its sound data is damaged (%2).");
        case MessageId::VoiceStopped:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The voice '%1' stopped: its sound is damaged, or the sound "
                                     "device failed.");
        case MessageId::NoSoundOutput:
            // No full stop follows %1, because the Output texts below close the sentence
            // themselves or end in the sound system's own words. OutputNoDeviceAnswered nested
            // here gives "No sound output was found, so the voice cannot be heard: no sound device
            // answered."
            return QT_TRANSLATE_NOOP("Messages",
                                     "No sound output was found, so the voice cannot be heard: %1");
        case MessageId::OutputNoDeviceAnswered:
            return QT_TRANSLATE_NOOP("Messages", "no sound device answered.");
        case MessageId::OutputNoSoundServer:
            return QT_TRANSLATE_NOOP("Messages",
                                     "no sound server is running (PulseAudio or PipeWire); start "
                                     "one and try again. The sound system said: %1");
        case MessageId::OutputNoDevice:
            return QT_TRANSLATE_NOOP("Messages",
                                     "no sound output device is connected or turned on; connect or "
                                     "turn on one and try again. The sound system said: %1");
        case MessageId::OutputDeviceBusy:
            return QT_TRANSLATE_NOOP("Messages",
                                     "the sound device is in use by another program; close that "
                                     "program and try again. The sound system said: %1");
        case MessageId::OutputNoDriver:
            return QT_TRANSLATE_NOOP("Messages",
                                     "no sound driver is installed; install the driver of your "
                                     "sound device and try again. The sound system said: %1");
        case MessageId::OutputBadFormat:
            return QT_TRANSLATE_NOOP(
                "Messages",
                "the sound device cannot play this voice's format; choose "
                "another output device and try again. The sound system said: %1");
        case MessageId::OutputFailed:
            return QT_TRANSLATE_NOOP("Messages",
                                     "the sound device failed; check that it is connected and "
                                     "turned on, and try again. The sound system said: %1");
        case MessageId::OutputNotStarted:
            return QT_TRANSLATE_NOOP("Messages",
                                     "the sound system could not be started; try again, or restart "
                                     "the computer.");
        case MessageId::FieldFormat:
            // The Field texts are bare names that fit the parentheses of VoiceDamaged, as in "its
            // sound data is damaged (block size)."
            return QT_TRANSLATE_NOOP("Messages", "format");
        case MessageId::FieldChannels:
            return QT_TRANSLATE_NOOP("Messages", "channels");
        case MessageId::FieldSampleRate:
            return QT_TRANSLATE_NOOP("Messages", "sample rate");
        case MessageId::FieldByteRate:
            return QT_TRANSLATE_NOOP("Messages", "byte rate");
        case MessageId::FieldBlockSize:
            return QT_TRANSLATE_NOOP("Messages", "block size");
        case MessageId::FieldBitsPerSample:
            return QT_TRANSLATE_NOOP("Messages", "bits per sample");
        case MessageId::FieldSamplesPerBlock:
            return QT_TRANSLATE_NOOP("Messages", "samples per block");
        case MessageId::FieldCoefficients:
            return QT_TRANSLATE_NOOP("Messages", "coefficients");
        case MessageId::SubtitleCredit:
            return QT_TRANSLATE_NOOP("Messages", "Subtitles from your copy of Vantelle (%1)");
        case MessageId::FolderHoldsNoGame:
            return QT_TRANSLATE_NOOP("Messages",
                                     "%1 holds no Vantelle game (no %2, no %3). Use it anyway?");
        case MessageId::DeviceFolder:
            return QT_TRANSLATE_NOOP("Messages",
                                     "'%1' is a device path, not a folder on a drive or a network "
                                     "share: it cannot be the Vantelle folder.");
        case MessageId::LocateFolder:
            return QT_TRANSLATE_NOOP("Messages", "Please Locate Your Vantelle Folder");
        case MessageId::InstallInRegistry:
            return QT_TRANSLATE_NOOP("Messages", "Windows registry, %1-bit view");
        case MessageId::InstallInWinePrefix:
            return QT_TRANSLATE_NOOP("Messages", "Wine prefix %1 (%2)");
        case MessageId::NoInstallFound:
            return QT_TRANSLATE_NOOP("Messages", "No installation of Vantelle was found.");
        case MessageId::SettingsNotRegularFile:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The settings file %1 is not a regular file; Jibeloom neither "
                                     "reads the game folder from it nor stores one in it.");
        case MessageId::SettingsLeftAsIs:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The settings file %1 is left as it is: %2. Jibeloom neither "
                                     "reads the game folder from it nor stores one in it.");
        case MessageId::SettingLeftAsIs:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The game folder's setting %1 is left as it is: %2. Jibeloom "
                                     "neither reads the game folder from it nor stores one in it.");
        case MessageId::SettingsNotStored:
            return QT_TRANSLATE_NOOP("Messages",
                                     "Jibeloom could not store the game folder in %1: %2; it is "
                                     "used for this run only.");
        case MessageId::Saved:
            return QT_TRANSLATE_NOOP("Messages", "Taunt Settings Applied to 'Vantelle'!");
        case MessageId::NotSaved:
            return QT_TRANSLATE_NOOP("Messages", "The taunt settings could not be saved.");
        case MessageId::SaveChangesQuestion:
            return QT_TRANSLATE_NOOP("Messages", "Save the changes to your taunts?");
        case MessageId::SlotEmptyLineKept:
            return QT_TRANSLATE_NOOP("Messages", "%1 is empty: its line in %2 was left as it was.");
        case MessageId::SlotNoLine:
            return QT_TRANSLATE_NOOP("Messages", "%1 has no line in %2: its value was not saved.");
        case MessageId::SlotNoVoiceLine:
            return QT_TRANSLATE_NOOP("Messages",
                                     "%1 holds %2, which is no voice line's ID; it was saved as it "
                                     "is.");
        case MessageId::NoVoiceLineWithId:
            return QT_TRANSLATE_NOOP("Messages", "No voice line has the ID %1");
        case MessageId::SlotHoldsValue:
            return QT_TRANSLATE_NOOP("Messages", "%1 holds %2");
        case MessageId::ListedBefore:
            // Joins two pieces, and nested in itself it joins more. For three slots, the first two
            // SlotHoldsValue texts go in here, and the result becomes %1 of NoVoiceLinesQuestion
            // with the third as %2: "A, B and C, which are no voice line's IDs. Save anyway?"
            return QT_TRANSLATE_NOOP("Messages", "%1, %2");
        case MessageId::NoVoiceLineQuestion:
            return QT_TRANSLATE_NOOP("Messages",
                                     "%1, which is no voice line's ID. Save anyway?");
        case MessageId::NoVoiceLinesQuestion:
            return QT_TRANSLATE_NOOP("Messages",
                                     "%1 and %2, which are no voice line's IDs. Save anyway?");
        case MessageId::RewrittenInPlace:
            return QT_TRANSLATE_NOOP("Messages",
                                     "The folder of '%1' cannot be written to, so the file was "
                                     "rewritten in place.");
        case MessageId::OneOtherName:
            // One and several names need separate identifiers because MessageText calls translate
            // without a count, so Qt's own choice of plural forms never comes into play. A count
            // of 1 given to OtherNames would read "1 other names".
            return QT_TRANSLATE_NOOP(
                "Messages", "'%1' had 1 other name (a hard link); it keeps the old content.");
        case MessageId::OtherNames:
            return QT_TRANSLATE_NOOP(
                "Messages", "'%1' had %2 other names (hard links); they keep the old content.");
    }
    // Reached only by a value that is no enumerator, such as a stray number cast to MessageId.
    // Without it the function would run off its end, which is undefined behaviour.
    return "";
}

// The order matters: the source text is translated with its placeholders still in it, since that
// is the form the translation is stored under, and filled afterwards. A translation may put %2
// before %1, because Fill goes by the number and not by position. Without a matching translation,
// translate returns the English text.
QString MessageText(const CMessage& message) {
    QStringList pieces;
    pieces.reserve(static_cast<qsizetype>(message.args.size()));
    for (const CMessageArg& arg : message.args) {
        // Each argument adds exactly one piece, even an empty one. Skipping any would shift the
        // later pieces, and %3 would show what belongs to %4.
        pieces.push_back(ArgText(arg));
    }
    // The names and numbers in `pieces` never go through the translator; nested reasons and slot
    // captions were already translated when ArgText made them.
    return Fill(QCoreApplication::translate(kMessageContext, MessageSource(message.id)), pieces);
}

std::string MessageTextUtf8(const CMessage& message) {
    // toStdString encodes as UTF-8 whatever the system's locale is.
    return MessageText(message).toStdString();
}

QStringList MessageTexts(const std::vector<CMessage>& messages) {
    QStringList texts;
    // The result has one text for each message, so index i in the list belongs to message i; an
    // empty vector gives an empty list.
    texts.reserve(static_cast<qsizetype>(messages.size()));
    for (const CMessage& message : messages) {
        texts.push_back(MessageText(message));
    }
    return texts;
}

QString TauntGroupText(std::size_t slot) {
    // translate takes a C string and reads up to the terminating zero, so the captions in the
    // table must be zero-terminated. at() checks the slot against the table's size instead of
    // reading past it. A caption that the translation lacks in the context "TauntSlots" appears as
    // it is spelled in the table.
    return QCoreApplication::translate("TauntSlots", kTauntSlotCaptions.at(slot).group.data());
}

QString TauntButtonText(std::size_t slot) {
    // The same rules hold as for the group's text: a valid slot, a zero-terminated caption and the
    // same context, which is not the one that messages use.
    return QCoreApplication::translate("TauntSlots",
                                       kTauntSlotCaptions.at(slot).buttonCaption.data());
}

QString TauntSlotCaptionText(std::size_t slot) {
    // Only the template is translated here; the group's name goes in as TauntSlotGroupName gives
    // it. The number is the row stored in the table, not the slot's index. The form of arg() that
    // takes several strings replaces them in one pass, so a "%2" in the name would stay as text.
    // The name "Death Match" and row 1 give "Death Match Taunt 1".
    return QCoreApplication::translate("TauntSlots", kCaptionTemplate)
        .arg(QString::fromStdString(TauntSlotGroupName(slot)),
             QString::number(kTauntSlotCaptions.at(slot).row));
}

}  // namespace jibeloom
