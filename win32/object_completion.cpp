#include "win32/object_completion.h"

#include <objbase.h>
#include <shldisp.h>
#include <shlguid.h>

#include <cstring>

#include "platform/utf8_paths.h"

namespace ork::win32 {

// The names as the system's completion walks them: a string enumerator it holds on to. A COM
// object ends in its own Release, never through a pointer to its interface, which therefore
// has no virtual destructor.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class ObjectCompletion::Names final : public IEnumString {
public:
    explicit Names(std::vector<std::wstring> names) : names_(std::move(names)) {}
    void Replace(std::vector<std::wstring> names) {
        names_ = std::move(names);
        next_ = 0;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (id == IID_IUnknown || id == IID_IEnumString) {
            *object = static_cast<IEnumString*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, LPOLESTR* out, ULONG* fetched) override {
        ULONG given = 0;
        for (; given < count && next_ < names_.size(); ++given, ++next_) {
            const std::wstring& name = names_[next_];
            const std::size_t bytes = (name.size() + 1) * sizeof(wchar_t);
            out[given] = static_cast<LPOLESTR>(CoTaskMemAlloc(bytes));
            if (out[given] == nullptr) break;
            std::memcpy(out[given], name.c_str(), bytes);
        }
        if (fetched != nullptr) *fetched = given;
        return given == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        next_ += count;
        return next_ <= names_.size() ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        next_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumString** copy) override {
        auto* names = new Names(names_);
        names->next_ = next_;
        *copy = names;
        return S_OK;
    }

private:
    ~Names() = default;

    std::vector<std::wstring> names_;
    std::size_t next_ = 0;
    LONG references_ = 1;
};
#pragma GCC diagnostic pop

ObjectCompletion::~ObjectCompletion() {
    if (completion_ != nullptr) completion_->Release();
    if (names_ != nullptr) names_->Release();
    if (comStarted_) CoUninitialize();
}

bool ObjectCompletion::Offer(HWND edit, const std::vector<std::string>& names) {
    std::vector<std::wstring> wide;
    for (const std::string& name : names) wide.push_back(platform::WideFromUtf8(name));
    if (names_ != nullptr) {
        names_->Replace(std::move(wide));
        return true;
    }
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (FAILED(CoCreateInstance(CLSID_AutoComplete, nullptr, CLSCTX_INPROC_SERVER, IID_IAutoComplete2,
                                reinterpret_cast<void**>(&completion_)))) {
        completion_ = nullptr;
        return false;
    }
    names_ = new Names(std::move(wide));
    if (FAILED(completion_->Init(edit, names_, nullptr, nullptr))) return false;
    completion_->SetOptions(ACO_AUTOSUGGEST | ACO_UPDOWNKEYDROPSLIST);
    return true;
}

}  // namespace ork::win32
