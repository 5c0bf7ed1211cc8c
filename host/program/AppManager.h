// The host as the device's application manager: loads the game module, asks it for its
// application object through CreateApp and drives that object (Enter, one Update per frame,
// Suspend, Resume, Exit), as the device does.
#pragma once

#include "DebugWatch.h"
#include "Play.h"

#include <boost/shared_ptr.hpp>

#include <string>

class CAppInterface;

namespace host {

// Prints the title's latest PushApp ("globetrotter-host: pushed app PATH PARAMETERS") when there
// was one since seen, the count of pushes last looked at, and brings seen up to date (a frame
// pushing twice shows its second only). Nothing here can run another module: a person trying
// the title sees what it started.
void ReportPushedApp(unsigned& seen);

class AppManager final : public FrameRunner {
public:
    AppManager() = default;
    // Exits a running application and unloads the module.
    ~AppManager();
    AppManager(AppManager const&) = delete;
    AppManager& operator=(AppManager const&) = delete;

    // dlopen of the module (its symbols kept to itself), CreateApp, then Enter. False, with the
    // reason in error, when the module cannot be loaded or has no CreateApp, or when the title
    // found its data archive damaged (then it has been exited).
    bool Start(std::string const& modulePath, std::string& error);
    // One frame: the kernel timer and the audio clock move by dt (while they are virtual), then
    // the application's Update draws the frame.
    void Frame(math::Fixed dt) override;
    // The application left through CAppManager::PopApp.
    bool IsOver() const override;
    void Suspend() override;
    void Resume() override;
    // Exit, the application object released, the module unloaded. Safe to call twice.
    void Stop();
    // The title reported a save it could not write (each is named on standard error).
    bool HasLostASave() const { return m_watch.HasLostASave(); }
    // A state of the title ended with the master heap short of its start-up free bytes (each
    // is named on standard error).
    bool HasLeftHeapShort() const { return m_watch.HasLeftHeapShort(); }

private:
    DebugWatch m_watch;
    unsigned m_uiPushesSeen = 0;
    void* m_pModule = nullptr;
    boost::shared_ptr<CAppInterface> m_pApp;
};

}  // namespace host
