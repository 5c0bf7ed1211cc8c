// Triggers of a 2D scene: an enter text and an exit text bound, by target name, to a scene node,
// read from a trigger file. The manager only keeps them; nothing runs them.
#pragma once

#include "core/List.h"
#include "math/Box.h"
#include "math/Vec2D.h"

class Scene;
class SceneNode;

struct tTrigger {
    tTrigger();
    // Frees the two texts.
    ~tTrigger();
    tTrigger(tTrigger const&) = delete;
    tTrigger& operator=(tTrigger const&) = delete;

    char* m_sEnter;  // owned, or null
    char* m_sExit;   // owned, or null
    int m_iSpare;
    SceneNode* m_pNode;  // the bound node, owned by the scene; null when unbound
};

// The triggers in file order, owned. Must not outlive its scene.
class TriggerManager : public Wug::ExpList<tTrigger*> {
public:
    explicit TriggerManager(Scene* scene);
    // Frees every trigger; the static pointer is cleared when it points here.
    ~TriggerManager() override;
    TriggerManager(TriggerManager const&) = delete;
    TriggerManager& operator=(TriggerManager const&) = delete;

    // Appends the triggers of the file's top-level "trigger" elements, each bound to the node
    // its "name" gives at this moment. A missing file adds none.
    void LoadScriptFile(char const* path);
    // Writes the triggers as a trigger file: "name" is the bound node's target name (left out
    // for an unbound trigger), then "enter" and "exit" when set. False, and nothing written,
    // when a text holds a '"' (it could not be read back); false when the file cannot be
    // opened or written whole.
    bool SaveScriptFile(char const* path) const;
    // The first trigger whose node's name equals name ignoring ASCII case; -1 when none.
    int GetIndex(char const* name) const;
    // The node of trigger index; null when it is unbound or the index is out of range.
    SceneNode* GetSceneNode(unsigned index) const;
    // Does nothing.
    void PlayerMove(Box const& box, math::Vec2D const& move);

    // The most recently constructed manager still alive, or null.
    static TriggerManager* s_pManager;

    Scene* m_pScene;
};
