// The host's application manager: the module through dlopen, its application object driven.
#include "AppManager.h"

#include "AppManagerHost.h"
#include "CAppInterface.h"
#include "vask/AudioHost.h"
#include "vask/KernelHost.h"

#include <GLES/gl.h>
#include <dlfcn.h>

#include <cstdio>

namespace host {

namespace {

// The module's entry point: an untyped argument, the application object in a shared pointer.
typedef boost::shared_ptr<CAppInterface> (*CreateAppFunction)(void*);

}  // namespace

void ReportPushedApp(unsigned& seen) {
    unsigned const count = HostCountPushedApps();
    if (count != seen) {
        std::printf("globetrotter-host: pushed app %s %s\n", HostGetPushedAppPath(),
                    HostGetPushedAppParameters());
        seen = count;
    }
}

AppManager::~AppManager() {
    Stop();
}

bool AppManager::Start(std::string const& modulePath, std::string& error) {
    HostResetAppManager();
    m_uiPushesSeen = 0;
    m_pModule = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_pModule == nullptr) {
        char const* const reason = dlerror();
        error = reason != nullptr ? reason : modulePath + " cannot be loaded";
        return false;
    }
    auto const create = reinterpret_cast<CreateAppFunction>(dlsym(m_pModule, "CreateApp"));
    if (create == nullptr) {
        error = modulePath + " has no CreateApp";
        dlclose(m_pModule);
        m_pModule = nullptr;
        return false;
    }
    m_pApp = create(nullptr);
    if (!m_pApp) {
        error = "CreateApp gave no application";
        Stop();
        return false;
    }
    m_watch.Start();
    m_pApp->Enter();
    m_watch.Look();
    ReportPushedApp(m_uiPushesSeen);
    if (m_watch.HasBadArchive()) {
        error = "the title cannot run without its archive";
        Stop();
        return false;
    }
    return true;
}

void AppManager::Frame(math::Fixed const dt) {
    std::uint64_t const microseconds = Microseconds(dt);
    Halvorin::Vask::HostAdvanceKernelClock(microseconds);
    Halvorin::Vask::HostAdvanceAudioClock(microseconds);
    if (m_pApp) {
        m_pApp->Update();
        // A swap on the host's off-screen surface presents nothing and so never hands the
        // frame's work to the rasteriser; without this the driver keeps every frame's vertex
        // uploads until the context goes and the run grows by megabytes a second.
        glFlush();
        m_watch.Look();
        ReportPushedApp(m_uiPushesSeen);
    }
}


bool AppManager::IsOver() const {
    return HostHasAppPopped();
}

void AppManager::Suspend() {
    if (m_pApp) {
        m_pApp->Suspend();
    }
}

void AppManager::Resume() {
    if (m_pApp) {
        m_pApp->Resume();
    }
}

void AppManager::Stop() {
    if (m_pApp) {
        m_pApp->Exit();
        m_watch.Look();
        ReportPushedApp(m_uiPushesSeen);
        // The object and its pointer's count live in the module: both go before it does.
        m_pApp.reset();
    }
    if (m_pModule != nullptr) {
        dlclose(m_pModule);
        m_pModule = nullptr;
    }
}

}  // namespace host
