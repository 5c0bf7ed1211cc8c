// The fun-fact screen: a card with a picture, an optional caption and the spoken fact, flying in
// with a random entrance, waiting for A or the leave button, and flying out with a random exit.
// Leaving unlocks the fun fact.
#pragma once

#include "core/LinkedList.h"
#include "events/Event.h"
#include "gui/ViewController.h"

namespace gui {
class View;
}

class Fact : public Event, public gui::ViewController {
public:
    static constexpr eKind kKind = kFact;
    eKind GetKind() const override { return kKind; }

    static constexpr char const* kLayout = "xml/game/factscreen.xml";
    static constexpr int kSetCount = 3;
    // Seconds of silence before the reminder line.
    static constexpr int kReminderSeconds = 10;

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

    void Process(math::Fixed dt) override;
    void Render() override;
    void Enter() override;
    void Exit() override;

    // "LeaveFactScreen" starts the exit once the card is ready; true for every call.
    bool Call(char const* function, gui::Param const* params, int count) override;
    void AnimFinished(gui::View* view, char const* anim) override;

    // Starts the animation declared on the screen's card (or above it) on the card and on its
    // shadow; nothing without a card. The flight's picture screen uses the same layout.
    static void StartOnCard(gui::View const* screen, char const* anim);

    gui::View* m_pScreen = nullptr;
    // Heap copies or null.
    char* m_sImage = nullptr;
    char* m_aSetImage[kSetCount] = {};
    // Of heap copies of sound ids, in order.
    Wug::LinkedList m_aSetLines[kSetCount] = {Wug::LinkedList(nullptr), Wug::LinkedList(nullptr),
                                              Wug::LinkedList(nullptr)};
    unsigned m_iDialogSet;
    char* m_sCaption = nullptr;
    char* m_sFactName = nullptr;
    // The entrance has finished; only then can the child leave.
    bool m_bReady = false;
    // A has started the exit.
    bool m_bLeaving = false;
    // 3 (won) once the child has left; what the learning log's activity closes with.
    int m_iExitReason = 0;
    math::Fixed m_fReminderTimer = 0;

private:
    // The set whose lines play (0 to 2), or -1 for none.
    int ChosenSet() const;
    void ShowPicture(char const* name) const;
    void StartOnCard(char const* anim) const;
    void StopCardAnims() const;
    void StartExit();
    static void AddLine(Wug::LinkedList& lines, char const* vo);
    static void ReplaceText(char*& text, char const* value);
};
