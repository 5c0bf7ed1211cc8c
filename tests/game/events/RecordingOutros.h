// A minigame whose quiz outros are recorded (their play-again offer) instead of queued with the
// event manager.
#pragma once

#include "events/QuizOutro.h"

#include <vector>

template <typename Game>
class RecordingOutros : public Game {
public:
    using Game::Game;
    std::vector<bool> m_aOutros;

protected:
    void AddLayered(Event* const outro) override {
        m_aOutros.push_back(static_cast<QuizOutro*>(outro)->m_bPlayAgain);
        delete outro;
    }
};
