#pragma once
// What the check box, progress bar and edit tests share: a host form that
// owns the control under test, modifier keys held in the thread's keyboard
// state (the controls read it with GetKeyState), and repaint observation.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "forms/form.h"
#include "forms/stdctrls.h"
#include "pixel_surface.h"
#include "window_support.h"

namespace testing_support {

// One shown form hosts the controls of every test: showing and hiding a
// top-level window costs Wine seconds, a child window almost nothing.
inline forms::TForm* SharedHostForm() {
    static forms::TForm* form = MakeHostForm(500, 120);
    return form;
}

// A control of type T at (10, 10) of the shared form, freed with the object.
template <typename T>
struct Hosted {
    forms::TForm* form;
    T* control;
    Hosted(int width, int height) : form(SharedHostForm()) {
        control = new T(form);
        control->SetParent(form);
        control->SetBounds(10, 10, width, height);
        control->HandleNeeded();
        form->SetFocus();
        Pump();
    }
    ~Hosted() { delete control; }
    Hosted(const Hosted&) = delete;
    Hosted& operator=(const Hosted&) = delete;

    // Paints the control at (border, border) of the surface, clipped to its own
    // area as its window would be; the border keeps the marker colour.
    void PaintInto(PixelSurface& surface, int border = 0) {
        const int saved = ::SaveDC(surface.dc());
        ::SetViewportOrgEx(surface.dc(), border, border, nullptr);
        ::IntersectClipRect(surface.dc(), 0, 0, control->Width(), control->Height());
        control->PaintTo(surface.dc());
        ::RestoreDC(surface.dc(), saved);
    }
    // True when something asked for a repaint since the last call.
    bool RepaintRequested() {
        const bool pending = ::GetUpdateRect(control->Handle(), nullptr, FALSE) != 0;
        ::ValidateRect(control->Handle(), nullptr);
        return pending;
    }
};

// Keys reported down by GetKeyState while the object lives.
class HeldKeys {
public:
    HeldKeys(std::initializer_list<int> keys) {
        ::GetKeyboardState(saved_);
        BYTE state[256];
        std::memcpy(state, saved_, sizeof state);
        for (int k : keys) state[k] = 0x80;
        ::SetKeyboardState(state);
    }
    ~HeldKeys() { ::SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

private:
    BYTE saved_[256];
};

// Channels within a tolerance: gradients may round their 16-bit values either way.
inline bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

} // namespace testing_support

namespace testing_support {

// An image on the shared form whose bitmap is one colour; freed with the object.
struct SolidPicture {
    forms::TImage* image;
    explicit SolidPicture(COLORREF colour) : image(new forms::TImage(SharedHostForm())) {
        forms::TBitmap& b = image->Picture().Bitmap();
        b.SetSize(300, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x) b.SetPixel(x, y, colour);
    }
    ~SolidPicture() { delete image; }
    SolidPicture(const SolidPicture&) = delete;
    SolidPicture& operator=(const SolidPicture&) = delete;
};

} // namespace testing_support
