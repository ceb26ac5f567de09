/*
 * Runs top-level windows: each form takes its window style and owner from the application's main
 * form, positions itself when first shown, and sends every close through OnClose. ShowModal
 * disables the thread's other visible, enabled windows and pumps application messages until
 * modal_result_ leaves mrNone and OnClose does not keep the form, or until the application
 * terminates. Freeing goes through Release, which posts CM_RELEASE so destruction waits for the
 * messages already queued. Focus is remembered through FocusedControlChanged and checked against a
 * depth-first walk of TabList, and the same walk drives Tab and arrow-key navigation.
 */
#include "forms/form.h"

#include <algorithm>

#include "engine/errors.h"

namespace forms {

namespace {

// Windows of this thread disabled while a modal form runs; enabled again on every way out.
class DisabledTaskWindows {
public:
    // All windows are collected first and only then disabled, so only windows that were visible
    // and enabled get enabled again later. The modal form is excluded so it keeps input.
    explicit DisabledTaskWindows(HWND except) : except_(except) {
        ::EnumThreadWindows(::GetCurrentThreadId(), &Collect, reinterpret_cast<LPARAM>(this));
        for (HWND w : windows_) ::EnableWindow(w, FALSE);
    }
    // IsWindow skips windows destroyed while the modal loop ran. This runs on a normal exit and
    // also when the loop throws.
    ~DisabledTaskWindows() {
        for (HWND w : windows_)
            if (::IsWindow(w)) ::EnableWindow(w, TRUE);
    }
    DisabledTaskWindows(const DisabledTaskWindows&) = delete;
    DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

private:
    // Returning TRUE keeps the enumeration going through every top-level window of the thread.
    static BOOL CALLBACK Collect(HWND w, LPARAM self_param) {
        auto* self = reinterpret_cast<DisabledTaskWindows*>(self_param);
        if (w != self->except_ && ::IsWindowVisible(w) && ::IsWindowEnabled(w)) self->windows_.push_back(w);
        return TRUE;
    }
    HWND except_;
    std::vector<HWND> windows_;
};

} // namespace

// The base SetVisible is named directly so construction neither creates a handle nor runs OnShow.
TForm::TForm(TComponent* owner) : TCustomControl(owner) {
    TControl::SetVisible(false);
    SetColor(clBtnFace);
    SetFont(TFont{});
    SetBounds(0, 0, 320, 240);
}

// An exception from OnDestroy goes to the application handler instead of leaving the destructor,
// so FormDestroyed is reached on both paths.
TForm::~TForm() {
    if (OnDestroy) {
        try {
            OnDestroy(this);
        } catch (...) {
            Application()->HandleException();
        }
    }
    Application()->FormDestroyed(this);
}

void TForm::AfterConstruction() {
    if (OnCreate) OnCreate(this);
}

// The main form, or any form when there is no main form, gets no owner and WS_EX_APPWINDOW; every
// other form is owned by the main form's window, which creates that handle if needed.
void TForm::CreateParams(TCreateParams& p) {
    TCustomControl::CreateParams(p);
    p.Style = WS_POPUP | WS_CLIPCHILDREN | (border_style_ == bsSingle ? WS_CAPTION | WS_SYSMENU : 0);
    p.ExStyle = 0;
    TForm* main = Application()->MainForm();
    if (!main || main == this) {
        p.WndParent = nullptr;
        p.ExStyle |= WS_EX_APPWINDOW;
    } else {
        p.WndParent = main->Handle();
    }
    RECT r{0, 0, Width(), Height()};
    p.Width = r.right - r.left;
    p.Height = r.bottom - r.top;
}

// With bsNone the window size equals the client size: SetClientSize(200, 100) gives a 200x100
// window. With bsSingle the rectangle grows by the caption and frame.
void TForm::SetClientSize(int width, int height) {
    RECT r{0, 0, width, height};
    if (border_style_ == bsSingle) ::AdjustWindowRectEx(&r, WS_CAPTION | WS_SYSMENU, FALSE, 0);
    SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

// poDesigned keeps Left and Top. poMainFormCenter centres the form on the main form, or on the
// screen when there is no main form or this is the main form. For example, a screen 1024 wide and
// a form 320 wide give left = 352. Negative results clamp to 0, so a form larger than the screen
// starts at its top-left corner.
void TForm::PlaceWindow() {
    int left = Left(), top = Top();
    if (position_ == poScreenCenter) {
        left = (Screen()->Width() - Width()) / 2;
        top = (Screen()->Height() - Height()) / 2;
    } else if (position_ == poMainFormCenter) {
        TForm* main = Application()->MainForm();
        if (main && main != this) {
            left = main->Left() + (main->Width() - Width()) / 2;
            top = main->Top() + (main->Height() - Height()) / 2;
        } else {
            left = (Screen()->Width() - Width()) / 2;
            top = (Screen()->Height() - Height()) / 2;
        }
    }
    SetBounds(std::max(left, 0), std::max(top, 0), Width(), Height());
}

// The handle exists and is placed before OnShow, so the handler can use both. The control only
// counts as visible after OnShow has run.
void TForm::SetVisible(bool visible) {
    if (Visible() == visible) return;
    if (visible) {
        HandleNeeded();
        PlaceWindow();
        // An error in OnShow is reported, and the window still appears as the
        // handler left it.
        try {
            if (OnShow) OnShow(this);
        } catch (...) {
            Application()->HandleException();
        }
        TControl::SetVisible(true);
        ::ShowWindow(handle_, SW_SHOW);
        ::SetForegroundWindow(handle_);
    } else {
        TControl::SetVisible(false);
        if (handle_) ::ShowWindow(handle_, SW_HIDE);
    }
}

// Throws if the form is already visible or modal. The disabled windows and the modal flag live in
// the inner block, so both are restored before Hide, even when the loop throws. After each
// message, a result other than mrNone asks to close. If OnClose answers caNone, the result is
// reset and the loop goes on, unless the application is terminating.
int TForm::ShowModal() {
    if (Visible() || modal_) throw setup::EPlatformError("Cannot make a visible window modal");
    HandleNeeded();
    const HWND previous = ::GetActiveWindow();
    modal_result_ = mrNone;
    modal_ = true;
    TCloseAction action = caHide;
    {
        DisabledTaskWindows disabled(handle_);
        struct ModalFlag {
            bool& flag;
            ~ModalFlag() { flag = false; }
        } modal_flag{modal_};
        Show();
        while (true) {
            Application()->HandleMessage();
            // Termination forces mrCancel, so the loop always ends while the application is
            // shutting down.
            if (Application()->Terminated()) modal_result_ = mrCancel;
            if (modal_result_ == mrNone) continue;
            action = caHide;
            if (OnClose) OnClose(this, action);
            if (action != caNone || Application()->Terminated()) break;
            modal_result_ = mrNone;
        }
    }
    Hide();
    if (previous && ::IsWindow(previous)) ::SetActiveWindow(previous);
    const int result = modal_result_;
    // Release only posts a message, so the result is read first and the form stays alive until the
    // queued messages are handled.
    if (action == caFree) Release();
    return result;
}

// While modal, closing only sets mrCancel, and the modal loop then asks OnClose. Closing the main
// form terminates the application, and in that case caFree does not release the form here.
void TForm::Close() {
    if (modal_) {
        modal_result_ = mrCancel;
        return;
    }
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    if (Application()->MainForm() == this) {
        Application()->Terminate();
        Hide();
        return;
    }
    Hide();
    if (action == caFree) Release();
}

// release_posted_ makes repeated calls post CM_RELEASE only once.
void TForm::Release() {
    if (release_posted_) return;
    release_posted_ = true;
    ::PostMessageW(Handle(), CM_RELEASE, 0, 0);
}

// The walk starts at the control itself, so the form counts as containing itself.
bool TForm::Contains(const TControl* control) const {
    for (const TControl* c = control; c; c = c->Parent())
        if (c == this) return true;
    return false;
}

TWinControl* TForm::ActiveControl() const {
    // A control freed since it had the focus is no longer in the tree.
    const auto order = FocusOrder(false);
    return std::find(order.begin(), order.end(), active_control_) != order.end() ? active_control_ : nullptr;
}

// The control is remembered even when it cannot take focus now; WM_ACTIVATE tries it again later.
void TForm::SetActiveControl(TWinControl* control) {
    active_control_ = control;
    if (control && Visible() && control->CanFocus()) control->SetFocus();
}

// Depth-first in each parent's TabList order. A control's children follow it directly, and they
// are visited even when their parent is skipped.
std::vector<TWinControl*> TForm::FocusOrder(bool check_tab_stop) const {
    std::vector<TWinControl*> order;
    std::function<void(const TWinControl*)> walk = [&](const TWinControl* parent) {
        for (TWinControl* c : parent->TabList()) {
            if (c->CanFocus() && (!check_tab_stop || c->TabStop())) order.push_back(c);
            walk(c);
        }
    };
    walk(this);
    return order;
}

// Wraps around. With three controls and the active one at index 2, forward gives (2+1)%3 = 0.
// Backward from 0 gives (0+3-1)%3 = 2. With no active control in the order, forward starts at the
// first control and backward at the last.
void TForm::SelectNext(bool forward, bool check_tab_stop) {
    const auto order = FocusOrder(check_tab_stop);
    if (order.empty()) return;
    const auto it = std::find(order.begin(), order.end(), ActiveControl());
    size_t next;
    if (it == order.end()) {
        next = forward ? 0 : order.size() - 1;
    } else {
        const size_t i = static_cast<size_t>(it - order.begin());
        next = forward ? (i + 1) % order.size() : (i + order.size() - 1) % order.size();
    }
    order[next]->SetFocus();
}

// GetKeyState is negative while Shift is held, so Tab moves forward only with Shift up. Arrow keys
// ignore TabStop. The return value reports whether the key was consumed.
bool TForm::DialogKey(WORD key) {
    switch (key) {
    case VK_TAB: SelectNext(::GetKeyState(VK_SHIFT) >= 0, true); return true;
    case VK_RIGHT:
    case VK_DOWN: SelectNext(true, false); return true;
    case VK_LEFT:
    case VK_UP: SelectNext(false, false); return true;
    default: return false;
    }
}

// WM_CLOSE goes through Close, so OnClose and the modal rules apply. On activation, focus returns
// to the remembered control, or else the first tab stop, or else the form itself.
void TForm::WndProc(TMessage& m) {
    switch (m.Msg) {
    case WM_CLOSE:
        Close();
        return;
    case WM_ACTIVATE:
        if (LOWORD(m.WParam) != WA_INACTIVE) {
            TWinControl* active = ActiveControl();
            if (active && active->CanFocus()) {
                active->SetFocus();
            } else {
                const auto order = FocusOrder(true);
                if (!order.empty()) order.front()->SetFocus();
                else ::SetFocus(handle_);
            }
            return;
        }
        break;
    case WM_SETFOCUS:
        DefaultHandler(m); // the form itself: no control to remember
        return;
    default:
        break;
    }
    TCustomControl::WndProc(m);
}

} // namespace forms
