// The front-end controllers' manager: the list's priority order, the two name look-ups, the
// modal stack (its limit, what it updates and draws, the close callback), overlays, the fade a
// new controller lifts, the reseeding on registration, and the numbered animations.
#include "support/DebugCaptureGuard.h"

#include "core/LinkedList.h"
#include "frontend/FEController.h"
#include "frontend/FEManager.h"
#include "gfx/FadeManager.h"
#include "gui/Animation.h"
#include "gui/View.h"
#include "shell/GameData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Records what the manager did to it into a shared journal.
class Probe : public fe::Controller {
public:
    // The journal is the fixture's and outlives every probe; the tag is kept as a pointer, never
    // copied, so it must outlive the probe (string literals here). The manager reads the overlay
    // and ignore-modal flags through IsOverlay and IgnoreModal.
    Probe(int const priority, std::vector<std::string>* const journal, char const* const tag,
          bool const overlay = false, bool const ignoreModal = false)
        : fe::Controller(priority),
          m_pJournal(journal),
          m_sTag(tag),
          m_bOverlay(overlay),
          m_bIgnoreModal(ignoreModal) {}
    // The manager's deletions show in the journal only through this line, which is how the tests
    // tell when and in what order a controller was destroyed.
    ~Probe() override { m_pJournal->push_back(std::string("delete ") + m_sTag); }
    // The base controller's update still runs first. With m_bFinishOnUpdate, the probe marks
    // itself done on its first update, so the manager can delete it within that same Update call.
    void Update(math::Fixed const dt) override {
        fe::Controller::Update(dt);
        m_pJournal->push_back(std::string("update ") + m_sTag);
        if (m_bFinishOnUpdate) {
            m_bDone = true;
        }
    }
    // Drawing only records, so the journal's draw lines give the manager's draw order.
    void Render2D() override { m_pJournal->push_back(std::string("draw ") + m_sTag); }
    bool IsOverlay() const override { return m_bOverlay; }
    bool IgnoreModal() override { return m_bIgnoreModal; }

    std::vector<std::string>* m_pJournal;
    char const* m_sTag;
    bool m_bOverlay;
    bool m_bIgnoreModal;
    bool m_bFinishOnUpdate = false;
};

class FEManagerTest : public ::testing::Test {
protected:
    // The manager's state is static and would carry into the next test, so everything is torn down
    // here. The loop walks the stack from the top down and leaves m_iCurrModal at -1.
    void TearDown() override {
        fe::Manager::Cleanup();
        // A modal stack without a list is left alone by Cleanup.
        for (; fe::Manager::m_iCurrModal >= 0; --fe::Manager::m_iCurrModal) {
            delete fe::Manager::m_aModalStack[fe::Manager::m_iCurrModal].m_pController;
        }
    }

    // The manager takes the probe, registered under its tag as its name. The returned pointer is
    // good only until the manager deletes the probe.
    Probe* Add(int const priority, char const* const tag, bool const overlay = false,
               bool const ignoreModal = false) {
        Probe* const probe = new Probe(priority, &m_journal, tag, overlay, ignoreModal);
        fe::Manager::AddController(probe, tag);
        return probe;
    }

    // Every list entry is cast to Probe, which holds only while the tests register nothing but
    // probes.
    std::vector<std::string> ListOrder() const {
        std::vector<std::string> order;
        for (Wug::ListIterator i = fe::Manager::m_pControllers->First(); !i.IsEnd(); ++i) {
            order.push_back(static_cast<Probe*>(*i)->m_sTag);
        }
        return order;
    }

    // The journal since the last call.
    std::vector<std::string> Journal() {
        // The swap leaves m_journal empty, so each call returns only what happened since the
        // previous one.
        std::vector<std::string> journal;
        journal.swap(m_journal);
        return journal;
    }

    support::DebugCaptureGuard const m_quiet;
    std::vector<std::string> m_journal;
};

TEST_F(FEManagerTest, TheListKeepsPriorityOrderWithTheNewestFirstAmongEquals) {
    Add(5, "first5");
    Add(1, "one");
    Add(5, "second5");
    Add(3, "three");
    // Lower priorities come first (1, 3, then the two 5s), and the later 5 goes ahead of the
    // earlier one. AddControllerToFront then puts the priority-9 probe at the head regardless of
    // its priority.
    EXPECT_EQ(ListOrder(), (std::vector<std::string>{"one", "three", "second5", "first5"}));
    fe::Manager::AddControllerToFront(new Probe(9, &m_journal, "front"), "front");
    EXPECT_EQ(ListOrder().front(), "front");
    // Each registration gave its controller the first update, so all of them draw at once.
    Journal();
    fe::Manager::Render2D();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"draw front", "draw one", "draw three",
                                                   "draw second5", "draw first5"}));
}

// GetController compares names without case and also searches the modal stack. HasController
// matches exactly and looks only at the list.
TEST_F(FEManagerTest, GetControllerIgnoresCaseAndHasControllerDoesNot) {
    Add(0, "mainmenu");
    Probe* const modal = new Probe(0, &m_journal, "quitmenu");
    ASSERT_TRUE(fe::Manager::AddModalController(modal, "quitmenu", nullptr, nullptr));
    struct Case {
        char const* name;
        bool found;
        bool has;
    };
    Case const kCases[] = {
        {"mainmenu", true, true},
        {"MAINMENU", true, false},
        // Modal controllers are found by GetController only.
        {"QuitMenu", true, false},
        {"quitmenu", true, false},
        {"credits", false, false},
    };
    for (Case const& c : kCases) {
        EXPECT_EQ(fe::Manager::GetController(c.name) != nullptr, c.found) << c.name;
        EXPECT_EQ(fe::Manager::HasController(c.name), c.has) << c.name;
    }
    // Any spelling of the name gives back the very pointer that was pushed.
    EXPECT_EQ(fe::Manager::GetController("QUITMENU"), modal);
}

// A first rand after srand(1234) is the value to expect. Getting it after AddController shows the
// call seeded the generator with the 1234 explorer points set on data, replacing the seed of 99.
TEST_F(FEManagerTest, RegistrationReseedsTheRandomGeneratorWithTheExplorerPoints) {
    GameData data;
    data.m_uiNumExplorerPoints = 1234;
    std::srand(1234);
    int const expected = std::rand();
    std::srand(99);
    Add(0, "mainmenu");
    EXPECT_EQ(std::rand(), expected);
    // Only AddController reseeds.
    std::srand(99);
    int const unseeded = std::rand();
    std::srand(99);
    fe::Manager::AddControllerToFront(new Probe(0, &m_journal, "front"), "front");
    EXPECT_EQ(std::rand(), unseeded);
}

// Sixteen modal controllers fit; the seventeenth is refused with a debug line and stays the
// caller's, and the stack is never written past its end.
TEST_F(FEManagerTest, TheModalStackHoldsSixteenAndRefusesTheSeventeenth) {
    Add(0, "menu");
    // The loop fills indices 0 to kModalStackSize - 1, so the expected 15 assumes a stack of
    // sixteen.
    for (int i = 0; i < fe::Manager::kModalStackSize; ++i) {
        ASSERT_TRUE(fe::Manager::AddModalController(new Probe(0, &m_journal, "modal"), nullptr,
                                                    nullptr, nullptr));
    }
    EXPECT_EQ(fe::Manager::m_iCurrModal, 15);
    support::ClearCaptured();
    // The probe is a local because a refused controller is not taken over, so only its scope ends
    // it.
    Probe extra(0, &m_journal, "extra");
    EXPECT_FALSE(fe::Manager::AddModalController(&extra, "extra", nullptr, nullptr));
    EXPECT_EQ(fe::Manager::m_iCurrModal, 15);
    EXPECT_EQ(fe::Manager::GetController("extra"), nullptr);
    EXPECT_NE(support::Captured().find("the modal stack is full"), std::string::npos);
    Journal();
    fe::Manager::Cleanup();
    EXPECT_EQ(fe::Manager::m_iCurrModal, -1);
    // The seventeen deletions are the sixteen modal probes plus the menu. The refused probe is not
    // among them.
    EXPECT_EQ(Journal().size(), 17u);
}

// While a modal controller is up, it alone (with the list's controllers that ignore it and the
// overlays, which come last) is updated, and it draws over the list. Once done, the close
// callback hears of it and the manager deletes it.
TEST_F(FEManagerTest, AModalControllerTakesTheFrameUntilItIsDone) {
    // The ticker ignores modal controllers, so it keeps updating while one is up. The overlay is
    // updated last, yet it is drawn before the list's other controllers.
    Add(0, "menu");
    Add(0, "overlay", true);
    Add(0, "ticker", false, true);
    Probe* const modal = new Probe(0, &m_journal, "modal");
    struct Closed {
        fe::Controller* controller = nullptr;
        void* user = nullptr;
    } closed;
    auto const onClose = [](fe::Controller* const controller, void* const user) {
        static_cast<Closed*>(user)->controller = controller;
        static_cast<Closed*>(user)->user = user;
    };
    ASSERT_TRUE(fe::Manager::AddModalController(modal, "modal", onClose, &closed));
    Journal();
    fe::Manager::Update(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"update modal", "update ticker", "update overlay"}));
    fe::Manager::Render2D();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"draw ticker", "draw overlay", "draw menu",
                                                   "draw modal"}));
    // The next Update gives the modal probe one more update, then calls the callback and deletes
    // the probe, all before the ticker and overlay update. The callback's pointer is only
    // compared, since it is deleted by then.
    modal->m_bCloseRequested = true;
    fe::Manager::Update(1);
    EXPECT_EQ(closed.controller, modal);
    EXPECT_EQ(closed.user, &closed);
    EXPECT_EQ(fe::Manager::m_iCurrModal, -1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update modal", "delete modal",
                                                   "update ticker", "update overlay"}));
    // Without a modal controller the list is updated again, overlays last.
    fe::Manager::Update(1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"update ticker", "update menu", "update overlay"}));
}

// The quitter is deleted in the same Update that marks it done. The sleeper is disabled, so it is
// neither updated nor drawn.
TEST_F(FEManagerTest, DoneControllersAreDeletedAndDisabledOnesSkipped) {
    Probe* const quitter = Add(0, "quitter");
    Probe* const sleeper = Add(0, "sleeper");
    sleeper->Disable();
    quitter->m_bFinishOnUpdate = true;
    Journal();
    fe::Manager::Update(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"update quitter", "delete quitter"}));
    fe::Manager::Render2D();
    EXPECT_EQ(Journal(), std::vector<std::string>{});
    support::ClearCaptured();
    fe::Manager::Cleanup();
    // Cleanup reports only the sleeper, since the quitter was already deleted during Update.
    EXPECT_EQ(support::Captured(), "Destroying FE Controller: sleeper\n");
    EXPECT_EQ(fe::Manager::m_pControllers, nullptr);
    // With the list gone, Update and Render2D add nothing to the journal, which then holds only
    // the sleeper's deletion.
    fe::Manager::Update(1);
    fe::Manager::Render2D();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"delete sleeper"}));
}

// Just constructing a probe, without registering it, acts on the fade instance. A fade with any
// opacity that is not already fading in becomes a fade-in of 1/4 s from its current alpha. The
// instance pointer is cleared at the end so no later code sees this stack object.
TEST_F(FEManagerTest, ANewControllerLiftsAnOpaqueFadeQuickly) {
    gfx::FadeManager fade;
    gfx::FadeManager::m_pInstance = &fade;
    struct Case {
        math::Fixed opacity;
        int mode;
        bool lifts;
    };
    Case const kCases[] = {
        {1, gfx::FadeManager::kIdle, true},
        {math::Fixed(1) / 2, gfx::FadeManager::kFadingOut, true},
        {0, gfx::FadeManager::kIdle, false},
        // Already lifting: its own time stays.
        {1, gfx::FadeManager::kFadingIn, false},
    };
    for (Case const& c : kCases) {
        fade.m_color.a = c.opacity;
        fade.m_iMode = c.mode;
        fade.m_fFadeInTime = 2;
        fade.m_bFinished = true;
        Probe const probe(0, &m_journal, "menu");
        EXPECT_EQ(fade.m_fFadeInTime == math::Fixed(1) / 4, c.lifts) << c.opacity.ToFloat();
        if (c.lifts) {
            EXPECT_EQ(fade.m_iMode, gfx::FadeManager::kFadingIn);
            EXPECT_EQ(fade.m_fStartAlpha, c.opacity);
            EXPECT_FALSE(fade.m_bFinished);
        }
    }
    gfx::FadeManager::m_pInstance = nullptr;
}

// Animations "glow1", "glow2" and "glow4": the walk stops at the gap.
TEST_F(FEManagerTest, NumberedAnimationsStopAtTheFirstGap) {
    // Three one-second delay animations are loaded on the view, but none is running yet.
    gui::View view("lamp", nullptr);
    for (char const* const name : {"glow1", "glow2", "glow4"}) {
        gui::DelayAnim* const animation = new gui::DelayAnim;
        animation->SetName(name);
        animation->SetDuration(1);
        view.AddLoadedAnimation(animation);
    }
    auto const running = [&view]() {
        std::vector<std::string> names;
        for (Wug::ListIterator i = view.m_lAnimations.First(); !i.IsEnd(); ++i) {
            names.push_back(static_cast<gui::Animation::Instance*>(*i)->m_pAnim->GetName());
        }
        return names;
    };
    Probe probe(0, &m_journal, "menu");
    // AddAllAnims starts glow1 and glow2, then stops because glow3 does not exist.
    probe.AddAllAnims("glow", &view);
    EXPECT_EQ(running(), (std::vector<std::string>{"glow1", "glow2"}));
    // Started by hand, glow4 survives RemoveAllAnims, whose walk also ends at the missing glow3.
    view.AddAnimation(view.FindAnim("glow4"));
    probe.RemoveAllAnims("glow", &view);
    EXPECT_EQ(running(), (std::vector<std::string>{"glow4"}));
    // With no animation named none1, the walk ends at once and nothing is added.
    probe.AddAllAnims("none", &view);
    EXPECT_EQ(running(), (std::vector<std::string>{"glow4"}));
}

}  // namespace
