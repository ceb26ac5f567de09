#pragma once
// Components with owners, controls, windowed controls with one window
// procedure for the whole layer, graphic controls painted by their parent,
// and the custom control with a canvas and Paint.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/graphics.h"

namespace forms {

// Control messages, sent through the same dispatch as window messages.
constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ACTIVATE = CM_BASE + 0;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr UINT CM_COLORCHANGED = CM_BASE + 4;
constexpr UINT CM_FONTCHANGED = CM_BASE + 5;
constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
constexpr UINT CM_ENTER = CM_BASE + 10;
constexpr UINT CM_EXIT = CM_BASE + 11;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 22; // wParam: the key; a non-zero result keeps it
constexpr UINT CM_RELEASE = CM_BASE + 33;        // posted: free the form outside its handlers

// Control styles.
enum TControlStyleFlag : unsigned {
    csAcceptsControls = 1u << 0,
    csCaptureMouse = 1u << 1,
    csDesignInteractive = 1u << 2,
    csClickEvents = 1u << 3,
    csFramed = 1u << 4,
    csSetCaption = 1u << 5,
    csOpaque = 1u << 6,
    csDoubleClicks = 1u << 7,
};
using TControlStyle = unsigned;

// Component states; csDesigning never holds in this program but is kept so
// that painting reads as the controls' rules are written.
enum TComponentStateFlag : unsigned { csDesigning = 1u << 0, csDestroying = 1u << 1 };

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TMouseButton { mbLeft, mbRight, mbMiddle };
enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };
using TShiftState = unsigned;
enum TCursor { crDefault = 0, crArrow = -2, crIBeam = -4, crHourGlass = -11, crHandPoint = -21 };

// One window message (or control message) on its way through the handlers.
struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

class TComponent;
class TControl;
class TWinControl;

// The layer's one window procedure.
LRESULT CALLBACK FormsWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l);

using TNotifyEvent = std::function<void(TComponent* sender)>;
using TMouseEvent = std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TComponent* sender, TShiftState shift, int x, int y)>;
using TKeyEvent = std::function<void(TComponent* sender, WORD& key, TShiftState shift)>;

// The owner frees every component it owns (newest first) when it is freed;
// a component freed earlier leaves its owner's list.
class TComponent {
public:
    explicit TComponent(TComponent* owner);
    virtual ~TComponent();
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return owner_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }
    TComponent* Components(int i) const { return components_[static_cast<size_t>(i)]; }
    unsigned ComponentState() const { return component_state_; }

    std::string Name;
    int Tag = 0;

    // Runs once the most derived constructor has finished (forms: OnCreate).
    virtual void AfterConstruction() {}

protected:
    unsigned component_state_ = 0;

private:
    void Insert(TComponent* c) { components_.push_back(c); }
    void Remove(TComponent* c);

    TComponent* owner_;
    std::vector<TComponent*> components_;
};

// new T(args...) followed by AfterConstruction, as the owner-based creation does.
template <typename T, typename... Args>
T* Create(Args&&... args) {
    T* made = new T(std::forward<Args>(args)...);
    made->AfterConstruction();
    return made;
}

class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    RECT BoundsRect() const { return RECT{left_, top_, left_ + width_, top_ + height_}; }
    virtual RECT ClientRect() const { return RECT{0, 0, width_, height_}; }
    int ClientWidth() const { return ClientRect().right; }
    int ClientHeight() const { return ClientRect().bottom; }
    POINT ClientToScreen(POINT p) const;
    POINT ScreenToClient(POINT p) const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Colour and font: the parent's as long as the control's own were never set.
    TColor Color() const;
    void SetColor(TColor color);
    bool ParentColor() const { return parent_color_; }
    void SetParentColor(bool value);
    const TFont& Font() const;
    void SetFont(const TFont& font);
    bool ParentFont() const { return parent_font_; }
    void SetParentFont(bool value);

    // The text of captioned controls (labels, panels, forms).
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& text);

    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }

    TControlStyle ControlStyle() const { return control_style_; }
    void SetControlStyle(TControlStyle style) { control_style_ = style; }

    virtual void Invalidate();
    virtual void Update() {}
    void Repaint() { Invalidate(); Update(); }

    // Sends a message through the control's handlers (window or control message).
    LRESULT Perform(UINT msg, WPARAM w = 0, LPARAM l = 0);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    virtual void Click();

    // One message handler a class, each falling through to its base class.
    virtual void WndProc(TMessage& message);

protected:
    virtual void DblClick();
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void TextChanged() { Invalidate(); }
    // Parent colour or font changed; the control follows it when it uses it.
    virtual void ParentColorChanged() { if (parent_color_) Perform(CM_COLORCHANGED); }
    virtual void ParentFontChanged() { if (parent_font_) Perform(CM_FONTCHANGED); }
    // Applies a new position to the window (windowed controls) or repaints the parent area.
    virtual void BoundsChanged(const RECT& old_bounds);

    TControlStyle control_style_ = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
    bool clicking_ = false; // a left press began on the control

    friend class TWinControl;

private:
    TWinControl* parent_ = nullptr;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clBtnFace;
    bool parent_color_ = true;
    TFont font_;
    bool parent_font_ = true;
    std::string caption_;
    TCursor cursor_ = crDefault;
};

// Window creation settings, adjusted by CreateParams overrides.
struct TCreateParams {
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    std::wstring Caption;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    // The window, made on first use (the control needs a parent by then,
    // unless it is a top-level window).
    HWND Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void HandleNeeded() { Handle(); }
    virtual void DestroyHandle();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int i) const { return controls_[static_cast<size_t>(i)]; }

    bool TabStop() const { return tab_stop_; }
    void SetTabStop(bool value) { tab_stop_ = value; }
    int TabOrder() const;
    void SetTabOrder(int order);
    // The windowed children in tab order.
    std::vector<TWinControl*> TabList() const;

    bool Focused() const { return handle_ && ::GetFocus() == handle_; }
    virtual bool CanFocus() const;
    virtual void SetFocus();

    void Invalidate() override;
    void Update() override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;

    // Paints the control and its graphic children on any DC (tests use a memory DC).
    void PaintTo(HDC dc);

    void WndProc(TMessage& message) override;
    // The Win32 side of the dispatch: DefWindowProc, or the class's own procedure.
    virtual void DefaultHandler(TMessage& message);

    // The control whose window this is, or nullptr.
    static TWinControl* FromHandle(HWND wnd);
    // The outermost windowed parent (the form), or this control.
    TWinControl* TopLevel();

    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;

    // A key that no control wants (Tab, arrows) offered to the top-level
    // window; true when it was used (focus moved).
    virtual bool DialogKey(WORD key) { (void)key; return false; }
    // A windowed control inside this top-level window gained the focus.
    virtual void FocusedControlChanged(TWinControl* control) { (void)control; }
    virtual bool IsTopLevel() const { return false; }

protected:
    virtual void CreateParams(TCreateParams& params);
    virtual void CreateWnd();
    virtual void PaintWindow(HDC dc);
    void PaintControls(HDC dc);
    void BoundsChanged(const RECT& old_bounds) override;
    void ParentColorChanged() override;
    void ParentFontChanged() override;
    virtual void AlignControls();
    // A native window class (EDIT, ...) instead of the layer's own; its procedure is kept.
    std::wstring native_class_;

    HWND handle_ = nullptr;

private:
    friend class TControl;
    friend LRESULT CALLBACK FormsWndProc(HWND, UINT, WPARAM, LPARAM);
    void InsertControl(TControl* c);
    void RemoveControl(TControl* c);
    TControl* GraphicControlAt(int x, int y) const;
    void TrackMouse(int x, int y);

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tab_list_;
    bool tab_stop_ = false;
    bool mouse_inside_ = false;
    TControl* mouse_capture_control_ = nullptr; // a graphic child pressed on
    WNDPROC native_proc_ = nullptr;
};

// A control without a window, painted by its parent over the parent's background.
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner) : TControl(owner) {}
    // Drawing is valid only during Paint.
    TCanvas& Canvas();
    virtual void Paint() {}
    void PaintOn(HDC dc); // the canvas set to dc with the control's origin at (0, 0)

private:
    TCanvas* canvas_ = nullptr;
};

// A windowed control that paints itself on its Canvas in Paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner) : TWinControl(owner) {}
    // During Paint the canvas of the DC being painted. Outside Paint an
    // off-screen canvas: it measures text in the font assigned to it, and
    // nothing drawn on it is seen.
    TCanvas& Canvas();
    virtual void Paint() {}

protected:
    void PaintWindow(HDC dc) override;

private:
    TCanvas* canvas_ = nullptr;
    std::unique_ptr<TBitmap> measure_;
};

// The shift keys and mouse buttons held, from the keyboard state.
TShiftState KeyboardShiftState();

} // namespace forms
