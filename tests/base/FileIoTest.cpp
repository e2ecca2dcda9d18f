/*
 * Exercises the low-level file helpers on real files, a folder and a pipe. InputFile is opened on
 * paths in a temporary folder and read at chosen positions, while WriteAll gets raw descriptors
 * and has its returned error number checked.
 */
#include "base/FileIo.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace jibeloom {
namespace {

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Without i / 251 the bytes would repeat after 256, and data read from 256 bytes too far
        // on would look right. With it byte 0 is 0 and byte 256 is 256 * 31 + 1, which is 1 as a
        // char.
        bytes[i] = static_cast<char>(i * 31 + i / 251);
    }
    return bytes;
}

// Reads stop at the size the file had when it was opened, also once it grew.
TEST(InputFile, ReadsAtAnyPositionUpToTheSizeAtOpening) {
    test::TempDir dir;
    const std::string content = Pattern(100000);
    std::ofstream(dir.path() / "f", std::ios::binary) << content;
    InputFile file;
    ASSERT_TRUE(file.Open(dir.path() / "f"));
    std::ofstream(dir.path() / "f", std::ios::binary | std::ios::app) << "grown";
    EXPECT_EQ(file.Size(), content.size());

    // 100 bytes wanted at 99990 give the 10 that are left; a position at the end or far past it
    // gives 0.
    const struct {
        std::uint64_t position;
        std::size_t count, got;
    } cases[] = {
        {0, 10, 10}, {54321, 40000, 40000}, {99990, 100, 10}, {100000, 5, 0}, {1u << 31, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        std::string buffer(c.count, '?');
        ASSERT_EQ(file.ReadAt(c.position, buffer.data(), c.count), c.got);
        if (c.got > 0) {
            EXPECT_EQ(buffer.substr(0, c.got),
                      content.substr(static_cast<std::size_t>(c.position), c.got));
        }
    }
}

TEST(InputFile, RefusesWhatIsNoRegularFileAndSaysWhyOtherwise) {
    test::TempDir dir;
    InputFile file;
    const FileOpenResult folder = file.Open(dir.path());
    EXPECT_FALSE(folder);
    EXPECT_TRUE(folder.notAFile);
    const FileOpenResult missing = file.Open(dir.path() / "missing");
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.notAFile);
    EXPECT_EQ(missing.error, ENOENT);
    EXPECT_FALSE(file.IsOpen());
}

#ifndef _WIN32
// A pipe takes a large write in pieces: every byte arrives, in order.
TEST(WriteAll, WritesEveryByteThroughPartialWrites) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string content = Pattern(1 << 20);
    std::string received;
    // A pipe holds far less than this 1 MiB, so WriteAll would wait forever if nobody read at the
    // same time.
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
            received.append(buffer, static_cast<std::size_t>(n));
        }
    });
    EXPECT_EQ(WriteAll(ends[1], content.data(), content.size()), 0);
    ::close(ends[1]);
    // The write end must be closed before this: read gives 0, and the loop ends, once no writer is
    // left.
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(received == content);
}
#endif

TEST(WriteAll, GivesTheErrorThatStoppedIt) {
    test::TempDir dir;
    std::ofstream(dir.path() / "f") << "x";
#ifdef _WIN32
    const int fd = _wopen((dir.path() / "f").c_str(), _O_RDONLY);
#else
    const int fd = ::open((dir.path() / "f").c_str(), O_RDONLY);
#endif
    ASSERT_GE(fd, 0);
    // Writing to a descriptor opened for reading fails with EBADF.
    EXPECT_EQ(WriteAll(fd, "abc", 3), EBADF);
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

}  // namespace
}  // namespace jibeloom
