// Host stand-in for the platform's learning log: the records as JSON members, and the current
// player's log file, appended to one line per record and flushed to the disk at once.
#include "AppManagerHost.h"
#include "BaseUtils.h"
#include "CAppManager.h"
#include "CSystemData.h"
#include "LogData.h"
#include "Qorv/CSystem.h"
#include "WriteAll.h"
#include "vask/KernelVun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Joined to the directory with no separator added, so both directory paths used in MakeLogPath
// must already end in one.
char const* const kLogFileName = "learninglog.jsonl";

// The path of the log, kept in static storage: the stand-in's own blocks would come from
// whatever heap a test's allocation operators serve, which may be gone by the next call.
char l_aLogPath[4096];

// Length of the UTF-8 sequence at text (at most length bytes), or 0 when it is not one: an
// overlong form, a surrogate or a code point above U+10FFFF is not.
std::size_t Utf8Length(unsigned char const* text, std::size_t const length) {
    // The lead byte fixes the size and its payload bits; 0xC0, 0xC1 and leads above 0xF4 are
    // refused outright, since they could only start an overlong form or a code point above
    // U+10FFFF. text must hold at least one byte, as the lead is read before length is checked.
    unsigned char const lead = text[0];
    std::size_t size = 0;
    unsigned long point = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
        point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        point = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer counts as invalid, so the caller replaces just
    // its lead byte.
    if (size > length) {
        return 0;
    }
    // Each continuation byte must be 10xxxxxx and adds six bits: E2 82 AC gives 0x2 << 12 | 0x02
    // << 6 | 0x2C = 0x20AC.
    for (std::size_t i = 1; i < size; ++i) {
        if ((text[i] & 0xC0u) != 0x80u) {
            return 0;
        }
        point = (point << 6) | (text[i] & 0x3Fu);
    }
    // Two-byte overlongs are already excluded by the lead range; E0 80 80 decodes to 0 and is
    // refused as overlong, ED A0 80 decodes to 0xD800 and is refused as a surrogate, F4 90 80 80
    // decodes to 0x110000 and is refused as too large.
    bool const overlong = (size == 3 && point < 0x800) || (size == 4 && point < 0x10000);
    bool const surrogate = point >= 0xD800 && point <= 0xDFFF;
    return overlong || surrogate || point > 0x10FFFF ? 0 : size;
}

// True when the file is empty or ends with a line feed. A line cut short by a crash or a full
// disk is ended before the next record, so that it cannot swallow that record.
bool EndsWithLineFeed(int const fd) {
    // A failed lseek returns -1 and counts as empty; a failed pread counts as no line feed, so at
    // worst an extra empty line precedes the record.
    off_t const size = lseek(fd, 0, SEEK_END);
    char last = '\n';
    return size <= 0 || (pread(fd, &last, 1, size - 1) == 1 && last == '\n');
}

// The current player's log file into l_aLogPath; false when the path does not fit.
bool MakeLogPath() {
    // Recomputed at each call so that records follow a change of current player; the guest player
    // logs under the current game package's local data path, any other player under its profile
    // game path.
    Qorv::tPlayerID const player = Qorv::CSystem().GetCurrentPlayerID();
    CSystemData const* const data = CSystemData::Instance();
    char const* const directory = player == Qorv::kGuestPlayerID
                                      ? data->GetLocalDataPath(-2, data->GetCurrentGamePackageID())
                                      : data->GetDataProfileGamePath(player);
    int const length =
        std::snprintf(l_aLogPath, sizeof(l_aLogPath), "%s%s", directory, kLogFileName);
    // snprintf reports the length it wanted, so a result of sizeof(l_aLogPath) or more means the
    // path was cut; l_aLogPath then holds the cut text and is not to be used.
    return length > 0 && static_cast<std::size_t>(length) < sizeof(l_aLogPath);
}

}  // namespace

namespace LogData {

CLogData::CLogData(char const* const kind) : m_sKind(kind) {}

CLogData::~CLogData() {}

void AppendJsonText(std::string& out, char const* const text, std::size_t const length) {
    static char const kHex[] = "0123456789abcdef";
    unsigned char const* const bytes = reinterpret_cast<unsigned char const*>(text);
    out += '"';
    for (std::size_t i = 0; i < length;) {
        unsigned char const ch = bytes[i];
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += static_cast<char>(ch);
        } else if (ch == '\n') {
            out += "\\n";
        } else if (ch == '\t') {
            out += "\\t";
        } else if (ch == '\r') {
            out += "\\r";
        } else if (ch < 0x20 || ch == 0x7F) {
            out += "\\u00";
            out += kHex[ch >> 4];
            out += kHex[ch & 0xF];
        } else if (ch >= 0x80) {
            std::size_t const size = Utf8Length(bytes + i, length - i);
            // An invalid byte becomes U+FFFD and only that byte is consumed, so the next byte is
            // judged afresh: C3 28 yields U+FFFD then '('.
            if (size == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text + i, size);
                i += size;
            }
            // Skips the shared ++i below, since i has already moved past the sequence.
            continue;
        } else {
            out += static_cast<char>(ch);
        }
        ++i;
    }
    out += '"';
}

namespace {

// Builds the members without braces: a comma goes before each name but the first, so Append can
// splice m_sFields straight after its own members.
void AddName(std::string& fields, char const* name) {
    if (!fields.empty()) {
        fields += ',';
    }
    AppendJsonText(fields, name, std::strlen(name));
    fields += ':';
}

}  // namespace

// Passes the byte length of value, not its character count, since AppendJsonText walks bytes.
void CLogData::AddText(char const* const name, Glib::ustring const& value) {
    AddName(m_sFields, name);
    AppendJsonText(m_sFields, value.data(), value.bytes());
}

// Separate overloads keep a signed score signed; the record constructors cast unsigned char and
// unsigned short arguments to unsigned long because either overload would need a conversion and
// the call would be ambiguous.
void CLogData::AddNumber(char const* const name, unsigned long const value) {
    AddName(m_sFields, name);
    m_sFields += std::to_string(value);
}

void CLogData::AddNumber(char const* const name, long const value) {
    AddName(m_sFields, name);
    m_sFields += std::to_string(value);
}

namespace Skerrow {

// Members come out in the order added, for example
// "productID":12,"partNumber":"A","version":"1","titleType":2 after the record and time members.
CTitleStart::CTitleStart(unsigned long const productID, Glib::ustring const& partNumber,
                         Glib::ustring const& version, unsigned char const titleType)
    : CLogData("TitleStart") {
    AddNumber("productID", productID);
    AddText("partNumber", partNumber);
    AddText("version", version);
    AddNumber("titleType", static_cast<unsigned long>(titleType));
}

CTitleExit::CTitleExit(unsigned char const reason) : CLogData("TitleExit") {
    AddNumber("reason", static_cast<unsigned long>(reason));
}

CGameStart::CGameStart(Glib::ustring const& name) : CLogData("GameStart") {
    AddText("name", name);
}

// No fields, so Append writes only the record kind and the time.
CGameExit::CGameExit() : CLogData("GameExit") {}

CGameAreaStart::CGameAreaStart(Glib::ustring const& name) : CLogData("GameAreaStart") {
    AddText("name", name);
}

CGameAreaExit::CGameAreaExit() : CLogData("GameAreaExit") {}

CActivityStart::CActivityStart(Glib::ustring const& name, Glib::ustring const& description,
                               Glib::ustring const& data)
    : CLogData("ActivityStart") {
    AddText("name", name);
    AddText("description", description);
    AddText("data", data);
}

// score goes through the long overload, so a negative score is logged with its sign.
CActivityExit::CActivityExit(long const score, unsigned char const exitCode)
    : CLogData("ActivityExit") {
    AddNumber("score", score);
    AddNumber("exitCode", static_cast<unsigned long>(exitCode));
}

CNavAreaStart::CNavAreaStart(Glib::ustring const& name) : CLogData("NavAreaStart") {
    AddText("name", name);
}

CNavAreaExit::CNavAreaExit() : CLogData("NavAreaExit") {}

CCorrectAnswer::CCorrectAnswer(unsigned long const number, Glib::ustring const& question,
                               Glib::ustring const& answer)
    : CLogData("CorrectAnswer") {
    AddNumber("number", number);
    AddText("question", question);
    AddText("answer", answer);
}

CWrongAnswer::CWrongAnswer(unsigned long const number, Glib::ustring const& question,
                           Glib::ustring const& answer)
    : CLogData("WrongAnswer") {
    AddNumber("number", number);
    AddText("question", question);
    AddText("answer", answer);
}

CHintRequest::CHintRequest(unsigned long const number, Glib::ustring const& text)
    : CLogData("HintRequest") {
    AddNumber("number", number);
    AddText("text", text);
}

CAchievementEarned::CAchievementEarned(unsigned short const number)
    : CLogData("AchievementEarned") {
    AddNumber("number", static_cast<unsigned long>(number));
}

CLevelUp::CLevelUp(Glib::ustring const& level) : CLogData("LevelUp") {
    AddText("level", level);
}

CLevelDown::CLevelDown(Glib::ustring const& level) : CLogData("LevelDown") {
    AddText("level", level);
}

CJubStart::CJubStart(Glib::ustring const& text1, Glib::ustring const& text2)
    : CLogData("JubStart") {
    AddText("text1", text1);
    AddText("text2", text2);
}

CJubExit::CJubExit(Glib::ustring const& text1, Glib::ustring const& text2) : CLogData("JubExit") {
    AddText("text1", text1);
    AddText("text2", text2);
}

}  // namespace Skerrow
}  // namespace LogData

// False for the guest player, whose records still go to the local data path chosen by MakeLogPath.
bool CLogFile::IsProfileSet() const {
    return Qorv::CSystem().GetCurrentPlayerID() != Qorv::kGuestPlayerID;
}

// Builds one JSON object per call, for example {"record":"GameExit","time":1500}, adding the
// fields only when any were set; time is the kernel timer's milliseconds cut to 32 bits.
void CLogFile::Append(LogData::CLogData const& record) {
    std::string line = "{\"record\":";
    LogData::AppendJsonText(line, record.GetKind(), std::strlen(record.GetKind()));
    line += ",\"time\":";
    line += std::to_string(Halvorin::Vask::CKernelVun().GetElapsedTimeAsMSecs());
    if (!record.GetFields().empty()) {
        line += ',';
        line += record.GetFields();
    }
    line += "}\n";

    if (!MakeLogPath()) {
        std::fprintf(stderr, "learning log: the path of the log is too long for a %s record\n",
                     record.GetKind());
        return;
    }
    char const* const path = l_aLogPath;
    // The path is cut at its last slash for a moment to create the parent directory, then
    // restored; a slash at the very start is left alone, and a failed creation shows up as a
    // failed open below.
    if (char* const slash = std::strrchr(l_aLogPath, '/');
        slash != nullptr && slash != l_aLogPath) {
        *slash = '\0';
        BaseUtils::Instance()->CreateDirectory(l_aLogPath);
        *slash = '/';
    }
    // O_APPEND makes each write land at the current end of the file, wherever the offset was left
    // by the lseek in EndsWithLineFeed.
    int const fd = open(path, O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // A previous line cut short gets its line feed here, in the same write as the new record.
    if (ok && !EndsWithLineFeed(fd)) {
        line.insert(0, 1, '\n');
    }
    // One write for the whole line where the system allows; fdatasync puts it on the disk.
    ok = ok && device::WriteAll(fd, line.data(), line.size()) && fdatasync(fd) == 0;
    // The descriptor is closed even after a failed write, and a failed close also marks the append
    // as failed.
    if (fd >= 0) {
        ok = close(fd) == 0 && ok;
    }
    // Failures are only reported on standard error; the record is dropped and the caller is not
    // told.
    if (!ok) {
        std::fprintf(stderr, "learning log: cannot append a %s record to %s: %s\n",
                     record.GetKind(), path, std::strerror(errno));
    }
}

// Returns the manager's own member, so the reference lasts as long as the manager.
CLogFile& CAppManager::GetLogFile() {
    return m_cLogFile;
}

// Points into the static path buffer, which the next Append or call overwrites; an empty string
// means the path did not fit.
extern "C" char const* HostGetLearningLogPath() {
    return MakeLogPath() ? l_aLogPath : "";
}
