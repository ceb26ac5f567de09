#pragma once
// The geometry of the check box and the progress bar, free of Win32, so the
// pixel rules can be checked by plain unit tests and the controls only draw.
// A rectangle (Left, Top, Right, Bottom) covers columns Left..Right-1 and rows Top..Bottom-1.
#include <array>
#include <string>
#include <vector>

namespace kit {

struct NlPoint {
    int X, Y;
    bool operator==(const NlPoint& o) const { return X == o.X && Y == o.Y; }
    bool operator<(const NlPoint& o) const { return Y != o.Y ? Y < o.Y : X < o.X; }
};
struct NlRect {
    int Left, Top, Right, Bottom;
    bool operator==(const NlRect& o) const {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
};

// Nearest integer, exact halves to the even neighbour (209.5 -> 210, 2.5 -> 2).
int RoundHalfEven(double value);
// (outer - inner) / 2, rounded so: the kit's centring.
int HalfDifference(int outer, int inner);

// The pixels of a one-pixel line from `from` up to but not including `to`:
// one pixel per step along the longer axis, the other axis rounded to the
// nearest pixel of the ideal line (lines at 0 and 45 degrees come out exact).
std::vector<NlPoint> LinePixels(NlPoint from, NlPoint to);

// Check box: the 13 x 13 box's top row for a control height, and the pixels
// of the mark (the X or the tick) for a box top b.
constexpr int kCheckBoxSize = 13;
int CheckBoxTop(int height);
std::vector<NlPoint> CheckMarkPixels(bool tick, int boxTop);

// Progress bar, for a control of Width x Height with Margin m.
struct ProgressGeometry {
    int Width, Height, Margin;
    int InnerWidth() const { return Width - 2 * Margin; }
    NlRect InnerArea() const; // where the bar and its text may draw
    NlRect FillRect(int fill) const;
    int CellCount() const;
    NlRect CellRect(int i) const; // i from 1
    int MidY() const;             // where the vertical double gradients meet
    int MidX() const;             // where the horizontal double gradients meet
    // The stripes: the cut-off triangle at the start, then one band every 20 pixels.
    std::vector<std::vector<NlPoint>> StripePolygons() const;
    // Where the percentage goes for a text extent, and the columns drawn white and black.
    NlPoint TextOrigin(int textWidth, int textHeight) const;
    NlRect WhiteTextClip(int fill) const;
    NlRect BlackTextClip(int fill) const;
};

// (position - min) / (max - min) of the inner width, rounded; 0 when max <= min.
int ProgressFillWidth(int position, int min, int max, int innerWidth);
// "50 %": the fill as a share of the inner width, rounded; "0 %" without an inner width.
std::string ProgressText(int fill, int innerWidth);
// The pixels a rectangle clips to when it is put into a clipping path:
// columns Left..Right-2 and rows Top..Bottom-2.
NlRect PathClip(const NlRect& r);

} // namespace kit
