// The game module's entry point: CreateApp hands the application manager the application
// object, with the game's parts above the shell (the states of every folder, the front-end
// menus) put together for the shell to reach.
#include "CAppInterface.h"
#include "events/GameState.h"
#include "events/PauseState.h"
#include "frontend/FEConsole.h"
#include "frontend/FEManager.h"
#include "frontend/FrontendState.h"
#include "gui/View.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MicromodSystem.h"
#include "progress/MissionSystem.h"
#include "progress/QuizSystem.h"
#include "progress/SaveOwners.h"
#include "shell/App.h"
#include "shell/GameParts.h"
#include "base/Debug.h"
#include "shell/NisDialogState.h"
#include "shell/NisState.h"
#include "shell/SplashState.h"
#include "world/ExplorerPoints.h"

#include <boost/shared_ptr.hpp>
#include <boost/throw_exception.hpp>

namespace {

// A progress singleton made unless it exists, and one ended with its instance pointer cleared.
template <typename System>
void Make(System*& instance) {
    if (instance == nullptr) {
        instance = new System;
    }
}
template <typename System>
void End(System*& instance) {
    delete instance;
    instance = nullptr;
}

class ModuleParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void* const first, void* const second) override {
        switch (state) {
            case kStateGame:
                return new GameState;
            case kStatePause:
                return new PauseState;
            case kStateFrontend:
                return new FrontendState(first, second);
            case kStateSplash:
                return new SplashState;
            case kStateNis:
                return new NisState;
            case kStateNisDialog:
                return new NisDialogState(first);
            default:
                return nullptr;
        }
    }
    // The progress singletons, in the build's order (missions, quizzes, adventure cards, badges,
    // micromods, explorer points, fun facts), and deleted in the same order.
    void CreateProgress() override {
        Make(MissionSystem::m_pInstance);
        Make(QuizSystem::m_pInstance);
        Make(AdventureCards::m_pInstance);
        Make(BadgeSystem::m_pInstance);
        Make(MicromodSystem::m_pInstance);
        Make(ExplorerPoints::m_pInstance);
        Make(FunFacts::m_pInstance);
    }
    void DeleteProgress() override {
        End(MissionSystem::m_pInstance);
        End(QuizSystem::m_pInstance);
        End(AdventureCards::m_pInstance);
        End(BadgeSystem::m_pInstance);
        End(MicromodSystem::m_pInstance);
        End(ExplorerPoints::m_pInstance);
        End(FunFacts::m_pInstance);
    }
    SaveOwners GetSaveOwners() override { return progress::GetSaveOwners(); }
    void UpdateMenus(math::Fixed const dt) override { fe::Manager::Update(dt); }
    void RenderMenus2D() override { fe::Manager::Render2D(); }
    void RenderMenus3D() override { fe::Manager::Render3D(); }
    void UpdateBadges(math::Fixed const dt) override {
        if (BadgeSystem::m_pInstance != nullptr) {
            BadgeSystem::m_pInstance->Update(dt);
        }
    }
    void RenderBadges() override {
        if (BadgeSystem::m_pInstance != nullptr) {
            BadgeSystem::m_pInstance->Render();
        }
    }
    bool GetActiveMicromods(int& vehicle, int& theme) override {
        return MicromodSystem::GetActiveIndexes(vehicle, theme);
    }
    void HandBackToConsole() override {
        if (FEConsole::s_pRoot != nullptr) {
            FEConsole::s_pRoot->m_bVisible = true;
        }
        FEConsole::HideMonitor();
        FEConsole::ShowPlane(true);
    }
    bool IsConsoleReady() override { return FEConsole::s_bReady; }
    void ShowLoadingBanner() override { FEConsole::ShowLoadingBanner(); }
};

ModuleParts l_cParts;

}  // namespace

// The module is built without exceptions: what Boost would throw (a shared pointer's count that
// cannot be had) stops the program as any failed assertion does.
namespace boost {

void throw_exception(std::exception const& e) {
    StopProgram(e.what());
}

void throw_exception(std::exception const& e, boost::source_location const&) {
    StopProgram(e.what());
}

}  // namespace boost

#ifdef __clang__
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif

// The application manager's argument is not used.
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*) {
    GameParts::s_pInstance = &l_cParts;
    return boost::shared_ptr<CAppInterface>(new tobb::App);
}
