// The module as the device drives it, with the module's own static objects (the state manager,
// the game data store, the activity logger): the engine on its master heap with GL off, the
// sample title, game parts whose states do nothing, and the application's calls made with the
// test's own blocks kept off the master heap between them.
#pragma once

#include "AppManagerHost.h"
#include "HostSettings.h"
#include "memory/MEM_Heap.h"
#include "shell/App.h"
#include "shell/GameParts.h"
#include "shell/StateManager.h"
#include "startup/Engine.h"
#include "vask/KernelHost.h"
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace moduletest {

// Builds a state that does nothing for every request.
class PlainParts : public GameParts {
public:
    BaseState* BuildState(EGameState, void*, void*) override { return new Plain; }

private:
    class Plain final : public BaseState {
        void Spawn() override {}
    };
};

template <class Parts = PlainParts>
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        Halvorin::Vask::HostSetGLEnabled(false);
        Halvorin::Vask::HostResetKernelClock();
        HostSetTitlePath(GT_SAMPLE_DATA_DIR);
        GameParts::s_pInstance = &m_parts;
    }
    void TearDown() override {
        if (m_bEntered) {
            Exit();
        }
        GameParts::s_pInstance = nullptr;
        startup::StopEngine();
        Halvorin::Vask::HostSetGLEnabled(true);
        Halvorin::Vask::HostResetKernelClock();
    }

    void Enter() {
        m_app.Enter();
        m_bEntered = true;
        mem::PushHeap(nullptr);
    }
    // One frame that many microseconds after the last.
    void Update(std::uint64_t const microseconds = 16667) {
        Halvorin::Vask::HostAdvanceKernelClock(microseconds);
        mem::PopHeap();
        m_app.Update();
        mem::PushHeap(nullptr);
    }
    void Exit() {
        mem::PopHeap();
        m_app.Exit();
        m_bEntered = false;
    }
    void Request(EGameState const state) {
        mem::PopHeap();
        StateManager::s_pInstance->RequestNewState(state, nullptr, nullptr);
        mem::PushHeap(nullptr);
    }

    Parts m_parts;
    tobb::App m_app;
    bool m_bEntered = false;
};

}  // namespace moduletest
