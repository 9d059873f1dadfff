// The back buffer and the render targets of one device draw on the device's one set of band
// threads: a part one queue sent ahead is landed before another queue's round, whichever queue
// holds the next round, so that the pixels are those of drawing at once; the threads are the
// device's and nothing uses them after it has gone, whatever outlives it.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "d3d_test_device.h"
#include "random_scene.h"

namespace {

ComRef<IDirect3DSurface9> BackBufferOf(IDirect3DDevice9* d) {
    ComRef<IDirect3DSurface9> s;
    EXPECT_EQ(d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, s.Put()), D3D_OK);
    return s;
}

std::string FirstDifference(const TSoftwareBackBuffer& a, const TSoftwareBackBuffer& b) {
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (a.Raw(x, y) != b.Raw(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

std::string FirstDifference(const TReadBack& a, const TReadBack& b) {
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (a.Raw(x, y) != b.Raw(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

// A blended, bilinear sprite of side 2 * half turned about a random centre on a w x h target.
std::vector<TXyzrhwColorTex> TurnedSprite(TRandomScene& r, int32_t w, int32_t h, float half) {
    const float angle = static_cast<float>(r.Int(0, 359)) * 0.0174533f;
    const float c = std::cos(angle), s = std::sin(angle);
    const auto cx = static_cast<float>(r.Int(0, w - 1)), cy = static_cast<float>(r.Int(0, h - 1));
    const uint32_t color = static_cast<uint32_t>(r.Int(64, 255)) << 24 | 0xFFFFFFu;
    const auto at = [&](float x, float y, float u, float v) {
        return TXyzrhwColorTex{cx + x * c - y * s, cy + x * s + y * c, 0, 1, color, u, v};
    };
    return {at(-half, -half, 0, 0), at(half, -half, 1, 0), at(half, half, 1, 1),
            at(-half, half, 0, 1)};
}

// One device drawing at once, the other holding every frame of its back buffer and of its
// render target for bands on the given number of threads; each with its own picture texture and
// render target of the same size and format.
struct TTargetPair {
    static constexpr UINT kW = 640, kH = 480, kTargetW = 320, kTargetH = 240;

    TTargetPair(D3DFORMAT targetFormat, int32_t threads)
        : AtOnce(D3DFMT_X8R8G8B8, kW, kH), Banded(D3DFMT_X8R8G8B8, kW, kH) {
        EXPECT_TRUE(SetSoftwareBanding(AtOnce.Get(), TSoftwareBanding::Off));
        EXPECT_TRUE(SetSoftwareBanding(Banded.Get(), TSoftwareBanding::Always));
        EXPECT_TRUE(SetSoftwareBandCount(Banded.Get(), threads));
        std::vector<uint32_t> texels(64 * 64);
        for (size_t i = 0; i < texels.size(); ++i)
            texels[i] = static_cast<uint32_t>(i * 2654435761u) | 0x40000000u;
        for (int i = 0; i < 2; ++i) {
            TTestDevice& d = *Devices[i];
            d.SetLibraryStates();
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
            Picture[i] = d.MakeTexture(64, 64, texels);
            Target[i] = MakeTarget(d.Get(), kTargetW, kTargetH, targetFormat);
            Level[i] = LevelOf(Target[i].Get());
            Back[i] = BackBufferOf(d.Get());
        }
    }

    // count sprites of side 2 * half into the current targets, of the picture or (from
    // the back buffer) of the render target, the same on both devices.
    void Sprites(TRandomScene& r, int count, float half, bool ofTarget, int32_t w, int32_t h) {
        for (int i = 0; i < 2; ++i)
            (*Devices[i])->SetTexture(0, ofTarget ? Target[i].Get() : Picture[i].Get());
        for (int n = 0; n < count; ++n) {
            const std::vector<TXyzrhwColorTex> v = TurnedSprite(r, w, h, half);
            for (TTestDevice* d : Devices) ASSERT_EQ(d->TexFan(v), D3D_OK);
        }
    }
    void SetTarget(bool renderTarget) {
        for (int i = 0; i < 2; ++i) {
            (*Devices[i])->SetTexture(0, nullptr);
            ASSERT_EQ((*Devices[i])->SetRenderTarget(0, (renderTarget ? Level : Back)[i].Get()),
                      D3D_OK);
        }
    }
    void ClearBoth(uint32_t color) {
        for (TTestDevice* d : Devices) (*d)->Clear(0, nullptr, D3DCLEAR_TARGET, color, 1, 0);
    }

    TTestDevice AtOnce, Banded;
    TTestDevice* const Devices[2] = {&AtOnce, &Banded};
    ComRef<IDirect3DTexture9> Picture[2], Target[2];
    ComRef<IDirect3DSurface9> Level[2], Back[2];
};

// Large frames of turned sprites, parts of which go ahead to the threads while the next draws are
// held: the back buffer's part still running when the target's draws start, the target's part
// running when the back buffer is read, the target drawn as a texture into the held back buffer
// and drawn into again after it.
TEST(SharedBandsTest, TargetsAndTheBackBufferTakeTheirTurnsOnTheThreads) {
    for (const D3DFORMAT format : {D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
        for (const int32_t threads : {2, 3, 8}) {
            SCOPED_TRACE(testing::Message()
                         << "format " << format << ", " << threads << " threads");
            TTargetPair pair(format, threads);
            TRandomScene r(7717u * static_cast<uint32_t>(threads) + format);
            constexpr int32_t kW = TTargetPair::kW, kH = TTargetPair::kH;
            constexpr int32_t kTargetW = TTargetPair::kTargetW, kTargetH = TTargetPair::kTargetH;
            for (int frame = 0; frame < 2; ++frame) {
                pair.ClearBoth(0xFF203040u);
                pair.Sprites(r, 400, 60, false, kW, kH);  // parts of it sent ahead
                pair.SetTarget(true);
                pair.ClearBoth(0xFF000000u);
                pair.Sprites(r, 300, 50, false, kTargetW, kTargetH);
                // The back buffer read while the target's part runs.
                ASSERT_EQ(FirstDifference(pair.AtOnce.BackBuffer(), pair.Banded.BackBuffer()), "");
                pair.Sprites(r, 300, 50, false, kTargetW, kTargetH);
                pair.SetTarget(false);
                pair.Sprites(r, 200, 60, false, kW, kH);
                pair.Sprites(r, 100, 80, true, kW, kH);  // the target as a texture
                pair.Sprites(r, 300, 60, false, kW, kH);
                // Drawn into again: the held sprites of it keep what it showed before.
                pair.SetTarget(true);
                pair.Sprites(r, 300, 50, false, kTargetW, kTargetH);
                pair.SetTarget(false);
                pair.Sprites(r, 300, 60, false, kW, kH);
                ASSERT_EQ(FirstDifference(pair.AtOnce.BackBuffer(), pair.Banded.BackBuffer()), "")
                    << "frame " << frame;
                ASSERT_EQ(FirstDifference(ReadBack(pair.AtOnce.Get(), pair.Level[0].Get()),
                                          ReadBack(pair.Banded.Get(), pair.Level[1].Get())),
                          "")
                    << "frame " << frame;
            }
            TSoftwareDrawStats a, b;
            ASSERT_TRUE(GetSoftwareDrawStats(pair.AtOnce.Get(), &a));
            ASSERT_TRUE(GetSoftwareDrawStats(pair.Banded.Get(), &b));
            EXPECT_EQ(a.DrawnPixels(), b.DrawnPixels());
            EXPECT_EQ(a.ClearedPixels, b.ClearedPixels);
        }
    }
}

int32_t ThreadsOfThisProcess() {
    int32_t n = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(tasks))
            if (e->d_name[0] != '.') ++n;
        closedir(tasks);
    }
    return n;
}

// A device drawing its back buffer and two render targets in bands on four threads starts three
// threads beside the caller's, not three for each, and they end with the device.
TEST(SharedBandsTest, ADeviceStartsOneSetOfThreadsForAllItsTargets) {
    // A thread started and ended first: a sanitizer's own thread, started with the first one,
    // is then counted in before.
    std::thread([] {}).join();
    const int32_t before = ThreadsOfThisProcess();
    ASSERT_GT(before, 0) << "no /proc/self/task";
    {
        TTargetPair pair(D3DFMT_X8R8G8B8, 4);
        const ComRef<IDirect3DTexture9> second = MakeTarget(
            pair.Banded.Get(), TTargetPair::kTargetW, TTargetPair::kTargetH, D3DFMT_X8R8G8B8);
        const ComRef<IDirect3DSurface9> secondLevel = LevelOf(second.Get());
        TRandomScene r(5);
        // Each target drawn in bands, then left (its draws done) or read: the threads started
        // for the first are those of the others.
        for (IDirect3DSurface9* target :
             {pair.Level[1].Get(), secondLevel.Get(), pair.Back[1].Get()}) {
            ASSERT_EQ(pair.Banded->SetRenderTarget(0, target), D3D_OK);
            pair.Banded->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
            pair.Banded->SetTexture(0, pair.Picture[1].Get());
            for (int n = 0; n < 50; ++n)
                ASSERT_EQ(pair.Banded.TexFan(
                              TurnedSprite(r, TTargetPair::kTargetW, TTargetPair::kTargetH, 40)),
                          D3D_OK);
            pair.Banded->SetTexture(0, nullptr);
            ASSERT_EQ(pair.Banded->SetRenderTarget(0, pair.Back[1].Get()), D3D_OK);
            pair.Banded.BackBuffer();
            EXPECT_EQ(ThreadsOfThisProcess() - before, 3);
        }
        std::vector<TSoftwareBandShare> shares;
        ASSERT_TRUE(GetSoftwareBandShares(pair.Banded.Get(), &shares));
        ASSERT_EQ(shares.size(), 4u);
    }
    EXPECT_EQ(ThreadsOfThisProcess(), before);
}

// The device and its render target let go of in every order while the target's part runs on the
// device's threads, or after the target was drawn in bands and left: nothing waits on threads
// that are gone (the address and thread sanitizer builds watch this), and a target outliving its
// device can be locked and keeps what was drawn into it before it was left.
TEST(SharedBandsTest, TheDeviceAndItsTargetsGoInAnyOrder) {
    enum class TGoes { DeviceFirstWhileDrawn, TargetFirstWhileDrawn, DeviceFirstAfterLeft };
    for (const TGoes goes : {TGoes::DeviceFirstWhileDrawn, TGoes::TargetFirstWhileDrawn,
                             TGoes::DeviceFirstAfterLeft}) {
        SCOPED_TRACE(testing::Message() << "case " << static_cast<int>(goes));
        std::optional<TTestDevice> d(std::in_place, D3DFMT_X8R8G8B8, 64, 48);
        ASSERT_TRUE(SetSoftwareBanding(d->Get(), TSoftwareBanding::Always));
        ASSERT_TRUE(SetSoftwareBandCount(d->Get(), 4));
        d->SetLibraryStates();
        ComRef<IDirect3DTexture9> target = MakeTarget(d->Get(), 640, 480, D3DFMT_X8R8G8B8);
        ComRef<IDirect3DTexture9> picture = d->MakeTexture(1, 1, {0xFF00FF00u});
        ComRef<IDirect3DSurface9> back = BackBufferOf(d->Get());  // counts for the device
        ASSERT_EQ((*d)->SetRenderTarget(0, LevelOf(target.Get()).Get()), D3D_OK);
        ASSERT_EQ((*d)->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF345678u, 1, 0), D3D_OK);
        (*d)->SetTexture(0, picture.Get());
        TRandomScene r(11);
        for (int n = 0; n < 600; ++n) ASSERT_EQ(d->TexFan(TurnedSprite(r, 640, 480, 60)), D3D_OK);
        (*d)->SetTexture(0, nullptr);
        picture.Reset();
        if (goes == TGoes::DeviceFirstAfterLeft) {
            ASSERT_EQ((*d)->SetRenderTarget(0, back.Get()), D3D_OK);
        }
        back.Reset();
        if (goes == TGoes::TargetFirstWhileDrawn) {
            target.Reset();  // the device holds it while it is the target
            d.reset();
            continue;
        }
        d.reset();
        // The texture can be locked; drawn in bands and left before the device went, it shows
        // the sprites.
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(target->LockRect(0, &lr, nullptr, 0), D3D_OK);
        uint32_t greens = 0;
        for (int32_t y = 0; y < 480; ++y)
            for (int32_t x = 0; x < 640; ++x) {
                uint32_t p = 0;
                std::memcpy(&p, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + 4 * x, 4);
                greens += (p >> 8 & 0xFFu) > (p & 0xFFu) ? 1 : 0;
            }
        EXPECT_EQ(target->UnlockRect(0), D3D_OK);
        if (goes == TGoes::DeviceFirstAfterLeft) {
            EXPECT_GT(greens, 640u * 480u / 2);
        }
    }
}

}  // namespace
