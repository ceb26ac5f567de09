/*
 * Computes the check box and progress bar pixel positions as plain integers, with all rounding
 * going through RoundHalfEven. LinePixels rasterises segments, and CheckMarkPixels merges several
 * of them into one sorted, duplicate-free pixel set. ProgressGeometry derives the bar, cells,
 * stripes and text clips from Width, Height and Margin. ProgressFillWidth and ProgressText turn a
 * position into a fill width and a percentage label.
 */
#include "kit/nl_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kit {

int RoundHalfEven(double value) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    return static_cast<int>(std::nearbyint(value));
}

int HalfDifference(int outer, int inner) {
    // The division is done in double so odd differences land on exact halves: outer 20, inner 13
    // gives 3.5, which becomes 4; outer 18, inner 13 gives 2.5, which becomes 2.
    return RoundHalfEven((static_cast<double>(outer) - inner) / 2.0);
}

std::vector<NlPoint> LinePixels(NlPoint from, NlPoint to) {
    const int dx = to.X - from.X;
    const int dy = to.Y - from.Y;
    // Because i stops before steps, the end point is left out, and equal points give an empty
    // vector. For example, (3,5) to (6,8) has steps 3 and yields (3,5), (4,6), (5,7).
    const int steps = std::max(std::abs(dx), std::abs(dy));
    std::vector<NlPoint> pixels;
    for (int i = 0; i < steps; ++i) {
        pixels.push_back({from.X + RoundHalfEven(static_cast<double>(dx) * i / steps),
                          from.Y + RoundHalfEven(static_cast<double>(dy) * i / steps)});
    }
    return pixels;
}

int CheckBoxTop(int height) {
    return HalfDifference(height, kCheckBoxSize);
}

// The tick is two legs of three parallel strokes each, shifted one row per k. The X is two
// diagonals of three strokes each. The strokes overlap, hence the sort and unique below.
std::vector<NlPoint> CheckMarkPixels(bool tick, int b) {
    std::vector<std::array<NlPoint, 2>> lines;
    if (tick) {
        for (int k = 0; k < 3; ++k) lines.push_back({NlPoint{3, b + 5 + k}, NlPoint{6, b + 8 + k}});
        for (int k = 0; k < 3; ++k) lines.push_back({NlPoint{6, b + 6 + k}, NlPoint{10, b + 2 + k}});
    } else {
        lines = {{NlPoint{3, b + 3}, NlPoint{10, b + 10}}, {NlPoint{4, b + 3}, NlPoint{10, b + 9}},
                 {NlPoint{3, b + 4}, NlPoint{9, b + 10}},  {NlPoint{9, b + 3}, NlPoint{2, b + 9}},
                 {NlPoint{8, b + 3}, NlPoint{2, b + 10}},  {NlPoint{9, b + 4}, NlPoint{3, b + 10}}};
    }
    std::vector<NlPoint> pixels;
    for (const auto& line : lines) {
        const std::vector<NlPoint> part = LinePixels(line[0], line[1]);
        pixels.insert(pixels.end(), part.begin(), part.end());
    }
    // Sorting is row-major (Y, then X) by NlPoint's operator<, which puts duplicates side by side
    // so std::unique can drop them.
    std::sort(pixels.begin(), pixels.end());
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

NlRect ProgressGeometry::InnerArea() const {
    // Right and Bottom are raised by one because PathClip lowers them by one. Width 100, Margin 2
    // gives Left 2, Top 2, Right 98.
    return PathClip({Margin, Margin, Width - Margin + 1, Height - Margin + 1});
}

NlRect ProgressGeometry::FillRect(int fill) const {
    return {Margin + 1, Margin + 1, Margin + 1 + fill, Height - Margin};
}

int ProgressGeometry::CellCount() const {
    // Width 100, Margin 2 gives InnerWidth 96, and (96 - 1) / 10 = 9.5 rounds to 10.
    return RoundHalfEven((InnerWidth() - 1) / 10.0);
}

NlRect ProgressGeometry::CellRect(int i) const {
    // Cells sit at a 10-pixel pitch, each ending 2 pixels short of the next. Cell 1 with Margin 2
    // spans Left 2 to Right 10.
    return {Margin + 10 * (i - 1), Margin, Margin + 10 * i - 2, Height - Margin};
}

int ProgressGeometry::MidY() const {
    return Margin + RoundHalfEven((Height - 2 * Margin) / 2.0);
}

int ProgressGeometry::MidX() const {
    return Margin + RoundHalfEven(InnerWidth() / 2.0);
}

std::vector<std::vector<NlPoint>> ProgressGeometry::StripePolygons() const {
    const int m = Margin;
    const int bottom = Height - m - 2;
    std::vector<std::vector<NlPoint>> polygons;
    polygons.push_back({{m + 1, m + 1}, {m + 12, m + 1}, {m + 1, bottom}});
    // Only odd i get a band, so there is one every 20 pixels. Each band is a parallelogram whose
    // bottom edge sits 11 pixels left of its top.
    const int bands = RoundHalfEven(InnerWidth() / 10.0);
    for (int i = 1; i <= bands; i += 2) {
        polygons.push_back(
            {{10 * i + m + 12, m + 1}, {10 * i + m + 22, m + 1}, {10 * i + m + 11, bottom}, {10 * i + m + 1, bottom}});
    }
    return polygons;
}

NlPoint ProgressGeometry::TextOrigin(int textWidth, int textHeight) const {
    return {Margin + HalfDifference(InnerWidth(), textWidth), Margin + HalfDifference(Height - 2 * Margin, textHeight)};
}

NlRect ProgressGeometry::WhiteTextClip(int fill) const {
    // The white clip ends and the black clip starts at Margin + fill - 1, so the text changes
    // colour at the fill's edge.
    return {0, 0, Margin + fill - 1, Height - Margin - 1};
}

NlRect ProgressGeometry::BlackTextClip(int fill) const {
    return {Margin + fill - 1, 0, Width - Margin - 1, Height - Margin - 1};
}

int ProgressFillWidth(int position, int min, int max, int innerWidth) {
    // Computing the range in 64 bits keeps max - min from overflowing int. For example, position
    // 50, min 0, max 100 and innerWidth 96 give a fill of 48.
    const std::int64_t range = static_cast<std::int64_t>(max) - min;
    if (range <= 0) return 0;
    const double share = static_cast<double>(static_cast<std::int64_t>(position) - min) / static_cast<double>(range);
    return RoundHalfEven(share * innerWidth);
}

std::string ProgressText(int fill, int innerWidth) {
    // fill 1 of innerWidth 8 is 12.5, which rounds to 12, giving "12 %".
    const int percent = innerWidth > 0 ? RoundHalfEven(static_cast<double>(fill) / innerWidth * 100.0) : 0;
    return std::to_string(percent) + " %";
}

NlRect PathClip(const NlRect& r) {
    return {r.Left, r.Top, r.Right - 1, r.Bottom - 1};
}

} // namespace kit
