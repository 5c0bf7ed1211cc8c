// The badge pop-up: touches on a box of a scratch layout (a plain view resting where its
// "appear" ends), and the sample title's box on a real GL context: two awards in a row, its
// resting place, and the box at rest drawn over a plain background (golden/badge_box.png).
#include "ProgressFixture.h"
#include "gfx/ColorQuad.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_TouchManager.h"
#include "progress/BadgeSystem.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "vask/InputInjection.h"

#include <string>

namespace {

using math::Fixed;
using progress_test::ProgressTest;

Fixed const kFrame = Fixed(1) / 60;

gui::Animation::Instance const* Running(gui::View const& view, char const* const name) {
    for (Wug::ListIterator it = view.m_lAnimations.First(); !it.IsEnd(); ++it) {
        auto const* const instance = static_cast<gui::Animation::Instance const*>(*it);
        if (str::cmp(instance->m_pAnim->GetName(), name) == 0) {
            return instance;
        }
    }
    return nullptr;
}

// The box rests at y 150 here, not at the sample's 192: touches are taken at rest wherever
// "appear" leaves it.
constexpr char kScratchBox[] =
    "<view name=\"box\" x=\"268\" y=\"248\" size=\"48,48\" bg_color=\"250,200,40\" "
    "disabled=\"true\">\n"
    "  <anim name=\"appear\" type=\"slide\" end=\"268,150\" duration=\"0.2\"/>\n"
    "  <anim name=\"disappear\" type=\"slide\" end=\"268,248\" duration=\"0.2\"/>\n"
    "  <event type=\"OnTouch\" do=\"call BadgeBoxTouched\"/>\n"
    "</view>\n";

class BadgeBoxTouchTest : public ProgressTest {
protected:
    void SetUp() override {
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kTouchManager);
        WriteTitle("xml/design/badges.xml",
                   "<b><badge name=\"Kids\" logid=\"21\"/><badge name=\"Star\" logid=\"28\"/></b>");
        WriteTitle(BadgeSystem::kBoxLayout, kScratchBox);
    }
    void TearDown() override {
        grelm::StopService(grelm::kTouchManager);
        grelm::StopService(grelm::kViewTypes);
    }

    static void Frames(BadgeSystem& badges, int const count) {
        for (int i = 0; i < count; ++i) {
            io::TouchManager::m_pInstance->Update(kFrame);
            badges.Update(kFrame);
        }
    }
    // A tap on the box's middle wherever it is now.
    static void Tap(BadgeSystem& badges) {
        gui::View const* const box = badges.GetBadgeBox();
        int const x = (box->m_vPos.x + 24).ToInt();
        int const y = (box->m_vPos.y + 24).ToInt();
        Halvorin::Vask::HostPushTouch(true, x, y);
        Frames(badges, 1);
        Halvorin::Vask::HostPushTouch(false, x, y);
        Frames(badges, 1);
    }
};

TEST_F(BadgeBoxTouchTest, TouchIsTakenOnlyAtRestAndTheBoxLeavesDisabled) {
    BadgeSystem badges;
    gui::View* const box = badges.GetBadgeBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->m_bDisabled);
    Tap(badges);
    EXPECT_EQ(box->m_vPos.y, 248) << "a disabled box takes no touch";
    badges.AwardBadge(21);
    EXPECT_FALSE(box->m_bDisabled);
    Frames(badges, 3);
    ASSERT_NE(Running(*box, "appear"), nullptr);
    // On its way in a touch does nothing: "appear" goes on to its end.
    Tap(badges);
    EXPECT_EQ(Running(*box, "disappear"), nullptr);
    Frames(badges, 20);
    ASSERT_EQ(Running(*box, "appear"), nullptr);
    EXPECT_EQ(box->m_vPos.y, 150);
    // Other calls do nothing either.
    EXPECT_TRUE(badges.Call("Other", nullptr, 0));
    EXPECT_EQ(Running(*box, "disappear"), nullptr);
    // At rest it leaves, and is disabled at the end of "disappear".
    Tap(badges);
    EXPECT_NE(Running(*box, "disappear"), nullptr);
    Frames(badges, 20);
    EXPECT_EQ(box->m_vPos.y, 248);
    EXPECT_TRUE(box->m_bDisabled);
    // A new award brings it back.
    badges.AwardBadge(28);
    Frames(badges, 20);
    EXPECT_EQ(box->m_vPos.y, 150);
    EXPECT_FALSE(box->m_bDisabled);
}

// An award while the box is leaving turns it back; it stays enabled with the new badge.
TEST_F(BadgeBoxTouchTest, AwardWhileLeavingBringsTheBoxBack) {
    BadgeSystem badges;
    gui::View* const box = badges.GetBadgeBox();
    ASSERT_NE(box, nullptr);
    badges.AwardBadge(21);
    Frames(badges, 20);
    Tap(badges);
    Frames(badges, 3);
    badges.AwardBadge(28);
    EXPECT_EQ(Running(*box, "disappear"), nullptr);
    Frames(badges, 20);
    EXPECT_EQ(box->m_vPos.y, 150);
    EXPECT_FALSE(box->m_bDisabled);
}

// The sample title's box on a real GL context, the saves in a scratch profile.
class BadgeBoxRenderTest : public ProgressTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kViewTypes);
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
    }
    void TearDown() override { startup::StopEngine(); }

    static std::string Picture(gui::View const& box) {
        gfx::TexturedQuad const* const quad = static_cast<gui::Image const&>(box).m_pQuad;
        gfx::Texture const* const texture =
            quad != nullptr ? quad->m_pMaterial->m_aTextures[0] : nullptr;
        return texture != nullptr ? texture->GetName() : "";
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
};

TEST_F(BadgeBoxRenderTest, TwoAwardsShowTheSecondAndTheBoxRestsAt192) {
    BadgeSystem badges;
    gui::View* const box = badges.GetBadgeBox();
    ASSERT_NE(box, nullptr);
    ASSERT_STREQ(box->GetTypeName(), "image");
    EXPECT_TRUE(box->m_bDisabled);
    EXPECT_GE(box->m_vPos.y, 240) << "waiting below the screen";
    badges.AwardBadge(20);
    badges.Update(kFrame);
    badges.Update(kFrame);
    gui::Animation::Instance const* const appear = Running(*box, "appear");
    ASSERT_NE(appear, nullptr);
    Fixed const progress = appear->m_fProgress;
    badges.AwardBadge(14);
    EXPECT_EQ(Picture(*box), "UI/badges/badge_paw.oot");
    EXPECT_EQ(Running(*box, "appear"), appear) << "not restarted";
    EXPECT_EQ(appear->m_fProgress, progress);
    for (int i = 0; i < 60 && Running(*box, "appear") != nullptr; ++i) {
        badges.Update(kFrame);
    }
    EXPECT_EQ(box->m_vPos.y.Raw(), 0xC00000);
    gfx::ColorQuad backdrop(320, 240);
    backdrop.SetColor({0.2, 0.45, 0.3, 1});
    capture::Image const frame = support::DrawFrame([&] {
        backdrop.Render();
        badges.Render();
    });
    support::ExpectGolden(frame, GT_GOLDEN_DIR, "badge_box", 2);
}

}  // namespace
