// The globe's objects: the zones file as each game mode reads it, the pack's files, what is
// skipped, and aiming the globe at a zone.
#include "support/WorldFixture.h"

#include "base/Str.h"
#include "math/Trig.h"
#include "support/GlobeScreen.h"

namespace worldtest {
namespace {

using Names = std::vector<std::string>;

// Every mode reads the same zones file, so all three zones are listed each time, including the
// nested France; only the hotspots differ by mode. The events object must hold the world's own
// hotspot and title lists: the check compares addresses, not contents.
TEST_F(WorldTest, ZonesFileKeepsTheHotspotsOfTheGameMode) {
    struct Case {
        int mode;
        Names hotspots;
    };
    Case const cases[] = {
        {kModeMission, {"EUR_Mission_01", "EUR_HQ"}},
        {kModeQuiz, {"EUR_HQ", "EUR_Country", "AUS_Culture"}},
        {kModeExplorer, {"EUR_Country", "AUS_Culture"}},
        {kModeTraining, {}},
        {kModeHeadquarters, {"EUR_HQ"}},
        {kModeDerby, {}},
    };
    // Each case builds its own world and deletes it at the end, so no hotspots from one mode are
    // left over for the next.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.mode);
        BuildWorld(c.mode);
        EXPECT_EQ(ZoneNames(), (Names{"Europe", "France", "Australia"}));
        EXPECT_EQ(GlobeHotspotNames(), c.hotspots);
        EXPECT_EQ(m_events.m_plGlobeHotspots, &m_pWorld->m_lGlobeHotspots);
        EXPECT_EQ(m_events.m_plGlobeTitles, &m_pWorld->m_lTitles);
        DeleteWorld();
    }
}

// Europe is a top-level zone, so its title is shown with no parent and keeps both voice lists.
// France is nested under Europe, so it starts hidden and records "Europe" as its parent.
TEST_F(WorldTest, TitlesOfNestedZonesStartHiddenAndKeepTheirLines) {
    BuildWorld(kModeExplorer);
    std::vector<GlobeTitle*> const titles = Titles();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_STREQ(titles[0]->m_pActor->GetName(), "Europe");
    EXPECT_TRUE(titles[0]->m_pActor->m_bVisible);
    EXPECT_EQ(titles[0]->m_szParentZone, nullptr);
    EXPECT_STREQ(titles[0]->m_szIntroVoice, "EUR_INTRO");
    ASSERT_EQ(titles[0]->m_lFirstVoices.m_uiCount, 2u);
    EXPECT_STREQ(titles[0]->m_lFirstVoices[1], "EUR_SET1_B");
    ASSERT_EQ(titles[0]->m_lSecondVoices.m_uiCount, 1u);
    EXPECT_STREQ(titles[1]->m_pActor->GetName(), "France");
    EXPECT_FALSE(titles[1]->m_pActor->m_bVisible);
    EXPECT_STREQ(titles[1]->m_szParentZone, "Europe");
    // The nested zone can still become current.
    m_pWorld->SetCurrentZone("France");
    // A hidden title does not stop its zone from being found by name.
    ASSERT_NE(m_pWorld->m_pCurrentZone, nullptr);
    EXPECT_STREQ(m_pWorld->m_pCurrentZone->GetName(), "France");
}

// A title is picked within half its model's radius: a tap half a unit beside Europe's title
// (inside the model's 0.71, outside its half) misses it, one 0.2 beside it presses it.
TEST_F(WorldTest, ATitleIsPickedWithinHalfItsModelsRadius) {
    // The test's own comment gives the numbers: the model's radius is 0.71, so half of it is about
    // 0.355. A tap 0.5 beside the title lies beyond that and misses; a tap 0.2 beside it lies
    // within and hits.
    World& world = BuildWorld(kModeExplorer);
    GlobeTitle const* const europe = Titles()[0];
    ASSERT_STREQ(europe->m_pActor->GetName(), "Europe");
    struct Case {
        float m_fBeside;
        GlobeTitle const* m_pPressed;
    };
    // Each offset is added along x to the title's world position and projected to screen
    // coordinates. Then a touch and a step follow, so the press is judged in that frame.
    for (Case const c : {Case{0.5f, nullptr}, Case{0.2f, europe}}) {
        SCOPED_TRACE(c.m_fBeside);
        math::Vec2D const at = support::GlobeScreenPoint(
            world, europe->m_pActor->GetPos() + math::Vec3D(math::Fixed(c.m_fBeside), 0, 0));
        Touch(at.x.ToInt(), at.y.ToInt());
        StepWorld();
        EXPECT_EQ(world.m_pPressedTitle, c.m_pPressed);
        // A title press never counts as a globe hotspot press, whether or not the title was hit.
        EXPECT_EQ(world.m_pPressedGlobeHotspot, nullptr);
        // Lifting and stepping ends this press before the next case touches.
        Lift(at.x.ToInt(), at.y.ToInt());
        StepWorld();
    }
}

// There are three cases: no stored location, the zone holding the headquarters hotspot, and a zone
// with no such hotspot. The hotspot is built every time; only its visibility follows the stored
// location.
TEST_F(WorldTest, HeadquartersHotspotShowsOnlyInTheStoredZone) {
    for (char const* const location : {static_cast<char const*>(nullptr), "Europe", "Asia"}) {
        SCOPED_TRACE(location != nullptr ? location : "none");
        // The stored location is a new[] string from str::dup, so the old one is freed before it
        // is replaced.
        delete[] m_data.m_szHQLocation;
        m_data.m_szHQLocation = location != nullptr ? str::dup(location) : nullptr;
        BuildWorld(kModeHeadquarters);
        ASSERT_EQ(GlobeHotspots().size(), 1u);
        EXPECT_EQ(GlobeHotspots()[0]->m_pActor->m_bVisible, location != nullptr && std::string(location) == "Europe");
        DeleteWorld();
    }
}

// The mission service is built before the world so that the mission hotspot can take its icons
// from it. Afterwards the mission found by name must point at the hotspot's actor.
TEST_F(WorldTest, MissionHotspotsTakeTheirMissionsIcons) {
    BuildWorldServices(true);
    BuildWorld(kModeMission);
    ASSERT_EQ(GlobeHotspots().size(), 2u);
    GlobeHotspot const& mission = *GlobeHotspots()[0];
    EXPECT_STREQ(mission.m_szMaterial, "Icon_Mission");
    EXPECT_STREQ(mission.m_szHighlightMaterial, "Icon_Mission_Lit");
    EXPECT_STREQ(mission.m_szZone, "Europe");
    EXPECT_EQ(m_pMissions->FindMission("EUR_Mission_01")->m_pActor, mission.m_pActor);
    // Flashing the mission icons takes the open ones only, and stopping gives the normal look.
    m_pWorld->FlashHotspots("mission", true);
    EXPECT_TRUE(mission.m_bFlashing);
    EXPECT_FALSE(GlobeHotspots()[1]->m_bFlashing);
}

// Element names are matched by case: "Zone" is skipped along with its tiles, so only Asia remains.
TEST_F(WorldTest, OnlyLowercaseZoneElementsAreZones) {
    WriteZones("<globe><Zone name=\"Europe\" num_tiles=\"2\"/><zone name=\"Asia\"/></globe>");
    BuildWorld(kModeExplorer);
    EXPECT_EQ(ZoneNames(), Names{"Asia"});
}

// The unnamed zone is dropped together with its title and hotspot, so no title survives. Hotspot
// "Gone" names a material that is not loaded, so it is skipped with a debug line, while "Kept"
// stays.
TEST_F(WorldTest, ZonesWithoutNamesAndHotspotsWithoutLoadedMaterialsAreSkipped) {
    WriteZones(
        "<globe><zone num_tiles=\"1\"><title model=\"Title_Europe\" pos=\"0,0,4\"/>"
        "<hotspot name=\"N\" type=\"country\" material=\"Icon_Country\"/></zone>"
        "<zone name=\"Europe\"><hotspot name=\"Gone\" type=\"country\" material=\"NoSuch\"/>"
        "<hotspot name=\"Kept\" type=\"country\" material=\"Icon_Country\" "
        "material_highlight=\"Icon_Country_Lit\"/></zone></globe>");
    BuildWorld(kModeExplorer);
    EXPECT_EQ(ZoneNames(), Names{"Europe"});
    EXPECT_EQ(GlobeHotspotNames(), Names{"Kept"});
    EXPECT_TRUE(Titles().empty());
    std::string const lines = Debug();
    EXPECT_NE(lines.find("a zone without a name"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Gone has no material NoSuch"), std::string::npos) << lines;
}

// The file is cut off before its closing, so the XML reader fails, and its line must carry the
// path of whichever file the mode opened.
TEST_F(WorldTest, AnUnreadableZonesFileIsNamedInItsMessage) {
    struct Case {
        int mode;
        char const* path;
    };
    for (Case const& c : {Case{kModeExplorer, kZonesPath}, Case{kModeQuiz, kQuizZonesPath}}) {
        SCOPED_TRACE(c.path);
        WriteZones("<globe><zone name=\"Europe\"", c.path);
        // The result is thrown away so that the next reading holds only the build's lines.
        Debug();
        BuildWorld(c.mode);
        std::string const lines = Debug();
        EXPECT_NE(lines.find(std::string("XML: ") + c.path + ": "), std::string::npos) << lines;
        DeleteWorld();
    }
}

// The fixture points the data's pack directory at a folder under the title root, and pack files
// are written beneath it.
class PackWorldTest : public WorldTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WorldTest::SetUp());
        m_sPack = m_title.Root() + "/pack";
        m_data.m_szPackDir = str::dup(m_sPack.c_str());
    }
    // The ASSERT inside a void helper only leaves the helper; the test goes on after a failed
    // write.
    void WritePack(std::string const& name, std::string const& text) const {
        ASSERT_TRUE(support::WriteFile(m_sPack + "/" + name, text));
    }
    std::string m_sPack;
};

// A zones file that gives nothing, or skipped elements, is named in one debug line each: the
// title's copy or, while a pack is active, the pack's, as it was opened.
TEST_F(PackWorldTest, DamagedZonesFilesAreNamedInTheirMessages) {
    struct Case {
        bool pack;
        int mode;
        char const* text;
        char const* says;  // the line: "World: <file>: " and this, or the XML reader's
    };
    // The cases cover empty and whitespace-only files, a file with no zones, an unnamed zone, a
    // missing material, and truncated XML. Each case is tried from the title's copy or from the
    // pack's.
    Case const cases[] = {
        {false, kModeExplorer, "", "empty"},
        {false, kModeQuiz, " \n", "empty"},
        {true, kModeExplorer, "", "empty"},
        {true, kModeQuiz, "<globe></globe>", "empty"},
        {false, kModeExplorer, "<globe><zone num_tiles=\"1\"/></globe>", "a zone without a name"},
        {true, kModeQuiz, "<globe><zone num_tiles=\"1\"/></globe>", "a zone without a name"},
        {true, kModeQuiz,
         "<globe><zone name=\"Europe\"><hotspot name=\"Gone\" type=\"country\" "
         "material=\"NoSuch\"/></zone></globe>",
         "the hotspot Gone has no material NoSuch"},
        {true, kModeExplorer, "<globe><zone name=\"Europe\"", nullptr},
    };
    for (Case const& c : cases) {
        std::string const file =
            c.mode == kModeQuiz ? "globe_zones_quizmode.xml" : "globe_zones.xml";
        // A pack file is named by its full path under the pack root; the title's copy is named by
        // its relative path under xml/design.
        std::string const path = c.pack ? m_sPack + "/xml/" + file : "xml/design/" + file;
        SCOPED_TRACE(path + " holding " + c.text);
        // Each case starts from its own pack setting, so a title-only case runs with no pack.
        delete[] m_data.m_szPackDir;
        m_data.m_szPackDir = c.pack ? str::dup(m_sPack.c_str()) : nullptr;
        if (c.pack) {
            WritePack("xml/" + file, c.text);
        } else {
            WriteZones(c.text, path.c_str());
        }
        Debug();
        BuildWorld(c.mode);
        std::string const lines = Debug();
        // The ended lines that name the file, beside the file layer's trace of a full path's
        // open; nothing after the last line feed names it.
        std::vector<std::string> naming;
        // The lines are cut at each line feed. The file layer's own trace of opening a full path
        // is left out, so only the world's or the XML reader's line is counted.
        std::size_t at = 0;
        for (std::size_t end = lines.find('\n'); end != std::string::npos;
             at = end + 1, end = lines.find('\n', at)) {
            std::string const line = lines.substr(at, end - at);
            if (line.find(path) != std::string::npos && line.rfind("IO_File::", 0) != 0) {
                naming.push_back(line);
            }
        }
        // After the loop, at points past the last line feed; any unfinished text there must not
        // name the file.
        EXPECT_EQ(lines.find(path, at), std::string::npos) << lines;
        // For example, the pack quiz case with a missing material expects "World:
        // <pack>/xml/globe_zones_quizmode.xml: the hotspot Gone has no material NoSuch". A null
        // says means the XML reader's prefix "XML: <path>: ".
        std::string const expected =
            c.says != nullptr ? "World: " + path + ": " + c.says : "XML: " + path + ": ";
        EXPECT_EQ(naming.size(), 1u) << lines;
        // The empty check keeps the substring call from indexing an empty vector when the count
        // check above has already failed.
        EXPECT_EQ(naming.empty() ? "" : naming[0].substr(0, expected.size()), expected) << lines;
        DeleteWorld();
    }
}

// While a pack is active, its quiz zones file replaces the title's: BaseSpot never appears.
TEST_F(PackWorldTest, QuizModeReadsThePacksZonesAtEveryReturnToTheGlobe) {
    WritePack("xml/globe_zones_quizmode.xml",
              "<globe><zone name=\"Europe\" num_tiles=\"2\">"
              "<title model=\"EXPN_Title_Pack\" pos=\"0,0,4\"/>"
              "<title model=\"AEXPNB\" pos=\"0,1,4\"/>"
              "<hotspot name=\"PackSpot\" type=\"country\" material=\"Icon_Country\"/>"
              "</zone></globe>");
    // The model behind "EXPN_Title_Pack" is written in the pack; "AEXPNB" is written in the title
    // by WriteTitleModel, and both titles load.
    WritePack("world/Europe/3D/Title_Pack.xml", "<model model=\"world/3D/plane.pod\"/>");
    WriteTitleModel("Europe", "AEXPNB");
    WriteZones("<globe><zone name=\"Europe\"><hotspot name=\"BaseSpot\" type=\"country\" "
               "material=\"Icon_Country\"/></zone></globe>",
               kQuizZonesPath);
    BuildWorld(kModeQuiz);
    EXPECT_EQ(GlobeHotspotNames(), Names{"PackSpot"});
    // A leading "EXPN_" names the pack's model; "EXPN" elsewhere in a name does not.
    EXPECT_EQ(Titles().size(), 2u);

    // Shutting down, then starting and loading the globe again, plays a return to the globe; the
    // pack is read again and the same single zone results.
    m_pWorld->ShutdownGlobe();
    m_pWorld->InitGlobe();
    m_pWorld->LoadZoneData();
    EXPECT_EQ(GlobeHotspotNames(), Names{"PackSpot"});
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(ZoneNames(), Names{"Europe"});
}

// The world is deleted while it is in the land view.
TEST_F(WorldTest, MaterialsAreUnloadedOnceWhenTheWorldEndsInTheLandView) {
    BuildWorld(kModeExplorer);
    m_pWorld->SetCurrentZone("Europe");
    m_pWorld->GotoLand();
    FinishSwitch();
    ASSERT_FALSE(m_pWorld->m_bGlobeView);
    // Another reader of the same file while the land view is open: the world's own load is
    // already undone, so its end must not take this one away.
    gfx::MaterialManager::LoadMaterials("xml/game/materials.xml", nullptr);
    DeleteWorld();
    int records = 0;
    for (Wug::ListIterator it = gfx::MaterialManager::m_plLoadedMaterials->First(); !it.IsEnd();
         ++it) {
        ++records;
    }
    // The second load survives the world's end, so the list holds exactly the fixture's materials.
    EXPECT_EQ(records, static_cast<int>(FixtureMaterials().size()));
    // The test's own load is undone here, so later tests start from the fixture's materials.
    gfx::MaterialManager::UnloadMaterials("xml/game/materials.xml");
}

// Each zone has an expected turn about y, a yaw and pitch in whole units, and a camera position
// derived from the pitch. IndianOcean expects all zeros, so the rotation is the identity.
TEST_F(WorldTest, LookAtZoneTurnsAndTiltsTheGlobe) {
    struct Case {
        char const* zone;
        int turn;  // 16.16 radians
        int yaw;
        int pitch;
    };
    Case const cases[] = {
        {"Europe", 74345, 65, 45},
        {"Africa", 74345, 65, 0},
        {"Australia", -62908, -55, -25},
        {"IndianOcean", 0, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.zone);
        World& world = BuildWorld(kModeMission);
        world.LookAtZone(c.zone);
        math::Matrix4 const expected = math::Matrix4::RotateYMatrix(math::Fixed::FromRaw(c.turn));
        // All 16 entries are compared by raw value, so exact fixed-point equality is needed.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(world.m_mGlobeRotation[i].Raw(), expected[i].Raw()) << i;
        }
        EXPECT_EQ(world.m_fYaw, math::Fixed(c.yaw));
        EXPECT_EQ(world.m_fPitch, math::Fixed(c.pitch));
        // The pitch is scaled by the fixed constant over 180 to give the angle handed to Sin and
        // Cos.
        math::Fixed const angle = math::Fixed(c.pitch) * math::Fixed::FromRaw(205887) / 180;
        math::Vec3D const camera = world.m_pCamera->GetPos();
        // The camera stays in the y-z plane at kCameraDistance; a pitch of 0, as for Africa, puts
        // it at (0, 0, kCameraDistance).
        EXPECT_EQ(camera.x, math::Fixed());
        EXPECT_EQ(camera.y, World::kCameraDistance * math::Sin(angle));
        EXPECT_EQ(camera.z, World::kCameraDistance * math::Cos(angle));
        DeleteWorld();
    }
}

}  // namespace
}  // namespace worldtest
