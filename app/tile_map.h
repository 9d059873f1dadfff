#pragma once
// A grid of floor and wall cells built from rows of text. A space is floor, anything else is wall.
// A wall cell holds 1 plus its neighbour bits: 1 above, 2 right, 4 below, 8 left.
#include <cstdint>
#include <span>
#include <string>

class TTileMap {
  public:
    // Width is the length of the first row, Height the number of rows. An empty list gives an
    // empty map; a row shorter than the first reads as floor past its end; characters beyond
    // Width are ignored.
    explicit TTileMap(std::span<const std::string> Rows);
    ~TTileMap();
    TTileMap(const TTileMap&) = delete;
    TTileMap& operator=(const TTileMap&) = delete;

    // Builds the grid; the block of an earlier grid is released first.
    void Load(std::span<const std::string> Rows);

    bool IsWall(int32_t Column, int32_t Row) const;
    bool IsFloor(int32_t Column, int32_t Row) const;
    int32_t GetCell(int32_t Column, int32_t Row) const;  // 0 outside the grid
    int32_t GetWidth() const { return Width; }
    int32_t GetHeight() const { return Height; }

  private:
    bool Inside(int32_t Column, int32_t Row) const {
        return Column >= 0 && Column < Width && Row >= 0 && Row < Height;
    }

    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Stride = 0;
    int32_t* Cells = nullptr;
};
