/*
 * Declares the standard controls along with their enums and the TPicture holder. Most property
 * setters store the value and call Invalidate; label setters that change the text layout also call
 * AdjustBounds. TPicture holds a bitmap or an icon, and choosing one clears the other. The memo's
 * scroll-bar, wrap and border setters only record values that CreateParams reads when the window
 * is created. Every TTimer setter passes through UpdateTimer, which restarts or stops the system
 * timer.
 */
#pragma once
// Standard controls: panel, label, image, shape, memo and timer.
#include <windows.h>

#include <string>

#include "forms/controls.h"

namespace forms {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
// In the panel, bvNone skips that bevel and bvLowered swaps the light and dark colours.
enum TBevelCut { bvNone, bvLowered, bvRaised };

// Draws Width rings of a 3-D frame inside r and shrinks r by them.
void Frame3D(TCanvas& canvas, RECT& r, TColor top_color, TColor bottom_color, int width);

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* owner);

    TBevelCut BevelOuter() const { return bevel_outer_; }
    void SetBevelOuter(TBevelCut v) { bevel_outer_ = v; Invalidate(); }
    TBevelCut BevelInner() const { return bevel_inner_; }
    void SetBevelInner(TBevelCut v) { bevel_inner_ = v; Invalidate(); }
    int BevelWidth() const { return bevel_width_; }
    void SetBevelWidth(int v) { bevel_width_ = v; Invalidate(); }
    int BorderWidth() const { return border_width_; }
    void SetBorderWidth(int v) { border_width_ = v; Invalidate(); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; Invalidate(); }
    bool FullRepaint() const { return full_repaint_; }

    void Paint() override;

private:
    // By default the panel has a raised outer bevel one pixel wide, no inner bevel and no border
    // rings.
    TBevelCut bevel_outer_ = bvRaised;
    TBevelCut bevel_inner_ = bvNone;
    int bevel_width_ = 1;
    int border_width_ = 0;
    TAlignment alignment_ = taCenter;
    bool full_repaint_ = true;
};

// Inherits the constructor, so a TPanel has the same defaults as TCustomPanel.
class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

// A text painted by its parent; sizes itself to the text unless AutoSize is off.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return auto_size_; }
    // Turning AutoSize on resizes the label at once; turning it off keeps its current bounds.
    void SetAutoSize(bool v) { auto_size_ = v; AdjustBounds(); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v);
    bool WordWrap() const { return word_wrap_; }
    void SetWordWrap(bool v) { word_wrap_ = v; AdjustBounds(); Invalidate(); }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment v) { alignment_ = v; Invalidate(); }
    bool ShowAccelChar() const { return show_accel_char_; }
    // Whether '&' is drawn changes the measured width, so the label is re-measured.
    void SetShowAccelChar(bool v) { show_accel_char_ = v; AdjustBounds(); Invalidate(); }

    void Paint() override;
    void WndProc(TMessage& message) override;

protected:
    void TextChanged() override;

private:
    UINT DrawTextFlags() const;
    void AdjustBounds();

    // Defaults to on, so a new label shrinks or grows to its caption.
    bool auto_size_ = true;
    bool transparent_ = false;
    bool word_wrap_ = false;
    bool show_accel_char_ = true;
    TAlignment alignment_ = taLeftJustify;
};

// What an image shows: a bitmap or an icon (not owned; stock icons are shared).
class TPicture {
public:
    // Asking for the mutable bitmap clears the icon, because Paint draws an icon in preference to
    // the bitmap.
    TBitmap& Bitmap() { icon_ = nullptr; return bitmap_; }
    const TBitmap& Bitmap() const { return bitmap_; }
    HICON Icon() const { return icon_; }
    // Empties the bitmap, so HasBitmap turns false while the icon is shown.
    void SetIcon(HICON icon) { icon_ = icon; bitmap_.SetSize(0, 0); }
    bool HasGraphic() const { return icon_ != nullptr || !bitmap_.Empty(); }
    bool HasBitmap() const { return !bitmap_.Empty(); }

private:
    TBitmap bitmap_;
    HICON icon_ = nullptr;
};

class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    TPicture& Picture() { return picture_; }
    const TPicture& Picture() const { return picture_; }
    // Call after changing the picture, so the image shows it.
    void PictureChanged() { Invalidate(); }
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool v) { transparent_ = v; Invalidate(); }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool v) { stretch_ = v; Invalidate(); }
    bool Center() const { return center_; }
    void SetCenter(bool v) { center_ = v; Invalidate(); }

    void Paint() override;

private:
    TPicture picture_;
    bool transparent_ = false;
    // Stretch is checked before centring, so centre has no effect while stretch is on.
    bool stretch_ = false;
    bool center_ = false;
};

enum TShapeType { stRectangle, stRoundRect };

class TShape : public TGraphicControl {
public:
    explicit TShape(TComponent* owner);

    TShapeType Shape() const { return shape_; }
    void SetShape(TShapeType v) { shape_ = v; Invalidate(); }
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& v) { pen_ = v; Invalidate(); }
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& v) { brush_ = v; Invalidate(); }

    void Paint() override;

private:
    TShapeType shape_ = stRectangle;
    // The pen width sets how far the outline is inset from the control's edges.
    TPen pen_;
    TBrush brush_;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line text field: the system's edit window, in the control's font.
class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);

    std::string Text() const;
    void SetText(const std::string& text);
    // This setter and the wrap and border setters below only record the value; CreateParams reads
    // them when the window is created.
    void SetScrollBars(TScrollStyle v) { scroll_bars_ = v; }
    void SetWordWrap(bool v) { word_wrap_ = v; }
    // Read-only, unlike the other setters, is also sent to an existing window at once.
    void SetReadOnly(bool v);
    void SetBorder(bool v) { border_ = v; }

    void WndProc(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;

private:
    void ApplyFont();

    std::string text_;
    TScrollStyle scroll_bars_ = ssNone;
    // Defaults to on; off adds horizontal autoscroll to the window style.
    bool word_wrap_ = true;
    bool read_only_ = false;
    bool border_ = true;
    UniqueGdiObject font_handle_;
};

// Calls OnTimer every Interval milliseconds while enabled, through the message loop.
class TTimer : public TComponent {
public:
    // No timer starts here; UpdateTimer first runs from a setter.
    explicit TTimer(TComponent* owner) : TComponent(owner) {}
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; UpdateTimer(); }
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned v) { interval_ = v; UpdateTimer(); }
    // With the defaults (enabled, 1000 ms), setting a handler is what starts the timer, and
    // clearing it stops the timer.
    void SetOnTimer(TNotifyEvent handler) { OnTimer = std::move(handler); UpdateTimer(); }

    TNotifyEvent OnTimer;
    // Public so the shared timer callback can call it.
    void Tick();

private:
    void UpdateTimer();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    // 0 means no system timer is running.
    UINT_PTR id_ = 0;
};

} // namespace forms
