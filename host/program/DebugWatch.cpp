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
        }
    }
}

}  // namespace host
