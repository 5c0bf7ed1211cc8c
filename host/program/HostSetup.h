// What every run of the host program sets up first, whichever title it runs: the rasteriser, the
// title directory, standard output, and a window with its loudspeaker.
#pragma once

#include "script/Script.h"

#include <string>
#include <vector>

namespace host {

class Speaker;
class Window;

// One rasteriser thread (the same picture every run), the built sample title as the title
// directory unless GT_TITLE_PATH names another (and its stock sounds as the platform's unless
// GT_SYSTEM_AUDIO_PATH does), standard output written line by line, and the stop signals caught
// (CatchStopSignals).
void PrepareHost();
// The engine's start-up as the game's Enter does it, with the title's missing-file stand-ins
// and its archive. False, with the reason on standard error, when the GL surface or the archive
// cannot be had; StopEngine ends what was started either way.
bool StartEngine();
// The game's exit: the archive goes, then the engine with its heap.
void StopEngine();
// The title directory's data.arc, checked before the title starts; false, with its path and
// the reason on standard error, when it is missing or cannot be read.
bool CheckTitleArchive();
// The whole of a file; false, with the reason in error (a directory is refused), when it
// cannot be read.
bool ReadTextFile(std::string const& path, std::string& text, std::string& error);
// Opens the window (scale 0: the largest that fits, up to 4) and hands the sound to the
// machine's audio device when it has one (otherwise says so). realTime: the audio service
// follows the wall clock (a person at the window without a script). False, with the reason on
// standard error, when there is no display.
bool OpenWindowAndSpeaker(int scale, bool realTime, Window& window, Speaker& speaker);
// The script's events; false, with the file and line on standard error, when it cannot be read.
bool ReadScript(std::string const& path, std::vector<script::FrameEvent>& events);
// The line that tells where a run's sound went and how many of its samples the mix clipped at
// full scale, said once the capture has stopped.
void ReportSound(std::string const& path);

}  // namespace host
