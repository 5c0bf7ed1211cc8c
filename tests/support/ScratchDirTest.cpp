// The scratch directory: a new one each time, named by its tag, gone with all it holds unless kept.
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

bool Exists(std::string const& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

TEST(ScratchDirTest, GoesWithEverythingItHoldsUnlessKept) {
    std::string root;
    std::string kept;
    {
        support::ScratchDir const scratch("scratch_test");
        support::ScratchDir keeper("scratch_test");
        root = scratch.Root();
        kept = keeper.Root();
        EXPECT_NE(root, kept);
        EXPECT_NE(root.find("/gt_scratch_test_"), std::string::npos) << root;
        ASSERT_EQ(mkdir(scratch.Path("a").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(scratch.Path("a/b").c_str(), 0755), 0);
        std::FILE* const file = std::fopen(scratch.Path("a/b/file").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        // A link out of the directory is removed, not followed.
        ASSERT_EQ(mkdir(keeper.Path("outside").c_str(), 0755), 0);
        ASSERT_EQ(symlink(keeper.Path("outside").c_str(), scratch.Path("link").c_str()), 0);
        keeper.Keep();
    }
    EXPECT_FALSE(Exists(root));
    EXPECT_TRUE(Exists(kept + "/outside"));
    EXPECT_EQ(std::remove((kept + "/outside").c_str()), 0);
    EXPECT_EQ(std::remove(kept.c_str()), 0);
}

}  // namespace
