// Damaged archives: every read stays inside the file and the listing, the
// walk of a damaged listing ends, what was read before stays, and the user
// hears about it once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RezHarness.h"
#include "rez/RezFormat.h"
#include "rez/RezSource.h"
#include "fixtures/RezWriter.h"

namespace jibeloom {
namespace {

using test::kDamaged;
using test::kNotRez;
using test::PatchLE32;
using test::RezHarness;
using Files = std::vector<std::string>;
using Layout = RezWriter::Layout;

// Root: "Sound" (one resource), "Voice" (subdirectory "Inner", then three voices).
struct Fixture {
    RezWriter::DirId sound, voice, inner;
    Layout layout;
    std::vector<std::uint8_t> bytes;

    // The order of the calls fixes the numbers that Entry() takes, so a resource added in between
    // would shift the voices away from 2..4. The last voice has three keys, which lets a case cut
    // the listing inside a key.
    Fixture() {
        RezWriter w;
        sound = w.AddDirectory(w.Root(), "Sound");
        w.AddResource(sound, "boom", "WAV", test::Bytes(5, 9));
        voice = w.AddDirectory(w.Root(), "Voice");
        inner = w.AddDirectory(voice, "Inner");
        w.AddResource(inner, "x", "WAV", test::Bytes(3, 3));
        w.AddResource(voice, "10001", "WAV", test::Bytes(8, 1), "hello", {4});
        w.AddResource(voice, "10002", "WAV", test::Bytes(8, 2), "", {5, 6});
        w.AddResource(voice, "10003", "WAV", test::Bytes(8, 3), "bye", {7, 8, 9});
        bytes = w.Build(&layout);
    }
    // Resources in order added: 0 boom, 1 x, 2..4 the voices.
    std::size_t Entry(std::size_t resource) const { return layout.resources[resource].entryPos; }
    // Offset of the entry's type word in the bytes. In a directory entry the listing's position
    // follows at +4 and its size at +8; a resource entry holds its data position and size at the
    // same two offsets.
    std::size_t DirEntry(RezWriter::DirId d) const { return layout.directories[d].entryPos; }
    // Only the entry of d changes. The target's listing stays where it is, so afterwards two
    // entries describe the same bytes and the old listing of d is no longer reached through it.
    void PointDirectoryAt(RezWriter::DirId d, RezWriter::DirId target) {
        PatchLE32(bytes, DirEntry(d) + 4, layout.directories[target].listingPos);
        PatchLE32(bytes, DirEntry(d) + 8, layout.directories[target].listingSize);
    }
    // The header's numbers are 32-bit words right behind the text block, so index 1 lies 4 bytes
    // after it.
    std::size_t HeaderValue(std::size_t index) const { return rez::kTextBlockSize + 4 * index; }
};

// In the order of the archive's entries, which the tests compare as well as the names.
const Files kAllVoices = {"10001.WAV", "10002.WAV", "10003.WAV"};

TEST(RezDamage, DamageEndsTheListingOrSkipsTheVoiceAndIsReportedOnce) {
    struct Case {
        const char* what;
        // Runs on a fixture built for this case alone, after the layout is known, so it can patch
        // by position.
        std::function<void(Fixture&)> damage;
        Files expected;
        bool reported = true;  // no voice is missing otherwise
    } cases[] = {
        {"undamaged", [](Fixture&) {}, kAllVoices, false},
        {"type word neither 0 nor 1",
         [](Fixture& f) { PatchLE32(f.bytes, f.Entry(3), 2); },
         {"10001.WAV"}},
        {"subdirectory pointing at the root listing",
         [](Fixture& f) { f.PointDirectoryAt(f.inner, 0); }, kAllVoices},
        {"subdirectory pointing at its parent's listing",
         [](Fixture& f) { f.PointDirectoryAt(f.inner, f.voice); }, kAllVoices},
        {"subdirectory sharing another's listing",
         [](Fixture& f) { f.PointDirectoryAt(f.inner, f.sound); }, kAllVoices},
        // Damage of that voice alone: its entry is whole, the next ones are read.
        {"resource data starting past the end",
         [](Fixture& f) { PatchLE32(f.bytes, f.Entry(3) + 4, f.layout.fileSize + 1); },
         {"10001.WAV", "10003.WAV"}},
        {"resource data reaching past the end",
         [](Fixture& f) {
             // The smallest size that is too large: with data at 100 in a file of 400 bytes it
             // gives 301, and the data would end at 401.
             PatchLE32(f.bytes, f.Entry(3) + 8,
                       f.layout.fileSize - f.layout.resources[3].dataPos + 1);
         },
         {"10001.WAV", "10003.WAV"}},
        {"first and last voices' data past the end",
         [](Fixture& f) {
             // A check that adds position and size in 32 bits would miss this one: 0xffffffff + 8
             // wraps to 7, which lies inside the file.
             PatchLE32(f.bytes, f.Entry(2) + 4, 0xffffffff);
             // Here the position is good and the size is the largest positive signed 32-bit value.
             // With two voices lost in one archive, the case also shows that the report is not
             // made per voice.
             PatchLE32(f.bytes, f.Entry(4) + 8, 0x7fffffff);
         },
         {"10002.WAV"}},
        {"empty voice data right at the end, which is no damage",
         [](Fixture& f) {
             // The file size itself is still a valid start as long as nothing is read there; one
             // more, as in the case above, is damage.
             PatchLE32(f.bytes, f.Entry(3) + 4, f.layout.fileSize);
             PatchLE32(f.bytes, f.Entry(3) + 8, 0);
         },
         kAllVoices, false},
        {"data past the end outside the voices",
         [](Fixture& f) { PatchLE32(f.bytes, f.Entry(0) + 4, f.layout.fileSize + 1); }, kAllVoices,
         false},
        {"listing larger than the file",
         [](Fixture& f) { PatchLE32(f.bytes, f.DirEntry(f.voice) + 8, 0x7fffffff); },
         {}},
        {"listing starting past the end",
         [](Fixture& f) { PatchLE32(f.bytes, f.DirEntry(f.voice) + 4, 0xfffffff0); },
         {}},
        {"negative listing size",
         [](Fixture& f) { PatchLE32(f.bytes, f.DirEntry(f.voice) + 8, 0xffffffff); },
         {}},
        {"listing one byte short of its last key",
         [](Fixture& f) {
             // The data of 10003 is untouched, but its entry no longer fits the listing, so the
             // voice is dropped while the two whole entries before it stay.
             PatchLE32(f.bytes, f.DirEntry(f.voice) + 8,
                       f.layout.directories[f.voice].listingSize - 1);
         },
         {"10001.WAV", "10002.WAV"}},
        {"listing ending inside a name",
         [](Fixture& f) {
             // Past the type word, the fixed fields and the first two characters of "10003", so
             // the listing ends before the name's terminator.
             const std::size_t cut = f.Entry(4) + 4 + rez::kResourceFixedSize + 2;
             // The entry stores a length, not an end, so the cut is counted from the start of the
             // listing.
             PatchLE32(f.bytes, f.DirEntry(f.voice) + 8,
                       static_cast<std::uint32_t>(cut - f.layout.directories[f.voice].listingPos));
         },
         {"10001.WAV", "10002.WAV"}},
        {"key count far beyond the listing",
         [](Fixture& f) { PatchLE32(f.bytes, f.Entry(3) + 4 + 20, 0xffffffff); },
         {"10001.WAV"}},
        {"root listing larger than the file",
         [](Fixture& f) { PatchLE32(f.bytes, f.HeaderValue(rez::kRootDirSize), 0x7ffffff0); },
         {}},
        {"root listing with a negative size",
         [](Fixture& f) { PatchLE32(f.bytes, f.HeaderValue(rez::kRootDirSize), 0x80000000); },
         {}},
        {"root listing past the end",
         [](Fixture& f) { PatchLE32(f.bytes, f.HeaderValue(rez::kRootDirPos), 0xffffffff); },
         {}},
    };
    // Fixture and harness are made anew in each round, so neither damage nor messages carry over
    // from one case to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.damage(f);
        RezHarness h;
        h.WriteAndLoad(f.bytes);
        EXPECT_EQ(h.Files(), c.expected);
        if (c.reported) {
            // Comparing the whole list makes a second message fail the test as much as a missing
            // one.
            EXPECT_EQ(h.messages, std::vector<std::string>{kDamaged});
        } else {
            EXPECT_TRUE(h.messages.empty());
        }
    }
}

TEST(RezDamage, NamesLongerThan255BytesAreDamage) {
    // 255 is the longest name accepted and 256 the first one refused.
    for (std::size_t length : {255u, 256u, 5000u}) {
        SCOPED_TRACE(length);
        for (bool directory : {false, true}) {
            RezWriter w;
            auto voice = w.AddDirectory(w.Root(), "Voice");
            w.AddResource(voice, "first", "WAV", {});
            if (directory) {
                // The resource "z" sits in the subdirectory and is not counted among the voices,
                // which is why the accepted case expects two files here and three for a long
                // resource name.
                w.AddResource(w.AddDirectory(voice, std::string(length, 'd')), "z", "WAV", {});
            } else {
                w.AddResource(voice, std::string(length, 'n'), "", {});
            }
            // Comes after the long name, so its absence shows that the listing ended there and did
            // not just skip one entry.
            w.AddResource(voice, "last", "WAV", {});
            RezHarness h;
            h.WriteAndLoad(w.Build());
            if (length <= rez::kMaxNameLength) {
                EXPECT_TRUE(h.messages.empty());
                EXPECT_EQ(h.Files().size(), directory ? 2u : 3u);
            } else {
                EXPECT_EQ(h.messages, std::vector<std::string>{kDamaged});
                // A bad directory entry ends its parent's listing before the resources.
                EXPECT_EQ(h.Files(), directory ? Files{} : Files{"first.WAV"});
            }
        }
    }
}

TEST(RezDamage, EveryTruncationIsRefusedOrReportedWithoutCrashing) {
    const Fixture f;
    // The upper bound is included: the last round loads the whole archive and must be silent.
    for (std::size_t size = 0; size <= f.bytes.size(); ++size) {
        SCOPED_TRACE(size);
        RezHarness h;
        h.WriteAndLoad({f.bytes.begin(), f.bytes.begin() + static_cast<std::ptrdiff_t>(size)});
        const Files files = h.Files();
        // Must come before std::equal, which reads as many elements from kAllVoices as files has
        // and would run past its end if there were more.
        ASSERT_LE(files.size(), kAllVoices.size());
        // A cut may only shorten the list from its end; it must not reorder it or leave a gap.
        EXPECT_TRUE(std::equal(files.begin(), files.end(), kAllVoices.begin()));
        if (size == f.bytes.size()) {
            EXPECT_TRUE(h.messages.empty());
        } else {
            // With fewer than 8 bytes the file is not recognised as an archive at all; from 8 on
            // it is one that is damaged.
            EXPECT_EQ(h.messages, std::vector<std::string>{size < 8 ? kNotRez : kDamaged});
        }
    }
}

TEST(RezDamage, NestingDepthIsBounded) {
    struct Case {
        int depth;  // directories between the root and the voices, the Voice directory included
        bool reached;
    } cases[] = {
        {CRezCatalog::kMaxDepth - 1, true}, {CRezCatalog::kMaxDepth, false}, {3000, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        RezWriter w;
        auto dir = w.Root();
        // Starts at 1 because the Voice directory added below counts too: a depth of 3 makes two
        // "Nest" directories and then "Voice".
        for (int i = 1; i < c.depth; ++i) {
            dir = w.AddDirectory(dir, "Nest");
        }
        w.AddResource(w.AddDirectory(dir, "Voice"), "deep", "WAV", {});
        // A second branch straight under the root shows that refusing the deep one does not stop
        // the rest of the root listing from being read.
        w.AddResource(w.AddDirectory(w.Root(), "Voice"), "shallow", "WAV", {});
        RezHarness h;
        h.WriteAndLoad(w.Build());
        EXPECT_EQ(h.Files(), (c.reached ? Files{"deep.WAV", "shallow.WAV"} : Files{"shallow.WAV"}));
        EXPECT_EQ(h.messages.empty(), c.reached);
    }
}

// Forty levels of two entries each pointing at the same next listing would
// take 2^40 walks if listings could be read more than once.
TEST(RezDamage, SharedListingsAreWalkedOnce) {
    RezWriter w;
    // a[i] and b[i] are the two entries of level i, kept in step so that the patching below can
    // pair them.
    std::vector<RezWriter::DirId> a, b;
    auto dir = w.Root();
    for (int i = 0; i < 40; ++i) {
        const auto next = w.AddDirectory(dir, "Voice");
        b.push_back(w.AddDirectory(dir, "Copy"));
        // Gives the copy a listing of its own, which the patches then disconnect.
        w.AddResource(b.back(), "never", "WAV", {});
        a.push_back(next);
        dir = next;
    }
    w.AddResource(dir, "bottom", "WAV", {});
    Layout layout;
    // Positions are known only once the archive is built, so the shared listings have to be
    // patched in afterwards.
    auto bytes = w.Build(&layout);
    for (std::size_t i = 0; i < a.size(); ++i) {
        PatchLE32(bytes, layout.directories[b[i]].entryPos + 4,
                  layout.directories[a[i]].listingPos);
        PatchLE32(bytes, layout.directories[b[i]].entryPos + 8,
                  layout.directories[a[i]].listingSize);
    }
    RezHarness h;
    h.WriteAndLoad(bytes);
    EXPECT_EQ(h.Files(), Files{"bottom.WAV"});
    // Every one of the forty levels holds a second entry for the same listing, yet the user gets
    // one message.
    EXPECT_EQ(h.messages, std::vector<std::string>{kDamaged});
}

// An archive of one "Voice" directory whose entries repeat one 285-byte
// entry with a 255-byte name, made up as it is read: 600 MB that exist only
// as a rule.
class RepeatingArchive final : public RezSource {
public:
    // Also the length of m_head: bytes 0 to 255 come from there, and the repeated entries start
    // right behind.
    static constexpr std::uint64_t kListingPos = 256;
    // Type word, fixed fields, a 255-byte name with its terminator, and the terminator of an empty
    // text: 4 + 24 + 256 + 1 = 285.
    static constexpr std::uint64_t kEntrySize = 4 + rez::kResourceFixedSize + 256 + 1;

    explicit RepeatingArchive(std::uint32_t entries) : m_nEntries(entries) {
        std::memcpy(m_head, rez::kSignatureRezMgr.data(), rez::kSignatureRezMgr.size());
        const std::uint64_t rootPos = 200;
        PutLE32(m_head + rez::kTextBlockSize + 4 * rez::kRootDirPos, rootPos);
        // Type word, three 32-bit fields and "Voice" with its terminator: 22 bytes, so the root
        // listing ends at 222, inside m_head.
        PutLE32(m_head + rez::kTextBlockSize + 4 * rez::kRootDirSize, 4 + 12 + 6);
        unsigned char* dir = m_head + rootPos;
        PutLE32(dir, rez::kDirectoryEntry);
        PutLE32(dir + 4, kListingPos);
        // The product is made in 64 bits and then cut to the field: 2,100,000 entries give
        // 598,500,000, which fits.
        PutLE32(dir + 8, static_cast<std::uint32_t>(entries * kEntrySize));
        std::memcpy(dir + 16, "Voice", 6);
        // Type 0, data at 0 of size 1, time and ID 0, "WAV" back to front, no keys.
        std::memcpy(m_entry + 20, "VAW", 3);
        // One byte at position 0 lies inside the file, so no voice is dropped for its data and
        // only the amount of names can end the load.
        PutLE32(m_entry + 8, 1);
        // Fills 255 bytes and leaves the zero behind them, from the array's initialiser, as the
        // name's terminator.
        std::memset(m_entry + 4 + rez::kResourceFixedSize, 'a', 255);
    }

    std::uint64_t Size() const override { return kListingPos + m_nEntries * kEntrySize; }

    std::size_t ReadAt(std::uint64_t position, void* buffer, std::size_t count) const override {
        // The position is compared before subtracting, because past the end the unsigned
        // difference would wrap to a huge count. A read there returns 0.
        count = static_cast<std::size_t>(std::min<std::uint64_t>(
            count, position < Size() ? Size() - position : 0));
        auto* out = static_cast<unsigned char*>(buffer);
        // Each round copies up to the end of the head or of the current entry, so a read may span
        // many entries. A piece has at least one byte, so the loop ends.
        for (std::size_t done = 0; done < count;) {
            const std::uint64_t at = position + done;
            const unsigned char* from = nullptr;
            std::size_t n = 0;
            if (at < kListingPos) {
                from = m_head + at;
                n = static_cast<std::size_t>(kListingPos - at);
            } else {
                // Position 551 is 295 bytes into the listing, thus byte 10 of the second entry,
                // and 275 bytes can be copied from there.
                const auto inEntry = static_cast<std::size_t>((at - kListingPos) % kEntrySize);
                from = m_entry + inEntry;
                n = static_cast<std::size_t>(kEntrySize) - inEntry;
            }
            n = std::min(n, count - done);
            std::memcpy(out + done, from, n);
            done += n;
        }
        return count;
    }

private:
    // Writes the low 32 bits, lowest byte first, whatever the byte order of the machine.
    static void PutLE32(unsigned char* p, std::uint64_t value) {
        for (int i = 0; i < 4; ++i) {
            p[i] = static_cast<unsigned char>(value >> (8 * i));
        }
    }

    std::uint64_t m_nEntries;
    // Zeroed at the start because the constructor sets only some fields; the rest, terminators
    // included, rely on being 0.
    unsigned char m_head[kListingPos] = {};
    unsigned char m_entry[kEntrySize] = {};
};

class RepeatingCatalog : public CRezCatalog {
public:
    explicit RepeatingCatalog(std::uint32_t entries) : m_nEntries(entries) {}

protected:
    // Ignores the path, so a load needs no file on disk. Each call makes a new source and hands
    // its ownership to the caller.
    OpenResult OpenArchive(const std::string&) const override {
        return {std::make_unique<RepeatingArchive>(m_nEntries), {}};
    }

private:
    std::uint32_t m_nEntries;
};

// The catalogue keeps names at offsets of 29 bits: more than 512 MiB of
// voice names is more than it can hold, and ends the load as damage with
// every voice kept before that whole.
TEST(RezDamage, VoiceNamesBeyondWhatTheCatalogueAddressesEndTheLoad) {
    const std::string name = std::string(255, 'a') + ".WAV";
    // At 259 bytes a name, 2^29 bytes are used up after about 2,070,000 voices, between the two
    // bounds checked below.
    constexpr std::uint32_t kEntries = 2'100'000;  // 544 MB of names
    RepeatingCatalog catalog(kEntries);
    const RezLoadReport report = catalog.LoadArchive("/nonexistent-game-folder");
    EXPECT_EQ(report.outcome, RezLoadReport::Outcome::Damaged);
    EXPECT_EQ(English(report.messages), std::vector<std::string>{kDamaged});
    // Has to stop the test on failure: with no voices, VoiceCount() - 1 below would wrap.
    ASSERT_GT(catalog.VoiceCount(), 2'000'000u);
    EXPECT_LT(catalog.VoiceCount(), kEntries);
    // The last voice has the highest name offset, where an offset cut to too few bits would show
    // first.
    for (const std::size_t i : {std::size_t{0}, catalog.VoiceCount() / 2, catalog.VoiceCount() - 1}) {
        SCOPED_TRACE(i);
        // Sizes first: a name read past the end of the names is huge.
        const RezVoice voice = catalog.VoiceAt(i);
        ASSERT_EQ(voice.fileName.size(), name.size());
        // Compared as a plain condition, so a mismatch does not print both long names.
        EXPECT_TRUE(voice.fileName == name);
        EXPECT_EQ(voice.type, "WAV");
    }
}

}  // namespace
}  // namespace jibeloom
