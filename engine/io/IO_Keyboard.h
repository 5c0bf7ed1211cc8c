// Key input for text entry: which keys are held, the last key pressed, and the handlers told
// of key-down and key-up; shows and hides the on-screen keyboard through the platform object.
#pragma once

namespace Wug {
class LinkedList;
}  // namespace Wug

namespace io {

class Keyboard {
public:
    static constexpr int kKeyCount = 256;

    enum KeyType {
        kCharacter = 0,
        kBackspace = 1,
        kEnter = 2,
    };
    typedef void (*KeyHandler)(KeyType type, int key, void* userData);

    // The handler list is created on the current heap when it does not exist, and the record
    // is allocated there too.
    static void RegisterKeyDownHandler(KeyHandler function, void* userData);
    static void RegisterKeyUpHandler(KeyHandler function, void* userData);
    // Removes every record of this function and user data; an emptied list is deleted.
    static void UnregisterKeyDownHandler(KeyHandler function, void* userData);
    static void UnregisterKeyUpHandler(KeyHandler function, void* userData);

    // Handlers run in registration order; a handler may unregister itself while it runs.
    static void KeyPressed(int key);
    static void KeyUp(int key);
    static void EnterPressed();
    static void BackspacePressed();

    // The last key pressed, then 0 until the next.
    static int GetLastKey();
    static bool IsKeyDown(int key);

    // The on-screen keyboard, only on a platform that has no physical keyboard but a virtual
    // one (so never on the device).
    static void Show(char const* text);
    static void Hide();

    static bool m_aKeys[kKeyCount];
    static int m_iLastKey;
    // Lists of tHandler records, null while empty.
    static Wug::LinkedList* m_plKeyDownHandlers;
    static Wug::LinkedList* m_plKeyUpHandlers;

    struct tHandler {
        KeyHandler m_pFunction;
        void* m_pUserData;
    };
};

}  // namespace io
