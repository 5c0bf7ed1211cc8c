// The host program's reading of the title's debug lines.
#include "DebugWatch.h"

#include "CSystemData.h"
#include "io/IO_File.h"
#include "vask/DebugCapture.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace host {

namespace {

constexpr char const kSave[] = "Save: ";
// What follows the entry's name when an entry, not a file, was left out of a save.
constexpr char const kLeftOut[] = "; left out";
constexpr char const kArchive[] = "Archiver::LoadArc() : ";
constexpr char const kNotAnArchive[] = " is not a valid archive";
constexpr char const kHeap[] = "StateManager: heap after ";
constexpr char const kMode[] = " (mode ";

bool StartsWith(std::string const& text, char const* const start) {
    return text.compare(0, std::char_traits<char>::length(start), start) == 0;
}

bool EndsWith(std::string const& text, char const* const end) {
    std::size_t const length = std::char_traits<char>::length(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

// "Save: NAME why": the file NAME in the current player's directory.
void ReportSave(std::string const& line) {
    std::string const rest = line.substr(sizeof(kSave) - 1);
    std::string const name = rest.substr(0, rest.find(' '));
    char path[1024];
    if (!EndsWith(line, kLeftOut) &&
        io::File::GetFullName(name.c_str(), path, sizeof(path), true, false)) {
        std::fprintf(stderr, "globetrotter-host: %s was not saved (%s)\n", path, rest.c_str());
    } else {
        std::fprintf(stderr, "globetrotter-host: not saved: %s\n", rest.c_str());
    }
}

// "Archiver::LoadArc() : NAME is not a valid archive (why)": NAME in the title directory.
void ReportArchive(std::string const& line) {
    std::string const rest = line.substr(sizeof(kArchive) - 1);
    std::fprintf(stderr, "globetrotter-host: the title's archive %s%s\n",
                 CSystemData::Instance()->GetCurrentTitlePath(), rest.c_str());
}

// "StateManager: heap after NAME (mode M): peak P of S bytes, F free (I at start-up)...": the
// state's peak and what it left short of I, on standard output. False when the state left the
// heap short (then also said on standard error) or the line cannot be read.
bool ReportHeap(std::string const& line) {
    std::string const rest = line.substr(sizeof(kHeap) - 1);
    std::string::size_type const modeAt = rest.find(kMode);
    int mode = 0;
    unsigned peak = 0;
    unsigned size = 0;
    unsigned freeBytes = 0;
    unsigned startFree = 0;
    if (modeAt == std::string::npos ||
        std::sscanf(rest.c_str() + modeAt + sizeof(kMode) - 1,
                    "%d): peak %u of %u bytes, %u free (%u at start-up)", &mode, &peak, &size,
                    &freeBytes, &startFree) != 5) {
        std::fprintf(stderr, "globetrotter-host: unreadable heap line \"%s\"\n", line.c_str());
        return false;
    }
    std::string name = rest.substr(0, modeAt);
    if (mode != -1) {
        name += " (mode " + std::to_string(mode) + ")";
    }
    unsigned const shortBytes = freeBytes < startFree ? startFree - freeBytes : 0;
    std::printf("globetrotter-host: state %s: peak %u bytes, %u bytes short of start-up\n",
                name.c_str(), peak, shortBytes);
    if (shortBytes != 0) {
        std::fprintf(stderr,
                     "globetrotter-host: state %s left the heap %u bytes short of its start-up "
                     "free bytes (%u free, %u at start-up)\n",
                     name.c_str(), shortBytes, freeBytes, startFree);
        return false;
    }
    return true;
}

}  // namespace

void DebugWatch::Start() {
    Halvorin::Vask::ClearDebugCapture();
}

void DebugWatch::Look() {
    std::istringstream lines(Halvorin::Vask::CapturedDebugText());
    Halvorin::Vask::ClearDebugCapture();
    std::string line;
    while (std::getline(lines, line)) {
        if (StartsWith(line, kSave)) {
            ReportSave(line);
            m_bLostSave = true;
        } else if (StartsWith(line, kArchive) && line.find(kNotAnArchive) != std::string::npos) {
            ReportArchive(line);
            m_bBadArchive = true;
        } else if (StartsWith(line, kHeap) && !ReportHeap(line)) {
            m_bHeapShort = true;
        }
    }
}

}  // namespace host
