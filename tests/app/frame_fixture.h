#pragma once
// A fresh scene for each test, drawn through a device the test chooses, in an empty folder of its
// own (so "./tiles.bmp" is there only when the test puts it there), with no key held.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>

#include "app/frame.h"
#include "platform/windows/key_state.h"

class TSceneFixture : public ::testing::Test {
  protected:
    void StartScene(TGfxDevice& device) {
        ReleaseAllAsyncKeys();
        ResetScene();
        Device = &device;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  (std::string("maze_") + info->test_suite_name() + "_" + info->name() + "_" +
                   std::to_string(std::random_device{}()));
        std::filesystem::create_directories(folder_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
    }
    void TearDown() override {
        ResetScene();
        Device = nullptr;
        ReleaseAllAsyncKeys();
        if (!previous_.empty()) std::filesystem::current_path(previous_);
        if (!folder_.empty()) std::filesystem::remove_all(folder_);
    }

    // Puts the program's tile sheet into the folder as ./tiles.bmp.
    void PutTiles() {
        std::filesystem::copy_file(MAZE_TILES_BMP, folder_ / "tiles.bmp",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Holds exactly these keys.
    static void Hold(std::initializer_list<int32_t> keys) {
        ReleaseAllAsyncKeys();
        for (int32_t k : keys) SetAsyncKeyHeld(k, true);
    }
    static void Ticks(int n) {
        for (int i = 0; i < n; ++i) RenderFrame();
    }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
};
