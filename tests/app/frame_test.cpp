// The frame routine through a recording device: movement and collision tick by tick, the draw
// calls of one tick in the order of the passes, and the set-up with and without the tile sheet.
#include "app/frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/maze_layout.h"
#include "platform/forms/application.h"
#include "tests/app/frame_fixture.h"
#include "tests/app/frame_recorder.h"

namespace {

class Frame : public TSceneFixture {
  protected:
    void SetUp() override { StartScene(recorder_); }
    TFrameRecorder recorder_;
};

// ---- movement ----------------------------------------------------------------------------------

struct TStep {
    int Ticks;
    int32_t X, Y;  // the position after them
};

struct TMoveCase {
    const char* Name;
    std::vector<int32_t> Keys;
    std::vector<TStep> Steps;
};

TEST_F(Frame, HeldKeysMoveThePlayerUntilAWallStopsIt) {
    const TMoveCase cases[] = {
        {"nothing held", {}, {{1, 320, 240}, {20, 320, 240}}},
        {"Right", {VK_RIGHT}, {{1, 322, 240}, {1, 324, 240}, {1, 326, 240}, {20, 326, 240}}},
        {"Up", {VK_UP}, {{1, 320, 238}, {41, 320, 156}, {1, 320, 154}, {20, 320, 154}}},
        {"Down", {VK_DOWN}, {{18, 320, 276}, {1, 320, 278}, {20, 320, 278}}},
        {"Left", {VK_LEFT}, {{70, 180, 240}, {1, 178, 240}, {20, 178, 240}}},
        {"Up and Down: down wins", {VK_UP, VK_DOWN}, {{1, 320, 242}}},
        {"Left and Right: right wins", {VK_LEFT, VK_RIGHT}, {{1, 322, 240}}},
        {"Right and Up: diagonal, then a slide up",
         {VK_RIGHT, VK_UP},
         {{3, 326, 234}, {1, 326, 232}, {1, 326, 230}}},
        {"keypad digits and Esc do not move", {VK_NUMPAD0 + 8, VK_ESCAPE, '2'}, {{5, 320, 240}}},
    };
    for (const TMoveCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetScene();
        ReleaseAllAsyncKeys();
        for (int32_t k : c.Keys) SetAsyncKeyHeld(k, true);
        int tick = 0;
        for (const TStep& s : c.Steps) {
            Ticks(s.Ticks);
            tick += s.Ticks;
            EXPECT_EQ(std::make_pair(PlayerX, PlayerY), std::make_pair(s.X, s.Y))
                << "after " << tick << " ticks";
        }
    }
}

TEST_F(Frame, ThePositionChangesOnlyAfterTheFrameIsDrawn) {
    Hold({VK_RIGHT});
    RenderFrame();
    // The player rectangle of this first frame is at the start; the move shows next tick.
    const TRecordedCall* player = nullptr;
    for (const TRecordedCall& c : recorder_.Calls) {
        if (c.Op == "FillPolygon" && c.Args[0] == PlayerColor) player = &c;
    }
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->Points[0].X, 311.0f);
    EXPECT_EQ(PlayerX, 322);
}

TEST_F(Frame, CanStandWhereTheBoxIsOnFloorOnly) {
    RenderFrame();  // builds the map
    EXPECT_TRUE(CanStand(320, 240));
    EXPECT_FALSE(CanStand(328, 240));  // the box's right edge enters column 14 of row 9
    EXPECT_TRUE(CanStand(34, 34));
    EXPECT_FALSE(CanStand(32, 34));  // into the border
    EXPECT_TRUE(CanStand(446, 446));
    EXPECT_FALSE(CanStand(446, 448));
    // Far outside the grid, sums wrap instead of overflowing.
    EXPECT_FALSE(CanStand(INT32_MIN, INT32_MIN));
    EXPECT_FALSE(CanStand(INT32_MAX, INT32_MAX));
}

TEST_F(Frame, CanStandTruncatesTowardZeroLeftOfTheGrid) {
    // A map whose column 0 is floor: the 23 pixels left of it count as column 0.
    const std::string rows[] = {"   ", "   ", "   "};
    Map = new TTileMap(rows);
    FirstFrame = false;
    EXPECT_TRUE(CanStand(-14, 36));   // the box reaches x -23
    EXPECT_FALSE(CanStand(-15, 36));  // x -24 is column -1
    EXPECT_TRUE(CanStand(36, -14));
    EXPECT_FALSE(CanStand(36, -15));
    EXPECT_TRUE(CanStand(62, 62));   // the box reaches x 71, still column 2
    EXPECT_FALSE(CanStand(63, 36));  // x 72 is column 3, outside
}

TEST_F(Frame, EveryReachablePositionIsEvenOnFloorAndInsideTheBorder) {
    // Walk every position the keys can reach, one tick from each in each of the eight directions.
    const std::vector<std::vector<int32_t>> directions = {
        {VK_UP},          {VK_DOWN},         {VK_LEFT},          {VK_RIGHT},
        {VK_UP, VK_LEFT}, {VK_UP, VK_RIGHT}, {VK_DOWN, VK_LEFT}, {VK_DOWN, VK_RIGHT}};
    RenderFrame();
    std::set<std::pair<int32_t, int32_t>> seen{{PlayerX, PlayerY}};
    std::vector<std::pair<int32_t, int32_t>> todo{{PlayerX, PlayerY}};
    TQuietDevice quiet;
    Device = &quiet;
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (const auto& keys : directions) {
            PlayerX = x;
            PlayerY = y;
            Hold({});
            for (int32_t k : keys) SetAsyncKeyHeld(k, true);
            RenderFrame();
            if (seen.insert({PlayerX, PlayerY}).second) todo.push_back({PlayerX, PlayerY});
        }
    }
    Device = &recorder_;
    EXPECT_GT(seen.size(), 1000u);
    for (const auto& [x, y] : seen) {
        ASSERT_TRUE(x % 2 == 0 && y % 2 == 0) << x << ", " << y;
        ASSERT_TRUE(x >= 34 && x <= 446 && y >= 34 && y <= 446) << x << ", " << y;
        ASSERT_TRUE(CanStand(x, y)) << x << ", " << y;
    }
    EXPECT_TRUE(seen.count({34, 34}) && seen.count({446, 446}));
}

// ---- the draw calls of one tick ------------------------------------------------------------

TEST_F(Frame, OneTickIs651DrawCallsInTheOrderOfThePasses) {
    PutTiles();
    recorder_.OnClear = [] {
        EXPECT_NE(Map, nullptr) << "the map is built before the first Clear";
    };
    RenderFrame();
    ASSERT_NE(TilesTex, nullptr);

    const std::vector<TRecordedCall>& calls = recorder_.Calls;
    // Set-up: the sheet made and filled before anything is drawn.
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0].Op, "CreateTexture");
    EXPECT_EQ(calls[0].Args, (std::vector<int64_t>{432, 48}));
    EXPECT_EQ(calls[1].Op, "WriteTexture");
    std::vector<TRecordedCall> frame(calls.begin() + 2, calls.end());

    // Clear, BeginScene, 651 draws, EndScene, Present.
    ASSERT_EQ(frame.size(), 2u + 651u + 2u);
    EXPECT_EQ(frame[0].Op, "Clear");
    EXPECT_EQ(frame[0].Args[0], 0xFF200080);
    EXPECT_EQ(frame[1].Op, "BeginScene");
    EXPECT_EQ(frame[653].Op, "EndScene");
    EXPECT_EQ(frame[654].Op, "Present");

    TTileMap map(MapRows);
    size_t i = 2;
    auto expectSprite = [&](int32_t x, int32_t y, int32_t srcX, int32_t srcY) {
        const TRecordedCall& c = frame[i++];
        EXPECT_EQ(c.Op, "DrawSprite");
        EXPECT_EQ(c.Tex, TilesTex);
        EXPECT_EQ(c.Args, (std::vector<int64_t>{x, y, srcX, srcY, 24, 24, 255, 255, 0, 100}))
            << "draw " << i - 1;
    };
    // Floor: 275 cells, row by row; the floor beside a wall on its right is tile 17.
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c)
            if (map.IsFloor(c, r))
                expectSprite(c * 24, r * 24, map.IsWall(c + 1, r) ? 408 : 384, 0);
    EXPECT_EQ(i, 2u + 275u);
    // Shadows: one black quad per wall cell.
    for (int n = 0; n < 125; ++n) {
        const TRecordedCall& c = frame[i++];
        ASSERT_EQ(c.Op, "FillPolygon");
        EXPECT_EQ(c.Args, (std::vector<int64_t>{0xFF000000, 4}));
    }
    // The first wall cell is (0, 0); the light at (320, 240) is right of and below it.
    const std::vector<TFloatPoint>& first = frame[2 + 275].Points;
    EXPECT_FLOAT_EQ(first[0].X, 0.0f);
    EXPECT_FLOAT_EQ(first[0].Y, 24.0f);
    EXPECT_FLOAT_EQ(first[1].X, -479680.0f);
    EXPECT_FLOAT_EQ(first[1].Y, -323760.0f);
    EXPECT_FLOAT_EQ(first[2].X, -443680.0f);
    EXPECT_FLOAT_EQ(first[2].Y, -359760.0f);
    EXPECT_FLOAT_EQ(first[3].X, 24.0f);
    EXPECT_FLOAT_EQ(first[3].Y, 0.0f);
    // Wall bases in their own cells, from the sheet's second row.
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c)
            if (map.IsWall(c, r)) expectSprite(c * 24, r * 24, (map.GetCell(c, r) - 1) * 24, 24);
    // The player: 18 wide, 27 tall, reaching 9 pixels above its box.
    {
        const TRecordedCall& c = frame[i++];
        ASSERT_EQ(c.Op, "FillPolygon");
        EXPECT_EQ(c.Args, (std::vector<int64_t>{0xFF4060FF, 4}));
        const float expected[4][2] = {{311, 222}, {329, 222}, {329, 249}, {311, 249}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(c.Points[k].X, expected[k][0]);
            EXPECT_FLOAT_EQ(c.Points[k].Y, expected[k][1]);
        }
    }
    // Wall tops one cell higher, from the sheet's first row.
    const size_t topsStart = i;
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c)
            if (map.IsWall(c, r))
                expectSprite(c * 24, r * 24 - 24, (map.GetCell(c, r) - 1) * 24, 0);
    EXPECT_EQ(i, 653u);
    // Spot checks in plain numbers: the corner (0, 0) has the value 7, the isolated
    // wall (7, 2) the value 1.
    EXPECT_EQ(frame[topsStart].Args,
              (std::vector<int64_t>{0, -24, 144, 0, 24, 24, 255, 255, 0, 100}));
    EXPECT_EQ(recorder_.Count("DrawSprite"), 275 + 125 + 125);
    EXPECT_EQ(recorder_.Count("FillPolygon"), 126);
}

TEST_F(Frame, WithNoKeyHeldEveryTickDrawsTheSameFrame) {
    PutTiles();
    RenderFrame();
    recorder_.Calls.clear();
    RenderFrame();
    const std::vector<TRecordedCall> second = recorder_.Calls;
    recorder_.Calls.clear();
    RenderFrame();
    ASSERT_EQ(recorder_.Calls.size(), second.size());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(recorder_.Calls[i].Op, second[i].Op);
        EXPECT_EQ(recorder_.Calls[i].Args, second[i].Args);
        ASSERT_EQ(recorder_.Calls[i].Points.size(), second[i].Points.size());
        for (size_t k = 0; k < second[i].Points.size(); ++k) {
            EXPECT_EQ(recorder_.Calls[i].Points[k].X, second[i].Points[k].X);
            EXPECT_EQ(recorder_.Calls[i].Points[k].Y, second[i].Points[k].Y);
        }
    }
}

// ---- set-up --------------------------------------------------------------------------------

TEST_F(Frame, WithoutTheSheetTheFrameIsBackgroundShadowsAndPlayerAndTheFileIsLookedForOnce) {
    std::ostringstream errors;
    Application->SetErrorOutput(errors);
    RenderFrame();
    EXPECT_EQ(TilesTex, nullptr);
    EXPECT_FALSE(FirstFrame);
    EXPECT_EQ(recorder_.Count("CreateTexture"), 0);
    // The sprites are still asked for, with no texture, and draw nothing.
    for (const TRecordedCall& c : recorder_.Calls) {
        if (c.Op == "DrawSprite") {
            EXPECT_EQ(c.Tex, nullptr);
        }
    }
    EXPECT_EQ(recorder_.Count("FillPolygon"), 126);

    // The sheet turning up later changes nothing: it is not looked for again.
    PutTiles();
    Hold({VK_DOWN});
    Ticks(5);
    EXPECT_EQ(TilesTex, nullptr);
    EXPECT_EQ(recorder_.Count("CreateTexture"), 0);
    EXPECT_EQ(PlayerY, 250) << "movement works without tiles";

    // Said once, after the first frame: the file, the folder it was looked for in, and where to
    // start the game from.
    Application->ErrorReport().Flush();
    Application->SetErrorOutput(std::cerr);
    const std::string said = errors.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("Error: ./tiles.bmp: the tile sheet was not found in the folder ", 0), 0u)
        << said;
    EXPECT_NE(said.find(std::filesystem::current_path().string() + ";"), std::string::npos) << said;
    EXPECT_NE(said.find("start the game from the folder that holds tiles.bmp"), std::string::npos)
        << said;
}

TEST_F(Frame, AnUndecodableSheetEndsEachTickBeforeDrawingUntilItCanBeRead) {
    {
        std::ofstream broken(folder_ / "tiles.bmp", std::ios::binary);
        broken << "this is not a picture";
    }
    Hold({VK_DOWN});
    for (int tick = 0; tick < 3; ++tick) {
        try {
            RenderFrame();
            ADD_FAILURE() << "a sheet that cannot be decoded raises an error";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("tiles.bmp"), std::string::npos)
                << "the error names the file: " << e.what();
        }
        EXPECT_TRUE(FirstFrame);
        EXPECT_EQ(Map, nullptr);
    }
    EXPECT_EQ(recorder_.Count("Clear"), 0);
    EXPECT_EQ(PlayerY, 240) << "no movement in a tick that ended early";

    PutTiles();  // the next tick runs the whole set-up again
    RenderFrame();
    EXPECT_FALSE(FirstFrame);
    EXPECT_NE(TilesTex, nullptr);
    EXPECT_EQ(recorder_.Count("CreateTexture"), 1);
    EXPECT_EQ(PlayerY, 242);
}

}  // namespace
