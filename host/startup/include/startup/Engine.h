// The engine's start-up and teardown as far as the engine exists, in one place for the host
// program, the test fixtures and the benchmarks: which singletons are made, in which order, and
// how each of them goes again. The engine's own start-up code takes this over when it comes.
#pragma once

namespace grelm {
class TobbPlatform;
}

namespace startup {

// The master heap of heapSize bytes, made current. False when it cannot be had.
bool StartHeap(int heapSize);
// The platform object (heapSize is what it reports) with its GL surface stand-in at 60 frames a
// second, the file list's texture hook (io::File::s_pDumpTextures) wired to the texture registry,
// and the state cache started on it. The platform comes back even when its GL surface
// failed (the cache is then left alone): its configuration's GetFailure says why.
grelm::TobbPlatform* StartPlatform(int heapSize);
// The button listener (io::Input) and the touch manager.
void StartInput();
// The two screen fades.
void StartFades();
// The render list with the engine's vertex buffer.
void StartRenderList();
// The sprite manager.
void StartSprites();
// The 3D services: the model cache and the light pool.
void StartModels();
// The model cache and the light pool gone again (StopEngine does this too).
void StopModels();
// The sound channels.
void StartSound();
// The sound channels closed again (StopEngine does this too).
void StopSound();
// The frame-script interpreter, without glue.
void StartScripts();
// The view types of layout files, with the on-top views' pass at the end of the 2D frame.
void StartViews();

// Everything above that exists (and the atlas cache the image views made), in the teardown's
// order, then what outlives it: the text table, the materials, the file layer (StopFiles) and
// its texture hook, the platform object with its GL surface and the state cache; the heap last.
// Safe with any part started, or none.
void StopEngine();
// The file layer back to nothing open: preload streams drained through their own operations, the
// open entry closed, the archive closed and forgotten, the file name prefix and the full-path
// flag cleared.
void StopFiles();

}  // namespace startup
