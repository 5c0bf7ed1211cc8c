// An event manager for tests of what calls it: it runs no events, records the calls it gets and
// is the manager in use (EventManagerBase::s_pInstance) while it lives. A test fills the globe
// hotspot list it lends (or leaves m_plGlobeHotspots null, as before the world lends one) and
// sets the answers of the queries.
#pragma once

#include "base/Str.h"
#include "progress/EventManagerBase.h"
#include "progress/GlobeHotspot.h"

#include <string>
#include <vector>

namespace support {

class FakeEventManager final : public EventManagerBase {
public:
    FakeEventManager() {
        m_plGlobeHotspots = &m_lGlobeHotspots;
        s_pInstance = this;
    }
    ~FakeEventManager() override {
        s_pInstance = nullptr;
        for (GlobeHotspot* const hotspot : m_aOwnedHotspots) {
            delete[] hotspot->m_szZone;
            delete[] hotspot->m_szType;
            delete[] hotspot->m_szMaterial;
            delete[] hotspot->m_szHighlightMaterial;
            delete hotspot;
        }
    }
    FakeEventManager(FakeEventManager const&) = delete;
    FakeEventManager& operator=(FakeEventManager const&) = delete;

    // Appends a hotspot record of the actor to the lent globe list; the manager owns it.
    GlobeHotspot& AddGlobeHotspot(scene::Actor* const actor, char const* const type = "mission") {
        GlobeHotspot* const hotspot = new GlobeHotspot;
        hotspot->m_pActor = actor;
        hotspot->SetIcon("", "");
        hotspot->m_szType = str::dup(type);
        m_aOwnedHotspots.push_back(hotspot);
        m_lGlobeHotspots.PushBack(hotspot);
        return *hotspot;
    }

    bool FindEvents(char const* const activator, unsigned const dialogSet) override {
        m_aFound.push_back(std::string(activator != nullptr ? activator : "") + "/" +
                           std::to_string(dialogSet));
        return m_bFindResult;
    }
    void QueueActivator(char const* const name) override {
        m_aQueued.emplace_back(name != nullptr ? name : "");
    }
    void RemoveAllEvents() override { ++m_iRemoveAllCount; }
    void ResetCurrentEvent(char const* const activator) override {
        m_aReset.emplace_back(activator != nullptr ? activator : "");
    }

    bool CanWorldUpdate() const override { return m_bCanWorldUpdate; }
    bool CanWorldRender() const override { return m_bCanWorldRender; }
    bool IsCurrentTreasureHunt() const override { return m_bTreasureHunt; }
    bool IsCurrentGoto() const override { return m_bGoto; }
    bool IsCurrentDerby() const override { return m_bDerby; }
    bool IsCurrentMinigame() const override { return m_bMinigame; }
    bool HasEventOveride() const override { return m_bEventOverride; }
    void PlayQueuedActivator() override { ++m_iPlayQueuedCount; }
    void SelectedHotspot(char const* const name) override {
        m_aSelected.emplace_back(name != nullptr ? name : "");
    }
    char const* GetTreasureHuntTarget() const override {
        return m_sHuntTarget.empty() ? nullptr : m_sHuntTarget.c_str();
    }
    int GetTreasureHuntHintCount() const override { return m_iHuntHints; }
    unsigned GetTreasureHuntWACount() const override { return m_uiHuntWrongAnswers; }

    // FindEvents calls as "activator/dialogSet", QueueActivator names, ResetCurrentEvent
    // activators, RemoveAllEvents count.
    std::vector<std::string> m_aFound;
    std::vector<std::string> m_aQueued;
    std::vector<std::string> m_aReset;
    int m_iRemoveAllCount = 0;
    // PlayQueuedActivator count, SelectedHotspot names.
    int m_iPlayQueuedCount = 0;
    std::vector<std::string> m_aSelected;
    // The treasure hunt's answers: target (empty for none), hints left, wrong answers.
    std::string m_sHuntTarget;
    int m_iHuntHints = 0;
    unsigned m_uiHuntWrongAnswers = 0;

    bool m_bFindResult = true;
    bool m_bCanWorldUpdate = true;
    bool m_bCanWorldRender = true;
    bool m_bTreasureHunt = false;
    bool m_bGoto = false;
    bool m_bDerby = false;
    bool m_bMinigame = false;
    bool m_bEventOverride = false;

    // Of GlobeHotspot*, lent through m_plGlobeHotspots.
    Wug::LinkedList m_lGlobeHotspots{nullptr};

private:
    std::vector<GlobeHotspot*> m_aOwnedHotspots;
};

}  // namespace support
