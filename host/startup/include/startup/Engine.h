// The engine's start-up and clean-up as the test fixtures and the benchmarks use them: a thin
// layer over grelm::Platform's own (services/EngineServices.h), adding what a game does around
// them and what a test needs to start from the state a freshly loaded module has. A fixture
// that needs the whole engine calls grelm::Platform::Init; one that needs part of it starts
// that part with grelm::StartService; every fixture ends with StopEngine.
#pragma once

namespace grelm {
class TobbPlatform;
}

namespace startup {

// The platform object with its GL surface stand-in and a fresh state cache, no master heap and
// no engine service (grelm::StartPlatform at 60 frames a second). The platform comes back even
// when its GL surface failed: its configuration's GetFailure says why.
grelm::TobbPlatform* StartPlatform(int heapSize);

// Ends whatever was started, or nothing: first what the game releases before it leaves (the
// text table, the file layer through StopFiles), then grelm::Platform::Cleanup (every engine
// service, the platform object, the master heap), then the statics back to what the module's
// load gives them (the entity-type counter, the texture residency flag, the state cache).
void StopEngine();
// The file layer back to nothing open: preload streams drained through their own operations, the
// open entry closed, the archive closed and forgotten, the file name prefix and the full-path
// flag cleared.
void StopFiles();

}  // namespace startup
