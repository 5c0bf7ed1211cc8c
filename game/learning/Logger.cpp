// The activity logger's scopes, point records and exit reason (the package metadata is read in
// MetaInf.cpp).
#include "learning/Logger.h"

#include "CAppManager.h"
#include "LogData.h"
#include "base/Debug.h"
#include "vask/KernelVun.h"

#include <cstring>

// The one logger the rest of the game reaches. The constructor sets it, and only that same
// object's destructor clears it, so callers such as the level manager's SessionID check it for
// null first.
CLogger* CLogger::m_pInstance = nullptr;

namespace {

using namespace LogData::Skerrow;

// The defaults the constructor puts into the version and part number. LogTitleStart calls
// LoadMetaInf before it writes the title record that carries them.
char const kBuiltInText[] = "Here Be Dragons";
constexpr std::uint32_t kBuiltInProductID = 80085;
// Exit codes of the activity-exit record.
constexpr int kExitCodeWon = 1;
// LogGadgetStop writes these codes into the activity-exit record. CheckLogoutReason can also set
// them, as can LogGadgetStart when it needs a placeholder area.
constexpr int kExitCodeLost = 2;
constexpr int kExitCodeUser = 3;
// Once this code is set, LogGadgetStop keeps it even when the activity is won or lost. A later
// LogGadgetStart that has to open a placeholder area resets the code to kExitCodeUser.
constexpr int kExitCodeSystem = 5;

// Each record goes straight to the app manager's log file, looked up on every call.
CLogFile& Log() {
    return CAppManager::Instance()->GetLogFile();
}

// A null name or text becomes the empty string, so no record is ever built from null.
char const* Text(char const* text) {
    return text != nullptr ? text : "";
}

// The device's unsigned long is 32 bits: the number is logged as it would be there.
unsigned long LogNumber(int const number) {
    // For example, -1 is logged as 4294967295 even where unsigned long is 64 bits, because it goes
    // through the 32-bit cast first.
    return static_cast<std::uint32_t>(number);
}

}  // namespace

// Every new logger takes over m_pInstance, so a second one replaces the first as the shared
// instance.
CLogger::CLogger()
    : m_uiExitReason(0),
      m_iActivityExitCode(0),
      m_bActivityOpen(false),
      m_bTitleOpen(false),
      m_bGameOpen(false),
      m_bGameAreaOpen(false),
      m_bTMGameOpen(false),
      m_bNavAreaOpen(false),
      m_bInGameNavAreaOpen(false),
      m_uiProductID(kBuiltInProductID),
      m_iSessionID(0) {
    // The copy includes the terminator, 16 bytes in all. Each buffer must hold at least that many
    // chars, and the level manager copies m_szVersion into its own 64-char buffer.
    std::memcpy(m_szVersion, kBuiltInText, sizeof(kBuiltInText));
    std::memcpy(m_szPartNumber, kBuiltInText, sizeof(kBuiltInText));
    m_pInstance = this;
}

CLogger::~CLogger() {
    // A logger that has been replaced leaves the newer instance in place when it is destroyed.
    if (m_pInstance == this) {
        m_pInstance = nullptr;
    }
}

// ---- Scopes ---------------------------------------------------------------------------------

// The steps, by the operation that takes them:
//   0 LogTitleStop: close the game, the "TM" game and the navigation area.
//   2 LogGameStop, LogGameStopTM: close the game area, then the in-game navigation area.
//   3 LogGameStart, LogGameStartTM: open the title; close the navigation area.
//   5 LogGadgetStart: open the game area "XX".
//   6 LogGameAreaStart: open the game "XX"; close the in-game navigation area.
//   7 LogGameAreaStop: close the activity as closed by its enclosing scope.
//   8 LogNavAreaStart: open the title; close the game and the "TM" game.
//  10 LogInGameNavAreaStart: open the game "XX".
// Each opens only what is closed and closes only what is open.
void CLogger::Backlog(int const step) {
    // The calls here can start Backlog again. For example, step 0's LogGameStop runs step 2 when a
    // game area is open, and that closes the activity through step 7. Any step not listed does
    // nothing.
    switch (step) {
        case 0:
            LogGameStop();
            LogGameStopTM();
            LogNavAreaStop();
            break;
        case 2:
            LogGameAreaStop();
            LogInGameNavAreaStop();
            break;
        case 3:
            LogTitleStart();
            LogNavAreaStop();
            break;
        case 5:
            LogGameAreaStart("XX");
            break;
        case 6:
            // LogGameStart checks only m_bGameOpen, so without this guard a placeholder game would
            // open beside an open "TM" game.
            if (!m_bGameOpen && !m_bTMGameOpen) {
                LogGameStart("XX");
            }
            LogInGameNavAreaStop();
            break;
        case 7:
            LogGadgetStop(REASON_ENCLOSING);
            break;
        case 8:
            LogTitleStart();
            LogGameStop();
            LogGameStopTM();
            break;
        case 10:
            if (!m_bGameOpen && !m_bTMGameOpen) {
                LogGameStart("XX");
            }
            break;
        default:
            break;
    }
}

// The title and its session id are made once per open title. Without a profile the flag stays
// false, so every call makes a new session id.
void CLogger::LogTitleStart() {
    if (m_bTitleOpen) {
        return;
    }
    CreateSessionID();
    LoadMetaInf();
    m_uiExitReason = 0;
    if (Log().IsProfileSet()) {
        Log().Append(CTitleStart(m_uiProductID, m_szPartNumber, m_szVersion, 1));
        m_bTitleOpen = true;
    }
}

void CLogger::LogTitleStop() {
    if (!m_bTitleOpen) {
        return;
    }
    DebugPrintf("\nChecking LogOut Reason\n");
    // The exit reason is read before the inner scopes close. A system exit then stays on any
    // activity that Backlog(0) closes, and m_uiExitReason is ready for the title-exit record.
    CheckLogoutReason();
    if (m_bGameOpen || m_bTMGameOpen || m_bNavAreaOpen) {
        Backlog(0);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CTitleExit(m_uiExitReason));
        m_bTitleOpen = false;
    }
}

void CLogger::LogGameStart(char const* const name) {
    if (m_bGameOpen) {
        return;
    }
    // A game needs an open title and a closed navigation area. The "TM" start below checks only
    // the title.
    if (!m_bTitleOpen || m_bNavAreaOpen) {
        Backlog(3);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameStart(Text(name)));
        m_bGameOpen = true;
    }
}

void CLogger::LogGameStartTM() {
    if (m_bTMGameOpen) {
        return;
    }
    if (!m_bTitleOpen) {
        Backlog(3);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameStart("TM"));
        m_bTMGameOpen = true;
    }
}

void CLogger::LogGameStop() {
    if (!m_bGameOpen) {
        return;
    }
    if (m_bGameAreaOpen || m_bInGameNavAreaOpen) {
        Backlog(2);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameExit());
        m_bGameOpen = false;
    }
}

void CLogger::LogGameStopTM() {
    if (!m_bTMGameOpen) {
        return;
    }
    if (m_bGameAreaOpen) {
        Backlog(2);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameExit());
        m_bTMGameOpen = false;
    }
}

void CLogger::LogGameAreaStart(char const* const name) {
    if (m_bGameAreaOpen) {
        return;
    }
    // An area needs a game, so a placeholder game "XX" is opened first when neither game is open.
    if (!m_bGameOpen && !m_bTMGameOpen) {
        Backlog(6);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameAreaStart(Text(name)));
        m_bGameAreaOpen = true;
    }
}

void CLogger::LogGameAreaStop() {
    if (!m_bGameAreaOpen) {
        return;
    }
    // An open activity is closed first, with REASON_ENCLOSING, before its area closes.
    if (m_bActivityOpen) {
        Backlog(7);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CGameAreaExit());
        m_bGameAreaOpen = false;
    }
}

void CLogger::LogGadgetStart(char const* const name, char const* const data) {
    if (m_bActivityOpen) {
        return;
    }
    // Only an activity that needs its placeholder area starts from the user's code; one in an
    // open area keeps the code so far, so that a system exit read earlier stays on it.
    if (!m_bGameAreaOpen) {
        Backlog(5);
        m_iActivityExitCode = kExitCodeUser;
    }
    if (Log().IsProfileSet()) {
        Log().Append(CActivityStart(Text(name), "", Text(data)));
        m_bActivityOpen = true;
    }
}

void CLogger::LogGadgetStop(REASON_TYPE const reason) {
    if (!m_bActivityOpen) {
        return;
    }
    // For a reason other than won or lost, such as REASON_ENCLOSING, CheckLogoutReason sets the
    // code from the app's exit reason.
    if (m_iActivityExitCode != kExitCodeSystem) {
        if (reason == REASON_LOST) {
            m_iActivityExitCode = kExitCodeLost;
        } else if (reason == REASON_WON) {
            m_iActivityExitCode = kExitCodeWon;
        } else {
            CheckLogoutReason();
        }
    }
    if (Log().IsProfileSet()) {
        Log().Append(CActivityExit(0, static_cast<unsigned char>(m_iActivityExitCode)));
        m_bActivityOpen = false;
    }
}

void CLogger::LogNavAreaStart(char const* const name) {
    if (m_bNavAreaOpen) {
        return;
    }
    if (!m_bTitleOpen || m_bGameOpen || m_bTMGameOpen) {
        Backlog(8);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CNavAreaStart(Text(name)));
        m_bNavAreaOpen = true;
    }
}

void CLogger::LogNavAreaStop() {
    // Unlike the starts, this stop closes nothing nested. It only writes its own record when the
    // area is open and a profile is set.
    if (m_bNavAreaOpen && Log().IsProfileSet()) {
        Log().Append(CNavAreaExit());
        m_bNavAreaOpen = false;
    }
}

void CLogger::LogInGameNavAreaStart(char const* const name) {
    if (m_bInGameNavAreaOpen) {
        return;
    }
    if (!m_bGameOpen && !m_bTMGameOpen) {
        Backlog(10);
    }
    if (Log().IsProfileSet()) {
        Log().Append(CNavAreaStart(Text(name)));
        m_bInGameNavAreaOpen = true;
    }
}

void CLogger::LogInGameNavAreaStop() {
    if (m_bInGameNavAreaOpen && Log().IsProfileSet()) {
        Log().Append(CNavAreaExit());
        m_bInGameNavAreaOpen = false;
    }
}

void CLogger::CheckLogoutReason() {
    unsigned char const reason = CAppManager::Instance()->GetExitReason();
    // The app's reason 1 gives title reason 1 and activity code 3. Reasons 2 to 6 give 3 and 5,
    // for example reason 4 gives title 3 and activity 5. Any other reason clears both to 0.
    if (reason == 1) {
        m_uiExitReason = 1;
        m_iActivityExitCode = kExitCodeUser;
        DebugPrintf("\nExit Reason = kReasonUser\n");
    } else if (reason >= 2 && reason <= 6) {
        m_uiExitReason = 3;
        m_iActivityExitCode = kExitCodeSystem;
        DebugPrintf("\nExit Reason = kReasonSystem\n");
    } else {
        m_uiExitReason = 0;
        m_iActivityExitCode = 0;
        DebugPrintf("\nExit Reason = kReasonUnknown\n");
    }
}

// ---- Point records ----------------------------------------------------------------------------

void CLogger::LogUserAnswer(bool const correct, char const* const question,
                            char const* const answer, int const number) {
    // Point records are appended without the IsProfileSet check that the scope records make.
    if (correct) {
        Log().Append(CCorrectAnswer(LogNumber(number), Text(question), Text(answer)));
    } else {
        Log().Append(CWrongAnswer(LogNumber(number), Text(question), Text(answer)));
    }
}

void CLogger::LogHint(char const* const text, int const number) {
    Log().Append(CHintRequest(LogNumber(number), Text(text)));
}

void CLogger::LogReward(int const number) {
    // The number is cut to 16 bits, so 70000 is logged as 4464.
    Log().Append(CAchievementEarned(static_cast<unsigned short>(number)));
}

void CLogger::LogSublevelUp(char const* const name) {
    Log().Append(CLevelUp(Text(name)));
    DebugPrintf("LogSublevelUp\n");
}

void CLogger::LogSublevelDown(char const* const name) {
    Log().Append(CLevelDown(Text(name)));
    DebugPrintf("LogSublevelDown\n");
}

void CLogger::LogJUBStart(char const* const first, char const* const second) {
    Log().Append(CJubStart(Text(first), Text(second)));
}

void CLogger::LogJUBEnd(char const* const first, char const* const second) {
    Log().Append(CJubExit(Text(first), Text(second)));
}

// ---- Run id and package metadata --------------------------------------------------------------

void CLogger::CreateSessionID() {
    // The elapsed milliseconds become the id, cast to int, and LogTitleStart takes a new one each
    // time it opens the title.
    CreateSessionID(static_cast<int>(Halvorin::Vask::CKernelVun().GetElapsedTimeAsMSecs()));
}

void CLogger::CreateSessionID(int const id) {
    // The level manager writes this value into the save as decimal text and compares it there to
    // tell whether the save comes from this run.
    m_iSessionID = id;
    DebugPrintf("CLogger created a session id: %d\n", m_iSessionID);
}
