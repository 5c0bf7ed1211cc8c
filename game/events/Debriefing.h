// The screen that closes a mission or a balloon derby: the guides' lines, then the stats screen
// counting up what was earned.
#pragma once

#include "events/Event.h"
#include "gui/ViewController.h"

class Debriefing : public Event, public gui::ViewController {
public:
    // balloon: balloon-derby mode (offers play again).
    explicit Debriefing(bool balloon);
    ~Debriefing() override;

    // Copies of the three texts; a null text is copied as an empty one.
    void AddDialogToStartList(char const* vo, char const* character, char const* mood);
    void AddDialogToEndSet01(char const* vo, char const* character, char const* mood);
    void AddDialogToEndSet02(char const* vo, char const* character, char const* mood);
};
