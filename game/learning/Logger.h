// The activity logger: the one writer of the player's learning log. It turns the game's events
// into the platform's log records and keeps their scopes nested (title, game, game area,
// activity; navigation areas in the title or in a game), and it reads the package's "meta.inf".
#pragma once

#include <cstdint>

// Why an activity closes (LogGadgetStop).
enum REASON_TYPE {
    // An enclosing scope closes around it.
    REASON_ENCLOSING = 0,
    REASON_QUIZ = 1,
    REASON_LOST = 2,
    REASON_WON = 3,
};

class CLogger {
public:
    // Records itself in m_pInstance; the texts are "Here Be Dragons", the product id 80085.
    CLogger();
    ~CLogger();
    CLogger(CLogger const&) = delete;
    CLogger& operator=(CLogger const&) = delete;

    // Scopes. A start does nothing while its scope is open and a stop nothing while it is
    // closed. Missing enclosing scopes are opened first under the placeholder name "XX", and
    // scopes still open inside are closed first. Without a player profile no scope record is
    // written and no scope is marked open.
    void LogTitleStart();
    void LogTitleStop();
    void LogGameStart(char const* name);
    // The game named "TM", kept apart from the other games.
    void LogGameStartTM();
    void LogGameStop();
    void LogGameStopTM();
    void LogGameAreaStart(char const* name);
    void LogGameAreaStop();
    void LogGadgetStart(char const* name, char const* data);
    void LogGadgetStop(REASON_TYPE reason);
    // A navigation area outside any game, and one inside a game.
    void LogNavAreaStart(char const* name);
    void LogNavAreaStop();
    void LogInGameNavAreaStart(char const* name);
    void LogInGameNavAreaStop();

    // Point records, written whatever is open and whether or not a profile is set. A null text
    // is written as an empty one.
    void LogUserAnswer(bool correct, char const* question, char const* answer, int number);
    void LogHint(char const* text, int number);
    // The number is cut to 16 bits.
    void LogReward(int number);
    void LogSublevelUp(char const* name);
    void LogSublevelDown(char const* name);
    void LogJUBStart(char const* first, char const* second);
    void LogJUBEnd(char const* first, char const* second);

    // The run's id: the milliseconds since the device started, or the given id.
    void CreateSessionID();
    void CreateSessionID(int id);
    // Reads "meta.inf" from the title directory on disk; a missing file keeps what is there.
    void LoadMetaInf();
    // Takes the product id, part number and version from the bytes of a meta.inf. Only the file's
    // bytes are read; a value that is damaged keeps what is there, with a debug line.
    void ReadMetaInf(char const* bytes, int size);
    // Eight hexadecimal digits, most significant first, from the start of a text: a character
    // that is no digit counts 0, as does each digit missing after the text's end.
    static std::uint32_t Hex32StrToUInt(char const* text);

    // Sets m_uiExitReason and m_iActivityExitCode from the application manager's exit reason.
    void CheckLogoutReason();

    // The exit reason of the title-exit record: 0 unspecified, 1 user, 3 system.
    std::uint8_t m_uiExitReason;
    // The next activity-exit code: 1 won, 2 lost, 3 user, 5 system, 0 unspecified.
    int m_iActivityExitCode;
    bool m_bActivityOpen;
    bool m_bTitleOpen;
    bool m_bGameOpen;
    bool m_bGameAreaOpen;
    bool m_bTMGameOpen;
    bool m_bNavAreaOpen;
    bool m_bInGameNavAreaOpen;
    char m_szVersion[16];
    char m_szPartNumber[16];
    std::uint32_t m_uiProductID;
    // Milliseconds since the device started, taken at title start.
    int m_iSessionID;

    static CLogger* m_pInstance;

private:
    // The placeholder and clean-up steps before a scope operation (see Logger.cpp).
    void Backlog(int step);
    void ReadMetaInfLine(char const* line, int length, int number, bool* seen);
    // A quoted value of a meta.inf line into field (16 bytes), at most maxLength characters.
    void ReadQuoted(char const* value, int length, int maxLength, char* field, char const* key,
                    int number);
};
