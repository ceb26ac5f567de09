// The check box's and the progress bar's geometry.
#include <gtest/gtest.h>

#include <set>

#include "kit/nl_geometry.h"

using namespace kit;

namespace {

TEST(KitRounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        int outer, inner, expected;
    } cases[] = {{41, 13, 14}, {22, 13, 4}, {24, 13, 6}, {13, 13, 0}, {10, 13, -2}, {12, 13, 0}, {94, 41, 26},
                 {94, 39, 28}};
    // Halves outer minus inner and rounds a half to the even neighbour. 22 and 13 give 4.5,
    // rounded to 4. 24 and 13 give 5.5, rounded to 6. 10 and 13 give −1.5, rounded to −2.
    for (const auto& c : cases) EXPECT_EQ(HalfDifference(c.outer, c.inner), c.expected) << c.outer << "," << c.inner;
}

TEST(CheckBoxGeometry, BoxTopForEachHeight) {
    // Each pair equals HalfDifference(height, 13), 13 being the rows of the art below: height 16
    // gives 1.5, rounded to 2, and height 11 gives −1.
    const std::pair<int, int> cases[] = {{11, -1}, {13, 0}, {14, 0}, {16, 2}, {18, 2}, {41, 14}};
    for (auto [height, top] : cases) EXPECT_EQ(CheckBoxTop(height), top) << "height " << height;
}

// Each '#' at column x and row y becomes (x, boxTop + y), so the expected mark moves down with the
// box but never sideways.
std::set<NlPoint> FromArt(const char* const rows[13], int boxTop) {
    std::set<NlPoint> points;
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 13; ++x)
            if (rows[y][x] == '#') points.insert({x, boxTop + y});
    return points;
}

TEST(CheckBoxGeometry, MarkPixels) {
    // Three-pixel-thick strokes; end points of every line excluded.
    const char* const tick[13] = {
        ".............", ".............", ".............", ".........#...", "........##...",
        "...#...###...", "...##.###....", "...#####.....", "....###......", ".....#.......",
        ".............", ".............", ".............",
    };
    const char* const cross[13] = {
        ".............", ".............", ".............", "...##...##...", "...###.###...",
        "....#####....", ".....###.....", "....#####....", "...###.###...", "...##...##...",
        ".............", ".............", ".............",
    };
    // Top −1, from an 11-pixel height, puts the box partly above the field. Comparing sets ignores
    // the order and any repeats of the pixels.
    for (int b : {0, 2, -1}) {
        const std::vector<NlPoint> t = CheckMarkPixels(true, b);
        EXPECT_EQ(std::set<NlPoint>(t.begin(), t.end()), FromArt(tick, b)) << "tick, b " << b;
        const std::vector<NlPoint> x = CheckMarkPixels(false, b);
        EXPECT_EQ(std::set<NlPoint>(x.begin(), x.end()), FromArt(cross, b)) << "X, b " << b;
    }
}

TEST(CheckBoxGeometry, LinesStopBeforeTheirEnd) {
    // The start pixel is included and the end excluded: three pixels for a run of 3, two for the
    // diagonal of 2, and none when the ends are equal.
    EXPECT_EQ(LinePixels({0, 5}, {3, 5}), (std::vector<NlPoint>{{0, 5}, {1, 5}, {2, 5}}));
    EXPECT_EQ(LinePixels({6, 6}, {4, 8}), (std::vector<NlPoint>{{6, 6}, {5, 7}}));
    EXPECT_TRUE(LinePixels({1, 1}, {1, 1}).empty());
}

TEST(ProgressGeometry, FillWidthAndPercentage) {
    const struct {
        int position, min, max, innerWidth, fill;
        const char* text;
    } cases[] = {
        {50, 0, 100, 419, 210, "50 %"}, // 209.5 rounds to the even 210
        {0, 0, 100, 419, 0, "0 %"},
        {100, 0, 100, 419, 419, "100 %"},
        {1, 0, 100, 419, 4, "1 %"},      // 4.19
        {5, 0, 10, 5, 2, "40 %"},        // 2.5 rounds to 2
        {7, 5, 5, 419, 0, "0 %"},        // Max = Min
        {7, 10, 0, 419, 0, "0 %"},       // Min above Max
        {150, 0, 100, 419, 628, "150 %"}, // Max lowered below Position; 628.5 to even
        {-5, 0, 100, 419, -21, "-5 %"},   // Min raised above Position
        {3, 0, 10, 0, 0, "0 %"},          // no inner width
        {2000000000, -2000000000, 2000000000, 400, 400, "100 %"},
    };
    for (const auto& c : cases) {
        // Fill is (Position − Min) × width / (Max − Min), rounded half to even and not clamped:
        // 150 gives 628, and −5 gives −20.95, rounded to −21. An empty or reversed range gives 0.
        // The last case spans 4000000000, more than an int holds, yet fills all 400.
        const int fill = ProgressFillWidth(c.position, c.min, c.max, c.innerWidth);
        EXPECT_EQ(fill, c.fill) << c.position << " in " << c.min << ".." << c.max;
        // The percentage is taken from the fill, not the position: a fill of 2 of 5 reads 40 %.
        EXPECT_EQ(ProgressText(fill, c.innerWidth), c.text) << c.position << " in " << c.min << ".." << c.max;
    }
}

TEST(ProgressGeometry, CellsOfSevenColumns) {
    const std::pair<int, int> counts[] = {{419, 42}, {5, 0}, {6, 0}, {16, 2}, {26, 2}, {0, 0}};
    // With the third value 1, the inner width is the bar's width minus 2, as 421 giving 419 shows.
    // Cells are 7 columns wide with 3-column gaps.
    for (auto [inner, n] : counts) EXPECT_EQ((ProgressGeometry{inner + 2, 22, 1}.CellCount()), n) << inner;

    const ProgressGeometry bar{421, 22, 1};
    EXPECT_EQ(PathClip(bar.CellRect(1)), (NlRect{1, 1, 8, 20}));      // columns 1..7, rows 1..19
    EXPECT_EQ(PathClip(bar.CellRect(2)), (NlRect{11, 1, 18, 20}));    // after a gap of 8..10
    EXPECT_EQ(PathClip(bar.CellRect(42)), (NlRect{411, 1, 418, 20})); // the last one
}

TEST(ProgressGeometry, TheInstallersBar) {
    const ProgressGeometry bar{421, 22, 1};
    EXPECT_EQ(bar.InnerWidth(), 419);
    EXPECT_EQ(bar.InnerArea(), (NlRect{1, 1, 420, 21}));
    EXPECT_EQ(PathClip(bar.FillRect(210)), (NlRect{2, 2, 211, 20})); // columns 2..210, rows 2..19
    EXPECT_EQ(bar.MidY(), 11);
    EXPECT_EQ(bar.MidX(), 211); // 1 + 209.5 rounded
    EXPECT_EQ(bar.TextOrigin(23, 13), (NlPoint{199, 5}));
    // The white and black clips meet at the fill's edge, 210, and together span 0 to 419, the
    // inner width. The text is therefore split between them at that edge.
    EXPECT_EQ(bar.WhiteTextClip(210), (NlRect{0, 0, 210, 20})); // white up to column 209
    EXPECT_EQ(bar.BlackTextClip(210), (NlRect{210, 0, 419, 20}));
}

TEST(ProgressGeometry, Stripes) {
    const ProgressGeometry bar{100, 20, 2};
    const auto polygons = bar.StripePolygons();
    // The triangle, then the odd bands of round(96 / 10) = 10: 1, 3, 5, 7, 9.
    ASSERT_EQ(polygons.size(), 6u);
    // The triangle fills the corner from x 3. Each band is a four-point shape 10 wide: band 1 runs
    // from 24 to 34 on row 3 and from 13 to 23 on row 16, and band 9 lies 80 pixels further right.
    EXPECT_EQ(polygons[0], (std::vector<NlPoint>{{3, 3}, {14, 3}, {3, 16}}));
    EXPECT_EQ(polygons[1], (std::vector<NlPoint>{{24, 3}, {34, 3}, {23, 16}, {13, 16}}));
    EXPECT_EQ(polygons[5], (std::vector<NlPoint>{{104, 3}, {114, 3}, {103, 16}, {93, 16}}));
}

} // namespace
