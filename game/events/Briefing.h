// The story screen that opens a mission: the two guides speak the mission's lines in turn.
#pragma once

#include "events/Event.h"
#include "gui/ViewController.h"

class Briefing : public Event, public gui::ViewController {
public:
    Briefing();
    ~Briefing() override;

    // Copies of the three texts; a null text is copied as an empty one.
    void AddDialogToList(char const* vo, char const* character, char const* mood);
};
