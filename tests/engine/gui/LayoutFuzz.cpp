// Fuzz target: a view layout built into a tree (the widgets too), processed for a few frames with
// touches and typed keys, fired at, and drawn as far as our own work goes (render list and
// vertices; no GL). Input: eight
// bytes of touch points (x, y pairs, x scaled to the 320-pixel width), one byte of frame time,
// then the layout's XML. The controller throws the tree away on a call of "Quit" or at the end
// of an animation named "quit", as an owner may.
#include "gfx/RenderManager.h"
#include "gfx/SpriteManager.h"
#include "gui/View.h"
#include "gui/ViewController.h"
#include "io/IO_Keyboard.h"
#include "io/IO_TouchManager.h"
#include "services/EngineServices.h"
#include "support/RenderListVertices.h"
#include "vask/DebugCapture.h"
#include "vask/InputInjection.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kPrefixBytes = 9;

class QuittingController : public gui::ViewController {
public:
    bool Call(char const* const function, gui::Param const*, int) override {
        if (function != nullptr && std::strcmp(function, "Quit") == 0) {
            Quit();
        }
        return true;
    }
    void AnimFinished(gui::View*, char const* const anim) override {
        if (anim != nullptr && std::strcmp(anim, "quit") == 0) {
            Quit();
        }
    }
    void Quit() {
        gui::View::Destroy(m_pRoot);
        m_pRoot = nullptr;
    }

    gui::View* m_pRoot = nullptr;
};

void StartOnce() {
    static bool s_bStarted = false;
    if (s_bStarted) {
        return;
    }
    s_bStarted = true;
    Halvorin::Vask::SetDebugEcho(false);
    // The texture layer notes missing pictures on standard output.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    grelm::StartService(grelm::kViewTypes);
    grelm::StartService(grelm::kTouchManager);
    grelm::StartService(grelm::kRenderManager);
    // Sprite views look for their packs, which the empty title directory does not have.
    grelm::StartService(grelm::kSpriteManager);
}

// One frame of the tree, drawn up to the vertices; false once the controller threw it away.
bool Frame(QuittingController const& controller, math::Fixed const dt) {
    io::TouchManager::m_pInstance->Update(dt);
    controller.m_pRoot->Process(dt);
    if (controller.m_pRoot == nullptr) {
        return false;
    }
    controller.m_pRoot->Render(true);
    gui::View::RenderTopViews();
    support::WriteQueuedVertices();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size < kPrefixBytes) {
        return 0;
    }
    StartOnce();
    Halvorin::Vask::ClearDebugCapture();
    xml::Document const document(reinterpret_cast<char const*>(data + kPrefixBytes),
                                 static_cast<int>(size - kPrefixBytes));
    QuittingController controller;
    controller.m_pRoot = gui::View::CreateFromDocument(document);
    if (controller.m_pRoot == nullptr) {
        return 0;
    }
    controller.m_pRoot->m_pController = &controller;
    math::Fixed const dt = math::Fixed::FromRaw(256 + data[8] * 64);
    // Frame by frame: none, down, two moves (a drag when far enough), lift, a tap, none.
    int const touches[] = {-1, 0, 1, 2, -2, 3, -2, -1};
    int x = 0;
    int y = 0;
    for (int const touch : touches) {
        if (touch >= 0) {
            x = data[2 * touch] * 5 / 4;
            y = data[2 * touch + 1];
            Halvorin::Vask::HostPushTouch(true, x, y);
        } else if (touch == -2) {
            Halvorin::Vask::HostPushTouch(false, x, y);
        }
        if (!Frame(controller, dt)) {
            return 0;
        }
    }
    // Keys for a text field the taps may have opened, then one more frame.
    for (int const key : {int{'a'}, 0xE9, 0x20AC, int{'b'}}) {
        io::Keyboard::KeyPressed(key);
    }
    io::Keyboard::BackspacePressed();
    if (!Frame(controller, dt)) {
        return 0;
    }
    io::Keyboard::EnterPressed();
    controller.m_pRoot->TriggerEvent("Go", true, 1);
    if (controller.m_pRoot != nullptr) {
        controller.m_pRoot->BeingTouched(nullptr);
        controller.m_pRoot->PointInView({x, y});
        delete controller.m_pRoot;
    }
    // The touch left lifted for the next input.
    Halvorin::Vask::HostPushTouch(false, 0, 0);
    io::TouchManager::m_pInstance->Update(dt);
    return 0;
}
