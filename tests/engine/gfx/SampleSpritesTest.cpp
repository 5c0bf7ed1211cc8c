// The sample title's world sprites as the game asks for them: every anim name the plane plays
// (straight, banked and spinning, the turn-arounds, the flips) in its own pack and in each
// micromod vehicle's, the collectibles' and the puff's anims by number, which anims stop, and
// the plane drawn facing the way each anim's name says.
#include "SpriteFixture.h"
#include "support/DebugCaptureGuard.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "xml/Document.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using math::Fixed;
using spritetest::SpriteTest;

std::string Numbered(char const* prefix, unsigned const number) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%02u", prefix, number);
    return text;
}

// What the plane plays in its own pack: the 40 start anims, the spin of each, and the
// turn-arounds of a plane without flips.
std::vector<std::string> PlaneAnims() {
    std::vector<std::string> starts;
    for (unsigned n = 1; n <= 8; ++n) {
        starts.push_back(Numbered("Straight_", n));
    }
    for (char const* const side : {"Bank_Left_", "Bank_Right_"}) {
        for (unsigned n = 1; n <= 16; ++n) {
            starts.push_back(Numbered(side, n));
        }
    }
    std::vector<std::string> anims = starts;
    for (std::string const& start : starts) {
        anims.push_back(start + "_Spin");
    }
    for (unsigned n = 1; n <= 4; ++n) {
        anims.push_back(Numbered("Turn_Around_", n));
    }
    return anims;
}

struct PackNeeds {
    std::string pack;
    std::vector<std::string> anims;
};

// The default plane's packs, then those each vehicle of micromods.xml names.
std::vector<PackNeeds> PlanePacks() {
    std::vector<std::string> const plane = PlaneAnims();
    std::vector<std::string> const firstFlip = {"E>W", "S>N"};
    std::vector<std::string> const secondFlip = {"W>E", "N>S"};
    std::vector<PackNeeds> packs = {
        {"vehicles/Airplane_Atlas_01.anim", plane},
        {"vehicles/Airplane_Atlas_02.anim", firstFlip},
        {"vehicles/Airplane_Atlas_03.anim", secondFlip},
    };
    xml::Document const micromods("xml/design/micromods.xml", false);
    xml::Element const* const top = micromods.m_pRoot->FindChild("micromods");
    for (xml::Element const* m = top != nullptr ? top->IterateChildren(nullptr, "micromod")
                                                : nullptr;
         m != nullptr; m = top->IterateChildren(m, "micromod")) {
        xml::Element const* const textures = m->FindChild("textures");
        if (std::strcmp(m->GetAttributeStr("type"), "Vehicle") != 0 || textures == nullptr) {
            continue;
        }
        packs.push_back({textures->GetAttributeStr("atlas"), plane});
        char const* const flips[2] = {textures->GetAttribute("flip_anim_01"),
                                      textures->GetAttribute("flip_anim_02")};
        if (flips[0] != nullptr && std::strcmp(flips[0], "none") != 0) {
            packs.push_back({flips[0], firstFlip});
            if (flips[1] != nullptr && std::strcmp(flips[1], "none") != 0) {
                packs.push_back({flips[1], secondFlip});
            }
        }
    }
    return packs;
}

class SampleSpritesTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        ASSERT_TRUE(support::UseSampleTitle()) << GT_SAMPLE_DATA_DIR "data.arc";
    }

    // The anim of part 0 with exactly that name, or -1.
    static int AnimNamed(gfx::Sprite const& sprite, std::string const& name) {
        for (unsigned anim = 0; anim < sprite.GetAnims(0); ++anim) {
            if (name == sprite.GetAnimName(anim, 0)) {
                return static_cast<int>(anim);
            }
        }
        return -1;
    }
};

TEST_F(SampleSpritesTest, EveryPlanePackHasEveryAnimThePlanePlays) {
    support::DebugCaptureGuard const capture;
    std::vector<PackNeeds> const packs = PlanePacks();
    // The default plane's three packs and the micromods' three planes with one pair of flips.
    ASSERT_EQ(packs.size(), 8u);
    for (PackNeeds const& needs : packs) {
        SCOPED_TRACE(needs.pack);
        gfx::Sprite* const sprite = Manager().Create(needs.pack.c_str());
        ASSERT_NE(sprite, nullptr);
        for (std::string const& anim : needs.anims) {
            EXPECT_GE(AnimNamed(*sprite, anim), 0) << anim;
        }
        delete sprite;
    }
    // Every description, map, anchor file and page was found.
    EXPECT_EQ(support::Captured(), "");
}

// The collectibles and the puff are asked for by number (the anim's tag); the derby's crate
// takes the pack's default anim. Numbers are also the anims' positions, so a caller that sets the
// anim by position gets the same one.
TEST_F(SampleSpritesTest, CollectiblesAndThePuffAnswerToTheirNumbers) {
    struct Case {
        char const* pack;
        unsigned number;
        char const* anim;
    };
    Case const cases[] = {
        {"world/2D/coin_and_balloon_atlas.anim", 0, "Crate"},
        {"world/2D/coin_and_balloon_atlas.anim", 1, "Coin"},
        {"world/2D/coin_and_balloon_atlas.anim", 2, "Balloon"},
        {"world/2D/coin_and_balloon_atlas.anim", 3, "Multiplier"},
        {"world/2D/coin_and_balloon_atlas.anim", 4, "Coin_Sparkle"},
        {"world/2D/coin_and_balloon_atlas.anim", 5, "crate_out"},
        {"world/2D/coin_and_balloon_atlas.anim", 6, "crate_loop"},
        {"world/2D/poof.anim", 1, "Poof"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.anim);
        gfx::Sprite* const sprite = Manager().Create(c.pack);
        sprite->SetAnim(c.number);
        EXPECT_STREQ(sprite->GetAnimName(sprite->GetCurrentAnim(0), 0), c.anim);
        EXPECT_EQ(sprite->GetCurrentAnim(0), c.number);
        delete sprite;
    }
    gfx::Sprite* const crate = Manager().Create("world/2D/coin_and_balloon_atlas.anim");
    EXPECT_STREQ(crate->GetAnimName(crate->GetCurrentAnim(0), 0), "Crate");
    delete crate;
}

// The game waits for the ends of some anims (the puff is hidden, a reversal finishes) by asking,
// once a frame, whether the last frame shows while the anim still plays: their last frames must
// last long enough to be seen at 60 frames a second, and then they must stop. The flying anims
// loop.
TEST_F(SampleSpritesTest, AnimsTheGameWaitsForShowTheirEndAndStop) {
    struct Case {
        char const* pack;
        char const* anim;
        bool stops;
    };
    Case const cases[] = {
        {"world/2D/poof.anim", "Poof", true},
        {"vehicles/Airplane_Atlas_02.anim", "E>W", true},
        {"vehicles/Airplane_Atlas_03.anim", "N>S", true},
        {"vehicles/Airplane_Atlas_06.anim", "S>N", true},
        {"vehicles/Airplane_Atlas_01.anim", "Turn_Around_03", true},
        {"vehicles/Airplane_Atlas_01.anim", "Straight_04", false},
        {"vehicles/Airplane_Atlas_01.anim", "Bank_Right_09_Spin", false},
        {"world/2D/coin_and_balloon_atlas.anim", "Coin", false},
        // A flight's dropped crate: the parachute's opening ends, then it sways until it lands.
        {"world/2D/coin_and_balloon_atlas.anim", "crate_out", true},
        {"world/2D/coin_and_balloon_atlas.anim", "crate_loop", false},
    };
    Fixed const frameTime = Fixed(1) / 60;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::string(c.pack) + " " + c.anim);
        gfx::Sprite* const sprite = Manager().Create(c.pack);
        sprite->SetAnim(c.anim);
        Fixed const duration = sprite->GetAnimDuration(sprite->GetCurrentAnim(0), 0);
        bool sawEnd = false;
        for (Fixed time = 0; time < duration + Fixed(0.25); time += frameTime) {
            sprite->Update(frameTime);
            sawEnd = sawEnd || sprite->HasAnimationFinished(0);
        }
        EXPECT_TRUE(sawEnd);
        EXPECT_EQ(sprite->IsPlaying(), !c.stops);
        delete sprite;
    }
}

// The nose is the plane's only yellow: its pixels' centre, seen from the sprite's position, lies
// in the direction the anim's name gives (screen angles, y downward, 0 east).
TEST_F(SampleSpritesTest, ThePlaneFacesTheWayItsAnimsSay) {
    struct Case {
        std::string anim;
        double heading;
    };
    std::vector<Case> cases;
    for (unsigned n = 1; n <= 8; ++n) {
        cases.push_back({Numbered("Straight_", n), (n - 1) * 45.0});
    }
    // A turn shows bank frames between two headings: frame 2k + 1 and 2k + 2 lie between 45k and
    // 45k + 45 degrees, left and right banks alike.
    for (char const* const side : {"Bank_Left_", "Bank_Right_"}) {
        for (unsigned n = 1; n <= 16; ++n) {
            cases.push_back({Numbered(side, n), ((n - 1) / 2) * 45.0 + 22.5});
        }
    }
    cases.push_back({"Turn_Around_01", 0});  // the turn-arounds start from their own side
    cases.push_back({"Turn_Around_04", 270});
    gfx::Sprite* const plane = Manager().Create("vehicles/Airplane_Atlas_01.anim");
    plane->m_fX = 160;
    plane->m_fY = 120;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.anim);
        plane->SetAnim(c.anim.c_str());
        plane->Update(0);
        capture::Image const frame = support::DrawFrame([&] { plane->Draw(); });
        double sumX = 0, sumY = 0, count = 0;
        for (unsigned y = 0; y < frame.height; ++y) {
            for (unsigned x = 0; x < frame.width; ++x) {
                unsigned char const* const p = frame.Pixel(x, y);
                if (p[0] > 120 && p[1] > 0.6 * p[0] && p[2] < 0.4 * p[1]) {
                    sumX += x + 0.5;
                    sumY += y + 0.5;
                    ++count;
                }
            }
        }
        ASSERT_GT(count, 8) << "the nose shows";
        double const angle = std::atan2(sumY / count - 120, sumX / count - 160) * 180 / M_PI;
        double const off = std::remainder(angle - c.heading, 360.0);
        // Straight frames point their way; bank frames anywhere within their sector.
        EXPECT_LT(std::fabs(off), c.anim.compare(0, 5, "Bank_") == 0 ? 22.5 : 8.0) << angle;
    }
    delete plane;
}

}  // namespace
