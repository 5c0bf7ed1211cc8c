// The story screens on the sample title's layouts and pictures (a real GL context, so pictures
// load and frames can be drawn), a scratch profile for saves and the learning log, the sound
// channels on the audio stand-in's virtual clock, and a fake event manager whose done flag the
// screens set. Sound ids are not loaded, so every id plays as a file of its own name: the debug
// line of each names it, in the order heard, and the missing-sound tone then plays in its place.
#pragma once

#include "../progress/ProgressFixture.h"
#include "Tone.h"
#include "audio/SoundManager.h"
#include "core/TextTable.h"
#include "events/Event.h"
#include "gfx/Material.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gui/Image.h"
#include "gui/View.h"
#include "io/IO_Input.h"
#include "io/IO_TouchManager.h"
#include "learning/Logger.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MicromodSystem.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/FakeEventManager.h"
#include "support/GlContext.h"
#include "support/SampleTitle.h"
#include "vask/AudioHost.h"
#include "vask/InputInjection.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace story_test {

math::Fixed const kFrame = math::Fixed(1) / 60;
constexpr char kMissingAudio[] = "audio/missingaudio.wav";

class StoryScreenTest : public progress_test::ProgressTest {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetAudioClock(Halvorin::Vask::kAudioClockVirtual);
        Halvorin::Vask::HostResetAudio();
        // Every line and effect plays this 0.4-second tone; the channels find it in the scratch
        // title, the directory current when they start.
        std::vector<double> const tone = tone::Melody(22050, {{440, 0.4, 0.3}});
        ASSERT_TRUE(m_title.WriteTitle(kMissingAudio, tone::WavBytes({22050, 1, 16}, tone)));
        ASSERT_NO_FATAL_FAILURE(support::StartGl(m_pPlatform));
        grelm::StartService(grelm::kRenderManager);
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kTouchManager);
        grelm::StartService(grelm::kSoundChannels);
        ASSERT_TRUE(support::UseSampleTitle(m_pPlatform)) << GT_SAMPLE_DATA_DIR "data.arc";
        m_pPlatform->m_sMissingAudioPath = kMissingAudio;
        // The fonts are the text table's language's.
        grelm::TextTable::Load("Font/text.csv", "ENGLISH");
        io::Input::s_uiQueryPressed = 0;
        std::srand(1);
        support::ClearCaptured();
    }
    void TearDown() override {
        // A test that lends the screens its progress systems made them on its stack.
        FunFacts::m_pInstance = nullptr;
        BadgeSystem::m_pInstance = nullptr;
        MicromodSystem::m_pInstance = nullptr;
        io::Input::s_uiQueryPressed = 0;
        m_data.StopAllSound();
        grelm::TextTable::Unload();
        startup::StopEngine();
        Halvorin::Vask::HostResetAudio();
    }

    // One frame: the time passes on the audio clock, the sounds and the touch screen update,
    // then the event's frame with the buttons newly pressed in it.
    static void Frame(Event& event, unsigned const pressed = 0) {
        Halvorin::Vask::HostAdvanceAudioClock(static_cast<std::uint64_t>(1e6 / 60));
        audio::SoundManager::Update(kFrame);
        io::TouchManager::m_pInstance->Update(kFrame);
        io::Input::s_uiQueryPressed = pressed;
        event.Process(kFrame);
        io::Input::s_uiQueryPressed = 0;
    }
    // Frames until the manager's done flag is set, at most limit; the number run.
    int FramesUntilDone(Event& event, int const limit) {
        int count = 0;
        while (!m_manager.m_bEventDone && count < limit) {
            Frame(event);
            ++count;
        }
        return count;
    }

    // The sound ids asked for so far, in order, each followed by ';'.
    static std::string Heard() {
        std::string const text = support::Captured();
        std::string const mark = "Failed to load sound file ";
        std::string heard;
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            at += mark.size();
            std::string const name = text.substr(at, text.find('\n', at) - at);
            if (name.find("missingaudio") == std::string::npos) {
                heard += name + ";";
            }
        }
        return heard;
    }

    // The picture an image view shows (its material's first texture), "" for none.
    static std::string Picture(gui::View const* const view) {
        if (view == nullptr || str::cmp(view->GetTypeName(), "image") != 0) {
            return "";
        }
        gfx::TexturedQuad const* const quad = static_cast<gui::Image const*>(view)->m_pQuad;
        gfx::Texture const* const texture =
            quad != nullptr ? quad->m_pMaterial->m_aTextures[0] : nullptr;
        return texture != nullptr ? texture->GetName() : "";
    }
    static bool Running(gui::View const* const view, char const* const name) {
        for (Wug::ListIterator it = view->m_lAnimations.First(); !it.IsEnd(); ++it) {
            auto const* const instance = static_cast<gui::Animation::Instance const*>(*it);
            if (str::icmp(instance->m_pAnim->GetName(), name) == 0) {
                return true;
            }
        }
        return false;
    }

    grelm::TobbPlatform* m_pPlatform = nullptr;
    support::FakeEventManager m_manager;
};

// A scratch title without the screens' layouts, and a fake manager.
class NoLayoutTest : public progress_test::ProgressTest {
protected:
    void SetUp() override { grelm::StartService(grelm::kViewTypes); }
    void TearDown() override { grelm::StopService(grelm::kViewTypes); }
    support::FakeEventManager m_manager;
};

}  // namespace story_test
