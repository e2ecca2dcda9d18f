/*
 * Checks how a main window's saved place is restored. FitOnScreens is tried on its own as pure
 * geometry over rectangles and a screen list, while ReadWindowPlace and WriteWindowPlace are tried
 * through a CTauntApp on a test profile. The last test joins the two steps in the order a restore
 * needs: the stored text is read and range-checked first, and only an accepted rectangle is fitted
 * to a screen.
 */
#include "app/WindowPlace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/ProfileHome.h"
#include "app/TauntApp.h"

namespace jibeloom {
namespace {

TEST(WindowPlaceTest, PlaceIsBroughtOntoAScreenAndNeverBelowTheMinimum) {
    const QRect primary(0, 0, 1280, 800);
    const QRect right(1280, 0, 1920, 1080);  // a second screen to the right
    const QSize minimum(488, 311);
    struct Case {
        const char* what;
        QRect saved;
        // Order matters: a place that touches no screen is centred on the first entry, so {right,
        // primary} gives x = 1280 + (1920 - 600) / 2 = 1940.
        std::vector<QRect> screens;
        QRect expected;
    };
    // A place that sticks out is moved, not cut: 1000 + 600 passes 1280, so x becomes 1280 - 600 =
    // 680. Across two screens the larger share decides: from x = 1100, 180 columns lie on the
    // primary and 620 on the right one, so x becomes 1280.
    const Case cases[] = {
        {"on its screen: kept", {100, 80, 600, 400}, {primary}, {100, 80, 600, 400}},
        {"on the second screen: kept there",
         {1500, 100, 800, 500},
         {primary, right},
         {1500, 100, 800, 500}},
        {"half off the right edge: pulled in",
         {1000, 700, 600, 400},
         {primary},
         {680, 400, 600, 400}},
        {"above and left of the screen: pulled in",
         {-50, -20, 600, 400},
         {primary},
         {0, 0, 600, 400}},
        {"across two screens: onto the one it covers most",
         {1100, 50, 800, 400},
         {primary, right},
         {1280, 50, 800, 400}},
        {"larger than its screen: as large as the screen",
         {10, 10, 2000, 1000},
         {primary},
         {0, 0, 1280, 800}},
        {"on a screen that is gone: centred on the primary one",
         {3500, 200, 600, 400},
         {primary},
         {340, 200, 600, 400}},
        {"the primary screen is the first, wherever it stands",
         {-4000, -4000, 600, 400},
         {right, primary},
         {1940, 340, 600, 400}},
        {"smaller than the minimum: the minimum",
         {100, 100, 200, 100},
         {primary},
         {100, 100, 488, 311}},
        {"the minimum wins over a tiny screen",
         {0, 0, 600, 400},
         {{0, 0, 400, 300}},
         {0, 0, 488, 311}},
        {"no screens at all: kept", {5000, 5000, 600, 400}, {}, {5000, 5000, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitOnScreens(c.saved, c.screens, minimum), c.expected);
    }
}

TEST(WindowPlaceTest, StoredPlaceComesBackAndAnUnreadableOneIsNone) {
    const test::ProfileHome home;
    {
        CTauntApp app(home.AppName());
        EXPECT_FALSE(ReadWindowPlace(app));
        ASSERT_TRUE(WriteWindowPlace(app, {{-30, 40, 700, 500}, true}));
        // The game folder lives beside it and stays.
        ASSERT_TRUE(app.WriteProfileString("Settings", "Location", "/games/Vantelle/"));
    }
    // A second app under the same name, made after the first is gone, so the values must come from
    // the stored profile and not from the first object's memory.
    CTauntApp app(home.AppName());
    const std::optional<CWindowPlace> place = ReadWindowPlace(app);
    ASSERT_TRUE(place);
    // The negative x comes back unchanged: reading does not fit the place to a screen.
    EXPECT_EQ(place->geometry, QRect(-30, 40, 700, 500));
    EXPECT_TRUE(place->maximized);
    EXPECT_EQ(app.GetProfileString("Settings", "Location"), "/games/Vantelle/");

    // Values edited by hand that give no place.
    for (const char* text : {"", "1 2 3", "1 2 3 4 5", "a 2 3 4", "10 10 0 300", "10 10 400 -1"}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(app.WriteProfileString(kWindowSection, kGeometryEntry, text));
        // A place needs exactly four integers, with width and height above zero.
        EXPECT_FALSE(ReadWindowPlace(app));
    }
}

// Numbers that each fit an int but whose sum does not: the place is refused
// rather than handed to a rectangle that cannot hold its edges. What is kept
// is then brought onto the screen without overflowing on the way.
TEST(WindowPlaceTest, PlaceWhoseEdgeLiesPastTheLargestIntIsRefused) {
    const test::ProfileHome home;
    CTauntApp app(home.AppName());
    const QRect screen(0, 0, 1280, 800);
    // Smaller than the screen on purpose: the minimum wins over a tiny screen, so a larger one
    // would make the containment check below fail.
    const QSize minimum(488, 311);
    struct Case {
        const char* stored;
        std::optional<QRect> place;  // none: refused
    };
    // The limit is on position plus size: 2147483646 + 1 is still the largest int and is kept,
    // 2147483647 + 1 is refused.
    const Case cases[] = {
        {"2147483000 100 2000 400", std::nullopt},
        {"100 2147483000 400 2000", std::nullopt},
        {"2147483647 0 2 1", std::nullopt},
        {"0 0 2147483647 2147483647", QRect(0, 0, 2147483647, 2147483647)},
        {"2147483647 2147483647 1 1", std::nullopt},
        {"2147483646 2147483646 1 1", QRect(2147483646, 2147483646, 1, 1)},
        {"-2147483648 -2147483648 2147483647 2147483647",
         QRect(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647)},
        {"-2147483648 0 600 400", QRect(-2147483647 - 1, 0, 600, 400)},
        {"2147483648 0 600 400", std::nullopt},  // not an int at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(app.WriteProfileString(kWindowSection, kGeometryEntry, c.stored));
        const std::optional<CWindowPlace> place = ReadWindowPlace(app);
        // Stops here on a mismatch, so that past the next check both optionals hold a value and
        // can be dereferenced.
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (!place) {
            continue;
        }
        EXPECT_EQ(place->geometry, *c.place);
        const QRect fitted = FitOnScreens(place->geometry, {screen}, minimum);
        EXPECT_TRUE(screen.contains(fitted)) << fitted.x() << " " << fitted.y();
    }
}

}  // namespace
}  // namespace jibeloom
