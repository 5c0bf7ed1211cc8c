// The fun-fact screen: a card with a picture, an optional caption and the spoken fact.
#pragma once

#include "events/Event.h"
#include "gui/ViewController.h"

class Fact : public Event, public gui::ViewController {
public:
    // dialogSet 0 to 3 picks the lines played; name is the activator's (the fun fact's) name;
    // image and caption may be null.
    Fact(unsigned dialogSet, char const* name, char const* image, char const* caption);
    ~Fact() override;

    void AddDialogToList1(char const* vo);
    void AddDialogToList2(char const* vo);
    void AddDialogToList3(char const* vo);
    void AddImageToDialogSet1(char const* image);
    void AddImageToDialogSet2(char const* image);
    void AddImageToDialogSet3(char const* image);
};
