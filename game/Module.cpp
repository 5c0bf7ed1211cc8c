// The game module's entry point: CreateApp hands the application manager the application
// object, with the game's parts above the shell (the states of every folder, the front-end
// menus) put together for the shell to reach.
#include "CAppInterface.h"
#include "frontend/FEManager.h"
#include "frontend/FrontendState.h"
#include "progress/AdventureCards.h"
#include "progress/BadgeSystem.h"
#include "progress/FunFacts.h"
#include "progress/MicromodSystem.h"
#include "shell/App.h"
#include "shell/GameParts.h"
#include "base/Debug.h"
#include "shell/NisState.h"
#include "shell/SplashState.h"
#include "shell/StoryStandIn.h"

#include <boost/shared_ptr.hpp>
#include <boost/throw_exception.hpp>

namespace {

class ModuleParts final : public GameParts {
public:
    BaseState* BuildState(EGameState const state, void* const first, void* const second) override {
        switch (state) {
            case kStateFrontend:
                return new FrontendState(first, second);
            case kStateSplash:
                return new SplashState;
            case kStateNis:
                return new NisState;
            // Until the story dialogue exists: straight on to the front end's main menu.
            case kStateNisDialog:
                return new StoryStandIn;
            default:
                return nullptr;
        }
    }
    // The progress singletons this module has, in the build's order (missions, quizzes,
    // adventure cards, badges, micromods, explorer points, fun facts; the folders that hold the
    // others add theirs at their places), and deleted in the same order.
    void CreateProgress() override {
        if (AdventureCards::m_pInstance == nullptr) {
            AdventureCards::m_pInstance = new AdventureCards;
        }
        if (MicromodSystem::m_pInstance == nullptr) {
            MicromodSystem::m_pInstance = new MicromodSystem;
        }
        if (FunFacts::m_pInstance == nullptr) {
            FunFacts::m_pInstance = new FunFacts;
        }
    }
    void DeleteProgress() override {
        delete AdventureCards::m_pInstance;
        AdventureCards::m_pInstance = nullptr;
        delete MicromodSystem::m_pInstance;
        MicromodSystem::m_pInstance = nullptr;
        delete FunFacts::m_pInstance;
        FunFacts::m_pInstance = nullptr;
    }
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
        MicromodSystem const* const micromods = MicromodSystem::m_pInstance;
        if (micromods == nullptr) {
            return false;
        }
        vehicle = micromods->GetActivePosition(MicromodSystem::kVehicle);
        theme = micromods->GetActivePosition(MicromodSystem::kTheme);
        return true;
    }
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
