// The wrap-up stats screen after a quiz, a training game or explorer-mode play.
#pragma once

#include "events/Event.h"
#include "gui/ViewController.h"

class QuizOutro : public Event, public gui::ViewController {
public:
    // playAgain offers the play-again prompt and shows the screen even when nothing was earned;
    // the second flag is kept and not read.
    QuizOutro(bool playAgain, bool second);
    ~QuizOutro() override;
};
