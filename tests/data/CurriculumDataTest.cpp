// The sample title's curriculum file as staged for data.arc, read track by track as the level
// manager reads it: every track has a whole ladder (each of Levels' children a named sublevel),
// every grade starts on it, its tutorials line up with its sublevels (they are found by the
// sublevel's position among them), and its reward numbers survive the curriculum save (which
// keeps three digits of each).
#include "learning/SublevelSet.h"
#include "support/Files.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

char const kTrackPrefix[] = "CurriculumList";

struct Track {
    int number;
    // The children of its Levels element: a Number below it would drop the last sublevels.
    int children;
};

int CountChildren(xml::Element const* const parent) {
    int count = 0;
    for (xml::Element const* child = parent != nullptr ? parent->IterateChildren(nullptr) : nullptr;
         child != nullptr; child = parent->IterateChildren(child)) {
        ++count;
    }
    return count;
}

// The file's CurriculumList<n> elements, in file order.
std::vector<Track> Tracks(xml::Document const& file) {
    std::vector<Track> tracks;
    xml::Element const* const top = file.m_pRoot->m_pChild;
    for (xml::Element const* child = top != nullptr ? top->IterateChildren(nullptr) : nullptr;
         child != nullptr; child = top->IterateChildren(child)) {
        if (std::strncmp(child->m_pName, kTrackPrefix, sizeof(kTrackPrefix) - 1) == 0) {
            tracks.push_back({std::atoi(child->m_pName + sizeof(kTrackPrefix) - 1),
                              CountChildren(child->FindChild("Levels"))});
        }
    }
    return tracks;
}

TEST(CurriculumData, EveryTrackHasAWholeLadderWithEveryGradeStartOnIt) {
    std::string const text =
        support::ReadText(GT_SAMPLE_DATA_DIR "staging/curriculum/CurriculumInitXML.CIF");
    ASSERT_FALSE(text.empty());
    xml::Document const file(text.data(), static_cast<int>(text.size()));
    std::vector<Track> const tracks = Tracks(file);
    // The learning demo's default track.
    ASSERT_FALSE(tracks.empty());
    EXPECT_EQ(tracks.front().number, 0);
    for (Track const& track : tracks) {
        SCOPED_TRACE("track " + std::to_string(track.number));
        SublevelSet set;
        set.Init(file, track.number);
        CurricularLevel const& ladder = set.m_cLevel;
        int const count = ladder.GetSublevelCount();
        ASSERT_GT(count, 1);
        EXPECT_EQ(count, track.children) << "Levels' Number is not its count of children";
        for (int i = 0; i < count; ++i) {
            EXPECT_STRNE(ladder.GetSublevelName(static_cast<unsigned>(i)), "") << "sublevel " << i;
        }
        for (int grade = 0; grade < CurricularLevel::kGradeCount; ++grade) {
            EXPECT_GE(ladder.GetGradeStart(grade), 0) << "grade " << grade;
            EXPECT_LT(ladder.GetGradeStart(grade), count) << "grade " << grade;
        }
        bool const tutorials = ladder.GetTutorialName(0) != nullptr;
        EXPECT_EQ(ladder.GetTutorialName(static_cast<unsigned>(count - 1)) != nullptr, tutorials)
            << "some sublevels without a tutorial shift the others'";
        EXPECT_EQ(ladder.GetTutorialName(static_cast<unsigned>(count)), nullptr);
        Wug::List<Achievement*> const& achievements = *ladder.GetAchievements();
        for (unsigned i = 0; i < achievements.m_uiCount; ++i) {
            EXPECT_LT(achievements[i]->m_iNumber, 1000) << "achievement " << i;
        }
        Wug::List<Milestone*> const& milestones = *ladder.GetMilestones();
        for (unsigned i = 0; i < milestones.m_uiCount; ++i) {
            EXPECT_LT(milestones[i]->m_iAchievement, 1000) << milestones[i]->m_sName;
        }
    }
}

}  // namespace
