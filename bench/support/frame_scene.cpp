#include "frame_scene.h"

#include "app/maze_layout.h"
#include "app/shadow.h"
#include "app/tile_map.h"

namespace {

constexpr int32_t kFloorTile = 16;
constexpr uint32_t kShadowColor = 0xFF000000u;
constexpr uint32_t kPlayerColor = 0xFF4060FFu;

uint32_t Widened565(uint32_t r5, uint32_t g6, uint32_t b5) {
    const uint32_t r = r5 << 3 | r5 >> 2, g = g6 << 2 | g6 >> 4, b = b5 << 3 | b5 >> 2;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

}  // namespace

TFrameScene BuildFrameScene(int32_t playerX, int32_t playerY) {
    TFrameScene s;
    s.PlayerX = playerX;
    s.PlayerY = playerY;
    const TTileMap map(MapRows);
    const int32_t w = map.GetWidth(), h = map.GetHeight();
    const auto sprite = [&](int32_t x, int32_t y, int32_t srcX, int32_t srcY) {
        TFrameOp op;
        op.X = x;
        op.Y = y;
        op.SrcX = srcX;
        op.SrcY = srcY;
        s.Ops.push_back(op);
        ++s.Sprites;
    };
    for (int32_t r = 0; r < h; ++r)  // floor
        for (int32_t c = 0; c < w; ++c)
            if (map.IsFloor(c, r))
                sprite(c * kCell, r * kCell,
                       (map.IsWall(c + 1, r) ? kFloorTile + 1 : kFloorTile) * kCell, 0);
    for (int32_t r = 0; r < h; ++r)  // shadows
        for (int32_t c = 0; c < w; ++c)
            if (!map.IsFloor(c, r)) {
                TFrameOp op;
                op.IsSprite = false;
                op.Color = kShadowColor;
                CalcShadow(playerX, playerY, static_cast<float>(c * kCell),
                           static_cast<float>(r * kCell), static_cast<float>(c * kCell + kCell),
                           static_cast<float>(r * kCell + kCell), op.Points);
                s.Ops.push_back(op);
                ++s.Polygons;
            }
    for (int32_t r = 0; r < h; ++r)  // wall bases
        for (int32_t c = 0; c < w; ++c)
            if (!map.IsFloor(c, r))
                sprite(c * kCell, r * kCell, (map.GetCell(c, r) - 1) * kCell, kCell);
    TFrameOp player;  // the player
    player.IsSprite = false;
    player.Color = kPlayerColor;
    const float px = static_cast<float>(playerX), py = static_cast<float>(playerY);
    player.Points[0] = {px - 9, py - 18};
    player.Points[1] = {px + 9, py - 18};
    player.Points[2] = {px + 9, py + 9};
    player.Points[3] = {px - 9, py + 9};
    s.Ops.push_back(player);
    ++s.Polygons;
    for (int32_t r = 0; r < h; ++r)  // wall tops, one cell higher
        for (int32_t c = 0; c < w; ++c)
            if (!map.IsFloor(c, r))
                sprite(c * kCell, r * kCell - kCell, (map.GetCell(c, r) - 1) * kCell, 0);
    return s;
}

std::vector<uint32_t> MakeTileSheetTexels() {
    std::vector<uint32_t> t(static_cast<size_t>(kSheetTexW) * kSheetTexH, 0xFF000000u);
    for (uint32_t row = 0; row < 2; ++row)
        for (uint32_t tile = 0; tile < 18; ++tile) {
            // Wall tiles (row 1 and tiles 0-15 of row 0) in warm tones, floor tiles in cool ones.
            const bool floor = row == 0 && tile >= kFloorTile;
            const uint32_t r5 = floor ? 4 : 18 + tile % 8, g6 = floor ? 20 + tile : 24 + row * 8;
            const uint32_t b5 = floor ? 10 : 6 + tile % 4;
            const uint32_t base = Widened565(r5, g6, b5);
            const uint32_t check = Widened565(r5 ^ 3, g6 ^ 5, b5 ^ 2);
            const uint32_t frame = floor ? Widened565(8, 36, 16) : Widened565(31, 50, 12);
            const uint32_t mark =
                Widened565((tile * 5) & 31, (row * 40 + 10) & 63, (31 - tile) & 31);
            for (int32_t y = 0; y < kCell; ++y)
                for (int32_t x = 0; x < kCell; ++x) {
                    uint32_t v = ((x / 4) + (y / 4)) % 2 == 0 ? check : base;
                    if (x == 0 || y == 0 || x == kCell - 1 || y == kCell - 1)
                        v = frame;
                    else if (x == y || x + y == kCell - 1)  // diagonals
                        v = mark;
                    else if (y >= 3 && y < 6 && x >= 3 &&
                             x < 3 + static_cast<int32_t>(tile % 9) * 2)
                        v = mark;  // a bar as long as the tile's index
                    t[static_cast<size_t>(static_cast<int32_t>(row) * kCell + y) * kSheetTexW +
                      static_cast<int32_t>(tile) * kCell + x] = v;
                }
        }
    return t;
}
