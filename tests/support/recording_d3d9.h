#pragma once
// A recording stand-in for Direct3D 9: IDirect3D9, IDirect3DDevice9 and IDirect3DTexture9 that
// log every call with its arguments, answer with the results a test chooses, and count their
// references for real (an object deletes itself on its last Release).
//
// A TRecorder installs itself as the Direct3DCreate9 factory for its lifetime; one at a time.
//
//   TRecorder rec;
//   rec.Answers.RefusedDisplayFormats = {D3DFMT_A1R5G5B5};
//   device.Init(640, 480, 16, true);
//   EXPECT_EQ(rec.Calls[0], "Direct3DCreate9(31)");
//
// Log lines: device and Direct3D calls by their name, state codes by theirs
// ("SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
// "CheckDeviceType(0, 1, 25, 25, 0)"), texture calls prefixed by the texture's name
// ("tex1.LockRect(0, locked, nil, 0)"). Pointers print as nil, a texture's name, a window's name
// given to NameWindow, or "ptr". Colours and vertex formats print in hex, everything else in
// decimal. AddRef and Release are not logged; reference counts and live objects are there instead.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace recording_d3d9 {

class TRecorder;

// The results the stand-in gives. Every HRESULT is returned by the operation of that name.
struct TAnswers {
    bool CreateGivesNil = false;                // Direct3DCreate9 returns nil
    std::set<D3DFORMAT> RefusedDisplayFormats;  // CheckDeviceType answers D3DERR_NOTAVAILABLE
    HRESULT CreateDevice = D3D_OK;              // on failure no device is made
    HRESULT GetDeviceCaps = D3D_OK;
    DWORD TextureCaps = D3DPTEXTURECAPS_POW2;
    D3DDISPLAYMODE DisplayMode{640, 480, 60, D3DFMT_R5G6B5};
    HRESULT CreateTexture = D3D_OK;  // on failure no texture is made
    HRESULT LockRect = D3D_OK;
    HRESULT DrawPrimitiveUP = D3D_OK;
    HRESULT Clear = D3D_OK;
    HRESULT BeginScene = D3D_OK;
    HRESULT EndScene = D3D_OK;
    HRESULT Present = D3D_OK;
    // Bytes between the end of a texture row and the start of the next, so that a writer that
    // takes the row width for the pitch is caught.
    INT TexturePitchPadding = 12;
};

// One DrawPrimitiveUP: its arguments, the vertex format and texture in force, and a copy of the
// vertices it was given.
struct TDraw {
    D3DPRIMITIVETYPE Type{};
    UINT PrimitiveCount = 0;
    UINT Stride = 0;
    DWORD Fvf = 0;
    IDirect3DBaseTexture9* Texture = nullptr;  // only for comparing; may be gone by now
    std::vector<uint8_t> Bytes;

    // The vertices as records of type V (whose size must equal Stride).
    template <class V>
    std::vector<V> As() const {
        std::vector<V> v(Bytes.size() / sizeof(V));
        if (!v.empty()) std::memcpy(v.data(), Bytes.data(), v.size() * sizeof(V));
        return v;
    }
};

// A texture with one level held in memory. Its texels start as kFill bytes, so untouched ones
// show.
class TRecordingTexture final : public TRefCounted<IDirect3DTexture9> {
  public:
    static constexpr uint8_t kFill = 0xCD;

    HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                     DWORD Flags) override;
    HRESULT UnlockRect(UINT Level) override;
    HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel) override;

    const std::string& Name() const { return name_; }
    UINT Width() const { return width_; }
    UINT Height() const { return height_; }
    D3DFORMAT Format() const { return format_; }
    INT Pitch() const { return pitch_; }
    bool Locked() const { return locked_; }
    const std::vector<uint8_t>& Bytes() const { return bits_; }
    // Texel (x, y) of a 32-bit or a 16-bit format.
    uint32_t Texel32(UINT x, UINT y) const;
    uint16_t Texel16(UINT x, UINT y) const;

  private:
    friend class TRecorder;
    TRecordingTexture(TRecorder& rec, std::string name, UINT width, UINT height, D3DFORMAT format);
    ~TRecordingTexture() override;

    TRecorder& rec_;
    std::string name_;
    UINT width_;
    UINT height_;
    D3DFORMAT format_;
    INT pitch_;
    bool locked_ = false;
    std::vector<uint8_t> bits_;
};

class TRecorder {
  public:
    TRecorder();
    ~TRecorder();
    TRecorder(const TRecorder&) = delete;
    TRecorder& operator=(const TRecorder&) = delete;

    TAnswers Answers;

    // Every call in order, and the structured parts of some.
    std::vector<std::string> Calls;
    std::vector<TDraw> Draws;
    std::optional<D3DPRESENT_PARAMETERS> PresentParameters;  // of the last CreateDevice

    // Calls logged since Calls had Mark entries.
    std::vector<std::string> CallsSince(size_t Mark) const;
    // Forgets the calls and draws recorded so far.
    void ClearLog();

    // The name a window handle prints as.
    void NameWindow(HWND window, std::string name);

    // A texture of the stand-in made directly by a test, holding one reference for the caller.
    TRecordingTexture* MakeTexture(UINT width, UINT height, D3DFORMAT format);
    // The textures made so far, in order of creation; an entry is nil once the texture is gone.
    const std::vector<TRecordingTexture*>& Textures() const { return textures_; }

    // Objects of each kind that are still referenced.
    int LiveDirect3D() const { return liveD3D_; }
    int LiveDevices() const { return liveDevices_; }
    int LiveTextures() const;

    // For the stand-in's objects.
    void Log(std::string line) { Calls.push_back(std::move(line)); }
    std::string NameOf(const void* p) const;
    TRecordingTexture* NewTexture(UINT width, UINT height, D3DFORMAT format);
    void Gone(TRecordingTexture* texture);
    void D3DMade() { ++liveD3D_; }
    void D3DGone() { --liveD3D_; }
    void DeviceMade() { ++liveDevices_; }
    void DeviceGone() { --liveDevices_; }

  private:
    Direct3DCreate9Factory previous_;
    std::map<const void*, std::string> windows_;
    std::vector<TRecordingTexture*> textures_;
    int liveD3D_ = 0;
    int liveDevices_ = 0;
};

}  // namespace recording_d3d9
