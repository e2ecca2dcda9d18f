/*
 * Turns the program's arguments into a CCommandLine: an action with its game folder, voice or
 * taunts, or an error text in the user's language. The options that Qt's application objects take
 * are dropped first; QCommandLineParser reads the rest, and the values are then checked against
 * the slot and voice line tables. The first problem found ends the work with its message, while
 * the action settled before it stays in the result. The help is built from the same option
 * declarations as the parse. Texts are translated at the moment of the call, so the translations
 * have to be installed before.
 */
#include "cli/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "base/AsciiCase.h"
#include "config/TauntSlots.h"
#include "config/TauntText.h"
#include "front/MessageText.h"
#include "session/SlotTexts.h"
#include "voice/VoiceLineTable.h"

namespace jibeloom {

namespace {

// Our texts (each marked with QT_TRANSLATE_NOOP for lupdate) in the user's
// language, once the application object has the translations; English before.
QString Tr(const char* source) {
    // The context has to be the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing
    // and gives the English source back.
    return QCoreApplication::translate("CommandLine", source);
}

// The same with %1, %2... filled in one pass, as UTF-8.
template <typename... Pieces>
std::string TrUtf8(const char* source, const Pieces&... pieces) {
    // A single arg() call takes all the pieces: with chained calls, a user's text that itself
    // holds "%2" would be filled in by the next piece.
    QString text = Tr(source);
    if constexpr (sizeof...(pieces) > 0) {
        text = text.arg(QString::fromStdString(pieces)...);
    }
    return text.toStdString();
}

// Kept apart from the sentences that use it, so that the help and the error about an unknown slot
// list the same names.
QString SlotNames() {
    return Tr(QT_TRANSLATE_NOOP("CommandLine",
                                "DM0 to DM3, HARM0 to HARM3 and Unity0 to Unity3, or the English "
                                "name, such as \"Death Match 1\""));
}

// Qt's help breaks its lines at any space, a no-break space too ("Fichier
// > Enregistrer"); the descriptions hold this stand-in, which is none to it,
// and the help gives the no-break spaces back.
constexpr char16_t kHeldSpace = u'\uE000';

QString Unbroken(QString text) {
    text.replace(QChar(u'\u00A0'), QChar(kHeldSpace));
    return text;
}

// The options as objects, so that the parse asks the parser about a member and not about a spelled
// name. The descriptions are translated while the members are built, so an object made before the
// translations are there stays English.
struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            Tr(QT_TRANSLATE_NOOP("CommandLine", "Show this help and exit."))};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               Tr(QT_TRANSLATE_NOOP("CommandLine", "Show the version and exit."))};
    QCommandLineOption gameFolder{
        QStringLiteral("game-folder"),
        Tr(QT_TRANSLATE_NOOP("CommandLine",
                             "Use the Vantelle folder DIR for this run, without storing it.")),
        QStringLiteral("DIR")};
    QCommandLineOption list{
        QStringLiteral("list"),
        Tr(QT_TRANSLATE_NOOP(
            "CommandLine",
            "Print the voice list (ID, tab, subtitle; one voice a line) and exit."))};
    QCommandLineOption show{
        QStringLiteral("show"),
        Tr(QT_TRANSLATE_NOOP("CommandLine",
                             "Print the twelve taunts (slot, blank, voice ID) and exit."))};
    // One --set takes one value. The pairs that follow it arrive as positional arguments, and
    // ParseCommandLine joins the two lists.
    QCommandLineOption set{
        QStringLiteral("set"),
        Tr(QT_TRANSLATE_NOOP("CommandLine",
                             "Set taunts and save them as File > Save does; more SLOT=ID may "
                             "follow. SLOT is %1."))
            .arg(SlotNames()),
        QStringLiteral("SLOT=ID")};
    QCommandLineOption play{
        QStringLiteral("play"),
        Tr(QT_TRANSLATE_NOOP("CommandLine",
                             "Play the voice ID from the game's archive to its end, and exit.")),
        QStringLiteral("ID")};
    QCommandLineOption findGames{
        QStringLiteral("find-games"),
        Tr(QT_TRANSLATE_NOOP("CommandLine",
                             "Print every installation of Vantelle found (folder, tab, where it "
                             "was found; one a line) and exit."))};

    explicit Options(QCommandLineParser& parser) {
        parser.setApplicationDescription(
            Tr(QT_TRANSLATE_NOOP("CommandLine",
                                 "Sets the taunts of Vantelle and plays the game's voice lines.\n"
                                 "Without options, the window opens.")));
        // This has to come before addOptions: the parser stores copies, and a description changed
        // later would not reach the help.
        for (QCommandLineOption* option :
             {&help, &version, &gameFolder, &list, &show, &set, &play, &findGames}) {
            option->setDescription(Unbroken(option->description()));
        }
        parser.addOptions({help, version, gameFolder, list, show, set, play, findGames});
        // This shapes the help alone. The parser accepts positional arguments beside any option,
        // so ParseCommandLine itself turns them away without --set.
        parser.addPositionalArgument(
            QStringLiteral("SLOT=ID"),
            Unbroken(Tr(QT_TRANSLATE_NOOP("CommandLine", "More taunts for --set."))),
            QStringLiteral("[SLOT=ID...]"));
    }
};

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// Lower case, blanks around and between words reduced to one.
std::string Normalised(std::string_view name) {
    std::string out;
    bool blank = false;
    for (const char c : name) {
        if (c == ' ' || c == '\t') {
            // A blank is only noted here and written before the next letter. Leading ones find
            // `out` empty and are not noted, trailing ones have no letter after them: "  Death \t
            // Match 1 " becomes "death match 1".
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += LowerAscii(c);
    }
    return out;
}

// The raw bytes of --game-folder's value, where the system gave bytes that
// are no UTF-8 text; nothing when the decoded value is all there is.
std::optional<std::string> RawGameFolder(const std::vector<std::string>& arguments,
                                         const QString& decoded) {
    // The parser hands out decoded text only, so the arguments are walked again for the same
    // option, in both its spellings: "--game-folder DIR" and "--game-folder=DIR". A later one
    // replaces an earlier one, as QCommandLineParser::value() also gives the last.
    constexpr std::string_view kOption = "--game-folder";
    std::optional<std::string> raw;
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view arg = arguments[i];
        // What follows "--" is positional, even when it looks like the option.
        if (arg == "--") {
            break;
        }
        if (arg == kOption && i + 1 < arguments.size()) {
            // The step over the value keeps a folder whose name looks like an option from being
            // read as one.
            raw = arguments[++i];
        } else if (arg.starts_with(kOption) && arg.size() > kOption.size() &&
                   arg[kOption.size()] == '=') {
            raw = std::string(arg.substr(kOption.size() + 1));
        }
    }
    // The bytes count only when they decode to the very value the parser found. If this walk and
    // the parser came to different arguments, the caller falls back on the decoded text.
    if (raw &&
        QString::fromLocal8Bit(raw->data(), static_cast<qsizetype>(raw->size())) == decoded) {
        return raw;
    }
    return std::nullopt;
}

// The unknown options as they were written: "--bogus" (Qt's parser says
// "bogus"), and a group of single letters as the word it came in ("-xq").
std::string UnknownOptions(const QStringList& args, const QStringList& unknown) {
    // Collects the words in the order of the command line, each once, by looking for the parser's
    // bare names in the arguments as written.
    QStringList told;
    const auto tell = [&told](const QString& arg) {
        if (!told.contains(arg)) {
            told.push_back(arg);
        }
    };
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QStringLiteral("--")) {
            break;
        }
        if (arg.startsWith(QStringLiteral("--"))) {
            // The value is cut off: "--bogus=1" is told as "--bogus".
            const QString name = arg.mid(2).section(QLatin1Char('='), 0, 0);
            if (unknown.contains(name)) {
                tell(QStringLiteral("--") + name);
            }
        } else if (arg.size() > 1 && arg.startsWith(QLatin1Char('-'))) {
            const QString letters = arg.mid(1).section(QLatin1Char('='), 0, 0);
            // One unknown letter is enough to tell the whole group, so the search stops there;
            // "-xq" is told once even when both letters are unknown.
            for (const QChar letter : letters) {
                if (unknown.contains(QString(letter))) {
                    tell(QStringLiteral("-") + letters);
                    break;
                }
            }
        }
    }
    if (told.isEmpty()) {
        // Not found as written: the names as the parser gives them.
        for (const QString& name : unknown) {
            tell((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name);
        }
    }
    const std::string list = Utf8(told.join(QStringLiteral(", ")));
    return told.size() == 1
               ? TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "Unknown option: %1."), list)
               : TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "Unknown options: %1."), list);
}

// Qt's own options, as its application objects take them: those of the
// window toolkit and its styles, and those of the X11 window system plug-in.
struct ToolkitOption {
    std::string_view name;  // after the first dash
    // Whether the next argument is the option's value and has to go with it.
    bool takesValue;
};
// Names are compared whole: "-platform xcb" loses both words, while "-platforms" matches nothing
// here and goes on to our parser, which reports it as unknown.
constexpr std::array kToolkitOptions = {
    ToolkitOption{"platform", true},        ToolkitOption{"platformpluginpath", true},
    ToolkitOption{"platformtheme", true},   ToolkitOption{"plugin", true},
    ToolkitOption{"qwindowgeometry", true}, ToolkitOption{"qwindowtitle", true},
    ToolkitOption{"qwindowicon", true},     ToolkitOption{"session", true},
    ToolkitOption{"style", true},           ToolkitOption{"stylesheet", true},
    ToolkitOption{"qmljsdebugger", true},   ToolkitOption{"geometry", true},
    ToolkitOption{"title", true},           ToolkitOption{"icon", true},
    ToolkitOption{"display", true},         ToolkitOption{"name", true},
    ToolkitOption{"visual", true},          ToolkitOption{"reverse", false},
    ToolkitOption{"testability", false},    ToolkitOption{"widgetcount", false},
    ToolkitOption{"qdevel", false},         ToolkitOption{"qdebug", false},
    ToolkitOption{"nograb", false},         ToolkitOption{"dograb", false},
};
// These also take their value after '=' ("-style=Fusion").
constexpr std::array<std::string_view, 3> kToolkitOptionsWithEquals = {"style", "stylesheet",
                                                                       "qmljsdebugger"};

}  // namespace

// Gives the arguments, in their order, without those meant for the toolkit. Our parser does not
// know these and would refuse the whole command line because of them.
std::vector<std::string> WithoutToolkitOptions(const std::vector<std::string>& arguments) {
    std::vector<std::string> kept;
    kept.reserve(arguments.size());
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view arg = arguments[i];
        // The program's name stays whatever it looks like. Anything under three characters, such
        // as "-h", "-" or "--", is passed on too, which also makes arg[1] below valid.
        if (i == 0 || arg.size() < 3 || arg[0] != '-') {
            kept.push_back(arguments[i]);
            continue;
        }
        // Qt reads "--style" as "-style".
        arg.remove_prefix(arg[1] == '-' ? 2 : 1);
        const auto option =
            std::find_if(kToolkitOptions.begin(), kToolkitOptions.end(),
                         [arg](const ToolkitOption& known) { return known.name == arg; });
        if (option != kToolkitOptions.end()) {
            // An option that stands last without its value is dropped alone.
            if (option->takesValue && i + 1 < arguments.size()) {
                ++i;
            }
            continue;
        }
        // Without '=' the name is the whole argument and the sizes are equal, so nothing is
        // dropped here. "-style=Fusion" gives "style" and goes as one word; "--set=DM0=5" gives
        // "set", which is not in the list, and stays.
        const std::string_view name = arg.substr(0, arg.find('='));
        if (name.size() < arg.size() &&
            std::find(kToolkitOptionsWithEquals.begin(), kToolkitOptionsWithEquals.end(), name) !=
                kToolkitOptionsWithEquals.end()) {
            continue;
        }
        // The argument as it came, since `arg` has lost its dashes.
        kept.push_back(arguments[i]);
    }
    return kept;
}

// Tries four spellings of each slot: its name, its key, its group with the row number, and its
// caption. Both sides are normalised, so letter case and the number of blanks do not matter. The
// first slot in storage order that matches is given.
std::optional<std::size_t> FindTauntSlot(std::string_view name) {
    const std::string wanted = Normalised(name);
    for (std::size_t slot = 0; slot < kTauntSlotCount; ++slot) {
        const CTauntSlotInfo& info = kTauntSlots[slot];
        const CTauntSlotCaptions& captions = kTauntSlotCaptions[slot];
        // The cut below takes the first and the last character off, so the table's keys must carry
        // their quotes: an unquoted key would lose two of its own characters, and an empty one
        // would make substr throw.
        std::string key(info.key);
        // The key without its quotes.
        key = key.substr(1, key.size() - 2);
        const std::string group = TauntSlotGroupName(slot);
        const std::string row = std::to_string(captions.row);
        for (const std::string& candidate :
             {std::string(info.name), key, group + " " + row, TauntSlotCaption(slot)}) {
            if (Normalised(candidate) == wanted) {
                return slot;
            }
        }
    }
    return std::nullopt;
}

// Works in stages whose order decides what the user is told: the action, the parser's errors, help
// and version, clashing actions, the folder, stray arguments, and last the values of --play or
// --set. Later stages rely on earlier ones having returned on failure.
CCommandLine ParseCommandLine(const std::vector<std::string>& allArguments) {
#ifdef _WIN32
    // Windows programs answer /? with their help.
    std::vector<std::string> arguments = WithoutToolkitOptions(allArguments);
    // The search ends at "--", after which "/?" is an ordinary argument.
    for (std::size_t i = 1; i < arguments.size() && arguments[i] != "--"; ++i) {
        if (arguments[i] == "/?") {
            arguments[i] = "--help";
        }
    }
#else
    const std::vector<std::string> arguments = WithoutToolkitOptions(allArguments);
#endif
    CCommandLine result;
    QStringList args;
    for (const std::string& arg : arguments) {
        // Bytes that are no text in the local encoding are lost in this step, which is why
        // `arguments` is still needed for the game folder below.
        args.push_back(QString::fromLocal8Bit(arg.data(), static_cast<qsizetype>(arg.size())));
    }
    // The parser takes the first entry for the program's name, and a program can be started with
    // no arguments at all, not even that one.
    if (args.isEmpty()) {
        args.push_back(QStringLiteral("jibeloom"));
    }
    QCommandLineParser parser;
    const Options options(parser);
    // parse() only reports what it finds; process() would print the error or the help itself and
    // end the program.
    const bool parsed = parser.parse(args);

    // The command asked for, also when something else is wrong.
    std::vector<std::pair<ConsoleAction, const char*>> actions;
    // The order of this list, not that of the command line, decides which action counts: "--play 5
    // --list" settles on List, and the error further down names --list before --play. An option
    // given twice is entered once.
    for (const auto& [option, action, name] :
         {std::tuple{&options.list, ConsoleAction::List, "--list"},
          std::tuple{&options.show, ConsoleAction::Show, "--show"},
          std::tuple{&options.set, ConsoleAction::Set, "--set"},
          std::tuple{&options.play, ConsoleAction::Play, "--play"},
          std::tuple{&options.findGames, ConsoleAction::FindGames, "--find-games"}}) {
        if (parser.isSet(*option)) {
            actions.emplace_back(action, name);
        }
    }
    // Help goes before version, and both before the other actions. With none of them the action
    // keeps its initial value.
    if (parser.isSet(options.help)) {
        result.action = ConsoleAction::Help;
    } else if (parser.isSet(options.version)) {
        result.action = ConsoleAction::Version;
    } else if (!actions.empty()) {
        result.action = actions.front().first;
    }

    // Adds the message to what the result holds already, so the caller learns the action together
    // with the error.
    const auto fail = [&result](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // A failed parse without unknown names has another cause, such as an option that lacks its
    // value, and is told in the parser's own words.
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        return fail(unknown.isEmpty() ? Utf8(parser.errorText()) : UnknownOptions(args, unknown));
    }
    // Returning here lets "--help --list --show" give the help in spite of the two actions. An
    // unknown option has already failed above, even beside --help.
    if (result.action == ConsoleAction::Help || result.action == ConsoleAction::Version) {
        return result;
    }
    if (actions.size() > 1) {
        return fail(TrUtf8(QT_TRANSLATE_NOOP("CommandLine",
                                             "Choose one of --list, --show, --set, --play and "
                                             "--find-games, not %1 and %2."),
                           std::string(actions[0].second), std::string(actions[1].second)));
    }

    if (parser.isSet(options.gameFolder)) {
        const QString folder = parser.value(options.gameFolder);
        // "--game-folder=" parses without error and counts as set, so the empty value has to be
        // caught here.
        if (folder.isEmpty()) {
            return fail(TrUtf8(QT_TRANSLATE_NOOP(
                "CommandLine", "--game-folder needs the Vantelle folder's name.")));
        }
        // The walk gets the arguments already freed of toolkit options, the same words the parser
        // saw.
        result.gameFolder = RawGameFolder(arguments, folder).value_or(Utf8(folder));
    }

    const QStringList extra = parser.positionalArguments();
    // A pair without the option in front, as in "jibeloom DM0=5", ends here rather than being
    // ignored.
    if (result.action != ConsoleAction::Set && !extra.isEmpty()) {
        return fail(TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "Unexpected argument '%1'."),
                           Utf8(extra.front())));
    }

    if (result.action == ConsoleAction::Play) {
        const std::string id = Utf8(parser.value(options.play));
        // The form is checked before the table, so that text which is no ID at all gets a message
        // of its own.
        if (!IsVoiceIdText(id)) {
            return fail(
                TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "--play %1: '%1' is not a voice ID."), id));
        }
        if (!CVoiceLineTable::BuiltIn().IsVoiceLineId(id)) {
            return fail(MessageTextUtf8(NoVoiceLineMessage(id)) + ".");
        }
        // atoi reports no errors, so this line has to stay behind both checks.
        result.playId = std::atoi(id.c_str());
    }

    if (result.action == ConsoleAction::Set) {
        // For each slot, the pair that set it, as typed. With "DM0=1 dm0=2" the second finds the
        // first here, and the error can quote it.
        std::array<std::optional<std::string>, kTauntSlotCount> given;
        // The values of --set come first and the positional pairs after them, so "--set DM0=1
        // DM1=2 --set DM2=3" is handled as DM0, DM2, DM1. That changes no outcome of a valid
        // command, as a slot can be given only once.
        for (const QString& pair : parser.values(options.set) + extra) {
            const std::string text = Utf8(pair);
            // The cut is at the first '=': "DM0=1=2" gives the slot "DM0" and the ID "1=2", which
            // then has to pass the ID check.
            const std::size_t equals = text.find('=');
            if (equals == std::string::npos) {
                return fail(
                    TrUtf8(QT_TRANSLATE_NOOP("CommandLine",
                                             "--set %1: give a slot and a voice ID as SLOT=ID."),
                           text));
            }
            const std::string name = text.substr(0, equals);
            const std::string id = text.substr(equals + 1);
            const std::optional<std::size_t> slot = FindTauntSlot(name);
            if (!slot) {
                return fail(TrUtf8(QT_TRANSLATE_NOOP("CommandLine",
                                                     "--set %1: there is no taunt slot '%2'. The "
                                                     "slots are %3."),
                                   text, name, Utf8(SlotNames())));
            }
            if (!IsVoiceIdText(id)) {
                return fail(
                    TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "--set %1: '%2' is not a voice ID."),
                           text, id));
            }
            // Unlike the window, which keeps what the file may hold already,
            // nothing new names a voice line that does not exist.
            if (!CVoiceLineTable::BuiltIn().IsVoiceLineId(id)) {
                return fail(MessageTextUtf8(NoVoiceLineMessage(id)) + " (" + text + ").");
            }
            if (given[*slot]) {
                return fail(
                    TrUtf8(QT_TRANSLATE_NOOP("CommandLine", "--set %1: %2 is already set by %3."),
                           text, std::string(kTauntSlots[*slot].name), *given[*slot]));
            }
            given[*slot] = text;
            // Pairs are entered as they pass, so a result that carries an error can still hold
            // those before the bad one.
            result.sets.emplace_back(*slot, id);
        }
    }
    return result;
}

// Lets a parser that has parsed nothing lay out the help from the declared options, then adds the
// exit statuses, which Qt has no place for. The held spaces can be turned back only after
// helpText() has broken the lines. On Windows the program's name in the usage line is shortened as
// well.
std::string CommandLineHelp() {
    QCommandLineParser parser;
    const Options options(parser);
    QString help = parser.helpText().replace(QChar(kHeldSpace), QChar(u'\u00A0'));
#ifdef _WIN32
    // Qt names the program as the system started it, often by its whole path
    // and with its extension; cmd and PowerShell users type "Jibeloom".
    const QStringList args = QCoreApplication::arguments();
    // An empty name would be found at position 0, and the short name would be put in front of the
    // help.
    if (!args.isEmpty() && !args.front().isEmpty()) {
        const QFileInfo program(args.front());
        const QString suffix = program.suffix().toLower();
        // Only these two endings are dropped: "jibeloom.exe" becomes "jibeloom", while
        // "jibeloom.v2" stays whole. completeBaseName() takes off just the last ending, so
        // "jibeloom.1.exe" gives "jibeloom.1".
        const QString typed = suffix == QStringLiteral("com") || suffix == QStringLiteral("exe")
                                  ? program.completeBaseName()
                                  : program.fileName();
        const qsizetype end = help.indexOf(QLatin1Char('\n'));
        const qsizetype at = help.indexOf(args.front());
        // Only a hit in the first line, where Qt puts the usage, is replaced; the same letters in
        // a description below are left alone. Without any line break the whole text counts as that
        // line.
        if (at >= 0 && (end < 0 || at < end)) {
            help.replace(at, args.front().size(), typed);
        }
    }
#endif
    // The English text is also the key to its translations: after a change here it is shown in
    // English until they are updated.
    return Utf8(help) + "\n" +
           Utf8(Tr(QT_TRANSLATE_NOOP(
               "CommandLine",
               "Exit status: 0 done, 1 the output could not be written, 2 wrong arguments,\n"
               "3 no game folder (for --find-games: no installation found), 4 the taunts were not\n"
               "saved, 5 the taunts could not be read, 6 the voice could not be played.\n")));
}

}  // namespace jibeloom
