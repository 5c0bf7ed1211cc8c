// The story screen that opens a mission: the two guides speak the mission's lines in turn in
// front of the turning sunburst while the child's vehicle flies; after the last line the vehicle
// flies off and the event ends. A or a touch skips it.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "events/GuideStage.h"
#include "gui/ViewController.h"

class Briefing : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kBriefing;
    eKind GetKind() const override { return kKind; }

    using DialogLine = GuideStage::Line;

    Briefing();
    ~Briefing() override;

    // Copies of the three texts; a null text is copied as an empty one.
    void AddDialogToList(char const* vo, char const* character, char const* mood);
    void ShowCharacterSpeaking(DialogLine* line);

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;
    void CheatWin() override;

    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    GuideStage m_stage;
    // Of DialogLine*, owned: the lines not yet spoken, in order.
    Wug::LinkedList m_lDialog{nullptr};
    // The vehicle's exit has started.
    bool m_bLeaving = false;
};
