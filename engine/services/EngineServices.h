// The engine services one by one: how each is built and how it ends, with the orders in which
// grelm::Platform's PostDefrag and PreDefrag run them. Fixtures that need only part of the
// engine start and stop that part through these same functions.
#pragma once

#include "math/Fixed.h"

namespace grelm {

// What the engine build makes and its teardown ends. A service that its users make on demand
// (the entity-type registry, the material lists, the atlas cache) is not part of the build; of
// these only the atlas cache can also be started here, for a fixture that uses it directly.
enum EngineService {
    kArchiveFile,        // data.arc's file, open while a directory is loaded
    kButtonListener,     // io::Input's listener on the button service
    kBillboards,         // the shared vertex array, flushed by Begin2D
    kScriptInterpreter,  // Interpreter
    kSpriteManager,      // gfx::SpriteManager
    kEntityTypes,        // gfx::Sprite's entity-type registry
    kModelManager,       // gfx::ModelManager with the light pool
    kTouchManager,       // io::TouchManager
    kFadeScreen,         // FadeScreen
    kFadeManager,        // gfx::FadeManager, drawn by End2D
    kRenderManager,      // gfx::RenderManager, drawn by End2D
    kSoundChannels,      // audio::SoundManager
    kViewTypes,          // the layout files' view types, with the on-top views drawn by End2D
    kMaterialLists,      // gfx::MaterialManager's lists
    kAtlas,              // gui::Atlas, the image views' cache of atlas files
    kEngineServiceCount
};

constexpr int kBuildSteps = 12;
constexpr int kTeardownSteps = 15;
// The engine build (PostDefrag) and the teardown (PreDefrag), first step first.
extern EngineService const g_aBuildOrder[kBuildSteps];
extern EngineService const g_aTeardownOrder[kTeardownSteps];

// Builds the service on the current heap when it does not exist yet and wires its frame hook;
// the entity types and the material lists, made on demand by their users, are left to them.
void StartService(EngineService service);
// Ends the service when it exists and unwires its frame hook; each instance pointer becomes null.
void StopService(EngineService service);

// The start-up before the engine build: when createHeap, the master heap of heapSize bytes as
// the only entry of the heap stack; the platform object with its GL configuration; the file
// list's texture hook; when initGL, the state cache started afresh. True when the master heap
// was created. The frame rate is not used.
bool StartPlatform(int heapSize, math::Fixed frameRate, bool initGL, bool createHeap);
// What follows the teardown at exit: the GL configuration, the platform object and the texture
// hook go, and the master heap, when there is one, is reset, destroyed and taken off the heap
// stack. Safe when nothing was started.
void StopPlatform();

}  // namespace grelm
