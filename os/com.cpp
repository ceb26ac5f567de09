/*
 * Turns COM failures into text or exceptions, and makes two late-bound automation calls: one
 * creates an object from a programmatic identifier, the other reads a named property as text. Each
 * step returns its HRESULT at the first failure, and the ComPtr and Variant holders release
 * whatever was already obtained.
 */
#include "com.h"

#include <cstdio>

#include "../engine/errors.h"
#include "text.h"

namespace os {

std::string OleErrorText(HRESULT hr) {
    std::string text = SysErrorMessage(static_cast<unsigned long>(hr));
    if (text.empty()) {
        char buffer[32];
        // %.8lX pads the code to eight upper-case hex digits.
        std::snprintf(buffer, sizeof buffer, "OLE error %.8lX", static_cast<unsigned long>(hr));
        text = buffer;
    }
    return text;
}

void OleCheck(HRESULT hr) {
    if (FAILED(hr)) throw setup::EOSError(static_cast<unsigned long>(hr), OleErrorText(hr));
}

HRESULT CreateOleObject(const std::string& progId, ComPtr<IDispatch>& object) {
    CLSID clsid;
    const HRESULT hr = CLSIDFromProgID(Widen(progId).c_str(), &clsid);
    if (FAILED(hr)) return hr;
    return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                            object.put_void());
}

HRESULT GetPropertyText(IDispatch* object, const std::string& name, std::string& text) {
    std::wstring wide = Widen(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPPARAMS none{};
    Variant value;
    hr = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, value.get(), nullptr,
                        nullptr);
    if (FAILED(hr)) return hr;
    Variant asText;
    // The result goes into a separate Variant, so each VARIANT is cleared by its own destructor.
    hr = VariantChangeTypeEx(asText.get(), value.get(), LOCALE_USER_DEFAULT, 0, VT_BSTR);
    if (FAILED(hr)) return hr;
    const BSTR s = (*asText).bstrVal;
    // SysStringLen gives the length, so embedded NULs are kept.
    text = Narrow(std::wstring(s, SysStringLen(s)));
    return S_OK;
}

} // namespace os
