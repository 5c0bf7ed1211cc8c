// The debriefing's and the quiz wrap-up's world: the land-view fixture's engine, game data,
// explorer points, plane and compass on a scratch title; the progress systems the screens read
// (missions, cards, badges, quizzes) from small design files; a quick stats screen and stage whose
// animations take a few frames; an event manager that records what it is asked; and frames run
// with the audio stand-in's virtual clock, so that every voice line (each plays the 50 ms
// missing-sound file) holds the screens for three frames as a line would.
#pragma once

#include "audio/SoundManager.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/TextBox.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "support/FakeEventManager.h"
#include "support/LandViewFixture.h"
#include "support/WavFile.h"
#include "vask/AudioHost.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace statstest {

using math::Fixed;

// The stats screen, quick: the trunk pops up in three frames, each display leaves in three, a
// badge or rank stays three frames, a card waits three.
constexpr char kStatsLayout[] = R"xml(<view name="stats" size="full">
  <image name="Splat" image="nis/steamer_trunk_1.png" x="100" y="100" scale="0">
    <anim name="appear" type="scale" start="0" end="1" duration="0.05"/>
    <anim name="disappear" type="scale" start="1" end="0" duration="0.05"/>
    <event type="OnCreate" do="add_anim(appear)"/>
  </image>
  <image name="Coins" image="nis/coins.png" x="20" y="20"/>
  <image name="Balloons" image="nis/balloons.png" x="20" y="20"/>
  <textbox name="PointsText" x="60" y="20" size="80,30" font="Font/Sans" text="00" text_size="16"/>
  <image name="Badge" image="nis/coins.png" x="20" y="60" scale="0">
    <anim name="appear" type="scale" start="0" end="1" duration="0.05" chain="disappear"/>
    <anim name="disappear" type="scale" start="1" end="0" duration="0.05"/>
  </image>
  <textbox name="Rank" x="20" y="100" size="200,30" font="Font/Sans" text="" text_size="16">
    <anim name="appear" type="scale" start="0" end="1" duration="0.05" chain="disappear"/>
    <anim name="disappear" type="scale" start="1" end="0" duration="0.05"/>
  </textbox>
  <image name="Card" image="nis/coins.png" x="20" y="140" visible="false">
    <anim name="appear1" type="scale" start="0" end="1" duration="0.05" chain="delay"/>
    <anim name="appear2" type="fade" start="0" end="1" duration="0.05"/>
    <anim name="delay" type="delay" duration="0.05"/>
  </image>
  <textbox name="PlayText" x="60" y="150" size="200,20" font="Font/Sans" text="Again?" text_size="16"/>
  <view name="Yes" x="80" y="180" size="60,30">
    <view name="BG" size="60,30" bg_color="255,255,0"/>
    <view name="Normal" size="60,30" bg_color="0,200,0"/>
    <view name="Select" size="60,30" bg_color="0,100,0" visible="false"/>
    <event type="OnDown" do="call YesPressed"/>
  </view>
  <view name="No" x="180" y="180" size="60,30">
    <view name="BG" size="60,30" bg_color="255,255,0"/>
    <view name="Normal" size="60,30" bg_color="200,0,0"/>
    <view name="Select" size="60,30" bg_color="100,0,0" visible="false"/>
    <event type="OnDown" do="call NoPressed"/>
  </view>
</view>
)xml";

// The guides' stage: both guides off screen, the plane in the middle.
constexpr char kStageLayout[] = R"xml(<view name="stage" size="full">
  <image name="Tamrin" image="nis/tamrin_normal.png" x="330" y="80">
    <anim name="appear" type="slide" end="240,80" duration="0.05"/>
    <anim name="disappear" type="slide" end="330,80" duration="0.05"/>
  </image>
  <image name="Oleska" image="nis/oleska_normal.png" x="-120" y="80">
    <anim name="appear" type="slide" end="0,80" duration="0.05"/>
    <anim name="disappear" type="slide" end="-120,80" duration="0.05"/>
  </image>
  <image name="Vehicle" image="vehicles/biplane_1.png" x="140" y="40"/>
</view>
)xml";

// The first group's missions: M1, M2 and M4 deal cards a, b and c; M3 names a card the
// collection lacks.
constexpr char kMissions[] = R"xml(<mission_group><group1>
  <M1 adventure_card="card_a"/><M2 adventure_card="card_b"/><M3 adventure_card="card_none"/>
  <M4 adventure_card="card_c"/>
</group1></mission_group>
<balloon_missions/>
)xml";

constexpr char kCards[] = R"xml(<cards>
  <card region="Europe" name="card_a" image_name="card_a.png"/>
  <card region="Asia" name="card_b" image_name="card_expn_b.png"/>
  <card region="Asia" name="card_c" image_name="EXPN_card_c.png"/>
</cards>
)xml";

constexpr char kBadges[] = R"xml(<badges>
  <badge name="Kids" logid="21" image="UI/badges/kids.png" vo_name="VO_BADGE_KIDS"/>
  <badge name="Star" logid="28" image="UI/badges/star.png" vo_name="VO_BADGE_STAR"/>
  <badge name="Super" logid="37" image="UI/badges/super.png" vo_name="VO_BADGE_SUPER"/>
</badges>
)xml";

class StatsTest : public landview::LandViewTest {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
        landview::LandViewTest::SetUp();
        // 50 ms: a line holds the voice channel for three frames.
        WriteTitle("audio/missingaudio.wav", audiotest::SilentWav(2205));
        WriteText("xml/game/statsscreen.xml", kStatsLayout);
        WriteText("xml/game/briefingscreen.xml", kStageLayout);
        WriteText("xml/design/mission_structure.xml", kMissions);
        WriteText("xml/design/adventurecards.xml", kCards);
        WriteText("xml/design/badges.xml", kBadges);
        for (char const* const picture :
             {"nis/steamer_trunk_1", "nis/steamer_trunk_2", "nis/steamer_trunk_3",
              "nis/steamer_trunk_4", "nis/steamer_trunk_5", "nis/steamer_trunk_6", "nis/coins",
              "nis/balloons", "nis/Parallax", "nis/Background", "stock/card_a", "stock/card_expn_b",
              "UI/badges/kids", "UI/badges/star", "UI/badges/super"}) {
            WriteTitle(std::string(picture) + ".oot", landview::Picture(8, 8, {200, 120, 40, 255}));
        }
        std::srand(7);
        io::Input::s_uiQueryPressed = 0;
    }

    void TearDown() override {
        m_pQuizzes.reset();
        QuizSystem::m_pInstance = nullptr;
        m_pBadges.reset();
        BadgeSystem::m_pInstance = nullptr;
        m_pCards.reset();
        AdventureCards::m_pInstance = nullptr;
        m_pMissions.reset();
        MissionSystem::m_pInstance = nullptr;
        landview::LandViewTest::TearDown();
        Halvorin::Vask::HostResetAudio();
    }

    // A quiz being played, "Capitals" of two, at that level.
    void BuildQuiz(int const level) {
        WriteText("xml/design/quiz_structure.xml",
                  "<quizzes><quiz_group><group name=\"Explorer\" award=\"Compass\">"
                  "<quiz name=\"Capitals\"/><quiz name=\"Rivers\"/></group></quiz_group></quizzes>");
        WriteText("xml/design/ranks.xml", "<ranks><rank name=\"R0\"/></ranks>");
        m_pQuizzes = std::make_unique<QuizSystem>();
        QuizSystem::m_pInstance = m_pQuizzes.get();
        m_pQuizzes->StartQuiz("Capitals");
        ASSERT_NE(m_pQuizzes->m_pCurrentQuiz, nullptr);
        m_pQuizzes->m_iQuizLevel = level;
    }

    // The explorer points (every value 1, the debriefing's 5) and the progress systems.
    void BuildWorld() {
        std::vector<int> values(ExplorerPoints::kValueCount, 1);
        values[ExplorerPoints::kDebriefing] = 5;
        BuildPlaneAndPoints(values);
        m_pMissions = std::make_unique<MissionSystem>();
        MissionSystem::m_pInstance = m_pMissions.get();
        m_pCards = std::make_unique<AdventureCards>();
        AdventureCards::m_pInstance = m_pCards.get();
        m_pBadges = std::make_unique<BadgeSystem>();
        BadgeSystem::m_pInstance = m_pBadges.get();
        support::ClearCaptured();
    }

    // points earned since the event started.
    void EarnPoints(unsigned const points) {
        m_pPoints->m_uiEventBaseline = m_pPoints->m_uiTotalPoints;
        m_pPoints->m_uiTotalPoints += points;
    }

    bool InProfileFile(std::string const& name) const {
        return !support::ReadText(m_title.Profile(name)).empty();
    }

    // Pack 1 active, its directory "<root>/pack1".
    std::string ActivateTestPack() {
        m_data.m_szPackDir = str::dup((m_title.Root() + "/pack1").c_str());
        m_data.m_iPackMdlActive = 1;
        return m_data.m_szPackDir;
    }

    // The badge of that log id waits to be shown, as an award leaves it.
    void EarnBadge(int const id) { m_pBadges->m_lJustEarned.Add(m_pBadges->GetBadgeById(id)); }

    // One frame of the game state over the event: the sound service's clock and update, the
    // buttons newly pressed, the event, and the manager's end of frame (the done flag read and
    // cleared). True when the event asked to end.
    template <typename E>
    bool Frame(E& event, unsigned const pressed = 0) {
        Halvorin::Vask::HostAdvanceAudioClock(1000000 / 60);
        audio::SoundManager::Update(kFrame);
        io::Input::s_uiQueryPressed = pressed;
        event.Process(kFrame);
        io::Input::s_uiQueryPressed = 0;
        bool const done = m_fake.m_bEventDone;
        m_fake.m_bEventDone = false;
        return done;
    }

    // The stylus at (x, y) for one frame of the event, or lifted for one.
    template <typename E>
    void Touch(E& event, int const x, int const y) {
        io::Input::s_bPointerDown = true;
        io::Input::s_iPointerX = x;
        io::Input::s_iPointerY = y;
        Frame(event);
    }
    template <typename E>
    void Lift(E& event) {
        io::Input::s_bPointerDown = false;
        Frame(event);
    }

    // Frames until the event ends or the limit; the frames it took, or -1 at the limit.
    template <typename E>
    int RunToEnd(E& event, int const limit = 600) {
        for (int i = 1; i <= limit; ++i) {
            if (Frame(event)) {
                return i;
            }
        }
        return -1;
    }

    // Frames until the condition holds (checked before each), at most limit; whether it held.
    template <typename E, typename Condition>
    bool RunUntil(E& event, Condition const& condition, int const limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (condition()) {
                return true;
            }
            if (Frame(event)) {
                return condition();
            }
        }
        return condition();
    }

    // The sounds asked for since the last call, in order, by their ids.
    static std::vector<std::string> Sounds() {
        std::vector<std::string> sounds;
        std::string const text = support::Captured();
        std::string const mark = "Failed to load sound file ";
        for (std::size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + 1)) {
            std::size_t const begin = at + mark.size();
            std::string const file = text.substr(begin, text.find('\n', begin) - begin);
            sounds.push_back(file.substr(file.rfind('/') + 1));
        }
        support::ClearCaptured();
        return sounds;
    }

    static bool Has(std::vector<std::string> const& sounds, std::string const& id) {
        return std::find(sounds.begin(), sounds.end(), id) != sounds.end();
    }

    // The texture name an image view shows, or "".
    static std::string Picture(gui::View const* const view) {
        if (view == nullptr || str::cmp(view->GetTypeName(), "image") != 0) {
            return "";
        }
        gfx::TexturedQuad const* const quad = static_cast<gui::Image const*>(view)->m_pQuad;
        gfx::Texture const* const texture =
            quad != nullptr && quad->m_pMaterial->m_iTextureCount > 0
                ? quad->m_pMaterial->m_aTextures[0]
                : nullptr;
        return texture != nullptr ? texture->GetName() : "";
    }

    static std::string Text(gui::View const* const view) {
        if (view == nullptr || str::cmp(view->GetTypeName(), "textbox") != 0) {
            return "";
        }
        char const* const text = static_cast<gui::TextBox const*>(view)->GetText();
        return text != nullptr ? text : "";
    }

    static bool Shown(gui::View const* const view) {
        return view != nullptr && view->m_bVisible && !view->IsDisabled();
    }

    support::FakeEventManager m_fake;
    std::unique_ptr<AdventureCards> m_pCards;
    std::unique_ptr<BadgeSystem> m_pBadges;
    std::unique_ptr<QuizSystem> m_pQuizzes;
};

}  // namespace statstest
