// Reading the learning log's JSON lines and laying the records out as an outline.
#include "logview/LogView.h"

#include <cstdio>
#include <map>

namespace logview {

namespace {

// One member value of a record: a text or a whole number.
struct Value {
    // Only the member that m_bText selects is filled by the parser; the other keeps its default.
    bool m_bText = false;
    std::string m_sText;
    long long m_iNumber = 0;
};

using Record = std::map<std::string, Value>;

// A JSON object whose values are texts and whole numbers, as the log's writer makes them.
class LineParser {
public:
    // Keeps a reference to the line, not a copy, so the line must outlive the parser; reading
    // advances m_uiAt and never moves back.
    explicit LineParser(std::string const& line) : m_sLine(line) {}

    // Accepts one flat object on the whole line: text names, with values that are either text or
    // an optional minus and digits. Nested values, true/false/null and fractions fail. "{}" gives
    // an empty record. A failure can leave record partly filled.
    bool Parse(Record& record) {
        Skip();
        if (!Take('{')) {
            return false;
        }
        Skip();
        if (Take('}')) {
            return AtEnd();
        }
        // After a non-empty opening, each member must start with a quoted name, so a trailing
        // comma as in {"a":1,} fails in ParseText.
        do {
            std::string name;
            Value value;
            Skip();
            if (!ParseText(name)) {
                return false;
            }
            Skip();
            if (!Take(':')) {
                return false;
            }
            Skip();
            // The value's kind is chosen by its first character: a quote means text, anything else
            // must be a number.
            if (Peek() == '"') {
                value.m_bText = true;
                if (!ParseText(value.m_sText)) {
                    return false;
                }
            } else if (!ParseNumber(value.m_iNumber)) {
                return false;
            }
            // A name that appears twice keeps its last value.
            record[name] = value;
            Skip();
        } while (Take(','));
        // AtEnd rejects anything but blanks after the closing brace, such as a second object on
        // the same line.
        return Take('}') && AtEnd();
    }

private:
    // Past the end it yields '\0', which matches no expected character, so every loop that peeks
    // stops there without its own bounds check.
    char Peek() const { return m_uiAt < m_sLine.size() ? m_sLine[m_uiAt] : '\0'; }
    bool Take(char const ch) {
        if (m_uiAt < m_sLine.size() && m_sLine[m_uiAt] == ch) {
            ++m_uiAt;
            return true;
        }
        return false;
    }
    void Skip() {
        // No '\n' is skipped because lines are already split on it; '\r' is skipped so CRLF logs
        // parse.
        while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r') {
            ++m_uiAt;
        }
    }
    bool AtEnd() {
        Skip();
        return m_uiAt == m_sLine.size();
    }

    // Whole numbers only: "1.5" stops at the dot, which then fails as neither ',' nor '}'. Leading
    // zeros are accepted, and "-" with no digits fails through the check against first.
    bool ParseNumber(long long& number) {
        bool const negative = Take('-');
        std::size_t const first = m_uiAt;
        unsigned long long value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            // Checked before each digit, so value*10+9 stays at most about 1e19 and cannot wrap an
            // unsigned 64-bit value.
            if (value > 1000000000000000000ULL) {
                return false;
            }
            value = value * 10 + static_cast<unsigned>(Peek() - '0');
            ++m_uiAt;
        }
        number = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        return m_uiAt > first;
    }

    // Exactly four hex digits of either case; for example "00e9" gives 0xE9. A short or bad digit
    // fails, with m_uiAt left after the digits already read.
    bool ParseHex4(unsigned& code) {
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char const ch = Peek();
            unsigned digit = 0;
            if (ch >= '0' && ch <= '9') {
                digit = static_cast<unsigned>(ch - '0');
            } else if (ch >= 'a' && ch <= 'f') {
                digit = static_cast<unsigned>(ch - 'a' + 10);
            } else if (ch >= 'A' && ch <= 'F') {
                digit = static_cast<unsigned>(ch - 'A' + 10);
            } else {
                return false;
            }
            code = code << 4 | digit;
            ++m_uiAt;
        }
        return true;
    }

    // Writes the code point as UTF-8 in one to four bytes by size; for example 0xE9 becomes 0xC3
    // 0xA9 (0xC0|3, then 0x80|0x29).
    static void PutUtf8(std::string& out, unsigned const code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | code >> 18);
            out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Called with the backslash already taken; a backslash at the very end peeks '\0' and fails in
    // the default case.
    bool ParseEscape(std::string& out) {
        char const ch = Peek();
        ++m_uiAt;
        switch (ch) {
            case '"':
            case '\\':
            case '/':
                out += ch;
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return false;
        }
        unsigned code = 0;
        // A low surrogate on its own is refused.
        if (!ParseHex4(code) || (code >= 0xDC00 && code <= 0xDFFF)) {
            return false;
        }
        if (code >= 0xD800 && code <= 0xDBFF) {
            unsigned low = 0;
            if (!Take('\\') || !Take('u') || !ParseHex4(low) || low < 0xDC00 || low > 0xDFFF) {
                return false;
            }
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        PutUtf8(out, code);
        return true;
    }

    // Appends to out and does not clear it. Bytes of 0x80 and up, such as UTF-8 already in the
    // line, are copied unchanged. Raw control characters and a line ending before the closing
    // quote both fail.
    bool ParseText(std::string& out) {
        if (!Take('"')) {
            return false;
        }
        while (m_uiAt < m_sLine.size()) {
            char const ch = m_sLine[m_uiAt++];
            if (ch == '"') {
                return true;
            }
            if (static_cast<unsigned char>(ch) < 0x20) {
                return false;
            }
            if (ch != '\\') {
                out += ch;
            } else if (!ParseEscape(out)) {
                return false;
            }
        }
        return false;
    }

    std::string const& m_sLine;
    std::size_t m_uiAt = 0;
};

// A text of a record in double quotes, its control characters shown as escapes, so that every
// record stays on its line.
std::string Quoted(std::string const& text) {
    std::string out = "\"";
    for (char const ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof(code), "\\u%04x", static_cast<unsigned char>(ch));
            out += code;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// Unlisted reasons, 0 and 2 among them, read "unspecified"; the caller still prints the raw
// number.
char const* ExitReason(long long const reason) {
    switch (reason) {
        case 1:
            return "the user left";
        case 3:
            return "the system ended it";
        default:
            return "unspecified";
    }
}

// As ExitReason: codes 0, 4 and above 5 read "unspecified", and the raw code is printed beside the
// word.
char const* ExitCode(long long const code) {
    switch (code) {
        case 1:
            return "won";
        case 2:
            return "lost";
        case 3:
            return "the user left";
        case 5:
            return "the system ended it";
        default:
            return "unspecified";
    }
}

// The kinds of scope, outer to inner.
enum class Scope { kTitle, kGame, kArea, kActivity, kNavArea };

char const* ScopeWord(Scope const scope) {
    switch (scope) {
        case Scope::kTitle:
            return "title";
        case Scope::kGame:
            return "game";
        case Scope::kArea:
            return "game area";
        case Scope::kActivity:
            return "activity";
        case Scope::kNavArea:
            return "navigation area";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// One entry of the stack of scopes opened and not yet closed, innermost last.
struct OpenScope {
    Scope m_eScope;
    std::string m_sName;
};

// Each record's indent is the number of open scopes at that point. A start record is printed at
// its parent's depth and then pushed; an end record is printed at the depth of the scope it
// closes. For example TitleStart, GameStart, a record inside, then GameExit indent 0, 1, 2, 1.
class Outliner {
public:
    explicit Outliner(std::vector<std::string>& problems) : m_aProblems(problems) {}

    // Blank lines, including a lone CR, are skipped without a problem, though they still count
    // toward number.
    void Line(std::string const& line, unsigned const number) {
        if (line.empty() || line == "\r") {
            return;
        }
        Record record;
        if (!LineParser(line).Parse(record)) {
            Problem(number, "not a record of the learning log");
            return;
        }
        std::string const* const kind = Text(record, "record");
        Value const* const time = Find(record, "time");
        // time must be a non-negative whole number; text or a negative value turns the line away.
        if (kind == nullptr || time == nullptr || time->m_bText || time->m_iNumber < 0) {
            Problem(number, "no record kind and time");
            return;
        }
        // Field and Number read through this pointer, so it is valid only while Describe runs for
        // this local record and is cleared at the end.
        m_pRecord = &record;
        m_bMissing = false;
        std::string text;
        // Start kinds leave depth here; end kinds lower it through Close.
        int depth = static_cast<int>(m_aOpen.size());
        // A record that is left out changes no scope.
        std::vector<OpenScope> const before = m_aOpen;
        // An unknown kind matches no branch, so Describe returns false before touching the scopes
        // and there is nothing to restore.
        if (!Describe(*kind, text, depth)) {
            Problem(number, "unknown record kind " + Quoted(*kind));
        } else if (m_bMissing) {
            // Describe may already have opened or closed a scope before finding a member missing,
            // so the stack is put back.
            m_aOpen = before;
            Problem(number, "a " + *kind + " record without its fields");
        } else {
            char stamp[32];
            // time is in milliseconds and is shown as seconds right-aligned in nine columns; 12345
            // gives "       12.345  ".
            std::snprintf(stamp, sizeof(stamp), "%9lld.%03lld  ", time->m_iNumber / 1000,
                          time->m_iNumber % 1000);
            m_sOut += stamp + std::string(2 * static_cast<std::size_t>(depth), ' ') + text + "\n";
        }
        m_pRecord = nullptr;
    }

    std::string const& Out() const { return m_sOut; }

private:
    static Value const* Find(Record const& record, char const* name) {
        auto const found = record.find(name);
        return found != record.end() ? &found->second : nullptr;
    }
    static std::string const* Text(Record const& record, char const* name) {
        Value const* const value = Find(record, name);
        return value != nullptr && value->m_bText ? &value->m_sText : nullptr;
    }

    // The record's text member, or "" (noting the record as damaged) when it has none.
    std::string Field(char const* name) {
        std::string const* const text = Text(*m_pRecord, name);
        if (text == nullptr) {
            m_bMissing = true;
            return "";
        }
        return *text;
    }
    // A missing member or one holding text counts as missing and yields 0.
    long long Number(char const* name) {
        Value const* const value = Find(*m_pRecord, name);
        if (value == nullptr || value->m_bText) {
            m_bMissing = true;
            return 0;
        }
        return value->m_iNumber;
    }

    void Open(Scope const scope, std::string const& name) { m_aOpen.push_back({scope, name}); }

    // Closes the innermost open scope of that kind with whatever is still open inside it; the
    // depth becomes the scope's own. The scope's name, or "" when none was open.
    std::string Close(Scope const scope, int& depth) {
        // Counts down with i-- > 0, so an empty stack runs no iteration. With title, game and
        // activity open, Close(kGame) finds index 1, drops game and activity, and leaves depth 1.
        for (std::size_t i = m_aOpen.size(); i-- > 0;) {
            if (m_aOpen[i].m_eScope == scope) {
                std::string const name = m_aOpen[i].m_sName;
                m_aOpen.resize(i);
                depth = static_cast<int>(i);
                return name;
            }
        }
        // depth stays as it was, so the end line sits at the current indent.
        return "";
    }

    std::string EndOf(Scope const scope, int& depth) {
        std::string const name = Close(scope, depth);
        return std::string("end of ") + ScopeWord(scope) +
               (name.empty() ? " (none was open)" : " " + Quoted(name));
    }

    // question and answer are required members even though empty values are left out of the text.
    std::string Answer(char const* what) {
        long long const number = Number("number");
        std::string const question = Field("question");
        std::string const answer = Field("answer");
        std::string text = std::string(what) + " #" + std::to_string(number);
        if (!question.empty() || !answer.empty()) {
            text += ": question " + Quoted(question) + ", answer " + Quoted(answer);
        }
        return text;
    }

    // Every member read through Field or Number becomes required. titleType and score are read
    // only to make them required; their values are not shown.
    bool Describe(std::string const& kind, std::string& text, int& depth) {
        if (kind == "TitleStart") {
            text = "title started: product " + std::to_string(Number("productID")) +
                   ", part number " + Quoted(Field("partNumber")) + ", version " +
                   Quoted(Field("version"));
            Number("titleType");
            Open(Scope::kTitle, "title");
        } else if (kind == "TitleExit") {
            long long const reason = Number("reason");
            // A TitleExit without an open title still prints, at the current depth.
            Close(Scope::kTitle, depth);
            text = std::string("title ended: ") + ExitReason(reason) + " (reason " +
                   std::to_string(reason) + ")";
        } else if (kind == "GameStart") {
            Open(Scope::kGame, Field("name"));
            // back() is the scope Open has just pushed; its name is "" if the member was missing,
            // and Line then rejects the record.
            text = "game " + Quoted(m_aOpen.back().m_sName);
        } else if (kind == "GameExit") {
            text = EndOf(Scope::kGame, depth);
        } else if (kind == "GameAreaStart") {
            Open(Scope::kArea, Field("name"));
            text = "game area " + Quoted(m_aOpen.back().m_sName);
        } else if (kind == "GameAreaExit") {
            text = EndOf(Scope::kArea, depth);
        } else if (kind == "ActivityStart") {
            Open(Scope::kActivity, Field("name"));
            text = "activity " + Quoted(m_aOpen.back().m_sName) + ", data " + Quoted(Field("data"));
            std::string const description = Field("description");
            if (!description.empty()) {
                text += ", " + Quoted(description);
            }
        } else if (kind == "ActivityExit") {
            long long const code = Number("exitCode");
            Number("score");
            text = EndOf(Scope::kActivity, depth) + ": " + ExitCode(code) + " (code " +
                   std::to_string(code) + ")";
        } else if (kind == "NavAreaStart") {
            Open(Scope::kNavArea, Field("name"));
            text = "navigation area " + Quoted(m_aOpen.back().m_sName);
        } else if (kind == "NavAreaExit") {
            text = EndOf(Scope::kNavArea, depth);
        } else if (kind == "CorrectAnswer") {
            text = Answer("correct answer");
        } else if (kind == "WrongAnswer") {
            text = Answer("wrong answer");
        } else if (kind == "HintRequest") {
            text = "hint #" + std::to_string(Number("number"));
            std::string const hint = Field("text");
            if (!hint.empty()) {
                text += ": " + Quoted(hint);
            }
        } else if (kind == "AchievementEarned") {
            text = "reward " + std::to_string(Number("number"));
        } else if (kind == "LevelUp") {
            text = "level up to " + Quoted(Field("level"));
        } else if (kind == "LevelDown") {
            text = "level down to " + Quoted(Field("level"));
        } else if (kind == "JubStart" || kind == "JubExit") {
            // These open and close no scope, so they do not change the indent.
            text = std::string(kind == "JubStart" ? "customised content "
                                                  : "end of customised content ") +
                   Quoted(Field("text1")) + " " + Quoted(Field("text2"));
        } else {
            return false;
        }
        return true;
    }

    void Problem(unsigned const number, std::string const& what) {
        m_aProblems.push_back("line " + std::to_string(number) + ": " + what + ", skipped");
    }

    std::vector<std::string>& m_aProblems;
    std::vector<OpenScope> m_aOpen;
    std::string m_sOut;
    // Non-null only while Line is describing a record.
    Record const* m_pRecord = nullptr;
    bool m_bMissing = false;
};

}  // namespace

std::string Outline(std::string const& log, std::vector<std::string>& problems) {
    Outliner outliner(problems);
    unsigned number = 0;
    for (std::size_t start = 0; start < log.size();) {
        std::size_t end = log.find('\n', start);
        if (end == std::string::npos) {
            end = log.size();
        }
        // number counts from 1 and includes blank lines, so problems name the same line as an
        // editor would. A final line without '\n' is still read, and a trailing '\n' adds no empty
        // line.
        outliner.Line(log.substr(start, end - start), ++number);
        start = end + 1;
    }
    return outliner.Out();
}

}  // namespace logview
