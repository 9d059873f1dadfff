#include "util/files.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("file_exists_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir_ / "readonly.bmp", fs::perms::owner_all, ec);
        fs::remove_all(dir_, ec);
    }
    std::string Make(const std::string& name) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "x";
        return p.string();
    }
    fs::path dir_;
};

TEST_F(FileExistsTest, AnswersWhetherTheFileOpensForReadAndWrite) {
    const std::string writable = Make("tiles.bmp");
    EXPECT_TRUE(FileExists(writable));
    EXPECT_FALSE(FileExists((dir_ / "missing.bmp").string()));
    EXPECT_FALSE(FileExists(dir_.string()));  // a directory
    EXPECT_FALSE(FileExists(""));
}

// Write permission granted to nobody is the read-only attribute: refused to every user, root
// included, so this holds when the tests run as root.
TEST_F(FileExistsTest, RefusesAReadOnlyFileEvenToRoot) {
    const std::string readonly = Make("readonly.bmp");
    fs::permissions(readonly, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(FileExists(readonly));
    fs::permissions(readonly, fs::perms::owner_write, fs::perm_options::add);
    EXPECT_TRUE(FileExists(readonly));
}

TEST_F(FileExistsTest, LeavesNoDescriptorOpen) {
    const std::string writable = Make("tiles.bmp");
    const int before = ::open("/dev/null", O_RDONLY);
    ::close(before);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(FileExists(writable));
    const int after = ::open("/dev/null", O_RDONLY);
    ::close(after);
    EXPECT_EQ(after, before);
}

}  // namespace
