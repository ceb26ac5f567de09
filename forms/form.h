#pragma once
// Top-level windows: borderless forms, centred on the screen or over the main
// form, shown modelessly or modally with a modal result.
#include <functional>

#include "forms/application.h"
#include "forms/controls.h"

namespace forms {

enum TFormBorderStyle { bsNone, bsSingle };
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TComponent* sender, TCloseAction& action)>;

class TForm : public TCustomControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    void AfterConstruction() override; // OnCreate
    bool IsTopLevel() const override { return true; }

    TFormBorderStyle BorderStyle() const { return border_style_; }
    void SetBorderStyle(TFormBorderStyle style) { border_style_ = style; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }
    void SetClientSize(int width, int height);

    void SetVisible(bool visible) override;
    int ShowModal();
    bool Modal() const { return modal_; }
    int ModalResult() const { return modal_result_; }
    void SetModalResult(int result) { modal_result_ = result; }
    // OnClose decides: hidden, freed (later, outside every handler) or kept.
    void Close();
    // Frees the form once the messages queued before have been handled.
    void Release();

    TWinControl* ActiveControl() const;
    void SetActiveControl(TWinControl* control);
    // Moves the focus to the next (or previous) control in tab order.
    void SelectNext(bool forward, bool check_tab_stop);

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    TNotifyEvent OnDestroy;
    TCloseEvent OnClose;

    void WndProc(TMessage& message) override;
    bool DialogKey(WORD key) override;
    void FocusedControlChanged(TWinControl* control) override { active_control_ = control; }

protected:
    void CreateParams(TCreateParams& params) override;

private:
    void PlaceWindow();
    bool Contains(const TControl* control) const;
    std::vector<TWinControl*> FocusOrder(bool check_tab_stop) const;

    TFormBorderStyle border_style_ = bsNone;
    TPosition position_ = poDesigned;
    int modal_result_ = mrNone;
    bool modal_ = false;
    bool release_posted_ = false;
    TWinControl* active_control_ = nullptr;
};

} // namespace forms
