// The frames the module shows across a change of current state, read back from a real GL surface
// with the sample title's loading picture: a state may let go of what it showed in the very
// update in which it asks for the next one (an event over, a dialogue closed), and no frame may
// show what it left behind. The module's own static objects serve, with states of the test's own
// that each fill the screen with one colour; the heap-backed allocation operators are not linked,
// as they must not serve Mesa.
#include "ModuleFixture.h"

#include "capture/Image.h"
#include "gfx/ColorQuad.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace {

gfx::Color4 const kRed = {1, 0, 0, 1};
gfx::Color4 const kBlue = {0, 0, 1, 1};
gfx::Color4 const kYellow = {1, 1, 0, 1};
gfx::Color4 const kGreen = {0, 1, 0, 1};

// Fills the screen with its colour; once it has asked for the front end (on its third update,
// when it is the one to ask) it draws what it leaves behind instead: another colour, or nothing.
class ColourState final : public BaseState {
public:
    ColourState(gfx::Color4 const& shown, gfx::Color4 const* const left, bool const asks)
        : m_shown(shown), m_bLeavesColour(left != nullptr), m_bAsks(asks) {
        if (left != nullptr) {
            m_left = *left;
        }
    }

    void Init() override { m_pQuad.reset(new gfx::ColorQuad(320, 240)); }
    void Spawn() override {}
    void Update(math::Fixed) override {
        if (m_bAsks && !m_bAsked && ++m_iUpdates == 3) {
            m_bAsked = true;
            StateManager::s_pInstance->RequestNewState(kStateFrontend, nullptr, nullptr);
        }
    }
    void Render() override {
        if (m_bAsked && !m_bLeavesColour) {
            return;
        }
        m_pQuad->SetColor(m_bAsked ? m_left : m_shown);
        m_pQuad->Render();
    }

    bool HasAsked() const { return m_bAsked; }

private:
    std::unique_ptr<gfx::ColorQuad> m_pQuad;
    gfx::Color4 const m_shown;
    gfx::Color4 m_left = {};
    bool const m_bLeavesColour;
    bool const m_bAsks;
    bool m_bAsked = false;
    int m_iUpdates = 0;
};

// The first state (in the splash's slot) is red over a blue world; the layered one (in the pause
// state's slot) is yellow over it and leaves nothing; the front end is green. Either the first or
// the layered state asks.
class ColourParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void*, void*) override {
        switch (state) {
            case kStateSplash:
                return m_pFirst = new ColourState(kRed, &kBlue, !m_bLayeredAsks);
            case kStatePause:
                return m_pLayered = new ColourState(kYellow, nullptr, m_bLayeredAsks);
            default:
                return new ColourState(kGreen, nullptr, false);
        }
    }

    bool m_bLayeredAsks = false;
    ColourState* m_pFirst = nullptr;
    ColourState* m_pLayered = nullptr;
};

class ChangeFramesTest : public moduletest::ModuleTest<ColourParts> {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        Halvorin::Vask::HostSetGLEnabled(true);
        // No rasteriser thread: the same frame comes out alike every time.
        setenv("LP_NUM_THREADS", "0", 1);
    }

    // One frame, then the picture it left on the surface as the display shows it.
    capture::Image Frame() {
        Update();
        capture::Image frame;
        EXPECT_TRUE(capture::ReadFrame(frame));
        capture::MakeOpaque(frame);
        return frame;
    }
    void Layer(EGameState const state) {
        mem::PopHeap();
        StateManager::s_pInstance->RequestNewLayeredState(state, nullptr, nullptr);
        mem::PushHeap(nullptr);
    }

    static bool Same(capture::Image const& a, capture::Image const& b) {
        return capture::Compare(a, b, 2).Matches();
    }
    static std::string Describe(capture::Image const& frame) {
        unsigned char const* const centre = frame.Pixel(frame.width / 2, frame.height / 2);
        return "a frame with (" + std::to_string(centre[0]) + ", " + std::to_string(centre[1]) +
               ", " + std::to_string(centre[2]) + ") at its centre";
    }

    support::DebugCaptureGuard const m_quiet;
    support::ScratchTitle const m_title{"frames"};
};

// From the last frame before the ask until the new state runs, each frame is that old screen or
// the loading picture, in that order, and the new state's frames follow.
TEST_F(ChangeFramesTest, EachFrameIsTheOldScreenOrTheLoadingPicture) {
    for (bool const layeredAsks : {false, true}) {
        SCOPED_TRACE(layeredAsks ? "the layered state asks" : "the current state asks");
        m_parts.m_bLayeredAsks = layeredAsks;
        Enter();
        Frame();
        Frame();
        ASSERT_EQ(StateManager::s_pInstance->GetCurrentStateType(), kStateSplash);
        if (layeredAsks) {
            Layer(kStatePause);
        }
        ColourState const& asker = layeredAsks ? *m_parts.m_pLayered : *m_parts.m_pFirst;
        // The frame of the update that asks is the first after the old screen.
        capture::Image old;
        capture::Image shown = Frame();
        for (int frame = 0; frame < 5 && !asker.HasAsked(); ++frame) {
            old = shown;
            shown = Frame();
        }
        ASSERT_TRUE(asker.HasAsked());
        // The old screen held, then the picture (drawn while the change waits for it), then the
        // front end: each seen in turn, none again after the next.
        enum Seen { kOld, kPicture, kNew };
        Seen seen = kOld;
        capture::Image picture;
        capture::Image newScreen;
        for (int frame = 0; frame < 8; ++frame, shown = Frame()) {
            if (StateManager::s_pInstance->GetPhase() == StateManager::kPhaseWaitForPicture) {
                picture = shown;
            }
            if (newScreen.rgba.empty() &&
                StateManager::s_pInstance->GetCurrentStateType() == kStateFrontend) {
                newScreen = shown;
            }
            if (seen == kOld && Same(shown, old)) {
                continue;
            }
            if (seen <= kPicture && !picture.rgba.empty() && Same(shown, picture)) {
                seen = kPicture;
                continue;
            }
            if (seen == kPicture && !newScreen.rgba.empty() && Same(shown, newScreen)) {
                seen = kNew;
                continue;
            }
            if (seen == kNew && Same(shown, newScreen)) {
                continue;
            }
            ADD_FAILURE() << "the ask's frame + " << frame << " is " << Describe(shown)
                          << ", neither the old screen, the loading picture nor the new state";
        }
        EXPECT_EQ(seen, kNew);
        // The picture is the title's, not a plain colour.
        EXPECT_FALSE(picture.rgba.empty());
        EXPECT_FALSE(Same(picture, old));
        EXPECT_FALSE(Same(picture, newScreen));
        Exit();
    }
}

}  // namespace
