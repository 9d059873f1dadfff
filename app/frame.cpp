#include "app/frame.h"

#include <array>
#include <span>
#include <string>
#include <utility>

#include "app/maze_layout.h"
#include "app/pad_input.h"
#include "app/shadow.h"
#include "gfx/texture_loader.h"
#include "platform/forms/application.h"
#include "platform/numbers/wrapping.h"
#include "platform/windows/key_state.h"
#include "util/files.h"

int32_t PlayerX = PlayerStartX;
int32_t PlayerY = PlayerStartY;
TTileMap* Map = nullptr;
bool FirstFrame = true;
PTextureInfo TilesTex = nullptr;
TGfxDevice* Device = nullptr;

namespace {

// Filled by CalcShadow for each wall cell in turn, then with the player's rectangle.
std::array<TFloatPoint, 4> Quad;

// Why the set-up found no tile sheet, said once after the first frame is on the screen; empty
// when there is nothing to say.
std::string SheetTrouble;

// The loader gives nil for a sheet that is missing or that the device cannot take; the frame goes
// on without tiles, and the user learns which of the two it was.
std::string WhyNoSheet() {
    const std::string folder = GetCurrentDir();
    const std::string where = folder.empty() ? "the current folder" : "the folder " + folder;
    if (!FileExists(TilesFileName)) {
        return std::string(TilesFileName) + ": the tile sheet was not found in " + where +
               "; start the game from the folder that holds tiles.bmp (make run starts it in "
               "assets/). The maze runs on without floor and walls.";
    }
    return std::string(TilesFileName) + " in " + where +
           ": the graphics device could not make a texture of the tile sheet. The maze runs on "
           "without floor and walls.";
}

// The key on the keyboard, or an arrow on a gamepad.
bool KeyHeld(int32_t vKey) {
    return (static_cast<uint16_t>(GetAsyncKeyState(vKey)) & 0xFF00u) != 0 || AnyPadHoldsArrow(vKey);
}

void SetUp() {
    // A sheet left from a set-up that failed further on is not kept twice.
    if (TilesTex != nullptr) {
        Device->FreeTexture(TilesTex);
        TilesTex = nullptr;
    }
    TilesTex = LoadTexture(*Device, TilesFileName);
    if (TilesTex == nullptr) SheetTrouble = WhyNoSheet();
    Map = new TTileMap(MapRows);
    FirstFrame = false;
}

void DrawTile(int32_t X, int32_t Y, int32_t SrcX, int32_t SrcY) {
    Device->DrawSprite(X, Y, TilesTex, SrcX, SrcY, CellSize, CellSize, 255, 255, 0, 100);
}

void DrawScene() {
    const int32_t width = Map->GetWidth();
    const int32_t height = Map->GetHeight();

    Device->Clear(BackgroundColor);
    Device->BeginScene();

    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (!Map->IsFloor(c, r)) continue;
            const int32_t tile = Map->IsWall(c + 1, r) ? FloorTile + 1 : FloorTile;
            DrawTile(c * CellSize, r * CellSize, tile * CellSize, 0);
        }
    }

    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (Map->IsFloor(c, r)) continue;
            const auto left = static_cast<float>(c * CellSize);
            const auto top = static_cast<float>(r * CellSize);
            CalcShadow(PlayerX, PlayerY, left, top, left + CellSize, top + CellSize, Quad);
            Device->FillPolygon(ShadowColor, Quad, 4);
        }
    }

    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (Map->IsFloor(c, r)) continue;
            DrawTile(c * CellSize, r * CellSize, (Map->GetCell(c, r) - 1) * CellSize, CellSize);
        }
    }

    // The player reaches 9 pixels above its collision box.
    const auto px = static_cast<float>(PlayerX);
    const auto py = static_cast<float>(PlayerY);
    const auto half = static_cast<float>(PlayerHalfSize);
    Quad = {TFloatPoint{px - half, py - 2 * half}, TFloatPoint{px + half, py - 2 * half},
            TFloatPoint{px + half, py + half}, TFloatPoint{px - half, py + half}};
    Device->FillPolygon(PlayerColor, Quad, 4);

    // A wall's top layer lies one cell higher and hides what stands there.
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (Map->IsFloor(c, r)) continue;
            DrawTile(c * CellSize, r * CellSize - CellSize, (Map->GetCell(c, r) - 1) * CellSize, 0);
        }
    }

    Device->EndScene();
    Device->Present();
}

void MovePlayer() {
    int32_t dx = 0;
    int32_t dy = 0;
    // A later key overrides an earlier one on the same axis.
    if (KeyHeld(VK_UP)) dy = -PlayerStep;
    if (KeyHeld(VK_DOWN)) dy = PlayerStep;
    if (KeyHeld(VK_LEFT)) dx = -PlayerStep;
    if (KeyHeld(VK_RIGHT)) dx = PlayerStep;
    if (dx == 0 && dy == 0) return;

    if (!CanStand(PlayerX + dx, PlayerY + dy)) {
        if (dx == 0 || dy == 0) return;
        // A blocked diagonal slides along the wall, horizontally first.
        if (CanStand(PlayerX + dx, PlayerY)) {
            dy = 0;
        } else if (CanStand(PlayerX, PlayerY + dy)) {
            dx = 0;
        } else {
            return;
        }
    }
    PlayerX += dx;
    PlayerY += dy;
}

}  // namespace

void RenderFrame() {
    if (Device == nullptr) return;  // the form has not been shown
    if (FirstFrame) SetUp();
    DrawScene();
    MovePlayer();
    if (!SheetTrouble.empty()) Application->ShowError(std::exchange(SheetTrouble, {}));
}

bool CanStand(int32_t X, int32_t Y) {
    if (Map == nullptr) return false;
    // Division truncates toward zero, so the 23 pixels left of or above the grid count as
    // column or row 0.
    const int32_t left = WrapAdd(X, -PlayerHalfSize) / CellSize;
    const int32_t right = WrapAdd(X, PlayerHalfSize) / CellSize;
    const int32_t top = WrapAdd(Y, -PlayerHalfSize) / CellSize;
    const int32_t bottom = WrapAdd(Y, PlayerHalfSize) / CellSize;
    return Map->IsFloor(left, top) && Map->IsFloor(right, top) && Map->IsFloor(right, bottom) &&
           Map->IsFloor(left, bottom);
}

void ResetScene() {
    if (TilesTex != nullptr && Device != nullptr) Device->FreeTexture(TilesTex);
    TilesTex = nullptr;
    delete Map;
    Map = nullptr;
    FirstFrame = true;
    SheetTrouble.clear();
    PlayerX = PlayerStartX;
    PlayerY = PlayerStartY;
}
