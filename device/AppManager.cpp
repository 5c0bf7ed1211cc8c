// Host stand-ins for the application interface's destructor and the application manager: the
// manager only records what the application asks; the host program acts on it.
#include "AppManagerHost.h"
#include "CAppInterface.h"
#include "CAppManager.h"

#include <string>

CAppInterface::~CAppInterface() {}

namespace {

bool l_bPopped = false;
unsigned char l_uiExitReason = 0;
std::string l_sPushedPath;
std::string l_sPushedParameters;
unsigned l_uiPushCount = 0;

}  // namespace

CAppManager* CAppManager::Instance() {
    static CAppManager s_cInstance;
    return &s_cInstance;
}

void CAppManager::PopApp() {
    l_bPopped = true;
}

void CAppManager::PushApp(Glib::ustring const& path, Glib::ustring const& parameters) {
    l_sPushedPath = path.raw();
    l_sPushedParameters = parameters.raw();
    ++l_uiPushCount;
}

unsigned char CAppManager::GetExitReason() const {
    return l_uiExitReason;
}

extern "C" {

bool HostHasAppPopped() {
    return l_bPopped;
}

char const* HostGetPushedAppPath() {
    return l_sPushedPath.c_str();
}

char const* HostGetPushedAppParameters() {
    return l_sPushedParameters.c_str();
}

unsigned HostCountPushedApps() {
    return l_uiPushCount;
}

void HostSetExitReason(unsigned char const reason) {
    l_uiExitReason = reason;
}

void HostResetAppManager() {
    l_bPopped = false;
    l_uiExitReason = 0;
    // The texts' blocks go too: a test may have served them from a heap of its own.
    std::string().swap(l_sPushedPath);
    std::string().swap(l_sPushedParameters);
    l_uiPushCount = 0;
}
}
