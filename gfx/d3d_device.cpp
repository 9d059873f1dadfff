// TD3DDevice: construction, start-up of the Direct3D device, the render state fixed for its life,
// the blend-mode and centring switches, the texture-binding cache and the frame calls.
#include "gfx/d3d_device.h"

namespace {

// Selects the Direct3D setter for a table entry. The three kinds of state are separate
// enumerations with overlapping numbers, so the number alone would not tell them apart.
enum class TStateKind { Stage, Sampler, Render };

struct TFixedState {
    TStateKind Kind;
    DWORD State;
    DWORD Value;
};

// Set once by Init, in this order, on texture stage 0 and sampler 0. Every other state keeps
// Direct3D's default; in particular blending and the alpha test start off (blend mode 0).
constexpr TFixedState kFixedStates[] = {
    {TStateKind::Stage, D3DTSS_TEXCOORDINDEX, 0},
    {TStateKind::Stage, D3DTSS_COLORARG1, D3DTA_TEXTURE},
    {TStateKind::Stage, D3DTSS_COLORARG2, D3DTA_DIFFUSE},
    {TStateKind::Stage, D3DTSS_COLOROP, D3DTOP_MODULATE},
    {TStateKind::Stage, D3DTSS_ALPHAARG1, D3DTA_TEXTURE},
    {TStateKind::Stage, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE},
    {TStateKind::Stage, D3DTSS_ALPHAOP, D3DTOP_MODULATE},
    {TStateKind::Sampler, D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
    {TStateKind::Sampler, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
    {TStateKind::Render, D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {TStateKind::Render, D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {TStateKind::Render, D3DRS_ALPHAREF, 0},
    {TStateKind::Render, D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL},
    {TStateKind::Render, D3DRS_CULLMODE, D3DCULL_NONE},
};

void SetFixedState(IDirect3DDevice9& device) {
    for (const TFixedState& s : kFixedStates) {
        switch (s.Kind) {
            case TStateKind::Stage:
                device.SetTextureStageState(0, static_cast<D3DTEXTURESTAGESTATETYPE>(s.State),
                                            s.Value);
                break;
            case TStateKind::Sampler:
                device.SetSamplerState(0, static_cast<D3DSAMPLERSTATETYPE>(s.State), s.Value);
                break;
            case TStateKind::Render:
                device.SetRenderState(static_cast<D3DRENDERSTATETYPE>(s.State), s.Value);
                break;
        }
    }
}

}  // namespace

TD3DDevice::TD3DDevice(HWND Handle) : Handle(Handle) {}

// Releases the device before the Direct3D object that made it. With D3DDevice nil, the frame calls
// below return False and the state setters that need it return early.
void TD3DDevice::Shutdown() {
    D3DDevice.Reset();
    D3D.Reset();
}

bool TD3DDevice::Init(int32_t Width, int32_t Height, int32_t BitDepth, bool FullScreen) {
    D3D = ComRef<IDirect3D9>::Attach(Direct3DCreate9(D3D_SDK_VERSION));
    if (!D3D) return false;
    // Done before the device is made, so that the client area already matches the back buffer; at
    // different sizes Present would stretch the picture.
    if (!FullScreen) ResizeClientArea(Handle, Width, Height);
    const D3DFORMAT Format = ChooseBackBufferFormat(BitDepth, FullScreen);
    D3DDevice = CreateD3DDevice(Handle, Width, Height, Format, FullScreen);
    if (!D3DDevice) return false;

    // None of these results is looked at.
    D3DDevice->GetDeviceCaps(&Caps);
    D3DDevice->GetDisplayMode(0, &DisplayMode);
    SetFixedState(*D3DDevice.Get());
    // Shows one opaque black frame, so that the window does not start with undefined back-buffer
    // contents.
    Clear(0xFF000000u);
    Present();
    return true;
}

// Tries the format with alpha bits first, then the one without, and returns the first that the
// hardware device accepts for full-screen use. A windowed device, another bit depth or two
// refusals give D3DFMT_UNKNOWN, which CreateD3DDevice takes as a request for a window.
D3DFORMAT TD3DDevice::ChooseBackBufferFormat(int32_t BitDepth, bool FullScreen) {
    if (!FullScreen || !D3D) return D3DFMT_UNKNOWN;
    D3DFORMAT candidates[2];
    switch (BitDepth) {
        case 16:
            candidates[0] = D3DFMT_A1R5G5B5;
            candidates[1] = D3DFMT_R5G6B5;
            break;
        case 32:
            candidates[0] = D3DFMT_A8R8G8B8;
            candidates[1] = D3DFMT_X8R8G8B8;
            break;
        default:
            return D3DFMT_UNKNOWN;
    }
    for (D3DFORMAT candidate : candidates) {
        if (SUCCEEDED(D3D->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, candidate, candidate,
                                           FALSE))) {
            return candidate;
        }
    }
    return D3DFMT_UNKNOWN;
}

ComRef<IDirect3DDevice9> TD3DDevice::CreateD3DDevice(HWND Window, int32_t Width, int32_t Height,
                                                     D3DFORMAT Format, bool FullScreen) {
    if (!D3D) return nullptr;
    // A full-screen request for which no format was found therefore ends up windowed instead of
    // failing.
    const bool windowed = Format == D3DFMT_UNKNOWN || !FullScreen;
    D3DPRESENT_PARAMETERS params{};
    params.BackBufferWidth = static_cast<UINT>(Width);
    params.BackBufferHeight = static_cast<UINT>(Height);
    // For a windowed device, D3DFMT_UNKNOWN means the current display format, so no conversion is
    // needed on Present.
    params.BackBufferFormat = windowed ? D3DFMT_UNKNOWN : Format;
    params.BackBufferCount = 1;
    params.MultiSampleType = D3DMULTISAMPLE_NONE;
    params.MultiSampleQuality = 0;
    params.SwapEffect = D3DSWAPEFFECT_DISCARD;
    // With nil here, Direct3D uses the focus window passed to CreateDevice.
    params.hDeviceWindow = nullptr;
    params.Windowed = windowed ? TRUE : FALSE;
    params.EnableAutoDepthStencil = FALSE;
    params.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
    // Without this flag Direct3D refuses to lock the back buffer for direct access.
    params.Flags = D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    params.FullScreen_RefreshRateInHz = 0;
    params.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;

    ComRef<IDirect3DDevice9> device;
    const HRESULT hr =
        D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window,
                          D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, device.Put());
    if (FAILED(hr)) return nullptr;
    return device;
}

// Switches blending and the alpha test only when the mode changes. The starting value 0 matches
// Direct3D's defaults, so a first call with 0 needs no work. Without a device the mode is not
// recorded either.
void TD3DDevice::SetBlendMode(uint8_t Mode) {
    if (Mode == BlendMode || !D3DDevice) return;
    switch (Mode) {
        case 0:
            D3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            D3DDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            break;
        // The fixed alpha test passes every alpha but 0, so pixels are either dropped or drawn
        // opaque: alpha 1 draws as fully as 255.
        case 1:
            D3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
            D3DDevice->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
            break;
        // Mixes by source alpha: at alpha 128 about half the texture's colour and half of what
        // lies below.
        case 2:
            D3DDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            D3DDevice->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
            break;
        // The previous states stay in force: mode 3 after mode 2 still blends.
        default:  // no states; the mode is still recorded
            break;
    }
    BlendMode = Mode;
}

void TD3DDevice::SetCentered(uint8_t Value) {
    Centered = Value;
}

// Skips the Direct3D call when the texture is already bound. Nil unbinds the current texture.
void TD3DDevice::BindTexture(DWORD Stage, IDirect3DBaseTexture9* Texture) {
    if (Texture == BoundTexture.Get() || !D3DDevice) return;
    D3DDevice->SetTexture(Stage, Texture);
    // The counted reference keeps the texture alive while it is cached. Otherwise a new texture
    // could get a freed one's address and be mistaken for it in the comparison above.
    BoundTexture = ComRef<IDirect3DBaseTexture9>::Retain(Texture);
}

bool TD3DDevice::Clear(TArgb Color) {
    // No rectangles means the whole target. Only colour is cleared, as the device is made without
    // a depth buffer, so the depth and stencil values have no effect.
    return D3DDevice && D3DDevice->Clear(0, nullptr, D3DCLEAR_TARGET, Color, 1.0f, 0) == D3D_OK;
}

bool TD3DDevice::BeginScene() {
    // Direct3D refuses a second BeginScene before the matching EndScene, which comes back as
    // False.
    return D3DDevice && D3DDevice->BeginScene() == D3D_OK;
}

bool TD3DDevice::EndScene() {
    return D3DDevice && D3DDevice->EndScene() == D3D_OK;
}

bool TD3DDevice::Present() {
    // Shows the whole back buffer in Handle's client area. Under the DISCARD swap effect the back
    // buffer's contents are undefined afterwards, so each frame must be drawn in full.
    return D3DDevice && D3DDevice->Present(nullptr, nullptr, Handle, nullptr) == D3D_OK;
}
