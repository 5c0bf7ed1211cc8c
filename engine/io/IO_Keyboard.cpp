// The key table, the handler lists and the on-screen keyboard switch.
#include "io/IO_Keyboard.h"

#include "core/LinkedList.h"
#include "platform/Platform.h"

namespace io {

// Held state for key codes 0 to 255 only. Codes outside that range still reach the handlers and
// m_iLastKey, but they are never recorded here, and IsKeyDown reports them as up.
bool Keyboard::m_aKeys[Keyboard::kKeyCount] = {};
int Keyboard::m_iLastKey = 0;
// Each list is null until its first registration. Unregister deletes a list and nulls the pointer
// once it empties, so every user checks for null first.
Wug::LinkedList* Keyboard::m_plKeyDownHandlers = nullptr;
Wug::LinkedList* Keyboard::m_plKeyUpHandlers = nullptr;

namespace {

// Registering the same function and user data twice adds two records, so the handler runs twice
// for each key. A single Unregister call then removes both.
void Register(Wug::LinkedList*& list, Keyboard::KeyHandler const function, void* const userData) {
    if (list == nullptr) {
        list = new Wug::LinkedList(nullptr);
    }
    list->PushBack(new Keyboard::tHandler{function, userData});
}

void Unregister(Wug::LinkedList*& list, Keyboard::KeyHandler const function, void* const userData) {
    if (list == nullptr) {
        return;
    }
    // The iterator is advanced past a record before that record is removed and deleted, so the
    // walk never steps from a freed position.
    Wug::ListIterator it = list->First();
    while (!it.IsEnd()) {
        Wug::ListIterator const current = it;
        ++it;
        auto* const handler = static_cast<Keyboard::tHandler*>(*current);
        if (handler->m_pFunction == function && handler->m_pUserData == userData) {
            list->Remove(current);
            delete handler;
        }
    }
    // The emptied list is freed and nulled here, which is why Register recreates it and Call
    // returns at once on null.
    if (list->IsEmpty()) {
        delete list;
        list = nullptr;
    }
}

// The next position is taken before each call, so a handler may remove its own record (and
// with it, when it was the last, the list).
void Call(Wug::LinkedList const* const list, Keyboard::KeyType const type, int const key) {
    if (list == nullptr) {
        return;
    }
    Wug::ListIterator it = list->First();
    while (!it.IsEnd()) {
        auto const* const handler = static_cast<Keyboard::tHandler const*>(*it);
        ++it;
        handler->m_pFunction(type, key, handler->m_pUserData);
    }
}

// True only when a platform object exists that lacks a physical keyboard and has a virtual one.
// With no platform object, Show and Hide do nothing.
bool UsesVirtualKeyboard() {
    grelm::Platform* const platform = grelm::Platform::m_pPlatform;
    return platform != nullptr && !platform->HasPhysicalKeyboard() &&
           platform->HasVirtualKeyboard();
}

}  // namespace

void Keyboard::RegisterKeyDownHandler(KeyHandler const function, void* const userData) {
    Register(m_plKeyDownHandlers, function, userData);
}

void Keyboard::RegisterKeyUpHandler(KeyHandler const function, void* const userData) {
    Register(m_plKeyUpHandlers, function, userData);
}

void Keyboard::UnregisterKeyDownHandler(KeyHandler const function, void* const userData) {
    Unregister(m_plKeyDownHandlers, function, userData);
}

void Keyboard::UnregisterKeyUpHandler(KeyHandler const function, void* const userData) {
    Unregister(m_plKeyUpHandlers, function, userData);
}

void Keyboard::KeyPressed(int const key) {
    if (key >= 0 && key < kKeyCount) {
        m_aKeys[key] = true;
    }
    // Set even for codes outside the key table, so GetLastKey can return a code that IsKeyDown
    // never reports as held.
    m_iLastKey = key;
    Call(m_plKeyDownHandlers, kCharacter, key);
}

void Keyboard::KeyUp(int const key) {
    if (key >= 0 && key < kKeyCount) {
        m_aKeys[key] = false;
    }
    Call(m_plKeyUpHandlers, kCharacter, key);
}

// Enter and Backspace go only to the key-down handlers, with key 0. Neither touches the key table
// or m_iLastKey.
void Keyboard::EnterPressed() {
    Call(m_plKeyDownHandlers, kEnter, 0);
}

void Keyboard::BackspacePressed() {
    Call(m_plKeyDownHandlers, kBackspace, 0);
}

// Reading clears the value: when two callers poll after one press, only the first sees the key.
int Keyboard::GetLastKey() {
    int const key = m_iLastKey;
    m_iLastKey = 0;
    return key;
}

bool Keyboard::IsKeyDown(int const key) {
    return key >= 0 && key < kKeyCount && m_aKeys[key];
}

void Keyboard::Show(char const* const text) {
    if (UsesVirtualKeyboard()) {
        grelm::Platform::m_pPlatform->ShowVirtualKeyboard(text);
    }
}

void Keyboard::Hide() {
    if (UsesVirtualKeyboard()) {
        grelm::Platform::m_pPlatform->HideVirtualKeyboard();
    }
}

}  // namespace io
