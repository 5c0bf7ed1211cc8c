// The downloadable-content scan: marker files in the player's download directories mark
// vehicles, themes and packs owned by the number in their first character.
#include "HostSettings.h"
#include "shell/Downloads.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// What a scan found, as text: "v1 t0 p3" for vehicle 1, theme 0 and pack 3.
std::string Owned() {
    std::string text;
    auto add = [&text](char const kind, bool const* const owned, int const count) {
        for (int i = 0; i < count; ++i) {
            if (owned[i]) {
                text += (text.empty() ? "" : " ") + std::string(1, kind) + std::to_string(i);
            }
        }
    };
    add('v', bVehiclesOwned, kVehicleCount);
    add('t', bThemesOwned, kThemeCount);
    add('p', bPacksOwned, kPackCount);
    return text;
}

class DownloadsTest : public ::testing::Test {
protected:
    // A download directory with one marker file holding the text.
    std::string Download(std::string const& name, char const* marker, std::string const& text) {
        std::string const directory = m_title.Root() + "/downloads/" + name;
        EXPECT_TRUE(support::WriteFile(directory + "/" + marker, text));
        return directory;
    }

    support::DebugCaptureGuard m_quiet;
    support::ScratchTitle m_title{"downloads"};
};

TEST_F(DownloadsTest, MarkerFilesMarkWhatIsInstalled) {
    struct Case {
        char const* m_sMarker;
        char const* m_sText;
        char const* m_sOwned;
    };
    Case const cases[] = {
        {"vehicle.txt", "2", "v2"}, {"vehicle.txt", "7", ""}, {"vehicle.txt", "12", "v1"},
        {"theme.txt", "x", "t0"},   {"theme.txt", "", "t0"},  {"theme.txt", "3", ""},
        {"pack.txt", "3", "p3"},    {"pack.txt", "4", ""},    {"other.txt", "1", ""},
        {"pack.txt", "0\n", "p0"},
    };
    int n = 0;
    for (Case const& c : cases) {
        HostClearDownloads();
        std::string const directory =
            Download("item" + std::to_string(n++), c.m_sMarker, c.m_sText);
        HostAddDownload(1, directory.c_str());
        GetMDLs();
        EXPECT_EQ(Owned(), c.m_sOwned) << c.m_sMarker << " \"" << c.m_sText << "\"";
    }
}

TEST_F(DownloadsTest, EachDirectoryCountsAndTheLaterPackDirectoryWins) {
    std::string const vehicle = Download("plane", "vehicle.txt", "0");
    std::string const first = Download("first", "pack.txt", "1");
    std::string const second = Download("second", "pack.txt", "1");
    std::string const both = Download("both", "theme.txt", "2");
    ASSERT_TRUE(support::WriteFile(both + "/pack.txt", std::string("2")));
    for (std::string const* const directory : {&vehicle, &first, &second, &both}) {
        HostAddDownload(1, directory->c_str());
    }
    GetMDLs();
    EXPECT_EQ(Owned(), "v0 t2 p1 p2");
    EXPECT_EQ(std::string(GetPackDirectory(1)), second);
    EXPECT_EQ(std::string(GetPackDirectory(2)), both);
    EXPECT_EQ(GetPackDirectory(4), nullptr);
    EXPECT_EQ(GetPackDirectory(-1), nullptr);

    // Another player's downloads are not this player's; the guest owns nothing.
    HostSetPlayerID(2);
    GetMDLs();
    EXPECT_EQ(Owned(), "");
    HostAddDownload(3, vehicle.c_str());
    HostSetPlayerID(3);
    GetMDLs();
    EXPECT_EQ(Owned(), "");
}

// A directory that fills the pack buffer, and one whose marker path would not fit either.
TEST_F(DownloadsTest, ADirectoryTooLongForItsBufferIsPassedOver) {
    for (std::size_t const length : {std::size_t{kPackDirSize}, std::size_t{kPackDirSize + 100}}) {
        // Parts short enough to be made, to the exact length.
        std::string path = m_title.Root() + "/downloads/" + std::to_string(length);
        while (path.size() < length) {
            path += "/" + std::string(std::min<std::size_t>(99, length - path.size() - 1), 'd');
        }
        ASSERT_TRUE(support::WriteFile(path + "/pack.txt", std::string("0")));
        ASSERT_TRUE(support::WriteFile(path + "/theme.txt", std::string("1")));
        HostClearDownloads();
        HostAddDownload(1, path.c_str());
        support::ClearCaptured();
        GetMDLs();
        // The theme's marker path still fits the first time.
        EXPECT_EQ(Owned(), length == kPackDirSize ? "t1" : "") << length;
        EXPECT_NE(support::Captured().find("too long"), std::string::npos) << length;
    }
    EXPECT_EQ(GetNumberFromFile((m_title.Root() + "/none.txt").c_str()), -1);
}

}  // namespace
