/*
 * Loads, saves and looks up a scene's triggers. Each trigger owns copies of its enter and exit
 * texts and points to the scene node its target name found at load time. The manager is a growable
 * list of owned trigger pointers, and it registers itself in s_pManager when constructed. Binding
 * is fixed once loaded, and saving writes the bound node's current target name.
 */
#include "scene/Triggers.h"

#include "base/Str.h"
#include "scene/FileText.h"
#include "scene/Scene.h"
#include "xml/Document.h"
#include "xml/Element.h"

TriggerManager* TriggerManager::s_pManager = nullptr;

namespace {

// Growth steps for the trigger list and for the text buffer that saving fills.
constexpr unsigned kTriggerGrow = 16;
constexpr unsigned kTextGrow = 256;
// The writer name passed to every AppendText call.
constexpr char kWriter[] = "TriggerManager";
}  // namespace

tTrigger::tTrigger() : m_sEnter(nullptr), m_sExit(nullptr), m_iSpare(0), m_pNode(nullptr) {}

tTrigger::~tTrigger() {
    delete[] m_sEnter;
    delete[] m_sExit;
}

// Replaces any manager already in s_pManager.
TriggerManager::TriggerManager(Scene* const scene)
    : Wug::ExpList<tTrigger*>(kTriggerGrow), m_pScene(scene) {
    s_pManager = this;
}

TriggerManager::~TriggerManager() {
    for (unsigned i = 0; i < m_uiCount; ++i) {
        delete (*this)[i];
    }
    if (s_pManager == this) {
        s_pManager = nullptr;
    }
}

// A null path is read as an empty path. Each trigger joins the list before its attributes are
// read, so an element with no attributes still adds an empty, unbound trigger. A repeated "enter"
// or "exit" keeps the last value. name points into the document, which lives until the function
// returns.
void TriggerManager::LoadScriptFile(char const* const path) {
    xml::Document const document(path != nullptr ? path : "", false);
    for (xml::Element const* element = document.m_pRoot->IterateChildren(nullptr, "trigger");
         element != nullptr; element = document.m_pRoot->IterateChildren(element, "trigger")) {
        auto* const trigger = new tTrigger;
        Add(trigger);
        char const* name = nullptr;
        for (xml::Attribute const* attribute = scenefile::NextAttribute(element, nullptr);
             attribute != nullptr; attribute = scenefile::NextAttribute(element, attribute)) {
            char const* const value = scenefile::ValueOf(attribute);
            if (str::icmp(attribute->m_pName, "enter") == 0) {
                delete[] trigger->m_sEnter;
                trigger->m_sEnter = str::dup(value);
            } else if (str::icmp(attribute->m_pName, "exit") == 0) {
                delete[] trigger->m_sExit;
                trigger->m_sExit = str::dup(value);
            } else if (str::icmp(attribute->m_pName, "name") == 0) {
                name = value;
            }
        }
        // The trigger stays unbound when there is no name or no scene, or when GetByTargetName
        // gives a negative index.
        int const index =
            name != nullptr && m_pScene != nullptr ? m_pScene->GetByTargetName(name) : -1;
        trigger->m_pNode = index >= 0 ? m_pScene->GetNode(static_cast<unsigned>(index)) : nullptr;
    }
}

// Each trigger becomes one self-closed element ending in CR LF. The first failing AppendText
// returns false before anything is written, so the file holds all triggers or none.
bool TriggerManager::SaveScriptFile(char const* const path) const {
    scenefile::Text out(kTextGrow);
    for (unsigned i = 0; i < m_uiCount; ++i) {
        tTrigger const* const trigger = (*this)[i];
        scenefile::Append(out, "<trigger");
        char const* const name =
            trigger->m_pNode != nullptr ? trigger->m_pNode->m_sTargetName : nullptr;
        if ((name != nullptr && !scenefile::AppendText(out, kWriter, "name", name)) ||
            (trigger->m_sEnter != nullptr &&
             !scenefile::AppendText(out, kWriter, "enter", trigger->m_sEnter)) ||
            (trigger->m_sExit != nullptr &&
             !scenefile::AppendText(out, kWriter, "exit", trigger->m_sExit))) {
            return false;
        }
        scenefile::Append(out, "/>\r\n");
    }
    return scenefile::WriteFile(path, out);
}

int TriggerManager::GetIndex(char const* const name) const {
    for (unsigned i = 0; i < m_uiCount; ++i) {
        SceneNode const* const node = (*this)[i]->m_pNode;
        // A null name never matches, and neither does a trigger whose node is unbound or unnamed.
        if (node != nullptr && node->m_sTargetName != nullptr && name != nullptr &&
            str::icmp(node->m_sTargetName, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SceneNode* TriggerManager::GetSceneNode(unsigned const index) const {
    return index < m_uiCount ? (*this)[index]->m_pNode : nullptr;
}

void TriggerManager::PlayerMove(Box const&, math::Vec2D const&) {}
