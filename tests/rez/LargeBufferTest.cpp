// The catalogue's growing buffers: what they hold survives every growth and
// the final fit, wherever the memory comes from, and new room reads as zero.

#include "rez/LargeBuffer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

namespace jibeloom {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

void FillPattern(LargeBuffer& b, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        b.Data()[i] = static_cast<unsigned char>(i * 131 + 7);
    }
}

// The first `count` bytes hold the pattern, the next `zeros` are zero.
::testing::AssertionResult Holds(const LargeBuffer& b, std::size_t count, std::size_t zeros) {
    if (b.Capacity() < count + zeros) {
        return ::testing::AssertionFailure() << "capacity " << b.Capacity();
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (b.Data()[i] != static_cast<unsigned char>(i * 131 + 7)) {
            return ::testing::AssertionFailure() << "byte " << i << " changed";
        }
    }
    for (std::size_t i = count; i < count + zeros; ++i) {
        if (b.Data()[i] != 0) {
            return ::testing::AssertionFailure() << "byte " << i << " is not zero";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(LargeBuffer, ContentsSurviveGrowthAndFit) {
    struct Case {
        const char* what;
        std::size_t expected;  // given to Reset
        std::size_t first;     // bytes written before growing
        std::size_t grown;     // room asked for next
        std::size_t used;      // bytes written in all, then fitted
    } cases[] = {
        {"small, on the heap throughout", 0, 1000, 5000, 4000},
        {"from the heap into a mapping", 0, 60 * 1024, 3 * kMiB, 3 * kMiB - 100},
        {"past the reserved room", 2 * kMiB, 2 * kMiB, 5 * kMiB, 4 * kMiB + 1},
        {"reserved large, little used", 64 * kMiB, 100, 200, 150},
        {"reserved large, megabytes used", 64 * kMiB, kMiB, 3 * kMiB, 3 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LargeBuffer b;
        b.Reset(0, c.expected);
        b.Grow(c.first, 0);
        ASSERT_TRUE(Holds(b, 0, c.first));
        FillPattern(b, 0, c.first);
        b.Grow(c.grown, c.first);
        ASSERT_TRUE(Holds(b, c.first, c.grown - c.first));
        FillPattern(b, c.first, c.used);
        b.Fit(c.used);
        EXPECT_TRUE(Holds(b, c.used, 0));
        if (c.used < kMiB) {
            EXPECT_FALSE(b.IsMapped());  // a small remainder gives its huge page back
        }
        LargeBuffer moved(std::move(b));
        EXPECT_TRUE(Holds(moved, c.used, 0));
        EXPECT_EQ(b.Data(), nullptr);
    }
}

TEST(LargeBuffer, ResetGivesZeroedRoomOfTheSizeAsked) {
    for (const std::size_t bytes : {std::size_t{64}, std::size_t{200 * 1024}, 4 * kMiB}) {
        SCOPED_TRACE(bytes);
        LargeBuffer b;
        b.Reset(bytes, bytes);
        FillPattern(b, 0, bytes);
        b.Reset(bytes, bytes);  // a second use starts from zero again
        EXPECT_TRUE(Holds(b, 0, bytes));
    }
}

}  // namespace
}  // namespace jibeloom
