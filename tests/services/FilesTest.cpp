#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "ServicesTestSupport.h"
#include "platform/services/BackgroundFileWriter.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"

namespace Rz::Test {
namespace {

namespace fs = std::filesystem;

// Version n of a file big enough that a torn write would show: a header line and a body whose
// length and content both depend on n.
std::string Version(int n) {
    std::string body(20000 + (n % 7) * 3000, static_cast<char>('a' + n % 26));
    return "version " + std::to_string(n) + "\n" + body;
}

bool IsSomeVersion(const std::string& text) {
    if (text.rfind("version ", 0) != 0) return false;
    auto eol = text.find('\n');
    if (eol == std::string::npos) return false;
    int n = std::stoi(text.substr(8, eol - 8));
    return text == Version(n);
}

// A writer killed at a random moment, writing on its own thread or on the background writer.
class KilledWriter : public ServicesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KilledWriter, LeavesOneWholeVersion) {
    const bool background = GetParam();
    std::string path = Files::Combine(folder, "SaveData.sav");
    ASSERT_TRUE(Files::WriteAllText(path, Version(0)));
    for (int round = 0; round < 12; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int n = 1;; ++n) {
                if (background)
                    Files::WriteAllTextInBackground(path, Version(n + round * 100000));
                else
                    Files::WriteAllText(path, Version(n + round * 100000));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + (round * 7) % 20));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto text = Files::ReadAllText(path);
        ASSERT_TRUE(text.has_value()) << "round " << round;
        ASSERT_TRUE(IsSomeVersion(*text))
            << "round " << round << ": torn file of " << text->size() << " bytes";
    }
    EXPECT_NE(Files::ReadAllText(path), Version(0));  // the writers did get their bytes out
}

INSTANTIATE_TEST_SUITE_P(OnItsThreadOrInTheBackground, KilledWriter, ::testing::Bool());

TEST_F(ServicesTest, BackgroundWritesKeepTheNewestAndReportOnTheMainThread) {
    LogCapture log;
    const std::string path = Files::Combine(folder, "save.sav");
    const auto main = std::this_thread::get_id();
    int reported = 0, onMain = 0;
    for (int n = 1; n <= 40; ++n)
        Files::WriteAllTextInBackground(path, Version(n), [&](bool ok) {
            reported += ok;
            onMain += std::this_thread::get_id() == main;
        });
    // A read waits for the path's writes: the newest bytes, never an older write after them.
    EXPECT_EQ(Files::ReadAllText(path), Version(40));
    BackgroundFileWriter::WaitIdle();
    EXPECT_EQ(BackgroundFileWriter::Pending(), 0);
    EXPECT_EQ(reported, 40);  // every request hears that its bytes are on disk
    EXPECT_EQ(onMain, 40);

    // A failure: the same error line as a direct write, on the main thread at the next frame.
    bool failed = false;
    Files::WriteAllTextInBackground(Files::Combine(folder, "missing/x.txt"), "x",
                                    [&](bool ok) { failed = !ok; });
    ASSERT_TRUE(Files::FileExists(path));
    while (BackgroundFileWriter::Pending() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(failed);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing/x.txt"), 0);
    runner.RunFrames(1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(log.Count(LogLevel::Error, "missing/x.txt"), 1) << log.Dump();
}

TEST_F(ServicesTest, WriteReplacesWholeContentWithoutBom) {
    std::string path = Files::Combine(folder, "a.json");
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Files::ReadAllText(path).has_value());
    ASSERT_TRUE(Files::WriteAllText(path, "a much longer first content"));
    ASSERT_TRUE(Files::WriteAllText(path, "short \xC3\xA9"));
    EXPECT_EQ(Files::ReadAllText(path), "short \xC3\xA9");
    EXPECT_EQ(fs::file_size(path), 8u);  // no byte-order mark written
    ASSERT_TRUE(Files::WriteAllText(path, ""));
    EXPECT_EQ(Files::ReadAllText(path), "");
    // No temporaries are left beside it.
    int entries = 0;
    for (auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ServicesTest, ReadDropsByteOrderMark) {
    std::string path = Files::Combine(folder, "bom.txt");
    ASSERT_TRUE(Files::WriteAllText(path, "\xEF\xBB\xBF{}"));
    EXPECT_EQ(Files::ReadAllText(path), "{}");
}

TEST_F(ServicesTest, FailedWriteKeepsOldContentAndSaysWhy) {
    LogCapture log;
    // No such folder: nothing can be written.
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(folder, "missing/x.txt"), "x"));
    EXPECT_EQ(log.Count(LogLevel::Error, "missing/x.txt"), 1) << log.Dump();

    // The final rename fails (a folder is in the way): what was there stays, and the
    // temporary is cleaned up.
    std::string blocked = Files::Combine(folder, "blocked");
    ASSERT_TRUE(Files::CreateFolders(blocked));
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(blocked, "inner.txt"), "old"));
    log.Clear();
    EXPECT_FALSE(Files::WriteAllText(blocked, "new"));
    EXPECT_EQ(log.Count(LogLevel::Error, "old content kept"), 1) << log.Dump();
    EXPECT_EQ(Files::ReadAllText(Files::Combine(blocked, "inner.txt")), "old");
    int entries = 0;
    for (auto& e : fs::directory_iterator(folder)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 1);

    // A read-only folder: the old file survives untouched.
    if (::geteuid() == 0) return;  // root ignores folder permissions
    std::string sub = Files::Combine(folder, "ro");
    ASSERT_TRUE(Files::CreateFolders(sub));
    std::string path = Files::Combine(sub, "keep.txt");
    ASSERT_TRUE(Files::WriteAllText(path, "old"));
    ::chmod(sub.c_str(), 0555);
    log.Clear();
    EXPECT_FALSE(Files::WriteAllText(path, "new"));
    ::chmod(sub.c_str(), 0755);
    EXPECT_EQ(Files::ReadAllText(path), "old");
    EXPECT_EQ(log.Count(LogLevel::Error, "old content kept"), 1) << log.Dump();
}

TEST_F(ServicesTest, FoldersAreMadeAndDeletedWithContents) {
    std::string deep = Files::Combine(folder, "vornikads/12");
    ASSERT_TRUE(Files::CreateFolders(deep));
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(deep, "v.mp4"), "x"));
    EXPECT_TRUE(Files::FolderExists(deep));
    EXPECT_TRUE(Files::Delete(Files::Combine(deep, "v.mp4")));
    EXPECT_TRUE(Files::Delete(Files::Combine(deep, "v.mp4")));  // already gone is fine
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(deep, "w.mp4"), "x"));
    EXPECT_TRUE(Files::DeleteFolder(Files::Combine(folder, "vornikads")));
    EXPECT_FALSE(Files::Exists(deep));
    EXPECT_EQ(Files::Combine("a/", "b"), "a/b");
    EXPECT_EQ(Files::Combine("a", "b"), "a/b");
}

TEST_F(ServicesTest, DataFolderIsMadeOnFirstUse) {
    std::string dir = Files::Combine(folder, "new/data");
    DataFolder::SetPath(dir + "/");
    EXPECT_FALSE(Files::Exists(dir));
    EXPECT_EQ(DataFolder::Join("prefs.json"), dir + "/prefs.json");
    EXPECT_TRUE(Files::FolderExists(dir));
}

TEST(DataFolderTest, DefaultFollowsTheEnvironment) {
    std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    ::setenv("HOME", "/home/p", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), "/x/data/rerizor");
    ::setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(DataFolder::DefaultPath(), "/home/p/.local/share/rerizor");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(DataFolder::DefaultPath(), "/home/p/.local/share/rerizor");
    if (oldXdg.empty())
        ::unsetenv("XDG_DATA_HOME");
    else
        ::setenv("XDG_DATA_HOME", oldXdg.c_str(), 1);
    ::setenv("HOME", oldHome.c_str(), 1);
}

}  // namespace
}  // namespace Rz::Test
