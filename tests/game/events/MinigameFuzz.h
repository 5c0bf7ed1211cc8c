// What the minigame fuzz targets share: the engine services a layout needs (its view types,
// touches and the render lists), started once; the input cut into the content file (written as
// both the quiz and the mission file), the game id and the play bytes; and a string call to the
// game as the view tree makes it.
#pragma once

#include "events/Minigame.h"
#include "gui/Event.h"
#include "services/EngineServices.h"
#include "shell/GameData.h"
#include "support/BarePlatform.h"
#include "support/FuzzParts.h"
#include "support/ScratchTitle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace minigamefuzz {

inline void StartServices() {
    static bool const s_bStarted = [] {
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kTouchManager);
        grelm::StartService(grelm::kRenderManager);
        return true;
    }();
    (void)s_bStarted;
}

// The play bytes: the game mode, the quiz level, first-time flags, then a script of moves.
struct Play {
    std::string m_sID;
    std::string m_sBytes;

    int Mode() const {
        return m_sBytes.empty() ? kModeMission : static_cast<unsigned char>(m_sBytes[0]) % 4;
    }
    int Level() const {
        return m_sBytes.size() > 1 ? static_cast<unsigned char>(m_sBytes[1]) % 3 : 2;
    }
    bool Flag(unsigned const bit) const {
        return m_sBytes.size() > 2 && ((static_cast<unsigned char>(m_sBytes[2]) >> bit) & 1) != 0;
    }
    std::string Script() const { return m_sBytes.size() > 3 ? m_sBytes.substr(3) : std::string(); }
};

// The scratch title named by tag set up for the input: the layout, a stand-in for missing
// sounds, the content in both files; the services started.
inline Play Prepare(char const* const tag, char const* const layoutFile, char const* const layout,
                    char const* const quizFile, char const* const missionFile,
                    std::uint8_t const* const data, std::size_t const size) {
    support::ScratchTitle const& title = support::FuzzTitle(tag);
    static support::BarePlatform s_platform;
    StartServices();
    s_platform.m_sMissingAudioPath = "missing.wav";
    support::WriteFuzzPart(title.Title("missing.wav"), "RIFF");
    support::WriteFuzzPart(title.Title(layoutFile), layout);
    std::string const input(reinterpret_cast<char const*>(data), size);
    std::string const content = support::FuzzPart(input, 0);
    support::WriteFuzzPart(title.Title(quizFile), content);
    support::WriteFuzzPart(title.Title(missionFile), content);
    return Play{support::FuzzPart(input, 1), support::FuzzPart(input, 2)};
}

// The call with text parameters naming views.
inline void Call(Minigame& game, char const* const function, std::vector<std::string> views) {
    std::vector<gui::Param> params;
    for (std::string& view : views) {
        params.push_back(gui::Param{gui::Param::kString, &view[0], 0});
    }
    game.Call(function, params.data(), static_cast<int>(params.size()));
}

// The call with one text parameter naming a view.
inline void Call(Minigame& game, char const* const function, std::string const& view) {
    Call(game, function, std::vector<std::string>{view});
}

// Enters the game, gives each frame its input (a function of the frame number), steps and draws
// it until it ends or the frame limit, and leaves it.
template <typename Input>
void Run(Minigame& game, int const frames, Input const& input) {
    game.Enter();
    for (int frame = 0; frame < frames && game.m_eState != Minigame::MG_DONE; ++frame) {
        input(frame);
        game.Process(math::Fixed(0.1));
        game.Render();
    }
    game.Exit();
}

}  // namespace minigamefuzz
