// TD3DDevice start-up, render state, blend modes, texture binding, frame calls and shut-down, as
// the Direct3D calls they make, observed through the recording stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "gfx/d3d_device.h"
#include "platform/windows/window.h"
#include "tests/support/recording_d3d9.h"

namespace {

using recording_d3d9::TAnswers;
using recording_d3d9::TRecorder;
using Lines = std::vector<std::string>;

// Left, top, right and bottom, so 400 x 300. This differs from the 640 x 480 the tests ask for,
// which makes any resizing visible.
const RECT kWindowBounds{100, 50, 500, 350};

// The fourteen states Init fixes, in their order.
const Lines kFixedState = {
    "SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0)",
    "SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE)",
    "SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE)",
    "SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE)",
    "SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE)",
    "SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE)",
    "SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE)",
    "SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR)",
    "SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR)",
    "SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA)",
    "SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA)",
    "SetRenderState(D3DRS_ALPHAREF, 0)",
    "SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_NOTEQUAL)",
    "SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE)",
};

// Joins the pieces in the order given, so a complete call log can be written as the calls before
// the fixed states, the states, and the calls after them.
Lines Concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The recorder is declared first so that it outlives the device and its references.
class DeviceLifecycle : public ::testing::Test {
  protected:
    // Without a name the window could not be recognised in the recorded lines, which show it as
    // "window" in CreateDevice and Present.
    DeviceLifecycle() { rec.NameWindow(&window, "window"); }

    // Init with its own calls removed from the log. A failed assertion returns from this helper
    // but does not stop the test that called it.
    void InitReady() {
        ASSERT_TRUE(device.Init(640, 480, 16, true));
        rec.ClearLog();
    }

    // A texture record of the stand-in, as CreateTexture would make it.
    PTextureInfo NewTex() {
        PTextureInfo tex = device.CreateTexture(24, 24);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so cannot be
        // used in a function that returns one.
        EXPECT_NE(tex, nullptr);
        return tex;
    }

    TRecorder rec;
    TWindow window{kWindowBounds};
    TD3DDevice device{&window};
};

TEST_F(DeviceLifecycle, FullScreen16BitFallsBackToR5G6B5WhenA1R5G5B5IsRefused) {
    // The answers have to be in place before Init, which asks about the formats while it runs.
    rec.Answers.RefusedDisplayFormats = {D3DFMT_A1R5G5B5};
    ASSERT_TRUE(device.Init(640, 480, 16, true));

    // The whole log is compared, so an extra, missing or reordered call fails. Refusing the first
    // format costs one more check, and the black clear and the Present come last, once the states
    // are set.
    EXPECT_EQ(
        rec.Calls,
        Concat({{"Direct3DCreate9(31)", "CheckDeviceType(0, 1, 25, 25, 0)",
                 "CheckDeviceType(0, 1, 23, 23, 0)", "CreateDevice(0, 1, window, 0x20, params)",
                 "GetDeviceCaps(caps)", "GetDisplayMode(0)"},
                kFixedState,
                {"Clear(0, nil, 1, 0xFF000000, 1, 0)", "Present(nil, nil, window, nil)"}}));

    ASSERT_TRUE(rec.PresentParameters.has_value());
    const D3DPRESENT_PARAMETERS& pp = *rec.PresentParameters;
    EXPECT_EQ(pp.BackBufferWidth, 640u);
    EXPECT_EQ(pp.BackBufferHeight, 480u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(pp.MultiSampleQuality, 0u);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    // With no window named here, Direct3D uses the focus window given to CreateDevice.
    EXPECT_EQ(pp.hDeviceWindow, nullptr);
    EXPECT_EQ(pp.Windowed, FALSE);
    EXPECT_EQ(pp.EnableAutoDepthStencil, FALSE);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_UNKNOWN);
    // Direct3D 9 lets the back buffer be locked only if it was created with this flag.
    EXPECT_EQ(pp.Flags, D3DPRESENTFLAG_LOCKABLE_BACKBUFFER);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(pp.PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
    // A full-screen start leaves the window's own bounds alone.
    EXPECT_EQ(window.Bounds(), kWindowBounds);
}

// The back-buffer format and the window by depth, full-screen request and refused formats.
struct TInitCase {
    const char* Name;
    int32_t BitDepth;
    bool FullScreen;
    std::set<D3DFORMAT> Refused;
    Lines Checks;  // the CheckDeviceType calls
    // D3DFMT_UNKNOWN goes with a windowed start, where it tells Direct3D to use the current
    // display format.
    D3DFORMAT BackBufferFormat;
    BOOL Windowed;
    bool Resized;  // client area made 640 x 480
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TInitCase& c, std::ostream* os) {
    *os << c.Name;
}

// Whether the window is resized depends on what was asked for, not on what came out. When both
// 16-bit formats are refused, or 24 bits are requested, the device ends up windowed but the window
// keeps its size, because full screen had been requested.
const TInitCase kInitCases[] = {
    {"16 bits, first candidate accepted",
     16,
     true,
     {},
     {"CheckDeviceType(0, 1, 25, 25, 0)"},
     D3DFMT_A1R5G5B5,
     FALSE,
     false},
    {"16 bits, both refused",
     16,
     true,
     {D3DFMT_A1R5G5B5, D3DFMT_R5G6B5},
     {"CheckDeviceType(0, 1, 25, 25, 0)", "CheckDeviceType(0, 1, 23, 23, 0)"},
     D3DFMT_UNKNOWN,
     TRUE,
     false},
    {"32 bits, A8R8G8B8 refused",
     32,
     true,
     {D3DFMT_A8R8G8B8},
     {"CheckDeviceType(0, 1, 21, 21, 0)", "CheckDeviceType(0, 1, 22, 22, 0)"},
     D3DFMT_X8R8G8B8,
     FALSE,
     false},
    {"24 bits asks nothing and is windowed", 24, true, {}, {}, D3DFMT_UNKNOWN, TRUE, false},
    {"windowed 32 bits", 32, false, {}, {}, D3DFMT_UNKNOWN, TRUE, true},
    {"windowed 16 bits", 16, false, {}, {}, D3DFMT_UNKNOWN, TRUE, true},
};

// Derives from the plain Test and not from DeviceLifecycle, as each case sets up its own recorder,
// window and device.
class InitFormats : public ::testing::TestWithParam<TInitCase> {};

TEST_P(InitFormats, ChoosesTheBackBufferAndSizesTheWindow) {
    const TInitCase& c = GetParam();
    TRecorder rec;
    TWindow window{kWindowBounds};
    rec.NameWindow(&window, "window");
    rec.Answers.RefusedDisplayFormats = c.Refused;
    TD3DDevice device{&window};

    ASSERT_TRUE(device.Init(640, 480, c.BitDepth, c.FullScreen));

    Lines checks;
    for (const std::string& line : rec.Calls) {
        // Keeps just the format checks, as the rest of the start-up sequence is compared in the
        // full-screen test above.
        if (line.rfind("CheckDeviceType", 0) == 0) checks.push_back(line);
    }
    EXPECT_EQ(checks, c.Checks);
    ASSERT_TRUE(rec.PresentParameters.has_value());
    EXPECT_EQ(rec.PresentParameters->BackBufferFormat, c.BackBufferFormat);
    EXPECT_EQ(rec.PresentParameters->Windowed, c.Windowed);
    EXPECT_EQ(rec.PresentParameters->BackBufferWidth, 640u);
    EXPECT_EQ(rec.PresentParameters->BackBufferHeight, 480u);
    if (c.Resized) {
        // It is the client area that has to measure 640 x 480, with the frame added around it. The
        // top left corner stays put, so the window grows to the right and downwards.
        const RECT client = window.ClientBounds();
        EXPECT_EQ(client.right - client.left, 640);
        EXPECT_EQ(client.bottom - client.top, 480);
        EXPECT_EQ(window.Bounds().left, kWindowBounds.left);
        EXPECT_EQ(window.Bounds().top, kWindowBounds.top);
    } else {
        EXPECT_EQ(window.Bounds(), kWindowBounds);
    }
}

// The suffix is built from the index because test names may hold only letters, digits and
// underscores, and the cases' own names have spaces and commas.
INSTANTIATE_TEST_SUITE_P(Cases, InitFormats, ::testing::ValuesIn(kInitCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(DeviceLifecycle, WindowedInitCountsTheMenuInTheOuterSize) {
    // Any non-nil menu handle will do; the window only asks whether it has one.
    TMenu* menu = reinterpret_cast<TMenu*>(&window);
    // Set before Init, which works out the outer size from the window as it is at that moment.
    window.SetMenu(menu);
    ASSERT_TRUE(device.Init(640, 480, 32, false));
    // The menu is taken off for one measurement and then put back. This proves that the window
    // does count a menu; if it did not, the 480 checked below would hold without Init having
    // allowed for it.
    window.SetMenu(nullptr);
    const RECT withoutMenu = window.ClientBounds();
    window.SetMenu(menu);
    const RECT client = window.ClientBounds();
    EXPECT_EQ(client.right - client.left, 640);
    EXPECT_EQ(client.bottom - client.top, 480);
    // The same outer rectangle without the menu would have a taller client area.
    EXPECT_GT(withoutMenu.bottom - withoutMenu.top, 480);
}

TEST(DeviceWithoutWindow, WindowedInitGoesOnWhenTheWindowCannotBeSized) {
    TRecorder rec;
    TD3DDevice device{nullptr};
    EXPECT_TRUE(device.Init(640, 480, 32, false));
    // Index 0 is the creation of Direct3D itself. Device creation follows with a nil window, so
    // failing to size the window does not end Init.
    EXPECT_EQ(rec.Calls.at(1), "CreateDevice(0, 1, nil, 0x20, params)");
}

TEST_F(DeviceLifecycle, InitFailsAtOnceWhenDirect3DCannotBeMade) {
    rec.Answers.CreateGivesNil = true;
    EXPECT_FALSE(device.Init(640, 480, 32, false));
    EXPECT_EQ(rec.Calls, Lines{"Direct3DCreate9(31)"});
    // Direct3D is made before the window is sized, so a failure this early leaves the window as it
    // was.
    EXPECT_EQ(window.Bounds(), kWindowBounds);
    EXPECT_EQ(rec.LiveDirect3D(), 0);
}

TEST_F(DeviceLifecycle, InitFailsWhenTheDeviceIsRefusedAndKeepsDirect3D) {
    rec.Answers.CreateDevice = D3DERR_NOTAVAILABLE;
    EXPECT_FALSE(device.Init(640, 480, 32, false));
    // Creation is the last call: no capabilities are read, no states set and nothing is presented
    // once the device has been refused.
    EXPECT_EQ(rec.Calls.back(), "CreateDevice(0, 1, window, 0x20, params)");
    EXPECT_EQ(rec.LiveDirect3D(), 1);
    EXPECT_EQ(rec.LiveDevices(), 0);
    EXPECT_NE(window.Bounds(), kWindowBounds);  // resized before the device was asked for

    // After such a failure there is no device but still a Direct3D object, which Shutdown must
    // release all the same.
    device.Shutdown();
    EXPECT_EQ(rec.LiveDirect3D(), 0);
}

TEST_F(DeviceLifecycle, ASecondInitReplacesDirect3DAndTheDevice) {
    ASSERT_TRUE(device.Init(640, 480, 16, true));
    ASSERT_TRUE(device.Init(640, 480, 16, true));
    // One of each and not two: the second Init lets go of the objects made by the first.
    EXPECT_EQ(rec.LiveDirect3D(), 1);
    EXPECT_EQ(rec.LiveDevices(), 1);
}

TEST_F(DeviceLifecycle, ShutdownReleasesEverythingAndIsHarmlessTwiceOrBeforeInit) {
    device.Shutdown();  // before Init
    InitReady();
    EXPECT_EQ(rec.LiveDirect3D(), 1);
    EXPECT_EQ(rec.LiveDevices(), 1);
    device.Shutdown();
    EXPECT_EQ(rec.LiveDirect3D(), 0);
    EXPECT_EQ(rec.LiveDevices(), 0);
    device.Shutdown();
    // InitReady emptied the log, so this speaks for the two later shut-downs. They change the live
    // counts without making a recorded call.
    EXPECT_TRUE(rec.Calls.empty());
}

// Blend modes: each step's Direct3D calls. Unchanged modes and modes without states make none.
TEST_F(DeviceLifecycle, BlendModeSwitchesOnlyOnChange) {
    InitReady();
    // A new device is already in mode 0, so the first step is silent. Mode 3 sets no states yet is
    // remembered as the current mode, which is why going back to 2 sends both states again
    // although they have not changed in between.
    const struct {
        uint8_t Mode;
        Lines Calls;
    } steps[] = {
        {0, {}},
        {1,
         {"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
          "SetRenderState(D3DRS_ALPHATESTENABLE, TRUE)"}},
        {1, {}},
        {2,
         {"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)",
          "SetRenderState(D3DRS_ALPHATESTENABLE, FALSE)"}},
        {3, {}},
        {3, {}},
        {2,
         {"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)",
          "SetRenderState(D3DRS_ALPHATESTENABLE, FALSE)"}},
        {0,
         {"SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE)",
          "SetRenderState(D3DRS_ALPHATESTENABLE, FALSE)"}},
    };
    for (const auto& step : steps) {
        const size_t mark = rec.Calls.size();
        device.SetBlendMode(step.Mode);
        EXPECT_EQ(rec.CallsSince(mark), step.Calls) << "mode " << int{step.Mode};
    }
}

TEST_F(DeviceLifecycle, BindingSkipsTheTextureAlreadyBound) {
    InitReady();
    PTextureInfo tex = NewTex();
    const TFloatPoint quad[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const size_t mark = rec.Calls.size();
    device.FillPolygon(0xFF000000u, quad, 4);  // nothing bound yet: no SetTexture
    device.DrawSprite(0, 0, tex, 0, 0, 0, 0, 255, 255, 0, 100);
    device.DrawTexture(0, 0, tex, 0, 0, 0, 0);
    device.FillPolygon(0xFF000000u, quad, 4);
    device.FillPolygon(0xFF000000u, quad, 4);
    Lines setTexture;
    for (const std::string& line : rec.CallsSince(mark)) {
        if (line.rfind("SetTexture", 0) == 0) setTexture.push_back(line);
    }
    // Five draws need two bindings: the sprite binds the texture, DrawTexture finds it bound, the
    // next polygon unbinds it, and the last polygon finds nothing bound.
    EXPECT_EQ(setTexture, (Lines{"SetTexture(0, tex1)", "SetTexture(0, nil)"}));
    device.FreeTexture(tex);
}

// A freed texture that is still bound stays alive through the binding, so a texture made next
// can never be taken for it.
TEST_F(DeviceLifecycle, FreedBoundTextureLivesUntilTheNextBinding) {
    InitReady();
    PTextureInfo first = NewTex();
    device.DrawSprite(0, 0, first, 0, 0, 0, 0, 255, 255, 0, 100);
    recording_d3d9::TRecordingTexture* firstTexture = rec.Textures().at(0);
    // Gives up the record's reference. The two that remain belong to the binding.
    ASSERT_TRUE(device.FreeTexture(first));
    ASSERT_EQ(rec.Textures().at(0), firstTexture);
    EXPECT_EQ(firstTexture->RefCount(), 2u);  // Direct3D's stage 0 and the device's binding

    PTextureInfo second = NewTex();
    const size_t mark = rec.Calls.size();
    device.DrawSprite(0, 0, second, 0, 0, 0, 0, 255, 255, 0, 100);
    // If the device remembered only an address, a new texture placed where the freed one had been
    // would pass for the bound one and this call would be left out.
    EXPECT_EQ(rec.CallsSince(mark).at(0), "SetTexture(0, tex2)");
    // Binding the second texture releases both remaining references to the first.
    EXPECT_EQ(rec.Textures().at(0), nullptr);  // the freed one is gone now
    device.FreeTexture(second);
}

TEST_F(DeviceLifecycle, DestroyingTheDeviceDropsItsReferencesWithoutCalls) {
    {
        // A device of its own, since the fixture's is destroyed too late for the test to look at
        // the counts afterwards.
        TD3DDevice local{&window};
        ASSERT_TRUE(local.Init(640, 480, 16, true));
        PTextureInfo tex = local.CreateTexture(8, 8);
        local.DrawTexture(0, 0, tex, 0, 0, 0, 0);
        local.FreeTexture(tex);
        local.Shutdown();
        // Shutdown leaves the binding: the texture outlives the Direct3D device.
        EXPECT_EQ(rec.LiveDevices(), 0);
        EXPECT_EQ(rec.LiveTextures(), 1);
        rec.ClearLog();
    }
    // The device's destructor drops the binding, and with it the last reference to the texture.
    EXPECT_EQ(rec.LiveTextures(), 0);
    EXPECT_TRUE(rec.Calls.empty());

    {
        // This time Shutdown is never called, so the destructor has to release the device and
        // Direct3D by itself.
        TD3DDevice local{&window};
        ASSERT_TRUE(local.Init(640, 480, 16, true));
    }
    EXPECT_EQ(rec.LiveDirect3D(), 0);
    EXPECT_EQ(rec.LiveDevices(), 0);
}

// Frame calls and the two drawing calls whose result is reported: True exactly for D3D_OK, and
// one attempt whatever the answer.
struct TResultCase {
    const char* Name;
    // Points to the member of TAnswers that the call depends on, so one loop can set the right
    // answer for every case. Clear and ClearRect share one.
    HRESULT TAnswers::*Answer;
    std::function<bool(TD3DDevice&)> Call;
    Lines Calls;
};

TEST_F(DeviceLifecycle, ReportedResultsAreTrueExactlyForD3DOk) {
    const TFloatPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    const TResultCase cases[] = {
        {"Clear",
         &TAnswers::Clear,
         [](TD3DDevice& d) { return d.Clear(0xFF000000u); },
         {"Clear(0, nil, 1, 0xFF000000, 1, 0)"}},
        {"BeginScene",
         &TAnswers::BeginScene,
         [](TD3DDevice& d) { return d.BeginScene(); },
         {"BeginScene()"}},
        {"EndScene",
         &TAnswers::EndScene,
         [](TD3DDevice& d) { return d.EndScene(); },
         {"EndScene()"}},
        {"Present",
         &TAnswers::Present,
         [](TD3DDevice& d) { return d.Present(); },
         {"Present(nil, nil, window, nil)"}},
        {"ClearRect",
         &TAnswers::Clear,
         [](TD3DDevice& d) { return d.ClearRect(0xFF000000u, 0, 0, 4, 4); },
         {"Clear(1, {0, 0, 4, 4}, 1, 0xFF000000, 1, 0)"}},
        {"FillPolygon",
         &TAnswers::DrawPrimitiveUP,
         [&tri](TD3DDevice& d) { return d.FillPolygon(0xFF000000u, tri, 3); },
         {"SetFVF(0x44)", "DrawPrimitiveUP(6, 1, vertices, 20)"}},
    };
    // A test for mere success would let this value through; only a comparison with D3D_OK turns it
    // into false.
    const HRESULT S_FALSE = 1;  // succeeds, yet is not D3D_OK
    InitReady();
    for (const TResultCase& c : cases) {
        for (HRESULT hr : {D3D_OK, S_FALSE, D3DERR_INVALIDCALL, D3DERR_DEVICELOST}) {
            rec.Answers.*c.Answer = hr;
            const size_t mark = rec.Calls.size();
            EXPECT_EQ(c.Call(device), hr == D3D_OK) << c.Name << " answered " << hr;
            // The same lines are expected for every answer, so a failure, even a lost device,
            // leads to no retry and no recovery call.
            EXPECT_EQ(rec.CallsSince(mark), c.Calls) << c.Name << " answered " << hr;
        }
        // The recorder is shared by the cases, and ClearRect would otherwise start from the answer
        // left by Clear.
        rec.Answers.*c.Answer = D3D_OK;
    }
}

TEST_F(DeviceLifecycle, FrameCallsPassTheirArguments) {
    InitReady();
    device.Clear(0x12345678u);
    device.BeginScene();
    device.EndScene();
    device.Present();
    EXPECT_EQ(rec.Calls, (Lines{"Clear(0, nil, 1, 0x12345678, 1, 0)", "BeginScene()", "EndScene()",
                                "Present(nil, nil, window, nil)"}));
}

// Without a Direct3D device (before Init, after Shutdown) the operations that need one make no
// call and report failure; nothing crashes.
TEST_F(DeviceLifecycle, OperationsWithoutADeviceDoNothing) {
    // Built by hand, because CreateTexture gives nil without a device. With a complete record, the
    // refusals below come from the missing device and not from a nil texture.
    TTextureInfo record;
    record.Width = record.Height = record.TexWidth = record.TexHeight = 4;
    record.Format = TextureFormat;
    // Attach takes over the reference that MakeTexture returned without adding another, which is
    // why a count of 1 further down means that nobody else holds the texture.
    record.Texture = ComRef<IDirect3DTexture9>::Attach(rec.MakeTexture(4, 4, TextureFormat));
    const TFloatPoint tri[3] = {{0, 0}, {10, 0}, {0, 10}};
    const TTexVertex fan[3] = {};
    const TTexColorVertex colorFan[3] = {};

    // One list of operations for both situations, so that before Init and after Shutdown are held
    // to the same behaviour.
    auto tryAll = [&] {
        device.SetBlendMode(2);
        EXPECT_EQ(device.CreateTexture(4, 4), nullptr);
        EXPECT_FALSE(device.Clear(0));
        EXPECT_FALSE(device.ClearRect(0, 0, 0, 1, 1));
        EXPECT_FALSE(device.FillPolygon(0, tri, 3));
        EXPECT_FALSE(device.DrawTexFan(&record, fan));
        EXPECT_FALSE(device.DrawTexColorFan(&record, colorFan));
        EXPECT_FALSE(device.DrawTexture(0, 0, &record, 0, 0, 0, 0));
        EXPECT_FALSE(device.DrawSprite(0, 0, &record, 0, 0, 0, 0, 255, 255, 0, 100));
        EXPECT_FALSE(device.BeginScene());
        EXPECT_FALSE(device.EndScene());
        EXPECT_FALSE(device.Present());
        device.BindTexture(0, record.Texture.Get());
    };

    tryAll();  // before Init
    EXPECT_TRUE(rec.Calls.empty());
    EXPECT_EQ(record.Texture.Get(), rec.Textures().at(0));
    EXPECT_EQ(rec.Textures().at(0)->RefCount(), 1u);  // not bound

    InitReady();
    device.Shutdown();
    tryAll();  // after Shutdown
    EXPECT_TRUE(rec.Calls.empty());

    // The blend mode asked for without a device was not taken: a new device starts in mode 0,
    // and mode 2 is switched on when asked for again.
    InitReady();
    // Had mode 2 been remembered from the calls without a device, this would count as unchanged
    // and make no call at all.
    device.SetBlendMode(2);
    EXPECT_EQ(rec.Calls, (Lines{"SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE)",
                                "SetRenderState(D3DRS_ALPHATESTENABLE, FALSE)"}));
}

}  // namespace
