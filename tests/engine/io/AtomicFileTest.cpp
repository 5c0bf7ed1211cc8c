// The atomic-write stand-in: each writing mode's result, the old file staying whole until the
// close, a stream with a failed write never put in place, and a crash in the middle of a write
// leaving the old file.
#include "IoTestSupport.h"
#include "fopenAtomic.h"

#include <dirent.h>
#include <sys/wait.h>

#include <cerrno>

namespace {

using iotest::Bytes;
using iotest::ToBytes;
using support::ReadFile;

class AtomicFileTest : public iotest::IoTest {
protected:
    // Names in the title directory, so stray temporary files would show.
    std::vector<std::string> Listing() {
        std::vector<std::string> names;
        DIR* const dir = opendir(Title().c_str());
        while (dirent const* const item = readdir(dir)) {
            std::string const name = item->d_name;
            if (name != "." && name != ".." && name != "zzz") {
                names.push_back(name);
            }
        }
        closedir(dir);
        return names;
    }
};

TEST_F(AtomicFileTest, EachModeReplacesTheFileOnlyWhenClosed) {
    struct Case {
        char const* m_sMode;
        char const* m_sWrite;
        char const* m_sAfter;
    };
    Case const cases[] = {
        {"w", "new", "new"},           {"wb", "new", "new"},
        {"a", "+more", "oldest+more"}, {"ab", "+more", "oldest+more"},
        {"r+", "NEW", "NEWest"},       {"rb+", "NEW", "NEWest"},
    };
    for (Case const& c : cases) {
        std::string const path = Title("target.txt");
        ASSERT_TRUE(support::WriteFile(path, ToBytes("oldest")));
        FILE* const file = fopenAtomic(path.c_str(), c.m_sMode);
        ASSERT_NE(file, nullptr) << c.m_sMode;
        std::fputs(c.m_sWrite, file);
        std::fflush(file);
        EXPECT_EQ(ReadFile(path), ToBytes("oldest")) << c.m_sMode;
        EXPECT_EQ(fcloseAtomic(file), 0) << c.m_sMode;
        EXPECT_EQ(ReadFile(path), ToBytes(c.m_sAfter)) << c.m_sMode;
        EXPECT_EQ(Listing(), std::vector<std::string>{"target.txt"}) << c.m_sMode;
    }
}

TEST_F(AtomicFileTest, MissingTargetsAndReadModes) {
    std::string const path = Title("absent.txt");
    errno = 0;
    EXPECT_EQ(fopenAtomic(path.c_str(), "r+"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(fopenAtomic(path.c_str(), "r"), nullptr);
    EXPECT_EQ(fopenAtomic(path.c_str(), "rb"), nullptr);
    EXPECT_EQ(fopenAtomic((m_title.Root() + "/no/such/dir.txt").c_str(), "w"), nullptr);
    EXPECT_TRUE(Listing().empty());

    FILE* const file = fopenAtomic(path.c_str(), "a");
    ASSERT_NE(file, nullptr);
    std::fputs("first", file);
    EXPECT_EQ(fcloseAtomic(file), 0);
    EXPECT_EQ(ReadFile(path), ToBytes("first"));
}

// A write that failed earlier (here: a read on the write-only stream sets its error flag, as a
// short write would) keeps the file out, even though the flush itself succeeds.
TEST_F(AtomicFileTest, AStreamWithAnErrorIsNeverPutInPlace) {
    std::string const path = Title("target.txt");
    ASSERT_TRUE(support::WriteFile(path, ToBytes("old")));
    FILE* const file = fopenAtomic(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("half a ", file);
    EXPECT_EQ(std::fgetc(file), EOF);
    ASSERT_NE(std::ferror(file), 0);
    EXPECT_EQ(fcloseAtomic(file), EOF);
    EXPECT_EQ(ReadFile(path), ToBytes("old"));
    EXPECT_EQ(Listing(), std::vector<std::string>{"target.txt"});
}

TEST_F(AtomicFileTest, ACrashWhileWritingLeavesTheOldFileWhole) {
    std::string const path = Title("save.xml");
    Bytes const old = iotest::Compressible(100000, 1);
    ASSERT_TRUE(support::WriteFile(path, old));
    for (char const* mode : {"wb", "ab", "rb+"}) {
        pid_t const child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FILE* const file = fopenAtomic(path.c_str(), mode);
            Bytes const fresh = iotest::Noise(50000, 2);
            std::fwrite(fresh.data(), 1, fresh.size(), file);
            std::fflush(file);
            _exit(0);  // dies before fcloseAtomic
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(ReadFile(path), old) << mode;
    }
}

}  // namespace
