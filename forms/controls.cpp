/*
 * Implements a control layer over Win32: owned components, controls positioned in their parent's
 * client area, windowed controls that each have one HWND, and graphic controls that have no window
 * and are painted and fed mouse input by their windowed parent. Every window made here, native
 * classes included once subclassed, runs through FormsWndProc, which finds the control by a window
 * property and calls its virtual WndProc; each WndProc handles what it knows and passes the rest
 * to its base class or to DefaultHandler. Property changes travel as CM_ messages through Perform,
 * so colour and font changes reach children through ParentColorChanged and ParentFontChanged.
 * Windows are made lazily by Handle(), parents before children, and a parent that gets its window
 * makes its windowed children's windows too.
 */
#include "forms/controls.h"

#include <windowsx.h>

#include <algorithm>

#include "engine/errors.h"
#include "forms/application.h"
#include "os/text.h"

namespace forms {

namespace {

const wchar_t kWindowClass[] = L"SetupFormsWindow";
// Name of the window property that stores the owning TWinControl pointer on each bound window;
// FromHandle reads it back.
const wchar_t kControlProp[] = L"SetupFormsControl";

void RegisterWindowClass() {
    // Registration happens once per process; the flag is set only after success, so a failed
    // registration is tried again at the next window creation.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    // CS_DBLCLKS makes Windows send WM_LBUTTONDBLCLK at all; the csDoubleClicks style then decides
    // whether the control keeps it as a double click.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FormsWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    if (!::RegisterClassExW(&wc)) throw setup::EOSError(::GetLastError(), os::SysErrorMessage(::GetLastError()));
    registered = true;
}

// Ends the pointer's hold on a control even when a handler throws.
struct PaintScope {
    HWND wnd;
    PAINTSTRUCT ps{};
    // BeginPaint in the constructor and EndPaint in the destructor, so the update region is
    // validated even when painting throws.
    explicit PaintScope(HWND w) : wnd(w) { ::BeginPaint(wnd, &ps); }
    ~PaintScope() { ::EndPaint(wnd, &ps); }
};

template <typename T>
struct ResetOnExit {
    T*& slot;
    // Clears the pointer on any scope exit, including by exception, so the pointer never outlives
    // what it pointed at.
    ~ResetOnExit() { slot = nullptr; }
};

} // namespace

TShiftState KeyboardShiftState() {
    TShiftState s = 0;
    // GetKeyState is negative while the key is down; Shift and Ctrl held together give 1 | 4 = 5.
    if (::GetKeyState(VK_SHIFT) < 0) s |= ssShift;
    if (::GetKeyState(VK_CONTROL) < 0) s |= ssCtrl;
    if (::GetKeyState(VK_MENU) < 0) s |= ssAlt;
    if (::GetKeyState(VK_LBUTTON) < 0) s |= ssLeft;
    if (::GetKeyState(VK_RBUTTON) < 0) s |= ssRight;
    if (::GetKeyState(VK_MBUTTON) < 0) s |= ssMiddle;
    return s;
}

// The one window procedure: binds the object at WM_NCCREATE and sends every
// message through its class's handler. No exception leaves it: the
// application reports it and the message is answered as the handler left it.
LRESULT CALLBACK FormsWndProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    TWinControl* control = nullptr;
    if (msg == WM_NCCREATE) {
        // Only the layer's own class passes the control through lpCreateParams; messages that
        // arrive before this binding find no property and go to DefWindowProcW.
        control = static_cast<TWinControl*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        if (control) {
            ::SetPropW(wnd, kControlProp, control);
            // Set here, before CreateWindowExW returns, so the creation messages that follow can
            // already reach DefaultHandler, which needs handle_.
            control->handle_ = wnd;
        }
    } else {
        control = TWinControl::FromHandle(wnd);
    }
    if (!control) return ::DefWindowProcW(wnd, msg, w, l);
    // The control is deleted here and the message answered before WndProc, so nothing touches the
    // freed object.
    if (msg == CM_RELEASE) {
        delete control;
        return 0;
    }
    TMessage message{msg, w, l, 0};
    try {
        control->WndProc(message);
    } catch (...) {
        Application()->HandleException();
    }
    // After WM_NCDESTROY the window is gone; handle_ is cleared only if it still names this
    // window, so a control that has already been given another window keeps it.
    if (msg == WM_NCDESTROY) {
        ::RemovePropW(wnd, kControlProp);
        if (control->handle_ == wnd) control->handle_ = nullptr;
    }
    return message.Result;
}

// ---- TComponent ------------------------------------------------------------

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    // Registering with the owner makes the owner delete this component when it is deleted.
    if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
    component_state_ |= csDestroying;
    while (!components_.empty()) delete components_.back(); // each removes itself
    if (owner_) owner_->Remove(this);
}

void TComponent::Remove(TComponent* c) {
    // Removes every occurrence; a pointer that is not in the list leaves it unchanged.
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

// ---- TControl --------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
    // Leaving the parent's lists here keeps the parent from holding a pointer to a freed control.
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        // A graphic control is drawn by its parent, so its area there is invalidated before it
        // leaves; Invalidate needs parent_ still set, hence this order.
        if (!dynamic_cast<TWinControl*>(this)) Invalidate();
        parent_->RemoveControl(this);
    }
    parent_ = parent;
    if (parent_) {
        parent_->InsertControl(this);
        // An inherited colour or font may differ under the new parent, so the change messages are
        // sent again.
        if (parent_color_) ParentColorChanged();
        if (parent_font_) ParentFontChanged();
    }
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Returning on equal bounds skips the repaint and realign, which also stops AlignControls from
    // recursing when it sets unchanged bounds.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    // Captured before the fields change so BoundsChanged can repaint the area the control leaves.
    const RECT old = BoundsRect();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged(old);
}

void TControl::BoundsChanged(const RECT& old_bounds) {
    if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
    ::InvalidateRect(parent_->handle_, &old_bounds, TRUE);
    Invalidate();
}

void TControl::SetAlign(TAlign align) {
    if (align_ == align) return;
    align_ = align;
    if (parent_) parent_->AlignControls();
}

POINT TControl::ClientToScreen(POINT p) const {
    // A windowed control with a window asks Win32; otherwise its offset is added and the parent
    // converts further. A graphic control at left 5 in a panel whose client origin is at screen x
    // 100 maps x 3 to 108.
    if (auto* self = dynamic_cast<const TWinControl*>(this); self && self->handle_) {
        ::ClientToScreen(self->handle_, &p);
        return p;
    }
    p.x += left_;
    p.y += top_;
    return parent_ ? parent_->ClientToScreen(p) : p;
}

POINT TControl::ScreenToClient(POINT p) const {
    if (auto* self = dynamic_cast<const TWinControl*>(this); self && self->handle_) {
        ::ScreenToClient(self->handle_, &p);
        return p;
    }
    // The reverse walk: the parent converts first, then this control's offset is taken off.
    if (parent_) p = parent_->ScreenToClient(p);
    p.x -= left_;
    p.y -= top_;
    return p;
}

void TControl::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    if (parent_) {
        // The whole parent client is repainted, and realigned because AlignControls skips hidden
        // controls.
        if (parent_->HandleAllocated()) ::InvalidateRect(parent_->handle_, nullptr, TRUE);
        parent_->AlignControls();
    }
}

void TControl::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Invalidate();
    Perform(CM_ENABLEDCHANGED);
}

TColor TControl::Color() const {
    // With parent_color_ set, the colour comes from the nearest ancestor with its own colour, or
    // from color_ at the top of the chain.
    return parent_color_ && parent_ ? parent_->Color() : color_;
}

void TControl::SetColor(TColor color) {
    color_ = color;
    // Setting a colour stops inheriting, so later parent changes no longer reach this control.
    parent_color_ = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool value) {
    if (value == parent_color_) return;
    // When inheriting is turned off, the colour currently shown is copied into color_, so the
    // control does not change colour.
    if (!value) color_ = Color();
    parent_color_ = value;
    Perform(CM_COLORCHANGED);
}

const TFont& TControl::Font() const {
    return parent_font_ && parent_ ? parent_->Font() : font_;
}

void TControl::SetFont(const TFont& font) {
    font_ = font;
    parent_font_ = false;
    Perform(CM_FONTCHANGED);
}

void TControl::SetParentFont(bool value) {
    if (value == parent_font_) return;
    // As with colour: the font currently shown becomes the control's own.
    if (!value) font_ = Font();
    parent_font_ = value;
    Perform(CM_FONTCHANGED);
}

void TControl::SetCaption(const std::string& text) {
    if (text == caption_) return;
    caption_ = text;
    Perform(CM_TEXTCHANGED);
}

void TControl::Invalidate() {
    if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
    const RECT r = BoundsRect();
    ::InvalidateRect(parent_->handle_, &r, (control_style_ & csOpaque) ? FALSE : TRUE);
}

LRESULT TControl::Perform(UINT msg, WPARAM w, LPARAM l) {
    // Runs the handlers directly, without the Win32 queue, so it works before the control has a
    // window.
    TMessage message{msg, w, l, 0};
    WndProc(message);
    return message.Result;
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// A graphic control's own handling: mouse input routed to it by its parent,
// and the control messages.
void TControl::WndProc(TMessage& m) {
    // Read for every message but meaningful only for mouse messages; GET_X_LPARAM keeps the sign,
    // so positions left of or above the control stay negative.
    const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    switch (m.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // With csDoubleClicks the second press of a double click fires DblClick and does not start
        // a click, so the release gives no Click; otherwise it counts as a press.
        if (m.Msg == WM_LBUTTONDBLCLK && (control_style_ & csDoubleClicks)) {
            DblClick();
        } else if (control_style_ & csClickEvents) {
            clicking_ = true;
        }
        MouseDown(mbLeft, KeyboardShiftState(), x, y);
        break;
    case WM_LBUTTONUP: {
        const bool was_clicking = clicking_;
        clicking_ = false;
        const RECT r = ClientRect();
        const POINT p{x, y};
        // Click needs the press to have started the click and the release to fall inside the
        // control: at width 50, a release at x 60 gives MouseUp but no Click.
        if (was_clicking && ::PtInRect(&r, p)) Click();
        MouseUp(mbLeft, KeyboardShiftState(), x, y);
        break;
    }
    case WM_RBUTTONDOWN: MouseDown(mbRight, KeyboardShiftState(), x, y); break;
    case WM_RBUTTONUP: MouseUp(mbRight, KeyboardShiftState(), x, y); break;
    case WM_MOUSEMOVE: MouseMove(KeyboardShiftState(), x, y); break;
    case CM_TEXTCHANGED: TextChanged(); break;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED: Invalidate(); break;
    default: break;
    }
}

// ---- TWinControl -----------------------------------------------------------

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Set before the children go, so RemoveControl, called from each child's destructor, skips
    // realigning this half-destroyed parent.
    component_state_ |= csDestroying;
    // Children go with their parent; windowed ones lose their windows with ours.
    while (!controls_.empty()) delete controls_.back();
    DestroyHandle();
}

TWinControl* TWinControl::FromHandle(HWND wnd) {
    // Windows not made by this layer carry no property and give nullptr.
    return wnd ? static_cast<TWinControl*>(::GetPropW(wnd, kControlProp)) : nullptr;
}

TWinControl* TWinControl::TopLevel() {
    TWinControl* c = this;
    while (c->Parent()) c = c->Parent();
    return c;
}

void TWinControl::CreateParams(TCreateParams& p) {
    // WS_CLIPCHILDREN and WS_CLIPSIBLINGS keep painting off other windows; graphic children have
    // none and are drawn in PaintControls.
    p.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible()) p.Style |= WS_VISIBLE;
    if (!Enabled()) p.Style |= WS_DISABLED;
    p.X = Left();
    p.Y = Top();
    p.Width = Width();
    p.Height = Height();
    // Asking for the parent's Handle may create the parent's window first, and so on up the chain.
    if (Parent()) p.WndParent = Parent()->Handle();
    p.Caption = os::Widen(Caption());
}

HWND TWinControl::Handle() {
    if (!handle_) CreateWnd();
    return handle_;
}

void TWinControl::CreateWnd() {
    // A control that is not top-level needs a parent to give it a window.
    if (!IsTopLevel() && !Parent())
        throw setup::EPlatformError("Control '" + Name + "' has no parent window");
    RegisterWindowClass();
    TCreateParams p;
    CreateParams(p);
    // Asking for the parent's window may have made the parent create its
    // children's windows, this one among them: never make a second.
    if (handle_) return;
    // The own class binds in FormsWndProc at WM_NCCREATE. A native class is created with its own
    // procedure and then subclassed: property and handle_ are set, and the old procedure is kept
    // in native_proc_ for DefaultHandler.
    if (native_class_.empty()) {
        ::CreateWindowExW(p.ExStyle, kWindowClass, p.Caption.c_str(), p.Style, p.X, p.Y, p.Width, p.Height,
                          p.WndParent, nullptr, ::GetModuleHandleW(nullptr), this);
    } else {
        HWND wnd = ::CreateWindowExW(p.ExStyle, native_class_.c_str(), p.Caption.c_str(), p.Style, p.X, p.Y,
                                     p.Width, p.Height, p.WndParent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (wnd) {
            ::SetPropW(wnd, kControlProp, this);
            handle_ = wnd;
            native_proc_ = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FormsWndProc)));
        }
    }
    if (!handle_) throw setup::EOSError(::GetLastError(), os::SysErrorMessage(::GetLastError()));
    // Children's windows are made after this one, so each gets this window as its parent.
    for (TControl* c : controls_)
        if (auto* w = dynamic_cast<TWinControl*>(c)) w->HandleNeeded();
    AlignControls();
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    HWND wnd = handle_;
    ::DestroyWindow(wnd);
    handle_ = nullptr;
}

void TWinControl::InsertControl(TControl* c) {
    // Windowed children join the end of the tab order; an existing window is reparented with
    // ::SetParent.
    controls_.push_back(c);
    if (auto* w = dynamic_cast<TWinControl*>(c)) {
        tab_list_.push_back(w);
        if (handle_) w->HandleNeeded();
        if (w->handle_ && handle_) ::SetParent(w->handle_, handle_);
    } else {
        c->Invalidate();
    }
    // Only an aligned child changes the layout.
    if (c->Align() != alNone) AlignControls();
}

void TWinControl::RemoveControl(TControl* c) {
    // Clearing the press target stops mouse messages from reaching a removed control.
    if (mouse_capture_control_ == c) mouse_capture_control_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), c), controls_.end());
    tab_list_.erase(std::remove(tab_list_.begin(), tab_list_.end(), c), tab_list_.end());
    if (!(component_state_ & csDestroying) && c->Align() != alNone) AlignControls();
}

int TWinControl::TabOrder() const {
    if (!Parent()) return -1;
    const auto& list = Parent()->tab_list_;
    const auto it = std::find(list.begin(), list.end(), this);
    // The position in the parent's tab list, or -1 without a parent or entry.
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) return;
    auto& list = Parent()->tab_list_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Clamped into 0..size after removing this control: among three others, 7 becomes 3 (last) and
    // -1 becomes 0.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

std::vector<TWinControl*> TWinControl::TabList() const { return tab_list_; }

bool TWinControl::CanFocus() const {
    // Every ancestor must be visible and enabled too.
    for (const TControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::SetFocus() {
    ::SetFocus(Handle());
}

void TWinControl::Invalidate() {
    if (handle_) ::InvalidateRect(handle_, nullptr, (control_style_ & csOpaque) ? FALSE : TRUE);
}

void TWinControl::Update() {
    if (handle_) ::UpdateWindow(handle_);
}

void TWinControl::SetVisible(bool visible) {
    if (Visible() == visible) return;
    TControl::SetVisible(visible);
    // SW_SHOWNA shows the window without activating it.
    if (handle_) ::ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
}

void TWinControl::SetEnabled(bool enabled) {
    if (Enabled() == enabled) return;
    TControl::SetEnabled(enabled);
    if (handle_) ::EnableWindow(handle_, enabled ? TRUE : FALSE);
}

void TWinControl::BoundsChanged(const RECT&) {
    if (handle_) {
        ::SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    AlignControls();
}

void TWinControl::ParentColorChanged() {
    TControl::ParentColorChanged();
}

void TWinControl::ParentFontChanged() {
    TControl::ParentFontChanged();
}

void TWinControl::AlignControls() {
    // Five passes in order; each aligned child cuts a strip from r and alClient gets what is left.
    // In a 200x100 client, an alTop of height 20 and an alLeft of width 50 leave the alClient
    // child at left 50, top 20, 150x80. Within a pass, children go in list order.
    RECT r = ClientRect();
    for (TAlign pass : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : controls_) {
            if (c->Align() != pass || !c->Visible()) continue;
            switch (pass) {
            case alTop:
                c->SetBounds(r.left, r.top, r.right - r.left, c->Height());
                r.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.left, r.bottom - c->Height(), r.right - r.left, c->Height());
                r.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.left, r.top, c->Width(), r.bottom - r.top);
                r.left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.right - c->Width(), r.top, c->Width(), r.bottom - r.top);
                r.right -= c->Width();
                break;
            default:
                c->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
                break;
            }
        }
    }
}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintControls(HDC dc) {
    RECT clip{};
    const int clip_kind = ::GetClipBox(dc, &clip);
    for (TControl* c : controls_) {
        if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
        const RECT bounds = c->BoundsRect();
        RECT common{};
        // Children outside the clip box are skipped; with an empty or failed clip box every
        // visible graphic child is painted.
        if (clip_kind != NULLREGION && clip_kind != ERROR && !::IntersectRect(&common, &clip, &bounds)) continue;
        const int saved = ::SaveDC(dc);
        ::IntersectClipRect(dc, bounds.left, bounds.top, bounds.right, bounds.bottom);
        ::OffsetViewportOrgEx(dc, bounds.left, bounds.top, nullptr);
        try {
            static_cast<TGraphicControl*>(c)->PaintOn(dc);
        } catch (...) {
            ::RestoreDC(dc, saved);
            throw;
        }
        ::RestoreDC(dc, saved);
    }
}

void TWinControl::PaintTo(HDC dc) {
    PaintWindow(dc);
    PaintControls(dc);
}

TControl* TWinControl::GraphicControlAt(int x, int y) const {
    // Searched from the end, since later children are painted over earlier ones; hidden or
    // disabled ones are passed over and the parent gets the input.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (dynamic_cast<TWinControl*>(c) || !c->Visible() || !c->Enabled()) continue;
        const RECT r = c->BoundsRect();
        if (::PtInRect(&r, POINT{x, y})) return c;
    }
    return nullptr;
}

void TWinControl::TrackMouse(int x, int y) {
    const RECT r = ClientRect();
    // While this window holds the capture, moves arrive even over other windows, so the window
    // under the cursor is checked as well.
    const bool inside = ::PtInRect(&r, POINT{x, y}) && (::GetCapture() != handle_ || [&] {
        POINT s{x, y};
        ::ClientToScreen(handle_, &s);
        return ::WindowFromPoint(s) == handle_;
    }());
    if (inside && !mouse_inside_) {
        mouse_inside_ = true;
        // TME_LEAVE asks for one WM_MOUSELEAVE; it is asked for again at each entry.
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, handle_, 0};
        ::TrackMouseEvent(&tme);
        Perform(CM_MOUSEENTER);
    } else if (!inside && mouse_inside_) {
        mouse_inside_ = false;
        Perform(CM_MOUSELEAVE);
    }
}

void TWinControl::DefaultHandler(TMessage& m) {
    // Without a window the message is left with its current Result.
    if (!handle_) return;
    m.Result = native_proc_ ? ::CallWindowProcW(native_proc_, handle_, m.Msg, m.WParam, m.LParam)
                            : ::DefWindowProcW(handle_, m.Msg, m.WParam, m.LParam);
}

void TWinControl::WndProc(TMessage& m) {
    const int x = GET_X_LPARAM(m.LParam), y = GET_Y_LPARAM(m.LParam);
    switch (m.Msg) {
    case WM_PAINT:
        // Native classes paint themselves; the own class paints its background through PaintWindow
        // and then its graphic children over it.
        if (native_proc_) {
            DefaultHandler(m);
        } else {
            PaintScope paint(handle_);
            PaintWindow(paint.ps.hdc);
            PaintControls(paint.ps.hdc);
        }
        return;
    case WM_ERASEBKGND:
        if (native_proc_) {
            DefaultHandler(m);
        } else {
            RECT r;
            ::GetClientRect(handle_, &r);
            UniqueGdiObject brush(::CreateSolidBrush(ColorToRGB(Color())));
            ::FillRect(reinterpret_cast<HDC>(m.WParam), &r, static_cast<HBRUSH>(brush.get()));
            // A non-zero result tells Windows the background is erased.
            m.Result = 1;
        }
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
        // A press on a graphic child captures the mouse so its release arrives even outside the
        // window; coordinates are moved to the child: (30, 40) on a child at left 20, top 10
        // becomes (10, 30).
        if (TControl* g = GraphicControlAt(x, y)) {
            mouse_capture_control_ = g;
            ::SetCapture(handle_);
            g->Perform(m.Msg, m.WParam, MAKELPARAM(x - g->Left(), y - g->Top()));
            return;
        }
        // Without csDoubleClicks a double click is treated as a second press.
        if (m.Msg == WM_LBUTTONDBLCLK && !(control_style_ & csDoubleClicks)) m.Msg = WM_LBUTTONDOWN;
        if (m.Msg != WM_RBUTTONDOWN && (control_style_ & csCaptureMouse)) ::SetCapture(handle_);
        TControl::WndProc(m);
        return;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        // The release goes to the child that was pressed, wherever it happens.
        if (TControl* g = mouse_capture_control_) {
            mouse_capture_control_ = nullptr;
            if (::GetCapture() == handle_) ::ReleaseCapture();
            g->Perform(m.Msg, m.WParam, MAKELPARAM(x - g->Left(), y - g->Top()));
            return;
        }
        if (m.Msg == WM_LBUTTONUP && ::GetCapture() == handle_) ::ReleaseCapture();
        TControl::WndProc(m);
        return;
    case WM_MOUSEMOVE:
        TrackMouse(x, y);
        // Moves go to a graphic child only while it is pressed; hovering over one is handled by
        // this window.
        if (TControl* g = mouse_capture_control_) {
            g->Perform(m.Msg, m.WParam, MAKELPARAM(x - g->Left(), y - g->Top()));
            return;
        }
        TControl::WndProc(m);
        return;
    case WM_MOUSELEAVE:
        if (mouse_inside_) {
            mouse_inside_ = false;
            Perform(CM_MOUSELEAVE);
        }
        return;
    case WM_SETCURSOR:
        // A screen-wide cursor wins; otherwise the graphic child under the cursor, then this
        // control; crDefault leaves it to DefaultHandler.
        if (LOWORD(m.LParam) == HTCLIENT) {
            TCursor cursor = Screen()->Cursor();
            if (cursor == crDefault) {
                POINT p;
                ::GetCursorPos(&p);
                ::ScreenToClient(handle_, &p);
                TControl* g = GraphicControlAt(p.x, p.y);
                cursor = g ? g->Cursor() : Cursor();
            }
            if (cursor != crDefault) {
                ::SetCursor(Screen()->CursorHandle(cursor));
                m.Result = TRUE;
                return;
            }
        }
        DefaultHandler(m);
        return;
    case WM_SETFOCUS:
        DefaultHandler(m);
        // The top-level window learns of the focus before CM_ENTER runs.
        TopLevel()->FocusedControlChanged(this);
        Perform(CM_ENTER);
        return;
    case WM_KILLFOCUS:
        DefaultHandler(m);
        Perform(CM_EXIT);
        return;
    case WM_KEYDOWN:
    case WM_KEYUP:
        // The handler may change the key or set it to 0; a changed key reaches DefaultHandler
        // through WParam, and 0 stops it there.
        if (const TKeyEvent& handler = m.Msg == WM_KEYDOWN ? OnKeyDown : OnKeyUp) {
            WORD key = static_cast<WORD>(m.WParam);
            handler(this, key, KeyboardShiftState());
            m.WParam = key;
            if (key == 0) return;
        }
        DefaultHandler(m);
        return;
    case WM_SIZE:
        DefaultHandler(m);
        AlignControls();
        return;
    case CM_WANTSPECIALKEY:
    case CM_ENTER:
    case CM_EXIT:
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
    case CM_ENABLEDCHANGED:
        // Ends these control messages here; a derived WndProc handles them before falling through.
        return;
    case CM_COLORCHANGED:
    case CM_FONTCHANGED:
        Invalidate();
        for (TControl* c : controls_) {
            // Each child passes the change on only if it inherits, so it spreads down the tree.
            if (m.Msg == CM_COLORCHANGED) c->ParentColorChanged();
            else c->ParentFontChanged();
        }
        return;
    case CM_TEXTCHANGED:
        if (handle_ && native_class_.empty()) ::SetWindowTextW(handle_, os::Widen(Caption()).c_str());
        TextChanged();
        return;
    default:
        // Other control messages stop here, so Win32 does not see the layer's own numbers.
        if (m.Msg >= CM_BASE && m.Msg < CM_BASE + 0x100) return;
        DefaultHandler(m);
        return;
    }
}

// ---- TGraphicControl and TCustomControl -------------------------------------

namespace {

// Binds a canvas over dc to the control for the length of its Paint.
void PaintBound(TControl& control, HDC dc, TCanvas*& slot, const std::function<void()>& paint) {
    TCanvas canvas(dc);
    canvas.Font = control.Font();
    canvas.Brush.Color = control.Color();
    slot = &canvas;
    // Declared after the canvas, so it runs first at scope exit and the slot does not point at a
    // destroyed canvas.
    ResetOnExit<TCanvas> reset{slot};
    paint();
}

TCanvas& BoundCanvas(TCanvas* slot) {
    // The slot is set only during PaintBound, so a call outside Paint throws.
    if (!slot) throw setup::EPlatformError("Canvas does not allow drawing");
    return *slot;
}

} // namespace

TCanvas& TGraphicControl::Canvas() { return BoundCanvas(canvas_); }

void TGraphicControl::PaintOn(HDC dc) {
    PaintBound(*this, dc, canvas_, [this] { Paint(); });
}

TCanvas& TCustomControl::Canvas() {
    // Outside Paint a 1x1 bitmap is made on first use and kept, so a font assigned to it stays for
    // later calls.
    if (canvas_) return *canvas_;
    if (!measure_) {
        measure_ = std::make_unique<TBitmap>();
        measure_->SetSize(1, 1);
    }
    return measure_->Canvas();
}

void TCustomControl::PaintWindow(HDC dc) {
    // TWinControl's WM_PAINT calls this before PaintControls, so Paint draws under the graphic
    // children.
    PaintBound(*this, dc, canvas_, [this] { Paint(); });
}

} // namespace forms
