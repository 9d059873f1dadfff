#include "util/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;

class FileExistsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("file_exists_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // Other users must reach the files inside to try them.
        fs::permissions(dir_,
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Make(const std::string& name, fs::perms mode) {
        const fs::path p = dir_ / name;
        std::ofstream(p) << "x";
        fs::permissions(p, mode);
        return p.string();
    }
    fs::path dir_;
};

// Runs Answer in a child process that has dropped root for the user nobody; its result, or false
// when the child could not become nobody or died.
bool AsNobody(const std::function<bool()>& Answer) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNoGroup) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        ::_exit(Answer() ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool AsNobodyFails(const std::function<bool()>& Answer) {
    return AsNobody([&] { return !Answer(); });
}

constexpr fs::perms kReadOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kReadWrite = kReadOnly | fs::perms::owner_write;

TEST_F(FileExistsTest, AnswersWhetherTheFileOpensForReading) {
    EXPECT_TRUE(FileExists(Make("tiles.bmp", kReadWrite)));
    EXPECT_FALSE(FileExists((dir_ / "missing.bmp").string()));
    EXPECT_FALSE(FileExists(dir_.string()));  // a directory
    EXPECT_FALSE(FileExists(""));
}

// A read-only checkout or an installed copy: readable, so it is there, root or not.
TEST_F(FileExistsTest, AcceptsAFileNobodyMayWrite) {
    const std::string readonly = Make("readonly.bmp", kReadOnly);
    EXPECT_TRUE(FileExists(readonly));
    if (::geteuid() == 0) {
        EXPECT_TRUE(AsNobody([&] { return FileExists(readonly); }));
    }
}

TEST_F(FileExistsTest, AcceptsAReadableFileOfAnotherUser) {
    const std::string theirs = Make("theirs.bmp", kReadOnly);
    if (::geteuid() == 0) {
        // Ours is root's: given to nobody, it is another user's file for root.
        ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNoGroup), 0);
        // And root's file seen by nobody.
        const std::string roots = Make("roots.bmp", kReadOnly);
        EXPECT_TRUE(AsNobody([&] { return FileExists(roots); }));
    } else if (::chown(theirs.c_str(), kNobody, kNoGroup) != 0) {
        GTEST_SKIP() << "this user cannot give a file to another user";
    }
    EXPECT_TRUE(FileExists(theirs));
}

// Permission to read refused: not there for this process. Root reads it regardless, so the
// check runs as a user that the bits bind.
TEST_F(FileExistsTest, RefusesAFileThisProcessMayNotRead) {
    const std::string locked = Make("locked.bmp", fs::perms::none);
    const std::string writeOnly =
        Make("write_only.bmp",
             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write);
    if (::geteuid() == 0) {
        EXPECT_TRUE(AsNobodyFails([&] { return FileExists(locked); }));
        EXPECT_TRUE(AsNobodyFails([&] { return FileExists(writeOnly); }));
    } else {
        EXPECT_FALSE(FileExists(locked));
        EXPECT_FALSE(FileExists(writeOnly));
    }
}

TEST_F(FileExistsTest, LeavesNoDescriptorOpen) {
    const std::string readable = Make("tiles.bmp", kReadOnly);
    const int before = ::open("/dev/null", O_RDONLY);
    ::close(before);
    for (int i = 0; i < 100; ++i) ASSERT_TRUE(FileExists(readable));
    const int after = ::open("/dev/null", O_RDONLY);
    ::close(after);
    EXPECT_EQ(after, before);
}

}  // namespace
