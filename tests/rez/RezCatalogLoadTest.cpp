// Loading an archive: the header check, the walk of the listings, and what
// happens to the catalogue when a load fails.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#ifdef _WIN32
#include <random>
#endif
#include <string>
#include <vector>

#include "RezHarness.h"
#include "fixtures/RezWriter.h"
#include "rez/ListingReader.h"
#include "rez/RezFormat.h"

namespace jibeloom {
namespace {

using test::kDamaged;
using test::kNotRez;
using test::RezHarness;
using Files = std::vector<std::string>;

// The directory has to be called "Voice" for its resources to count as voices. The order of adding
// fixes their places in the catalogue: 10001 is found at 0 and 10002 at 1, which is why later
// tests look for 1 to see that this archive is still loaded.
std::vector<std::uint8_t> TwoVoices(RezWriter::Signature signature = RezWriter::Signature::RezMgr) {
    RezWriter w(signature);
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 1));
    w.AddResource(voice, "10002", "WAV", test::Bytes(20, 2));
    return w.Build();
}

TEST(RezHeader, SignaturesAreCheckedByteForByte) {
    auto winRez = TwoVoices(RezWriter::Signature::WinRez);
    // The fill starts after the eight signature bytes and ends at byte 126, so whatever Build
    // wrote from byte 127 on stays intact and the listing can still be found.
    std::fill(winRez.begin() + 8, winRez.begin() + 127, 'x');  // the rest of the text block is free
    auto lowerCase = TwoVoices();
    // Index 5 counts the two line-break bytes first: 0 and 1 are "\r\n", 2 to 4 are "Rez", 5 is
    // the "M".
    lowerCase[5] = 'm';  // "\r\nRezmgr"
    const std::vector<std::uint8_t> shortFile = {'\r', '\n', 'R', 'e', 'z'};

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    } cases[] = {
        {"RezMgr", TwoVoices(), true},
        {"WinRez, any text after it", winRez, true},
        {"letter case differs", lowerCase, false},
        {"shorter than a signature", shortFile, false},
        {"empty file", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RezHarness h;
        h.WriteAndLoad(c.bytes);
        if (c.accepted) {
            EXPECT_TRUE(h.messages.empty());
            // ASSERT rather than EXPECT, because the lines below dereference the optional root.
            ASSERT_TRUE(h.catalog.Root());
            EXPECT_EQ(h.catalog.Root()->m_nID, 0);
            EXPECT_EQ(h.catalog.Root()->m_nParent, -1);
            // The root carries the archive's file name without its extension, not a name stored in
            // the archive.
            EXPECT_EQ(h.catalog.Root()->m_strName, "Vantelle2");
            EXPECT_EQ(h.Files(), (Files{"10001.WAV", "10002.WAV"}));
        } else {
            // A refused signature gives exactly one message and leaves no root at all, unlike a
            // damaged archive, which keeps a root.
            EXPECT_EQ(h.messages, std::vector<std::string>{kNotRez});
            EXPECT_FALSE(h.catalog.Root());
            EXPECT_EQ(h.Find("10001.wav"), -1);
        }
    }
}

TEST(RezHeader, SignatureWithoutTheRestOfTheHeaderIsDamaged) {
    const auto full = TwoVoices();
    RezHarness h;
    // A cut at 100 bytes leaves the signature whole but ends the file inside the text block. The
    // file is therefore taken for an archive, and the failure is reported as damage, with a root
    // but no files.
    h.WriteAndLoad({full.begin(), full.begin() + 100});
    EXPECT_EQ(h.messages, std::vector<std::string>{kDamaged});
    EXPECT_TRUE(h.catalog.Root());
    EXPECT_TRUE(h.Files().empty());
}

TEST(RezHeader, EmptyArchiveOfHeaderOnlyLoadsQuietly) {
    RezWriter w;
    const auto bytes = w.Build();
    // Checks the premise of the test: an archive without entries ends right after its header. The
    // read that follows the text block then meets the end of the file early, and that alone must
    // not be reported as damage.
    ASSERT_EQ(bytes.size(),
              rez::kHeaderSize);  // shorter than the 44-byte read after the text block
    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_TRUE(h.messages.empty());
    EXPECT_TRUE(h.catalog.Root());
}

TEST(RezLoad, FindsTheArchiveInAnyLetterCaseAndJoinsPaths) {
    RezHarness h;
    // The name on disk is all capitals while the loader is given just the folder, so on a file
    // system that tells letter case apart the file has to be found by a search that ignores it.
    h.Write(TwoVoices(), "VANTELLE2.REZ");
    h.Load(h.dir.str());  // no separator at the end
    EXPECT_TRUE(h.messages.empty());
    // Also where file names ignore letter case themselves: the name as on disk.
    EXPECT_EQ(h.catalog.ArchivePath(), h.Path("VANTELLE2.REZ"));
    EXPECT_EQ(h.catalog.Root().value().m_strName, "VANTELLE2");
    EXPECT_EQ(h.Files().size(), 2u);

    // The same folder with a separator at the end. The harness gathers messages over all its
    // loads, so the check below covers both of them.
    h.Load(h.dir.str() + "/");
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.Files().size(), 2u);  // reloading replaces, never doubles
}

TEST(RezLoad, FailedOpenKeepsTheCatalogueButTakesTheNewPath) {
    RezHarness h;
    h.WriteAndLoad(TwoVoices());
    const test::TempDir elsewhere;
    // The new folder is empty, so the open fails. From here the path and the contents belong to
    // different archives: ArchivePath names the missing file while Find still answers from the
    // archive loaded before.
    h.Load(elsewhere.str());
    const std::string missing = elsewhere.str("Vantelle2.rez");
    EXPECT_EQ(h.messages,
              std::vector<std::string>{"Error opening: " + missing + " (does not exist)"});
    EXPECT_EQ(h.catalog.ArchivePath(), missing);
    EXPECT_EQ(h.Find("10002.wav"), 1);

    // A folder of that name is no archive either.
    std::filesystem::create_directory(missing);
    h.Load(elsewhere.str());
    // Two messages, one from each failed load, since the harness does not clear them in between.
    EXPECT_EQ(h.messages.size(), 2u);
    EXPECT_EQ(h.Find("10002.wav"), 1);

    // A rejected header empties it.
    h.Write({'n', 'o', 'p', 'e'});
    // Loads from the harness's own folder again, where the four bytes just written have replaced
    // the good archive. This file can be opened, so the old contents are given up before the
    // signature is refused, and no root is left.
    h.Load();
    EXPECT_FALSE(h.catalog.Root());
    EXPECT_EQ(h.Find("10002.wav"), -1);
}

// The report says what the load found; its messages are those shown above.
TEST(RezLoad, ReportGivesTheOutcomeAndWhatWasFound) {
    using Outcome = RezLoadReport::Outcome;
    RezWriter w;
    // A DLL in the root is what the report counts as a module; the two WAV resources under "Voice"
    // are its voices.
    w.AddResource(w.Root(), "Text", "DLL", test::Bytes(4, 1));
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 1));
    w.AddResource(voice, "10002", "WAV", test::Bytes(20, 2));
    RezWriter::Layout layout;
    const auto good = w.Build(&layout);
    auto damaged = good;
    // The layout lists resources in the order they were added: 0 is the DLL, 1 is 10001 and 2 is
    // 10002. Spoiling the entry of 10002 costs that voice alone, so the damaged case expects one
    // voice and one module.
    test::PatchLE32(damaged, layout.resources[2].entryPos, 7);  // the last entry's type word

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool write;
        Outcome outcome;
        std::size_t voices, modules;
        std::vector<std::string> messages;
    } cases[] = {
        {"whole", good, true, Outcome::Loaded, 2, 1, {}},
        {"damaged", damaged, true, Outcome::Damaged, 1, 1, {kDamaged}},
        {"not an archive", {'n', 'o'}, true, Outcome::NotAnArchive, 0, 0, {kNotRez}},
        {"missing", {}, false, Outcome::CannotOpen, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, since a failed open keeps the earlier catalogue: with a
        // shared one, the "missing" case would still hold voices of the case before and the
        // comparison with VoiceCount would fail.
        RezHarness h;
        if (c.write) {
            h.Write(c.bytes);
        }
        const RezLoadReport report = h.catalog.LoadArchive(h.dir.str());
        EXPECT_EQ(report.outcome, c.outcome);
        EXPECT_EQ(report.archivePath, h.Path());
        EXPECT_EQ(report.voices, c.voices);
        EXPECT_EQ(report.modules, c.modules);
        EXPECT_EQ(report.voices, h.catalog.VoiceCount());
        if (c.write) {
            EXPECT_EQ(English(report.messages), c.messages);
        } else {
            EXPECT_EQ(English(report.messages),
                      std::vector<std::string>{"Error opening: " + h.Path() + " (does not exist)"});
        }
    }
}

// A load that cannot open the archive names the cause, and playing from it
// then says that the archive, not the voice, is missing.
TEST(RezLoad, FailedOpenSaysWhyAndPlayingSaysTheArchiveCouldNotBeOpened) {
    namespace fs = std::filesystem;
    RezHarness h;
    // Before the first load there is no folder to speak of, so the message is the one for a
    // missing folder. The same harness is used again at the end of the test, going straight from
    // this state to a refused archive.
    EXPECT_EQ(English(h.catalog.NoArchiveMessage()), English(CRezCatalog::NoFolderPlayMessage()));
    const std::string cannotOpen = "The voice cannot be played: Vantelle2.rez could not be opened.";
    struct Case {
        const char* what;
        // Puts the obstacle into the given empty folder and returns the folder to load, which need
        // not be the same one: the case of the long name returns a subfolder that is never
        // created.
        std::function<std::string(const test::TempDir& folder)> make;  // gives the folder to load
        const char* reason;
        bool posixOnly;
    };
    // The reasons are the loader's own wording for the system's errors. The folder name of 300
    // characters is beyond the 255 bytes that the usual Linux file systems allow for one name, so
    // the lookup fails for its length and not because the folder is missing.
    const Case cases[] = {
        {"missing", [](const test::TempDir& d) { return d.str(); }, "does not exist", false},
        {"a folder in its place",
         [](const test::TempDir& d) {
             fs::create_directory(d.path() / "Vantelle2.rez");
             return d.str();
         },
         "not a regular file", false},
        {"a name too long", [](const test::TempDir& d) { return d.str(std::string(300, 'x')); },
         "name too long", true},
        {"a link to itself",
         [](const test::TempDir& d) {
             // The target is relative and so is looked up in the link's own folder, where it is
             // the link itself. Following it never ends, and the system gives up with its error
             // for too many links.
             fs::create_symlink("Vantelle2.rez", d.path() / "Vantelle2.rez");
             return d.str();
         },
         "too many symbolic links", true},
        {"closed to reading",
         [](const test::TempDir& d) {
             // The stream is a temporary, closed at the end of this statement, so the file is
             // complete before its permissions are taken away.
             std::ofstream(d.path() / "Vantelle2.rez") << "x";
             fs::permissions(d.path() / "Vantelle2.rez", fs::perms::none);
             return d.str();
         },
         "permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef _WIN32
        if (c.posixOnly) {
            continue;  // no symbolic links or permission bits there, and longer names
        }
#else
        // The case is recognised by its text, so a change of its name in the table has to be made
        // here as well, or the test fails when run as root.
        if (std::string(c.what) == "closed to reading" && ::geteuid() == 0) {
            continue;  // permissions do not bind root
        }
#endif
        RezHarness fresh;
        // A good archive is loaded first so that there are voices that could be played. The
        // message is empty after it, which shows that the one checked at the end comes from the
        // failed load.
        fresh.WriteAndLoad(TwoVoices());
        EXPECT_EQ(English(fresh.catalog.NoArchiveMessage()), "");
        const test::TempDir elsewhere;
        const std::string folder = c.make(elsewhere);
        const RezLoadReport report = fresh.Load(folder);
        EXPECT_EQ(report.outcome, RezLoadReport::Outcome::CannotOpen);
        EXPECT_EQ(English(report.messages),
                  std::vector<std::string>{"Error opening: " + report.archivePath + " (" +
                                           c.reason + ")"});
        // The voices of the earlier archive are not played from this one.
        EXPECT_EQ(English(fresh.catalog.NoArchiveMessage()), cannotOpen);
    }
    // Two bytes can be opened but are no archive, so the message for playing changes from "could
    // not be opened" to "is not a valid archive".
    h.Write({'n', 'o'});
    h.Load();
    EXPECT_EQ(English(h.catalog.NoArchiveMessage()),
              "The voice cannot be played: Vantelle2.rez is not a valid archive.");
}

TEST(RezLoad, ControlCharactersOfThePathAreShownEscaped) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows allows no control characters in file names";
#endif
    RezHarness h;
    const test::TempDir elsewhere;
    // The hexadecimal escape ends at the bracket, which is no hex digit, so the name holds one ESC
    // byte followed by "[31mred", a line break and "line". The message must show the ESC as the
    // four characters \x1b and the line break as \n, so that neither acts on a terminal.
    const std::string folder = elsewhere.str("\x1b[31mred\nline");
    // The folder has to exist, so that the archive inside it is what is missing.
    std::filesystem::create_directory(folder);
    h.Load(folder);
    EXPECT_EQ(h.messages, std::vector<std::string>{"Error opening: " + elsewhere.str() +
                                                   "/\\x1b[31mred\\nline/Vantelle2.rez"
                                                   " (does not exist)"});
}

// Whatever stands in the archive's place that is not a regular file is refused
// without being opened for reading: a FIFO would block the open, a device
// would be read for ever. Loads `folder`, where such a thing stands at `path`,
// and expects the refusal at once and the previous catalogue kept; a load that
// waits all the same is let go by `release`, so that the test can end.
void ExpectRefusedWithoutWaiting(const std::string& what, const std::string& folder,
                                 const std::string& path, const std::function<void()>& release) {
    RezHarness h;
    h.WriteAndLoad(TwoVoices());
    // The load runs on a thread of its own and works on `h` by reference. Nothing here may touch
    // `h` until the future is ready, and the future is declared after `h`, so it is destroyed, and
    // waited for, first.
    auto load = std::async(std::launch::async, [&] { h.Load(folder); });
    if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Records the failure and goes on, as the blocked thread still has to be released.
        // Returning at once would hang in the future's destructor, which waits for a task started
        // by std::async.
        ADD_FAILURE() << "the load waits on the " << what;
        release();
        load.wait();
        return;
    }
    EXPECT_EQ(h.messages,
              std::vector<std::string>{"Error opening: " + path + " (not a regular file)"});
    EXPECT_EQ(h.Find("10002.wav"), 1);  // the previous catalogue stays
}

#ifndef _WIN32
// `make` puts something at `path`, the archive's place. `fifo` is a second free name in the same
// folder, for cases where the thing at `path` is a link that needs a target.
struct InPlace {
    const char* what;
    std::function<void(const std::string& path, const std::string& fifo)> make;
};

// Each made in the archive's place in a folder of its own, then loaded.
void ExpectEachRefusedWithoutWaiting(const std::vector<InPlace>& cases) {
    namespace fs = std::filesystem;
    for (const InPlace& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDir elsewhere;
        const std::string path = elsewhere.str("Vantelle2.rez");
        const std::string fifo = elsewhere.str("pipe");
        c.make(path, fifo);
        // Kept outside the callback so that the descriptor stays open until the released load has
        // finished. It stays -1 when the load never had to be released.
        int writer = -1;
        ExpectRefusedWithoutWaiting(c.what, elsewhere.str(), path, [&] {
            // A writer lets the blocked open return.
            writer = ::open(fs::exists(fifo) ? fifo.c_str() : path.c_str(), O_RDWR);
        });
        if (writer >= 0) {
            ::close(writer);
        }
    }
}
#endif

TEST(RezLoad, NoRegularFileIsRefusedWithoutWaiting) {
    {
        SCOPED_TRACE("folder");
        const test::TempDir elsewhere;
        const std::string path = elsewhere.str("Vantelle2.rez");
        std::filesystem::create_directory(path);
        // The release does nothing, because opening a folder does not block.
        ExpectRefusedWithoutWaiting("folder", elsewhere.str(), path, [] {});
    }
#ifdef _WIN32
    // Pipes there have a namespace of their own, which a game folder can name.
    // Opening one does not wait: the check of what was opened refuses it. A
    // few instances, as looking for the file may take one.
    SCOPED_TRACE("named pipe");
    // Pipe names are shared by the whole machine, unlike the temporary folders of the other cases,
    // so a random number keeps test programs running side by side apart.
    std::random_device random;
    const std::string folder = "\\\\.\\pipe\\jibeloom-t." + std::to_string(random());
    const std::string path = folder + "\\Vantelle2.rez";
    std::vector<HANDLE> pipes;
    for (int i = 0; i < 4; ++i) {
        // Outbound means that the server end writes, so the loader's open for reading is one that
        // the pipe would grant; the refusal has to come from the loader's own check.
        const HANDLE pipe = CreateNamedPipeA(path.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE,
                                             PIPE_UNLIMITED_INSTANCES, 0, 0, 0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << GetLastError();
        pipes.push_back(pipe);
    }
    ExpectRefusedWithoutWaiting("named pipe", folder, path, [&] {
        for (const HANDLE pipe : pipes) {
            DisconnectNamedPipe(pipe);  // fails a read that waits on it
        }
    });
    // Closed after the load is over, since a pipe's name disappears with its last handle and the
    // load would then report a missing file instead.
    for (const HANDLE pipe : pipes) {
        CloseHandle(pipe);
    }
#else
    ExpectEachRefusedWithoutWaiting({{"FIFO", [](const std::string& path, const std::string&) {
                                          mkfifo(path.c_str(), 0600);
                                      }}});
#endif
}

TEST(RezLoad, LinkToAFifoOrADeviceIsRefusedWithoutWaiting) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no FIFOs in folders for a link to lead to, nor device files";
#else
    namespace fs = std::filesystem;
    ExpectEachRefusedWithoutWaiting({
        {"link to a FIFO",
         [](const std::string& path, const std::string& fifo) {
             // The FIFO gets the second name and the archive's name is a link to it. The refusal
             // therefore depends on the type of what the link leads to, not on the link itself.
             mkfifo(fifo.c_str(), 0600);
             fs::create_symlink(fifo, path);
         }},
        {"link to an endless device",
         [](const std::string& path, const std::string&) {
             fs::create_symlink("/dev/zero", path);
         }},
    });
#endif
}

TEST(RezWalk, EntriesKeepPositionSizeAndStoredValues) {
    RezWriter w;
    w.SetTime(1234);
    const auto voice = w.AddDirectory(w.Root(), "Voice");
    w.AddResource(voice, "10001", "WAV", test::Bytes(10, 1));
    w.AddResource(voice, "10002", "WAV", test::Bytes(20, 2));
    RezWriter::Layout layout;
    RezHarness h;
    h.WriteAndLoad(w.Build(&layout));
    ASSERT_EQ(h.catalog.VoiceCount(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const RezVoice v = h.catalog.VoiceAt(i);
        // The archive holds nothing but the two voices, so resource i of the layout is voice i of
        // the catalogue. The same holds for the ID, which the writer counts from 0 over the
        // resources.
        EXPECT_EQ(v.position, layout.resources[i].dataPos);
        EXPECT_EQ(v.time, 1234u);
        EXPECT_EQ(v.id, i);
        EXPECT_EQ(v.type, "WAV");
    }
    EXPECT_EQ(h.catalog.VoiceAt(0).size, 10u);
    EXPECT_EQ(h.catalog.VoiceAt(1).size, 20u);
}

// Which resources count as voices: those whose own directory is "Voice".
TEST(RezWalk, EachResourceIsJudgedByItsOwnDirectory) {
    using Order = RezWriter::Order;
    // The expected names are in catalogue order, which follows the walk through the listings and
    // not the order in which `build` adds things.
    struct Case {
        const char* what;
        Order order;
        std::function<void(RezWriter&)> build;
        Files expected;
    } cases[] = {
        {"letter case of the directory name is ignored",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddResource(w.AddDirectory(w.Root(), "VOICE"), "1", "WAV", {});
             w.AddResource(w.AddDirectory(w.Root(), "voice"), "2", "WAV", {});
         },
         {"1.WAV", "2.WAV"}},
        {"empty type gives the bare name; every type counts",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto v = w.AddDirectory(w.Root(), "Voice");
             w.AddResource(v, "bare", "", {});
             w.AddResource(v, "tune", "OGG", {});
             w.AddResource(v, "four", "TEXT", {});
         },
         {"bare", "tune.OGG", "four.TEXT"}},
        {"the longest name keeps its type",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             // The full name comes to 259 characters, 255 and ".WAV", so a buffer sized for the
             // name alone would lose the type.
             w.AddResource(w.AddDirectory(w.Root(), "Voice"), std::string(255, 'n'), "WAV", {});
         },
         {std::string(255, 'n') + ".WAV"}},
        {"resources of the root and of other directories are not voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddResource(w.Root(), "root", "WAV", {});
             // "Voices" merely begins with the wanted name; the comparison takes the whole of it.
             w.AddResource(w.AddDirectory(w.Root(), "Voices"), "other", "WAV", {});
         },
         {}},
        {"a parent's resources after its Voice subdirectory are not voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             // The listing of "Sound" goes on with "parent" after the walk comes back from
             // "Voice". A walk that remembered just the last directory entered would count it as a
             // voice.
             const auto sound = w.AddDirectory(w.Root(), "Sound");
             w.AddResource(w.AddDirectory(sound, "Voice"), "v", "WAV", {});
             w.AddResource(sound, "parent", "WAV", {});
         },
         {"v.WAV"}},
        {"a Voice directory's resources after another subdirectory are voices",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto voice = w.AddDirectory(w.Root(), "Voice");
             // The reverse of the case before: coming back from "Other", the walk must know that
             // it is in "Voice" again, or v1 and v2 are lost.
             w.AddResource(w.AddDirectory(voice, "Other"), "o", "WAV", {});
             w.AddResource(voice, "v1", "WAV", {});
             w.AddResource(voice, "v2", "WAV", {});
         },
         {"v1.WAV", "v2.WAV"}},
        {"resources before subdirectories: the whole listing is read",
         Order::ResourcesFirst,
         [](RezWriter& w) {
             const auto other = w.AddDirectory(w.Root(), "Other");
             w.AddResource(other, "o", "WAV", {});
             const auto voice = w.AddDirectory(other, "Voice");
             w.AddResource(voice, "v1", "WAV", {});
             // Added between v1 and v2 but expected last: with resources first, the listing of
             // "Voice" gives v1 and v2 before its subdirectory is entered.
             w.AddResource(w.AddDirectory(voice, "Voice"), "inner", "WAV", {});
             w.AddResource(voice, "v2", "WAV", {});
         },
         {"v1.WAV", "v2.WAV", "inner.WAV"}},
        {"empty directories are skipped, the listing goes on; depth first",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             w.AddDirectory(w.Root(), "Voice");
             const auto a = w.AddDirectory(w.Root(), "A");
             w.AddResource(w.AddDirectory(a, "Voice"), "a", "WAV", {});
             // A third directory of the root, after the empty "Voice" and after "A". "A" is walked
             // to its end first, so a.WAV comes before b.WAV.
             w.AddResource(w.AddDirectory(w.Root(), "Voice"), "b", "WAV", {});
         },
         {"a.WAV", "b.WAV"}},
        {"descriptions and keys are read as laid out",
         Order::DirectoriesFirst,
         [](RezWriter& w) {
             const auto v = w.AddDirectory(w.Root(), "Voice");
             // Descriptions and keys vary in length and stand between one entry and the next. A
             // wrong length for any of them would put the reader in the wrong place for the entry
             // that follows, so the list of names also checks that they are skipped correctly.
             w.AddResource(v, "10001", "WAV", test::Bytes(3, 0), "first line", {1, 2, 3});
             w.AddResource(v, "10002", "WAV", {}, std::string(300, 'd'), {});
             w.AddResource(v, "10003", "WAV", {}, "", std::vector<std::uint32_t>(100, 0));
             w.AddResource(v, "10004", "WAV", {}, std::string(100000, 'x'),
                           {1});  // past one buffer
             w.AddResource(v, "10005", "WAV", {});
         },
         {"10001.WAV", "10002.WAV", "10003.WAV", "10004.WAV", "10005.WAV"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter w;
        w.SetOrder(c.order);
        c.build(w);
        RezHarness h;
        h.WriteAndLoad(w.Build());
        EXPECT_TRUE(h.messages.empty());
        EXPECT_EQ(h.Files(), c.expected);
    }
}

TEST(RezWalk, DirectoryNamesAreReadWhateverTheHeaderSays) {
    auto bytes = TwoVoices();
    // The header's fields are 4-byte words after the text block, and the constant is the index of
    // one of them. Zero there claims that no directory name has any length, yet "Voice" must still
    // be read in full.
    test::PatchLE32(bytes, rez::kTextBlockSize + 4 * rez::kLargestDirNameSize, 0);
    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_TRUE(h.messages.empty());
    EXPECT_EQ(h.Files(), (Files{"10001.WAV", "10002.WAV"}));
}

TEST(RezWalk, ListingsLongerThanOneReadBufferAreReadWhole) {
    RezWriter w;
    const auto v = w.AddDirectory(w.Root(), "Voice");
    // Descriptions come with every third entry and the number of keys runs from 0 to 3, so entries
    // differ in length and the ends of the read buffer fall at different points within them.
    for (int i = 0; i < 4000; ++i) {  // about 170 KiB of listing
        w.AddResource(v, std::to_string(10000 + i), "WAV", {}, i % 3 ? "" : "said loudly",
                      std::vector<std::uint32_t>(static_cast<std::size_t>(i % 4), 7));
    }
    RezWriter::Layout layout;
    RezHarness h;
    h.WriteAndLoad(w.Build(&layout));
    // Makes sure that the listing really spans more than two windows; if the window grew, the test
    // would otherwise pass without a refill in the middle.
    ASSERT_GT(layout.directories[v].listingSize, 2 * ListingReader::kWindowSize);
    EXPECT_TRUE(h.messages.empty());
    ASSERT_EQ(h.Files().size(), 4000u);
    EXPECT_EQ(h.Files().back(), "13999.WAV");
}

// Every voice keeps its name and values, in a catalogue of tens of thousands
// and in a small one of a large file alike.
TEST(RezWalk, EveryVoiceKeepsItsNameAndValuesWhateverTheCatalogueSize) {
    struct Case {
        const char* what;
        int directories, voices;
        std::size_t padding;  // data of a resource that is no voice
    } cases[] = {
        {"70,000 voices in seven listings", 7, 10000, 0},
        {"a few voices in a large file", 1, 5, 8u << 20},
    };
    const char* const types[] = {"", "W", "AV", "WAV", "TEXT"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RezWriter w;
        // This resource is added first and so takes ID 0 and the first place in the layout. Voice
        // i is therefore resource i + 1 in the checks below.
        w.AddResource(w.AddDirectory(w.Root(), "Music"), "pad", "RAW",
                      std::vector<std::uint8_t>(c.padding, 1));
        Files expected;
        for (int d = 0; d < c.directories; ++d) {
            const auto voice = w.AddDirectory(w.Root(), "Voice");
            for (int i = 0; i < c.voices; ++i) {
                // Counts on across the directories, so names never repeat and Find has one right
                // answer. For example, n = 16 gives "16", one 'q' and type "W", that is "16q.W",
                // with one byte of data.
                const int n = d * c.voices + i;
                // Names of 1 to 20 characters, and every length of type.
                const std::string name =
                    std::to_string(n) +
                    std::string(static_cast<std::size_t>(n % 15), static_cast<char>('a' + n % 26));
                const std::string type = types[n % 5];
                w.AddResource(voice, name, type, test::Bytes(n % 3, 1));
                expected.push_back(type.empty() ? name : name + "." + type);
            }
        }
        RezWriter::Layout layout;
        RezHarness h;
        h.WriteAndLoad(w.Build(&layout));
        EXPECT_TRUE(h.messages.empty());
        // Must hold before the loop below, which uses positions in `expected` to ask the catalogue
        // for voices.
        ASSERT_EQ(h.Files(), expected);
        // Takes about a hundred samples at most: 70,000 voices give a step of 722 and 97 samples,
        // five voices a step of 1 and so all of them.
        for (std::size_t i = 0; i < expected.size(); i += expected.size() / 97 + 1) {
            const RezVoice v = h.catalog.VoiceAt(i);
            EXPECT_EQ(v.position, layout.resources[i + 1].dataPos);
            EXPECT_EQ(v.size, i % 3);
            EXPECT_EQ(v.id, i + 1);
            EXPECT_EQ(v.type, types[i % 5]);
            EXPECT_EQ(h.Find(expected[i]), static_cast<int>(i));
        }
        // The steps can miss the end: with 70,000 voices the last sample is 69312, so the final
        // voice is looked up separately.
        EXPECT_EQ(h.Find(expected.back()), static_cast<int>(expected.size() - 1));
    }
}

}  // namespace
}  // namespace jibeloom
