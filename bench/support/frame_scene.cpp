/*
 * Runs the frame routine once with a recorder standing in as the global device, then translates
 * the recorded calls into a draw list. The work has two stages. Inside the guarded block the
 * scene's globals are set, the frame is drawn and the sheet's size and texels are copied out.
 * After the guard has put the globals back, only the recorder's own call list is read.
 */
#include "frame_scene.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/frame.h"
#include "platform/windows/key_state.h"
#include "tests/app/frame_recorder.h"

namespace {

// The folder holding tiles.bmp, where the program runs.
std::filesystem::path AssetsFolder() {
    return MAZE_ASSETS_DIR;
}

// Copies the texture into packed rows. The locked surface's Pitch may be larger than TexWidth * 4,
// so each row is copied on its own rather than the whole block at once.
std::vector<uint32_t> ReadTexels(const TTextureInfo& tex) {
    std::vector<uint32_t> texels(static_cast<size_t>(tex.TexWidth) * tex.TexHeight);
    D3DLOCKED_RECT lr{};
    if (!tex.Texture || tex.Texture->LockRect(0, &lr, nullptr, 0) != D3D_OK)
        throw std::runtime_error("the tile sheet's texture could not be read back");
    for (int32_t y = 0; y < tex.TexHeight; ++y)
        std::memcpy(texels.data() + static_cast<size_t>(y) * tex.TexWidth,
                    static_cast<const uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch,
                    static_cast<size_t>(tex.TexWidth) * 4);
    tex.Texture->UnlockRect(0);
    return texels;
}

// The scene's globals as the program starts, whatever happens in between.
struct TSceneGuard {
    // Taken when the guard is constructed, so the guard has to exist before the working folder is
    // changed.
    std::filesystem::path previous = std::filesystem::current_path();
    // Runs on a throw as well as on the normal way out. Device must not keep pointing at the
    // recorder, which is a local of RecordFrameScene.
    ~TSceneGuard() {
        ResetScene();
        Device = nullptr;
        std::filesystem::current_path(previous);
    }
};

}  // namespace

TFrameScene RecordFrameScene(int32_t playerX, int32_t playerY) {
    TBenchDevice device;
    TFrameRecorder recorder(&device.Gfx());
    TFrameScene s;
    s.PlayerX = playerX;
    s.PlayerY = playerY;
    {
        TSceneGuard guard;
        std::filesystem::current_path(AssetsFolder());
        ReleaseAllAsyncKeys();
        ResetScene();
        // Device and the player's position are set after ResetScene, so the reset cannot overwrite
        // them.
        Device = &recorder;
        PlayerX = playerX;
        PlayerY = playerY;
        RenderFrame();
        if (TilesTex == nullptr)
            throw std::runtime_error("tiles.bmp in " + AssetsFolder().string() + " did not load");
        s.SheetW = TilesTex->Width;
        s.SheetH = TilesTex->Height;
        s.TexW = TilesTex->TexWidth;
        s.TexH = TilesTex->TexHeight;
        s.Texels = ReadTexels(*TilesTex);
    }
    // Only the first Clear gives the background. A second one fails the test below, matches no
    // other name and ends in the throw, since the draw list has no place for a clear between
    // drawings.
    bool cleared = false;
    for (const TRecordedCall& c : recorder.Calls) {
        // Texture handling and the scene brackets are dropped: each replaying renderer has its
        // own.
        if (c.Op == "CreateTexture" || c.Op == "WriteTexture" || c.Op == "GetTextureSize" ||
            c.Op == "FreeTexture" || c.Op == "BeginScene" || c.Op == "EndScene" ||
            c.Op == "Present")
            continue;
        if (c.Op == "Clear" && !cleared) {
            s.Background = static_cast<uint32_t>(c.Args[0]);
            cleared = true;
        } else if (c.Op == "DrawSprite") {
            TFrameOp op;
            // The recorder keeps the arguments in DrawSprite's order, with the texture left out of
            // Args.
            const std::vector<int64_t>& a = c.Args;
            op.X = static_cast<int32_t>(a[0]);
            op.Y = static_cast<int32_t>(a[1]);
            op.SrcX = static_cast<int32_t>(a[2]);
            op.SrcY = static_cast<int32_t>(a[3]);
            op.W = static_cast<int32_t>(a[4]);
            op.H = static_cast<int32_t>(a[5]);
            op.Alpha = static_cast<int32_t>(a[6]);
            op.Bright = static_cast<int32_t>(a[7]);
            op.Angle = static_cast<int32_t>(a[8]);
            op.Scale = static_cast<int32_t>(a[9]);
            s.Ops.push_back(op);
            ++s.Sprites;
        } else if (c.Op == "FillPolygon") {
            TFrameOp op;
            op.IsSprite = false;
            op.Color = static_cast<uint32_t>(c.Args[0]);
            op.Points = c.Points;
            s.Ops.push_back(op);
            ++s.Polygons;
        } else {
            throw std::runtime_error("the frame makes a call the benchmarks do not replay: " +
                                     c.Op);
        }
    }
    if (!cleared) throw std::runtime_error("the frame was not cleared");
    return s;
}
