// Components, windowed and graphic controls, driven with real window messages.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/stdctrls.h"
#include "pixel_surface.h"
#include "window_support.h"

using namespace forms;
using namespace testing_support;

namespace {

// Appends its id to a shared log when destroyed, so a test can read the order in which components
// were freed; the log must outlive every Tracked that writes to it.
struct Tracked : TComponent {
    Tracked(TComponent* owner, std::vector<int>& log, int id) : TComponent(owner), log_(log), id_(id) {}
    // The derived destructor body runs before the TComponent base destructor, so an owner's own id
    // lands in the log before the ids of the components it then frees.
    ~Tracked() override { log_.push_back(id_); }
    std::vector<int>& log_;
    int id_;
};

// A custom control that records what reaches it.
struct Probe : TCustomControl {
    // The bounds give a 50 by 30 client area, so client x runs 0..49 and y runs 0..29; the click
    // cases below rely on exactly these edges.
    explicit Probe(TComponent* owner) : TCustomControl(owner) { SetBounds(10, 10, 50, 30); }
    // Holds only the five recorded CM_ notifications, in the order WndProc received them; every
    // other message passes through unrecorded.
    std::vector<UINT> seen;
    int clicks = 0, double_clicks = 0;
    // Records first and then always delegates, so the base class still handles each message, the
    // recorded ones included.
    void WndProc(TMessage& m) override {
        if (m.Msg == CM_MOUSEENTER || m.Msg == CM_MOUSELEAVE || m.Msg == CM_ENTER || m.Msg == CM_EXIT ||
            m.Msg == CM_ENABLEDCHANGED)
            seen.push_back(m.Msg);
        TCustomControl::WndProc(m);
    }
    // Counts the click and still calls the base Click, which is what lets the OnClick handlers in
    // the report tests run.
    void Click() override { ++clicks; TCustomControl::Click(); }
    // Counts without calling the base, so a double click reaches no OnDblClick handler.
    void DblClick() override { ++double_clicks; }
};

// The form owns every control created with it as owner, so freeing the form through unique_ptr
// also frees the controls the tests create with new and never delete.
struct HostForm {
    std::unique_ptr<TForm> form{MakeHostForm()};
};

} // namespace

// Owner 0 owns 1 and 2, and 2 owns 3. ComponentCount counts direct children only, giving 2.
// Deleting 0 logs 0, then the newest owned, 2, which logs itself before freeing 3, then 1: {0, 2,
// 3, 1}.
TEST(Component, OwnerFreesWhatItOwnsNewestFirstAfterItsOwnDestructor) {
    std::vector<int> log;
    auto* owner = new Tracked(nullptr, log, 0);
    new Tracked(owner, log, 1);
    auto* second = new Tracked(owner, log, 2);
    new Tracked(second, log, 3);
    EXPECT_EQ(owner->ComponentCount(), 2);
    delete owner;
    EXPECT_EQ(log, (std::vector<int>{0, 2, 3, 1}));
}

// Deleting an owned component first removes it from its owner, so the count drops to 0 and the
// owner later frees nothing twice; the log is {1, 0}.
TEST(Component, ComponentFreedFirstLeavesItsOwner) {
    std::vector<int> log;
    auto* owner = new Tracked(nullptr, log, 0);
    auto* child = new Tracked(owner, log, 1);
    delete child;
    EXPECT_EQ(owner->ComponentCount(), 0);
    delete owner;
    EXPECT_EQ(log, (std::vector<int>{1, 0}));
}

// The label takes the panel's colour and the form's font through the panel until it is given its
// own colour, after which panel changes stop reaching it.
TEST(Control, ColourAndFontFollowTheParentUntilSet) {
    HostForm host;
    auto* panel = new TPanel(host.form.get());
    panel->SetParent(host.form.get());
    auto* label = new TLabel(host.form.get());
    label->SetParent(panel);
    // With no colour of its own, the label reports the panel's default, clBtnFace.
    EXPECT_EQ(label->Color(), clBtnFace);
    panel->SetColor(clBlack);
    EXPECT_EQ(label->Color(), clBlack);
    TFont f;
    f.Name = "Arial";
    host.form->SetFont(f);
    EXPECT_EQ(label->Font().Name, "Arial");
    // An explicit SetColor switches ParentColor off, so the later white panel leaves the label
    // red.
    label->SetColor(clRed);
    panel->SetColor(clWhite);
    EXPECT_EQ(label->Color(), clRed);
    EXPECT_FALSE(label->ParentColor());
}

// A control with neither a parent nor a top-level role cannot create its window, so asking for its
// handle throws instead of returning a null handle.
TEST(Control, WindowNeedsAParentUnlessTopLevel) {
    Probe orphan(nullptr);
    EXPECT_THROW(orphan.Handle(), std::exception);
}

// Every case presses at (5,5) and releases at the given client point. On the 50 by 30 control,
// (49,29) is the last pixel inside, while (50,5), (-1,5) and (5,30) are each one pixel outside and
// give no click.
TEST(Control, ClickOnlyWhenReleasedInsideAfterAPressOnTheControl) {
    HostForm host;
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    struct Case { int release_x, release_y; int clicks; } cases[] = {
        {5, 5, 1}, {49, 29, 1}, {50, 5, 0}, {-1, 5, 0}, {5, 30, 0},
    };
    for (const Case& c : cases) {
        p->clicks = 0;
        Press(*p, 5, 5);
        // The press must capture the mouse so the release is delivered to the control even when it
        // happens outside it.
        EXPECT_EQ(::GetCapture(), p->Handle());
        Release(*p, c.release_x, c.release_y);
        EXPECT_EQ(p->clicks, c.clicks) << c.release_x << "," << c.release_y;
        // The release always gives the capture back, whether or not it produced a click.
        EXPECT_EQ(::GetCapture(), nullptr);
    }
    p->clicks = 0;
    // A release with no press on the control before it is not a click.
    Release(*p, 5, 5); // no press before
    EXPECT_EQ(p->clicks, 0);
}

// With csDoubleClicks, the double-click message becomes a DblClick and adds no second click.
// Without it, the same message counts as a second press, so the sequence gives two clicks.
TEST(Control, DoubleClickIsOneClickWithDoubleClicksAndTwoWithout) {
    HostForm host;
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    // Mirrors what Windows sends for a double click: down, up, the double-click message in place
    // of a second down, then up.
    auto sequence = [&] {
        Press(*p, 5, 5);
        Release(*p, 5, 5);
        SendMouse(*p, WM_LBUTTONDBLCLK, 5, 5, MK_LBUTTON);
        Release(*p, 5, 5);
    };
    sequence();
    EXPECT_EQ(p->clicks, 1);
    EXPECT_EQ(p->double_clicks, 1);
    // Clears only the csDoubleClicks bit and keeps the rest of the style.
    p->SetControlStyle(p->ControlStyle() & ~csDoubleClicks);
    p->clicks = p->double_clicks = 0;
    sequence();
    EXPECT_EQ(p->clicks, 2);
    EXPECT_EQ(p->double_clicks, 0);
}

// Two moves inside give one enter. Moves outside while the press still holds the capture give one
// leave, not one per move, so the list holds exactly one of each.
TEST(Control, MouseEnterAndLeaveOncePerCrossingAlsoWhileCaptured) {
    HostForm host;
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    SendMouse(*p, WM_MOUSEMOVE, 5, 5);
    SendMouse(*p, WM_MOUSEMOVE, 6, 5);
    Press(*p, 6, 5);
    // x = 80 is past the control's width of 50.
    SendMouse(*p, WM_MOUSEMOVE, 80, 5, MK_LBUTTON); // off the control, still captured
    SendMouse(*p, WM_MOUSEMOVE, 81, 5, MK_LBUTTON);
    Release(*p, 81, 5);
    EXPECT_EQ(p->seen, (std::vector<UINT>{CM_MOUSEENTER, CM_MOUSELEAVE}));
}

// Focusing p and then the other probe gives p an enter and then an exit; disabling p both
// announces the change and disables the real window. Only p's messages are checked.
TEST(Control, FocusAndEnabledChangesAreAnnounced) {
    HostForm host;
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    auto* other = new Probe(host.form.get());
    other->SetParent(host.form.get());
    // Moved to left 100 so the two 50-wide probes do not overlap.
    other->SetLeft(100);
    p->SetFocus();
    other->SetFocus();
    p->SetEnabled(false);
    EXPECT_FALSE(::IsWindowEnabled(p->Handle()));
    EXPECT_EQ(p->seen, (std::vector<UINT>{CM_ENTER, CM_EXIT, CM_ENABLEDCHANGED}));
}

// Probes 0 and 2 are tab stops and probe 1 is not, and probe 2 is given tab order 0. Tab from 2
// lands on 0, and Tab from 0 passes over 1, which is not a tab stop, and returns to 2.
TEST(Control, TabMovesAmongTabStopsInTabOrder) {
    HostForm host;
    Probe* probes[3];
    for (int i = 0; i < 3; ++i) {
        probes[i] = new Probe(host.form.get());
        probes[i]->SetParent(host.form.get());
        probes[i]->SetLeft(i * 60);
        probes[i]->SetTabStop(i != 1);
    }
    probes[2]->SetTabOrder(0);
    probes[2]->SetFocus();
    ::PostMessageW(probes[2]->Handle(), WM_KEYDOWN, VK_TAB, 1);
    // The key-down was posted, not sent, so it only takes effect once Pump dispatches it from the
    // queue.
    Pump();
    EXPECT_TRUE(probes[0]->Focused());
    ::PostMessageW(probes[0]->Handle(), WM_KEYDOWN, VK_TAB, 1);
    Pump();
    EXPECT_TRUE(probes[2]->Focused());
}

// A full stop is added only when the last character is above '.' in byte order, so '!', ')' and
// '-' stay as they are, '/' gets one, and an empty text stays empty. The high byte case shows that
// the comparison treats characters as unsigned.
TEST(TopLevelReport, FullStopAppendedWhenTheLastCharacterSortsAfterIt) {
    struct Case { const char* text; const char* shown; } cases[] = {
        {"File not found", "File not found."},
        {"Cannot open file C:\\a.txt", "Cannot open file C:\\a.txt."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(x)", "(x)"},
        {"'a' is not a valid integer value", "'a' is not a valid integer value."},
        {"chyba \xEC", "chyba \xEC."}, // cp1250 byte above '.'
        {"a-", "a-"},
        {"a/", "a/."},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ExceptionReportText(c.text), c.shown) << c.text;
}

// An exception thrown from OnClick is caught inside message handling and recorded, the release
// still completes, and the next click reaches the handler again.
TEST(TopLevelReport, ExceptionInAHandlerIsReportedAndTheWindowKeepsWorking) {
    HostForm host;
    ReportRecorder reports;
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    int calls = 0;
    p->OnClick = [&](TComponent*) {
        ++calls;
        throw std::runtime_error("Cannot open file x");
    };
    Press(*p, 5, 5);
    Release(*p, 5, 5);
    // The recorded text is the exception's own text, with no full stop added. ASSERT stops the
    // test here so the later counts are never read after a missing report.
    ASSERT_EQ(reports.texts, (std::vector<std::string>{"Cannot open file x"}));
    // The capture is already free, so the release finished even though the handler threw partway
    // through it.
    EXPECT_EQ(::GetCapture(), nullptr); // the release went on as the handler left it
    Press(*p, 5, 5);
    Release(*p, 5, 5);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(reports.texts.size(), 2u);
}

namespace {

// Written by the watcher thread and read by the test only after waiting for that thread to end, so
// the reads see the finished writes.
struct MessageBoxSeen {
    std::wstring caption, text;
    LONG_PTR icon_style = 0;
    bool has_icon = false;
};

// Watches for the report's message box from another thread, reads it and presses OK.
DWORD WINAPI AnswerMessageBox(LPVOID param) {
    // Polls 200 times with 25 ms pauses, about five seconds, for a window of the system dialog
    // class, then reads its caption, its text and whether it shows an icon.
    auto* seen = static_cast<MessageBoxSeen*>(param);
    for (int i = 0; i < 200; ++i) {
        HWND box = ::FindWindowW(L"#32770", nullptr);
        if (box) {
            wchar_t buffer[256];
            ::GetWindowTextW(box, buffer, 256);
            seen->caption = buffer;
            ::GetDlgItemTextW(box, 0xFFFF, buffer, 256);
            seen->text = buffer;
            ::EnumChildWindows(
                box,
                [](HWND child, LPARAM found) -> BOOL {
                    auto* s = reinterpret_cast<MessageBoxSeen*>(found);
                    // A static control in icon style whose icon is the shared system hand icon.
                    // LoadIconW with a null instance returns the shared handle, so comparing
                    // handles is enough.
                    if ((::GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
                        reinterpret_cast<HICON>(::SendMessageW(child, STM_GETICON, 0, 0)) ==
                            ::LoadIconW(nullptr, IDI_HAND))
                        s->has_icon = true;
                    // TRUE continues the enumeration, so every child is examined.
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(seen));
            ::SendMessageW(::GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            ::PostMessageW(box, WM_COMMAND, IDOK, 0);
            // Exit code 0 means a box was found and answered; 1 below means none appeared in time,
            // and the test checks for 0.
            return 0;
        }
        ::Sleep(25);
    }
    return 1;
}

} // namespace

// The report is a system message box captioned with the application title and showing the text
// with its full stop. Release only returns after the watcher thread answers the box.
TEST(TopLevelReport, ShowsTheSystemMessageBoxCaptionedWithTheTitle) {
    HostForm host;
    Application()->SetTitle("Setup");
    auto* p = new Probe(host.form.get());
    p->SetParent(host.form.get());
    p->OnClick = [](TComponent*) { throw std::runtime_error("File not found"); };
    MessageBoxSeen seen;
    // The watcher must be running before the click, because Release blocks inside the message box
    // until someone answers it.
    HANDLE watcher = ::CreateThread(nullptr, 0, AnswerMessageBox, &seen, 0, nullptr);
    Press(*p, 5, 5);
    Release(*p, 5, 5); // returns once the box is answered
    EXPECT_EQ(::WaitForSingleObject(watcher, 5000), WAIT_OBJECT_0);
    // Starts at 1 so that, if reading the exit code fails, the check still sees a failure.
    DWORD code = 1;
    ::GetExitCodeThread(watcher, &code);
    ::CloseHandle(watcher);
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(seen.caption, L"Setup");
    EXPECT_EQ(seen.text, L"File not found.");
    EXPECT_TRUE(seen.has_icon); // the system's error icon
    // The control's window survives both the exception and the box.
    EXPECT_TRUE(::IsWindow(p->Handle()));
}

// With "Ano\r\nNe", AutoSize makes the label exactly two single-line heights tall and as wide as
// the single-line label, so CR LF starts a new line and is not measured as text.
TEST(Label, SizesItselfAndStartsANewLineAtCrLf) {
    HostForm host;
    auto* one = new TLabel(host.form.get());
    one->SetParent(host.form.get());
    one->SetCaption("Ano");
    auto* two = new TLabel(host.form.get());
    two->SetParent(host.form.get());
    two->SetCaption("Ano\r\nNe");
    EXPECT_GT(one->Height(), 5);
    EXPECT_EQ(two->Height(), 2 * one->Height());
    EXPECT_EQ(two->Width(), one->Width());
}

// Paints the label onto a marker-filled surface in both modes. An opaque label covers every marker
// pixel with its background; a transparent one leaves marker around the glyphs. Both draw black
// text.
TEST(Label, TransparentLabelDrawsOnlyItsTextOverTheParent) {
    HostForm host;
    auto* label = new TLabel(host.form.get());
    label->SetParent(host.form.get());
    label->SetCaption("Ne");
    TFont f;
    f.Color = clBlack;
    label->SetFont(f);
    for (bool transparent : {false, true}) {
        label->SetTransparent(transparent);
        // RGB(1, 2, 3) is the same value as kMarker, so the background count finds unpainted
        // pixels.
        PixelSurface s(label->Width(), label->Height(), RGB(1, 2, 3));
        label->PaintOn(s.dc());
        const RECT all{0, 0, label->Width(), label->Height()};
        const int background = s.Count(all, kMarker);
        if (transparent) EXPECT_GT(background, 0);
        else EXPECT_EQ(background, 0);
        EXPECT_GT(s.Count(all, RGB(0, 0, 0)), 0);
    }
}

// Mouse messages go to the form at points inside the label's bounds, x 30..129 and y 40..54. The
// first press and release click the label; the second release at (200,200) is outside and gives no
// click.
TEST(Label, ClickReachesTheLabelThroughItsParent) {
    HostForm host;
    auto* label = new TLabel(host.form.get());
    label->SetParent(host.form.get());
    label->SetBounds(30, 40, 100, 15);
    label->SetAutoSize(false);
    int clicks = 0;
    // Adds one only when the sender is the label itself, not the form.
    label->OnClick = [&](TComponent* sender) { clicks += sender == label; };
    Press(*host.form, 35, 45);
    Release(*host.form, 36, 46);
    Press(*host.form, 35, 45);
    Release(*host.form, 200, 200);
    EXPECT_EQ(clicks, 1);
}

// A raised bevel paints the top row and left column in the highlight colour and the rightmost
// column and bottom row in the shadow colour, with the face colour inside. The caption's ink is
// centred in that interior.
TEST(Panel, RaisedBevelAndCaptionCentred) {
    HostForm host;
    auto* panel = new TPanel(host.form.get());
    panel->SetParent(host.form.get());
    panel->SetCaption("Panel");
    TFont f;
    f.Color = clBlack;
    panel->SetFont(f);
    // The pixel checks assume the panel paints exactly this 185 by 41 area, with x = 184 and y =
    // 40 as the last column and row.
    PixelSurface s(185, 41);
    panel->PaintTo(s.dc());
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT), dark = ::GetSysColor(COLOR_BTNSHADOW);
    struct Px { int x, y; COLORREF c; } expected[] = {
        {0, 0, light}, {183, 0, light}, {0, 39, light}, {0, 20, light}, {90, 0, light},
        {184, 0, dark}, {0, 40, dark}, {184, 40, dark}, {184, 1, dark}, {1, 40, dark}, {90, 40, dark},
        {1, 1, ::GetSysColor(COLOR_BTNFACE)}, {183, 39, ::GetSysColor(COLOR_BTNFACE)},
    };
    for (const Px& p : expected) EXPECT_EQ(s.At(p.x, p.y), p.c) << p.x << "," << p.y;
    // The interior excludes the one-pixel ring. Its centre is (1 + 184) / 2 = 92.5 by (1 + 40) / 2
    // = 20.5, which the ink's centre must match within the given tolerances.
    const RECT ink = s.BoundsOfNot(RECT{1, 1, 184, 40}, ::GetSysColor(COLOR_BTNFACE));
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 92.5, 2.0);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 20.5, 3.0);
}

// A 20 by 10 outline gives two rows of 20 and two columns of 8 (rows 1..8) black, 56 pixels. The
// clear brush leaves all 18 by 8 = 144 interior pixels as marker.
TEST(Shape, RectangleOutlineWithAClearBrush) {
    HostForm host;
    auto* shape = new TShape(host.form.get());
    shape->SetParent(host.form.get());
    shape->SetBounds(0, 0, 20, 10);
    shape->SetBrush(TBrush{clWhite, bsClear});
    PixelSurface s(20, 10);
    shape->PaintOn(s.dc());
    EXPECT_EQ(s.Count(RECT{0, 0, 20, 10}, RGB(0, 0, 0)), 2 * 20 + 2 * 8);
    EXPECT_EQ(s.Count(RECT{1, 1, 19, 9}, kMarker), 18 * 8);
}

// A 4 by 4 bitmap, red on its diagonal and white elsewhere, is drawn unscaled inside an 8 by 8
// image. Leaving the white out shows exactly the 4 red pixels, with (2,2) red.
TEST(Image, TransparentBitmapLeavesItsTransparentColourOut) {
    HostForm host;
    auto* image = new TImage(host.form.get());
    image->SetParent(host.form.get());
    image->SetBounds(0, 0, 8, 8);
    TBitmap& b = image->Picture().Bitmap();
    b.SetSize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.SetPixel(x, y, x == y ? clRed : clWhite);
    // (0,3) is already white because 0 != 3. It is set here because the bottom-left pixel decides
    // the transparent colour.
    b.SetPixel(0, 3, clWhite);
    image->SetTransparent(true);
    PixelSurface s(8, 8);
    image->PaintOn(s.dc());
    EXPECT_EQ(s.CountNot(RECT{0, 0, 8, 8}, kMarker), 4);
    EXPECT_EQ(s.At(2, 2), RGB(255, 0, 0));
}

// Ticks arrive only while the message loop runs. The loop stops at three ticks or after 3 s, and
// the unsigned subtraction of tick counts still works if the counter wraps.
TEST(Timer, TicksThroughTheMessageLoopWhileEnabled) {
    TTimer timer(nullptr);
    int ticks = 0;
    timer.SetInterval(10);
    timer.SetOnTimer([&](TComponent*) { ++ticks; });
    const DWORD start = ::GetTickCount();
    while (ticks < 3 && ::GetTickCount() - start < 3000) Application()->HandleMessage();
    EXPECT_GE(ticks, 3);
    timer.SetEnabled(false);
    const int stopped = ticks;
    ::Sleep(50);
    Pump();
    EXPECT_EQ(ticks, stopped);
}
