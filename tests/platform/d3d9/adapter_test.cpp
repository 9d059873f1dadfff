// The software adapter: Direct3DCreate9, the display formats it accepts, the devices it makes,
// and the references each object holds.
#include <gtest/gtest.h>

#include "d3d_test_device.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/software_hooks.h"
#include "platform/windows/window.h"

namespace {

// The new object arrives with one reference that already belongs to the caller, so the ComRef is
// attached to it.
ComRef<IDirect3D9> MakeD3D() {
    return ComRef<IDirect3D9>::Attach(Direct3DCreate9(D3D_SDK_VERSION));
}

// A device with software vertex processing on the default adapter.
HRESULT Create(IDirect3D9* d3d, HWND window, D3DPRESENT_PARAMETERS& pp, IDirect3DDevice9** device) {
    // pp is passed by reference and not const because CreateDevice writes the values in use back
    // into it.
    return d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp,
                             device);
}

// The reference count of an object, observed through AddRef/Release.
ULONG RefCount(IUnknown* p) {
    // Release returns the count that is left, and it undoes the AddRef just before it. An object
    // with one reference goes to 2 and back, and 1 is returned.
    p->AddRef();
    return p->Release();
}

TEST(SoftwareDirect3DCreate9Test, OnlySdkVersion31GivesTheAdapter) {
    IDirect3D9* d3d = Direct3DCreate9(31);
    ASSERT_NE(d3d, nullptr);
    // A count of 0 shows that the caller held the only reference.
    EXPECT_EQ(d3d->Release(), 0u);
    EXPECT_EQ(Direct3DCreate9(32), nullptr);
    EXPECT_EQ(Direct3DCreate9(0), nullptr);
}

// Returns nothing even for version 31, which the built-in adapter accepts, so a null result shows
// that the factory was the one called.
IDirect3D9* FactoryGivingNil(UINT) {
    return nullptr;
}

TEST(SoftwareDirect3DCreate9Test, AnInstalledFactoryIsCalledInstead) {
    const Direct3DCreate9Factory before = SetDirect3DCreate9Factory(&FactoryGivingNil);
    EXPECT_EQ(before, nullptr);
    EXPECT_EQ(Direct3DCreate9(31), nullptr);
    // The factory applies to every later Direct3DCreate9 in the process, so it has to be taken out
    // again or the following tests would get no adapter. The setter returns the one it replaces,
    // which is checked here as well.
    EXPECT_EQ(SetDirect3DCreate9Factory(nullptr), &FactoryGivingNil);
    IDirect3D9* d3d = Direct3DCreate9(31);
    ASSERT_NE(d3d, nullptr);
    d3d->Release();
}

TEST(SoftwareCheckDeviceTypeTest, DisplayFormatsWithoutAlphaAreAccepted) {
    struct Case {
        D3DFORMAT display, backBuffer;
        BOOL windowed;
        HRESULT expected;
    };
    // Full screen needs a display format without alpha and a back buffer of that same format. In a
    // window the display has to be the desktop's X8R8G8B8, and an unknown back buffer format
    // stands for it, so a matching R5G6B5 pair passes full screen and fails in a window.
    const Case cases[] = {
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE, D3D_OK},
        {D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, FALSE, D3D_OK},
        {D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, FALSE, D3D_OK},
        {D3DFMT_A1R5G5B5, D3DFMT_A1R5G5B5, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_UNKNOWN, D3DFMT_UNKNOWN, FALSE, D3DERR_NOTAVAILABLE},
        {D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE, D3D_OK},  // windowed: the desktop format
        {D3DFMT_R5G6B5, D3DFMT_R5G6B5, TRUE, D3DERR_NOTAVAILABLE},
    };
    ComRef<IDirect3D9> d3d = MakeD3D();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "display " << c.display << " back " << c.backBuffer
                                        << " windowed " << c.windowed);
        EXPECT_EQ(d3d->CheckDeviceType(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c.display, c.backBuffer,
                                       c.windowed),
                  c.expected);
    }
    // An adapter that does not exist is a wrong call, while a device type the adapter does not
    // offer is only unavailable; the two results must stay apart.
    EXPECT_EQ(d3d->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_REF, D3DFMT_R5G6B5, D3DFMT_R5G6B5, FALSE),
              D3DERR_NOTAVAILABLE);
}

TEST(SoftwareCreateDeviceTest, WindowedUnknownFormatGivesX8R8G8B8OfTheRequestedSize) {
    // The window is 490 by 380, unlike the 640 by 480 asked for, so the sizes checked below can
    // only come from the parameters.
    TWindow window(RECT{10, 20, 500, 400});
    ComRef<IDirect3D9> d3d = MakeD3D();
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, D3DFMT_UNKNOWN, 640, 480);
    ComRef<IDirect3DDevice9> device;
    ASSERT_EQ(Create(d3d.Get(), &window, pp, device.Put()), D3D_OK);
    TSoftwareBackBuffer bb;
    ASSERT_TRUE(GetSoftwareBackBuffer(device.Get(), &bb));
    EXPECT_EQ(bb.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(bb.Width, 640);
    EXPECT_EQ(bb.Height, 480);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);  // written back as in use

    D3DDISPLAYMODE mode{};
    ASSERT_EQ(device->GetDisplayMode(0, &mode), D3D_OK);
    EXPECT_EQ(mode.Format, D3DFMT_X8R8G8B8);
    EXPECT_EQ(mode.Width, 640u);
    EXPECT_EQ(mode.Height, 480u);
    EXPECT_EQ(device->GetDisplayMode(1, &mode), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->GetDisplayMode(0, nullptr), D3DERR_INVALIDCALL);
    EXPECT_FALSE(window.FullScreen());
}

TEST(SoftwareCreateDeviceTest, WindowedZeroSizeTakesTheClientArea) {
    TWindow window(RECT{0, 0, 300, 200});
    // The expected size is read from the window and not written as 300 by 200, so the test does
    // not depend on the client area being as large as the bounds.
    const RECT client = window.ClientBounds();
    ComRef<IDirect3D9> d3d = MakeD3D();
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, D3DFMT_UNKNOWN, 0, 0);
    ComRef<IDirect3DDevice9> device;
    ASSERT_EQ(Create(d3d.Get(), &window, pp, device.Put()), D3D_OK);
    TSoftwareBackBuffer bb;
    ASSERT_TRUE(GetSoftwareBackBuffer(device.Get(), &bb));
    EXPECT_EQ(bb.Width, client.right - client.left);
    EXPECT_EQ(bb.Height, client.bottom - client.top);
    // Without this, the two comparisons above would also pass if both sizes were zero.
    EXPECT_GT(bb.Width, 0);
}

TEST(SoftwareCreateDeviceTest, FullScreenUsesTheGivenFormat) {
    TWindow window(RECT{0, 0, 100, 100});
    ComRef<IDirect3D9> d3d = MakeD3D();
    for (D3DFORMAT f : {D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8}) {
        D3DPRESENT_PARAMETERS pp = TestPresentParams(false, f, 640, 480);
        // Declared inside the loop, so each device is released before the next one is created on
        // the same window.
        ComRef<IDirect3DDevice9> device;
        ASSERT_EQ(Create(d3d.Get(), &window, pp, device.Put()), D3D_OK);
        TSoftwareBackBuffer bb;
        ASSERT_TRUE(GetSoftwareBackBuffer(device.Get(), &bb));
        EXPECT_EQ(bb.Format, f);
        EXPECT_EQ(bb.Width, 640);
        D3DDISPLAYMODE mode{};
        device->GetDisplayMode(0, &mode);
        EXPECT_EQ(mode.Format, f);
        EXPECT_EQ(mode.Height, 480u);
    }
    // The screen is taken through the focus window.
    EXPECT_TRUE(window.FullScreen());
}

TEST(SoftwareCreateDeviceTest, RefusedParametersGiveNoDevice) {
    TWindow window(RECT{0, 0, 100, 100});
    ComRef<IDirect3D9> d3d = MakeD3D();
    struct Case {
        const char* what;
        D3DPRESENT_PARAMETERS pp;
        HWND focus;
        DWORD flags;
        HRESULT expected;
    };
    const DWORD sw = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
    // Each of these two starts from parameters that are otherwise acceptable and changes one
    // field, so the refusal can be put down to that field.
    auto withCount = TestPresentParams(false, D3DFMT_R5G6B5, 640, 480);
    withCount.BackBufferCount = 4;
    auto withDepth = TestPresentParams(true, D3DFMT_UNKNOWN, 64, 64);
    withDepth.EnableAutoDepthStencil = TRUE;
    const Case cases[] = {
        {"alpha display format", TestPresentParams(false, D3DFMT_A1R5G5B5, 640, 480), &window, sw,
         D3DERR_NOTAVAILABLE},
        {"full screen of size 0", TestPresentParams(false, D3DFMT_R5G6B5, 0, 0), &window, sw,
         D3DERR_INVALIDCALL},
        {"no window", TestPresentParams(true, D3DFMT_UNKNOWN, 64, 64), nullptr, sw,
         D3DERR_INVALIDCALL},
        {"no vertex processing", TestPresentParams(true, D3DFMT_UNKNOWN, 64, 64), &window, 0,
         D3DERR_INVALIDCALL},
        {"two kinds of vertex processing", TestPresentParams(true, D3DFMT_UNKNOWN, 64, 64), &window,
         sw | D3DCREATE_HARDWARE_VERTEXPROCESSING, D3DERR_INVALIDCALL},
        {"too many back buffers", withCount, &window, sw, D3DERR_INVALIDCALL},
        {"depth buffer", withDepth, &window, sw, D3DERR_NOTAVAILABLE},
        {"too large", TestPresentParams(true, D3DFMT_UNKNOWN, 100000, 64), &window, sw,
         D3DERR_INVALIDCALL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, because the table is const and CreateDevice takes parameters it may write to.
        D3DPRESENT_PARAMETERS pp = c.pp;
        // Starts as an address that is not null and is never followed. Finding null afterwards
        // proves that a refused call clears the caller's pointer and does not just leave it alone.
        IDirect3DDevice9* device = reinterpret_cast<IDirect3DDevice9*>(&window);  // not nil
        EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, c.focus, c.flags, &pp, &device), c.expected);
        EXPECT_EQ(device, nullptr);
    }
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, D3DFMT_UNKNOWN, 64, 64);
    // The parameters here are good, so the missing place for the device is the only reason to
    // refuse; the call after it leaves out the parameters instead.
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, sw, &pp, nullptr), D3DERR_INVALIDCALL);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, &window, sw, nullptr, &device),
              D3DERR_INVALIDCALL);
}

// Plain pointers are used in place of ComRef so that every reference is taken and dropped in plain
// sight and the counts can be checked step by step.
TEST(SoftwareCreateDeviceTest, ADeviceHoldsItsDirect3DObject) {
    TWindow window(RECT{0, 0, 100, 100});
    IDirect3D9* d3d = Direct3DCreate9(31);
    EXPECT_EQ(RefCount(d3d), 1u);
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, D3DFMT_UNKNOWN, 32, 32);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(Create(d3d, &window, pp, &device), D3D_OK);
    EXPECT_EQ(RefCount(device), 1u);
    EXPECT_EQ(RefCount(d3d), 2u);
    // The caller lets go of Direct3D first; the device keeps it alive until it goes itself.
    EXPECT_EQ(d3d->Release(), 1u);
    // The device held the last reference to d3d, so neither pointer may be used after this line.
    EXPECT_EQ(device->Release(), 0u);
}

TEST(SoftwareDeviceCapsTest, TextureCapsArePow2UnlessChosenOtherwise) {
    TWindow window(RECT{0, 0, 100, 100});
    ComRef<IDirect3D9> d3d = MakeD3D();
    D3DPRESENT_PARAMETERS pp = TestPresentParams(true, D3DFMT_UNKNOWN, 32, 32);
    ComRef<IDirect3DDevice9> device;
    ASSERT_EQ(Create(d3d.Get(), &window, pp, device.Put()), D3D_OK);
    D3DCAPS9 caps{};
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.TextureCaps, D3DPTEXTURECAPS_POW2);
    EXPECT_EQ(caps.DeviceType, D3DDEVTYPE_HAL);

    const DWORD chosen = D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY;
    // The setter returns the caps it replaces, here the default.
    EXPECT_EQ(SetSoftwareTextureCaps(chosen), D3DPTEXTURECAPS_POW2);
    // The device was created before the change and still reports the new caps, so they are looked
    // up at each call and not fixed at creation.
    ASSERT_EQ(device->GetDeviceCaps(&caps), D3D_OK);
    EXPECT_EQ(caps.TextureCaps, chosen);
    // The setting belongs to no single device and outlives this one, so the default is put back
    // for the tests that follow.
    SetSoftwareTextureCaps(D3DPTEXTURECAPS_POW2);
    EXPECT_EQ(device->GetDeviceCaps(nullptr), D3DERR_INVALIDCALL);
}

}  // namespace
