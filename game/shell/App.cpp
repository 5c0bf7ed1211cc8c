// The application object and the game object it drives.
#include "shell/App.h"

#include "base/Debug.h"
#include "platform/Platform.h"
#include "shell/GlobeGame.h"
#include "vask/KernelVun.h"

namespace {

GlobeGame l_cGame;

}  // namespace

namespace tobb {

void App::Enter() {
    grelm::Platform::Init(kMasterHeapSize, 60, true, true);
    l_cGame.Init();
    // The global game pointer is set only once the game's Init has run, and Exit clears it after
    // Cleanup.
    Wug::Game::m_pGame = &l_cGame;
    Halvorin::Vask::CKernelVun const kernel;
    m_uiPrevTime = kernel.GetElapsedTimeAsUSecs();
    m_uiPrevTime = kernel.GetElapsedTimeAsUSecs();
}

// Example: 16667 microseconds is 0.016667 seconds, times 65536 is about 1092.29, plus 0.5 is
// 1092.79, truncated to the raw value 1092. The input is unsigned, so seconds is never negative;
// zero takes the second branch, -0.5, which truncates to 0.
math::Fixed App::ToFrameTime(std::uint32_t const microseconds) {
    float const seconds = static_cast<float>(microseconds) / 1000000.0f;
    float const scaled = seconds * 65536.0f;
    return math::Fixed::FromRaw(static_cast<int>(seconds > 0 ? scaled + 0.5f : scaled - 0.5f));
}

void App::Update() {
    std::uint32_t const now = Halvorin::Vask::CKernelVun().GetElapsedTimeAsUSecs();
    // Unsigned: right across the counter's wrap.
    math::Fixed const dt = ToFrameTime(now - m_uiPrevTime);
    m_uiPrevTime = now;
    l_cGame.Update(dt);
    // Both get the same frame time, and the update runs before the render.
    l_cGame.Render(dt);
}

void App::Exit() {
    l_cGame.Cleanup();
    Wug::Game::m_pGame = nullptr;
    // The engine is shut down after the game, the reverse of the order Enter starts them in.
    grelm::Platform::Cleanup();
}

void App::Suspend() {
    l_cGame.Suspend();
}

void App::Resume() {
    l_cGame.Resume();
}

}  // namespace tobb
