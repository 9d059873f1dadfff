// The recorder, the Direct3DCreate9 factory it installs, and the recording Direct3D object.
#include "tests/support/recording_d3d9.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "tests/support/recording_d3d9_device.h"

namespace recording_d3d9 {

namespace {

// The factory is a bare function pointer with no room for context, so RecordingCreate finds its
// recorder here. Non-null exactly while a TRecorder is installed.
TRecorder* current = nullptr;

class TRecordingD3D final : public TRefCounted<IDirect3D9> {
  public:
    // Keeps a reference to the recorder and reports to it again on destruction, so the last
    // Release must come before the recorder goes.
    explicit TRecordingD3D(TRecorder& rec) : rec_(rec) { rec_.D3DMade(); }

    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat,
                            D3DFORMAT BackBufferFormat, BOOL bWindowed) override {
        // Logged before the answer is chosen, so refused calls appear in the log too.
        rec_.Log(LogLine("CheckDeviceType(%u, %u, %u, %u, %d)", Adapter, DevType, AdapterFormat,
                         BackBufferFormat, bWindowed));
        return rec_.Answers.RefusedDisplayFormats.count(AdapterFormat) ? D3DERR_NOTAVAILABLE
                                                                       : D3D_OK;
    }

    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                         DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override {
        rec_.Log(LogLine("CreateDevice(%u, %u, %s, 0x%X, %s)", Adapter, DeviceType,
                         rec_.NameOf(hFocusWindow).c_str(), BehaviorFlags,
                         pPresentationParameters ? "params" : "nil"));
        // Copied before either failure return, so a test can inspect the parameters of a
        // CreateDevice that failed.
        if (pPresentationParameters) rec_.PresentParameters = *pPresentationParameters;
        if (ppReturnedDeviceInterface == nullptr) return D3DERR_INVALIDCALL;
        *ppReturnedDeviceInterface = nullptr;
        // The out pointer is already nil here, so a chosen failure leaves no stale device behind.
        // A success code other than D3D_OK still makes a device and is returned as it is.
        if (FAILED(rec_.Answers.CreateDevice)) return rec_.Answers.CreateDevice;
        *ppReturnedDeviceInterface = NewRecordingDevice(rec_);
        return rec_.Answers.CreateDevice;
    }

  private:
    ~TRecordingD3D() override { rec_.D3DGone(); }

    TRecorder& rec_;
};

IDirect3D9* RecordingCreate(UINT SDKVersion) {
    if (current == nullptr) return nullptr;
    current->Log(LogLine("Direct3DCreate9(%u)", SDKVersion));
    if (current->Answers.CreateGivesNil) return nullptr;
    return new TRecordingD3D(*current);
}

}  // namespace

std::string LogLine(const char* fmt, ...) {
    // Longer lines are cut to 255 characters. The arguments are variadic, so each must match its
    // format letter, and strings must be passed as c_str().
    char buf[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    return buf;
}

TRecorder::TRecorder() {
    // Throws before anything changes. The destructor does not run for a half-built object, so the
    // recorder already installed keeps working.
    if (current != nullptr) throw std::logic_error("one TRecorder at a time");
    current = this;
    previous_ = SetDirect3DCreate9Factory(&RecordingCreate);
}

TRecorder::~TRecorder() {
    SetDirect3DCreate9Factory(previous_);
    current = nullptr;
}

std::vector<std::string> TRecorder::CallsSince(size_t Mark) const {
    // A Mark past the end, as after ClearLog, gives an empty list. With five calls, Mark 3 returns
    // the last two.
    if (Mark >= Calls.size()) return {};
    return std::vector<std::string>(Calls.begin() + static_cast<ptrdiff_t>(Mark), Calls.end());
}

// Textures, window names, live counts and PresentParameters are kept, so texture numbering carries
// on.
void TRecorder::ClearLog() {
    Calls.clear();
    Draws.clear();
}

void TRecorder::NameWindow(HWND window, std::string name) {
    windows_[window] = std::move(name);
}

std::string TRecorder::NameOf(const void* p) const {
    if (p == nullptr) return "nil";
    if (auto it = windows_.find(p); it != windows_.end()) return it->second;
    for (const TRecordingTexture* t : textures_) {
        // Compared as the base interface, the pointer type the recorder stores for draws, since a
        // void pointer matches only on the exact address.
        if (t != nullptr && static_cast<const IDirect3DBaseTexture9*>(t) == p) return t->Name();
    }
    return "ptr";
}

TRecordingTexture* TRecorder::MakeTexture(UINT width, UINT height, D3DFORMAT format) {
    return NewTexture(width, height, format);
}

TRecordingTexture* TRecorder::NewTexture(UINT width, UINT height, D3DFORMAT format) {
    // Slots of released textures stay in the list, so a number is not reused: after tex1 is gone
    // the next is still tex2.
    auto* t = new TRecordingTexture(*this, "tex" + std::to_string(textures_.size() + 1), width,
                                    height, format);
    textures_.push_back(t);
    return t;
}

void TRecorder::Gone(TRecordingTexture* texture) {
    // The entry is emptied, not erased, which keeps later indices and names stable and stops
    // NameOf from touching a deleted texture.
    for (TRecordingTexture*& t : textures_) {
        if (t == texture) t = nullptr;
    }
}

int TRecorder::LiveTextures() const {
    int n = 0;
    for (const TRecordingTexture* t : textures_) n += t != nullptr;
    return n;
}

}  // namespace recording_d3d9
