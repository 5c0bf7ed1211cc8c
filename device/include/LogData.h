// Host stand-in for the platform's learning-log records: one class per kind of record, each
// built with the arguments the platform's record takes and handed to CLogFile::Append. A record
// keeps its kind and its arguments by name, ready to be written as one JSON line.
#pragma once

#include <glibmm/ustring.h>

#include <string>

namespace LogData {

// Base of every record. Built and destroyed inside the stand-in (never inline), so that its
// storage is the platform's and never a caller's heap.
class CLogData {
public:
    virtual ~CLogData();
    CLogData(CLogData const&) = delete;
    CLogData& operator=(CLogData const&) = delete;

    // The kind, e.g. "GameStart".
    char const* GetKind() const { return m_sKind; }
    // The arguments as the members of a JSON object without its braces, e.g. "\"name\":\"MMM\"";
    // empty for a record without arguments.
    std::string const& GetFields() const { return m_sFields; }

protected:
    explicit CLogData(char const* kind);
    // Texts are escaped for JSON; bytes that are not UTF-8 become U+FFFD.
    void AddText(char const* name, Glib::ustring const& value);
    void AddNumber(char const* name, unsigned long value);
    void AddNumber(char const* name, long value);

private:
    char const* const m_sKind;
    std::string m_sFields;
};

// Writes the text as a JSON string with its quotes.
void AppendJsonText(std::string& out, char const* text, std::size_t length);

namespace Skerrow {

// The title scope. titleType is 1 for a title the child plays.
class CTitleStart : public CLogData {
public:
    CTitleStart(unsigned long productID, Glib::ustring const& partNumber,
                Glib::ustring const& version, unsigned char titleType);
};
// reason: 0 unspecified, 1 user, 3 system.
class CTitleExit : public CLogData {
public:
    explicit CTitleExit(unsigned char reason);
};
class CGameStart : public CLogData {
public:
    explicit CGameStart(Glib::ustring const& name);
};
class CGameExit : public CLogData {
public:
    CGameExit();
};
class CGameAreaStart : public CLogData {
public:
    explicit CGameAreaStart(Glib::ustring const& name);
};
class CGameAreaExit : public CLogData {
public:
    CGameAreaExit();
};
class CActivityStart : public CLogData {
public:
    CActivityStart(Glib::ustring const& name, Glib::ustring const& description,
                   Glib::ustring const& data);
};
// exitCode: 1 won, 2 lost, 3 user, 5 system, 0 unspecified.
class CActivityExit : public CLogData {
public:
    CActivityExit(long score, unsigned char exitCode);
};
class CNavAreaStart : public CLogData {
public:
    explicit CNavAreaStart(Glib::ustring const& name);
};
class CNavAreaExit : public CLogData {
public:
    CNavAreaExit();
};
class CCorrectAnswer : public CLogData {
public:
    CCorrectAnswer(unsigned long number, Glib::ustring const& question,
                   Glib::ustring const& answer);
};
class CWrongAnswer : public CLogData {
public:
    CWrongAnswer(unsigned long number, Glib::ustring const& question, Glib::ustring const& answer);
};
class CHintRequest : public CLogData {
public:
    CHintRequest(unsigned long number, Glib::ustring const& text);
};
class CAchievementEarned : public CLogData {
public:
    explicit CAchievementEarned(unsigned short number);
};
class CLevelUp : public CLogData {
public:
    explicit CLevelUp(Glib::ustring const& level);
};
class CLevelDown : public CLogData {
public:
    explicit CLevelDown(Glib::ustring const& level);
};
// Customised learning content entered and left.
class CJubStart : public CLogData {
public:
    CJubStart(Glib::ustring const& text1, Glib::ustring const& text2);
};
class CJubExit : public CLogData {
public:
    CJubExit(Glib::ustring const& text1, Glib::ustring const& text2);
};

}  // namespace Skerrow
}  // namespace LogData
