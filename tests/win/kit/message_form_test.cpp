// TfrmMessage and ShowMessageDlg: layout, icon kinds, button sets with their
// captions, places and results, placement over the wizard window, freeing.
#include <gtest/gtest.h>

#include <memory>

#include "forms/stdctrls.h"
#include "kit_test_support.h"
#include "window_support.h"
#include "wizard/MessageForm.h"

using namespace forms;
using namespace kit;
using namespace testing_support;
using wizard::TfrmMessage;

namespace {

// Collects the TTarnNLButton controls on BottomPanel in control order and skips any other control.
std::vector<TTarnNLButton*> ButtonsOf(TfrmMessage* d) {
    std::vector<TTarnNLButton*> buttons;
    for (int i = 0; i < d->BottomPanel->ControlCount(); ++i)
        if (auto* b = dynamic_cast<TTarnNLButton*>(d->BottomPanel->Controls(i))) buttons.push_back(b);
    return buttons;
}

// Counts the TfrmMessage objects among the application's components; used to check that a dialog
// removes itself.
int DialogsAlive() {
    int n = 0;
    for (int i = 0; i < Application()->ComponentCount(); ++i) n += dynamic_cast<TfrmMessage*>(Application()->Components(i)) != nullptr;
    return n;
}

// The main window is 643 x 434 at (100, 50) and is shown before each test; the dialogs are placed
// relative to it.
struct MainWindow : ::testing::Test {
    TForm* main = nullptr;
    void SetUp() override {
        main = Application()->CreateForm<TForm>();
        main->SetBounds(100, 50, 643, 434);
        main->Show();
        Pump();
    }
    void TearDown() override { delete main; }
};

} // namespace

// For each button set, the test checks the captions, left positions and the results kept in Tag.
// Every button sits at top 8, is 87 x 23 with the XP look, and is owned by the dialog. Sets 6 and
// -1 have no buttons. One button sits at 132; two at 78 and 184; three at 33, 139 and 246. Result
// 2 occurs in sets 1, 3 and 5.
TEST_F(MainWindow, EachButtonSetCaptionsPlacesAndResults) {
    struct Button { const char* caption; int left; int result; };
    struct Case { int set; std::vector<Button> buttons; } cases[] = {
        {0, {{"OK", 132, 1}}},
        {1, {{"OK", 78, 1}, {"Storno", 184, 2}}},
        {2, {{"Zru\x9Ait", 33, 3}, {"Opakovat", 139, 4}, {"Ignorovat", 246, 5}}},
        {3, {{"Ano", 33, 6}, {"Ne", 139, 7}, {"Storno", 246, 2}}},
        {4, {{"Ano", 78, 6}, {"Ne", 184, 7}}},
        {5, {{"Opakovat", 33, 4}, {"Ignorovat", 139, 5}, {"Ne", 246, 2}}},
        {6, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfrmMessage> d(wizard::CreateMessageDlg("Setup", "Text", 0, c.set));
        const auto buttons = ButtonsOf(d.get());
        ASSERT_EQ(buttons.size(), c.buttons.size()) << c.set;
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->Caption(), c.buttons[i].caption) << c.set;
            EXPECT_EQ(buttons[i]->Left(), c.buttons[i].left) << c.set;
            EXPECT_EQ(buttons[i]->Top(), 8);
            EXPECT_EQ(buttons[i]->Width(), 87);
            EXPECT_EQ(buttons[i]->Height(), 23);
            EXPECT_EQ(buttons[i]->ButtonType(), btXP);
            EXPECT_EQ(buttons[i]->Tag, c.buttons[i].result) << c.set;
            EXPECT_EQ(buttons[i]->Owner(), d.get());
        }
    }
}

// ShowMessageDlg runs its own modal loop, so a timer running inside that loop finds the button by
// caption and presses it. The timer disables itself first so the button is pressed only once, and
// it checks that the main window is disabled while the dialog is up.
TEST_F(MainWindow, PressingAButtonReturnsItsResultAndFreesTheDialog) {
    struct Case { int set; const char* caption; int result; } cases[] = {
        {0, "OK", 1}, {4, "Ano", 6}, {4, "Ne", 7}, {5, "Ne", 2}, {2, "Ignorovat", 5}, {3, "Storno", 2},
    };
    for (const Case& c : cases) {
        // The press comes from a timer, through the dialog's own modal loop.
        TTimer presser(nullptr);
        bool main_was_disabled = false;
        presser.SetInterval(20);
        presser.SetOnTimer([&](TComponent*) {
            for (int i = 0; i < Application()->ComponentCount(); ++i)
                if (auto* d = dynamic_cast<TfrmMessage*>(Application()->Components(i)))
                    for (TTarnNLButton* b : ButtonsOf(d))
                        if (b->Caption() == c.caption) {
                            presser.SetEnabled(false);
                            main_was_disabled = !::IsWindowEnabled(main->Handle());
                            Press(*b, 10, 10);
                            Release(*b, 10, 10);
                            return;
                        }
        });
        const int before = DialogsAlive();
        EXPECT_EQ(wizard::ShowMessageDlg("Setup", "Opravdu?", 32, c.set), c.result) << c.caption;
        EXPECT_TRUE(main_was_disabled);
        // Runs pending messages before the count, so the dialog's freeing has happened and the
        // count matches the one taken before the call.
        Pump();
        EXPECT_EQ(DialogsAlive(), before) << "the dialog frees itself";
        EXPECT_TRUE(::IsWindowEnabled(main->Handle()));
    }
}

// Kinds 16, 32, 48 and 64 load the matching system icons at 32 x 32 with the text at left 70. Kind
// 0 shows no icon and the text at 10. Other values such as 17 and -5 show no icon but still put
// the text at 70.
TEST_F(MainWindow, IconKinds) {
    struct Case { int kind; const wchar_t* icon; int text_left; } cases[] = {
        {0, nullptr, 10}, {16, IDI_HAND, 70}, {32, IDI_QUESTION, 70}, {48, IDI_EXCLAMATION, 70},
        {64, IDI_ASTERISK, 70}, {17, nullptr, 70}, {-5, nullptr, 70},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TfrmMessage> d(wizard::CreateMessageDlg("Chyba", "Text", c.kind, 0));
        EXPECT_EQ(d->MessageLabel->Left(), c.text_left) << c.kind;
        EXPECT_EQ(d->MessageLabel->Top(), 15);
        EXPECT_EQ(d->PictureImage->Picture().Icon(), c.icon ? ::LoadIconW(nullptr, c.icon) : nullptr) << c.kind;
        EXPECT_EQ(d->PictureImage->Picture().HasGraphic(), c.icon != nullptr);
        if (c.icon) {
            EXPECT_EQ(d->PictureImage->Width(), 32);
            EXPECT_EQ(d->PictureImage->Height(), 32);
        }
    }
}

// The dialog stays 367 x 130 even with two 400-character lines. With no border or caption, the
// client area is the whole window. A 26-pixel header band, a 38-pixel bottom band from y = 92, and
// 1-pixel side panels frame the centre.
TEST_F(MainWindow, LayoutAndAFixedSizeWhateverTheText) {
    const std::string long_text(400, 'W');
    std::unique_ptr<TfrmMessage> d(wizard::CreateMessageDlg("Kritick\xE1 chyba", long_text + "\r\n" + long_text, 16, 3));
    d->Show();
    EXPECT_EQ(d->Width(), 367);
    EXPECT_EQ(d->Height(), 130);
    RECT client;
    ::GetClientRect(d->Handle(), &client);
    EXPECT_EQ(client.right, 367);
    EXPECT_EQ(client.bottom, 130);
    struct Part { TControl* c; RECT bounds; } parts[] = {
        {d->Panel1, {0, 0, 367, 26}},       {d->BottomPanel, {0, 92, 367, 130}},
        {d->LeftPanel, {0, 26, 1, 92}},     {d->RightPanel, {366, 26, 367, 92}},
        {d->CenterPanel, {1, 26, 366, 92}}, {d->PictureImage, {10, 15, 42, 47}},
    };
    for (const Part& p : parts) {
        const RECT b = p.c->BoundsRect();
        EXPECT_TRUE(::EqualRect(&b, &p.bounds)) << p.c->Name << " " << b.left << "," << b.top << "," << b.right << "," << b.bottom;
    }
    EXPECT_EQ(d->HeaderLabel->Left(), 11);
    EXPECT_EQ(d->HeaderLabel->Top(), 6);
    EXPECT_EQ(d->HeaderLabel->Caption(), "Kritick\xE1 chyba");
    EXPECT_EQ(d->HeaderLabel->Font().Color, clWhite);
    EXPECT_TRUE(d->HeaderLabel->Font().Style & fsBold);
    EXPECT_EQ(d->CenterPanel->GradientColor1(), 0x888888u);
    EXPECT_TRUE(d->CenterPanel->FillGradient());
    EXPECT_EQ(d->Panel1->Color(), clBtnText);
    EXPECT_EQ(d->BorderStyle(), bsNone);
    EXPECT_EQ(::GetWindowLongW(d->Handle(), GWL_STYLE) & WS_CAPTION, 0);
}

// A CR LF pair makes the label exactly twice the height of a one-line label, and it stays narrower
// than 300.
TEST_F(MainWindow, CrLfStartsASecondLine) {
    std::unique_ptr<TfrmMessage> one(wizard::CreateMessageDlg("Setup", "Adres\xE1\xF8 neexistuje.", 0, 0));
    std::unique_ptr<TfrmMessage> two(
        wizard::CreateMessageDlg("Setup", "Instala\xE8n\xED soubory jsou po\x9Akozeny,\r\nnelze pokra\xE8ovat.", 0, 0));
    EXPECT_EQ(two->MessageLabel->Height(), 2 * one->MessageLabel->Height());
    EXPECT_LT(two->MessageLabel->Width(), 300);
}

// Centred over the main window: 100 + (643 - 367) / 2 = 238 and 50 + (434 - 130) / 2 = 202. With
// the main window at (-400, -300) and 300 x 200, centring gives -433 and -265, and both are raised
// to 0.
TEST_F(MainWindow, CentredOverTheWizardWindowRaisedToZero) {
    {
        std::unique_ptr<TfrmMessage> d(wizard::CreateMessageDlg("Setup", "Text", 0, 0));
        d->Show();
        EXPECT_EQ(d->Left(), 100 + (643 - 367) / 2);
        EXPECT_EQ(d->Top(), 50 + (434 - 130) / 2);
        RECT r;
        ::GetWindowRect(d->Handle(), &r);
        EXPECT_EQ(r.left, 238);
        EXPECT_EQ(r.top, 202);
    }
    main->SetBounds(-400, -300, 300, 200);
    std::unique_ptr<TfrmMessage> d(wizard::CreateMessageDlg("Setup", "Text", 0, 0));
    d->Show();
    EXPECT_EQ(d->Left(), 0);
    EXPECT_EQ(d->Top(), 0);
}
