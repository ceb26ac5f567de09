// Forms: showing, modal showing with a modal result, closing and freeing, placement.
#include <gtest/gtest.h>

#include <memory>

#include "forms/application.h"
#include "forms/clipboard.h"
#include "forms/form.h"
#include "window_support.h"

using namespace forms;
using namespace testing_support;

namespace {

// Sets a modal result from inside the modal loop, the way a button handler does.
struct ModalScript : TForm {
    // step runs when a WM_APP + 1 message reaches the form, before the base handling. The tests
    // post that message from OnShow, so step runs inside the modal loop.
    explicit ModalScript(TComponent* owner) : TForm(owner) { SetBounds(0, 0, 200, 100); }
    std::function<void()> step;
    void WndProc(TMessage& m) override {
        if (m.Msg == WM_APP + 1 && step) step();
        TForm::WndProc(m);
    }
};

// Shows an application-created main form at (100,50), 643 by 434, and pumps until it settles. The
// placement test computes its expected positions from these numbers; the destructor frees the
// form.
struct MainFormScope {
    TForm* main;
    MainFormScope() : main(Application()->CreateForm<TForm>()) {
        main->SetBounds(100, 50, 643, 434);
        main->Show();
        Pump();
    }
    ~MainFormScope() { delete main; }
};

} // namespace

// Create runs OnCreate once the constructor has assigned it, and Show runs OnShow while the window
// is still hidden. The window ends up visible with neither a caption nor a sizing frame in its
// style.
TEST(Form, CreateRunsOnCreateAfterConstructionAndShowRunsOnShowBeforeVisible) {
    struct WithCreate : TForm {
        explicit WithCreate(TComponent* owner, std::vector<std::string>& log) : TForm(owner), log_(log) {
            OnCreate = [this](TComponent*) { log_.push_back("create"); };
            OnShow = [this](TComponent*) { log_.push_back(IsWindowVisible(Handle()) ? "show visible" : "show"); };
        }
        std::vector<std::string>& log_;
    };
    std::vector<std::string> log;
    std::unique_ptr<WithCreate> f(Create<WithCreate>(nullptr, log));
    f->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"create", "show"}));
    EXPECT_TRUE(::IsWindowVisible(f->Handle()));
    EXPECT_EQ(::GetWindowLongW(f->Handle(), GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME), 0);
}

// During ShowModal the main form is disabled and the dialog enabled. After SetModalResult ends the
// loop, the main form is enabled again and the dialog is hidden but not freed, so the test deletes
// it.
TEST(Form, ModalResultEndsTheLoopWithOtherWindowsDisabledMeanwhile) {
    MainFormScope scope;
    auto* dialog = Create<ModalScript>(Application());
    bool main_enabled_during = true, dialog_enabled_during = false;
    dialog->step = [&] {
        main_enabled_during = ::IsWindowEnabled(scope.main->Handle());
        dialog_enabled_during = ::IsWindowEnabled(dialog->Handle());
        dialog->SetModalResult(mrRetry);
    };
    dialog->OnShow = [&](TComponent*) { ::PostMessageW(dialog->Handle(), WM_APP + 1, 0, 0); };
    EXPECT_EQ(dialog->ShowModal(), mrRetry);
    EXPECT_FALSE(main_enabled_during);
    EXPECT_TRUE(dialog_enabled_during);
    EXPECT_TRUE(::IsWindowEnabled(scope.main->Handle()));
    EXPECT_FALSE(::IsWindowVisible(dialog->Handle()));
    // Owned by Application, the dialog is freed here explicitly; the owner-removal rule keeps
    // Application from freeing it a second time.
    delete dialog;
}

// With caFree, ShowModal returns before the form is destroyed. The destruction happens only when
// its pending messages are pumped, after which Application owns one component fewer.
TEST(Form, CloseWithCaFreeFreesTheModalFormAfterItsMessages) {
    MainFormScope scope;
    auto* dialog = Create<ModalScript>(Application());
    bool destroyed = false;
    dialog->OnDestroy = [&](TComponent*) { destroyed = true; };
    dialog->OnClose = [](TComponent*, TCloseAction& action) { action = caFree; };
    dialog->step = [&] { dialog->SetModalResult(mrOk); };
    dialog->OnShow = [&](TComponent*) { ::PostMessageW(dialog->Handle(), WM_APP + 1, 0, 0); };
    const int before = Application()->ComponentCount();
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(destroyed);
    Pump();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(Application()->ComponentCount(), before - 1);
}

// The first close attempt answers caNone and posts step again, so the loop keeps running. The
// second SetModalResult closes the form, giving two OnClose calls and the result mrNo.
TEST(Form, CloseActionNoneKeepsTheModalLoopRunning) {
    MainFormScope scope;
    std::unique_ptr<ModalScript> dialog(Create<ModalScript>(nullptr));
    int closes = 0;
    dialog->OnClose = [&](TComponent*, TCloseAction& action) {
        if (++closes == 1) {
            action = caNone;
            ::PostMessageW(dialog->Handle(), WM_APP + 1, 0, 0);
        }
    };
    dialog->step = [&] { dialog->SetModalResult(mrNo); };
    dialog->OnShow = [&](TComponent*) { ::PostMessageW(dialog->Handle(), WM_APP + 1, 0, 0); };
    EXPECT_EQ(dialog->ShowModal(), mrNo);
    EXPECT_EQ(closes, 2);
}

// Centred over the main form: left is 100 + (643 - 367) / 2 = 238 and top is 50 + (434 - 130) / 2
// = 202. Over the main form moved to (-300,-200), 300 by 100, the result would be (-333,-215),
// which is raised to (0,0).
TEST(Form, PlacedCentredOnTheScreenOrOverTheMainFormRaisedToZero) {
    MainFormScope scope;
    std::unique_ptr<TForm> f(Create<TForm>(nullptr));
    f->SetBounds(0, 0, 367, 130);
    f->SetPosition(poMainFormCenter);
    f->Show();
    EXPECT_EQ(f->Left(), 100 + (643 - 367) / 2);
    EXPECT_EQ(f->Top(), 50 + (434 - 130) / 2);
    RECT r;
    ::GetWindowRect(f->Handle(), &r);
    // The real window rectangle agrees with Left() and keeps the 367 width.
    EXPECT_EQ(r.left, f->Left());
    EXPECT_EQ(r.right - r.left, 367);
    f->Hide();
    scope.main->SetBounds(-300, -200, 300, 100);
    f->Show();
    EXPECT_EQ(f->Left(), 0);
    EXPECT_EQ(f->Top(), 0);
    f->Hide();
    f->SetPosition(poScreenCenter);
    f->Show();
    // Screen centring uses the primary screen size, for example (1920 - 367) / 2 = 776 on a
    // 1920-wide screen.
    EXPECT_EQ(f->Left(), (::GetSystemMetrics(SM_CXSCREEN) - 367) / 2);
    EXPECT_EQ(f->Top(), (::GetSystemMetrics(SM_CYSCREEN) - 130) / 2);
}

// While a screen cursor is set, a client-area WM_SETCURSOR keeps the hour glass instead of the
// form's I-beam. Going back to crDefault shows the arrow.
TEST(Application, ScreenCursorOverridesTheControlsCursor) {
    std::unique_ptr<TForm> f(MakeHostForm());
    f->SetCursor(crIBeam);
    Screen()->SetCursor(crHourGlass);
    EXPECT_EQ(::GetCursor(), TScreen::CursorHandle(crHourGlass));
    ::SendMessageW(f->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(f->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), TScreen::CursorHandle(crHourGlass));
    Screen()->SetCursor(crDefault);
    EXPECT_EQ(::GetCursor(), TScreen::CursorHandle(crArrow));
}

// Text written in the ANSI code page comes back byte for byte, so the high bytes survive the round
// trip through the clipboard.
TEST(Clipboard, PlainTextRoundTripKeepsCzechLetters) {
    const std::string text = "P\xF8" "ed\xE8hoz\xED"; // "Předchozí" in cp1250
    Clipboard()->SetAsText(text);
    EXPECT_TRUE(Clipboard()->HasText());
    EXPECT_EQ(Clipboard()->AsText(), text);
}
