#pragma once
// COM services of the installer: owned interface pointers, an initialisation
// scope, owned VARIANTs and the automation calls the engine makes.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <utility>

namespace os {

// An owned interface pointer, released on every way out.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(ComPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = std::exchange(o.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }
    // The slot an out parameter fills; whatever was held is released first.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // Another interface of the same object; an empty pointer and the failure code when it has none.
    template <typename U>
    HRESULT As(ComPtr<U>& out) const {
        return p_ ? p_->QueryInterface(__uuidof(U), out.put_void()) : E_POINTER;
    }

private:
    T* p_ = nullptr;
};

// COM initialised on this thread for the scope's life. A thread where COM
// runs already stays as it was: the scope then only balances its own call.
class ComScope {
public:
    ComScope() : hr_(CoInitialize(nullptr)) {}
    ~ComScope() {
        if (SUCCEEDED(hr_)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT hr_;
};

// An owned VARIANT, cleared on every way out.
class Variant {
public:
    Variant() { VariantInit(&v_); }
    ~Variant() { VariantClear(&v_); }
    Variant(const Variant&) = delete;
    Variant& operator=(const Variant&) = delete;
    VARIANT* get() { return &v_; }
    const VARIANT& operator*() const { return v_; }

private:
    VARIANT v_;
};

// The system's text for a failed COM result ("OLE error XXXXXXXX" when it has none).
std::string OleErrorText(HRESULT hr);
// Raises EOSError with the system's text when `hr` is a failure.
void OleCheck(HRESULT hr);

// The automation object of a programmatic identifier, by its IDispatch.
// The failure code when it cannot be created.
HRESULT CreateOleObject(const std::string& progId, ComPtr<IDispatch>& object);
// Reads a property by late binding and converts it to text in the user's
// regional settings. The failure code when the property cannot be read or has no text form.
HRESULT GetPropertyText(IDispatch* object, const std::string& name, std::string& text);

} // namespace os
