// The frame-script interpreter. Tolerant by design: every syntax error is written to the debug
// output and parsing goes on, so a broken script in a sprite frame never stops the game.
#include "core/Interpreter.h"

#include "base/Debug.h"
#include "base/Str.h"

#include <cstring>

Interpreter* Interpreter::m_pInstance = nullptr;

namespace {

char const* const kUnknownGlue = "Interpreter came accross unknown glue function!";
char const* const kOpenBracket = "Interpreter did not find an open bracket after function name!";
char const* const kOpenConstant = "Interpreter could not find end of string constant!";
char const* const kEmptyArgument =
    "No argument found between two ',',  between a ',' and a ')' or between a '(' and a ',' !";
char const* const kSeparator = "Interpreter expecting , or ) after parameter, but none found!";
char const* const kSemicolon = "Interpreter expecting ; after function call, but none found!";

char const* SkipWhitespace(char const* p) {
    while (Interpreter::IsWhitespace(*p)) {
        ++p;
    }
    return p;
}

// A terminated heap copy of length bytes of text, on the current heap.
char* CopyText(char const* text, unsigned const length) {
    char* const copy = new char[length + 1];
    if (length != 0) {
        std::memcpy(copy, text, length);
    }
    copy[length] = 0;
    return copy;
}

void FreeArguments(Wug::List<char*>& arguments) {
    for (unsigned i = 0; i < arguments.m_uiCount; ++i) {
        delete[] arguments[i];
    }
    arguments.m_uiCount = 0;
}

// Reads the string constant whose opening quote p points at and leaves p past its closing
// quote. Null (with the error reported) when the script ends first.
char* ReadConstant(char const*& p, char const* context) {
    Wug::ExpList<char> characters(128);
    for (++p; *p != '\''; ++p) {
        if (*p == '\\' && p[1] != 0) {
            ++p;
            characters.Add(*p == 'n' ? '\n' : *p);
        } else if (*p != 0 && *p != '\\') {
            characters.Add(*p);
        } else {
            Interpreter::ThrowError(kOpenConstant, context);
            return nullptr;
        }
    }
    ++p;
    return CopyText(characters.m_pData, characters.m_uiCount);
}

// Reads one argument at p into the list: a string constant or a word. False when the script
// ended inside it.
bool ReadArgument(char const*& p, char const* context, Wug::List<char*>& arguments) {
    if (*p == '\'') {
        char* const constant = ReadConstant(p, context);
        if (constant == nullptr) {
            return false;
        }
        arguments.Add(constant);
        return true;
    }
    int const length = Interpreter::ReadWord(p);
    if (length != 0) {
        arguments.Add(CopyText(p, static_cast<unsigned>(length)));
    } else if (arguments.m_uiCount != 0 || *p != ')') {
        Interpreter::ThrowError(kEmptyArgument, context);
    }
    p += length;
    return true;
}

// Reads the argument list after its '(' up to and past the ')'. False when the script ended
// inside the list: the statement is then incomplete and its function is not called.
bool ReadArguments(char const*& p, char const* context, Wug::List<char*>& arguments) {
    p = SkipWhitespace(p);
    for (;;) {
        if (!ReadArgument(p, context, arguments)) {
            return false;
        }
        p = SkipWhitespace(p);
        if (*p == 0) {
            Interpreter::ThrowError(kSeparator, context);
            return false;
        }
        char const separator = *p++;
        if (separator == ')') {
            return true;
        }
        if (separator != ',') {
            Interpreter::ThrowError(kSeparator, context);
        }
    }
}

}  // namespace

Interpreter::Interpreter() : m_lGlue(8) {}

Interpreter::~Interpreter() {
    for (unsigned i = 0; i < m_lGlue.m_uiCount; ++i) {
        delete[] m_lGlue[i].m_pName;
    }
}

void Interpreter::AddGlue(char const* name, GlueFunction function) {
    m_lGlue.Add(tGlue{str::dup(name), function});
}

bool Interpreter::IsWhitespace(char const ch) {
    return ch == '\r' || ch == '\n' || ch == ' ';
}

bool Interpreter::IsToken(char const ch) {
    return ch == '(' || ch == ')' || ch == ',' || ch == ';';
}

int Interpreter::ReadWord(char const* text) {
    int length = 0;
    while (text[length] != 0 && !IsWhitespace(text[length]) && !IsToken(text[length])) {
        ++length;
    }
    return length;
}

void Interpreter::ThrowError(char const* message, char const* context) {
    DebugPrintf("Interpreter failed at %s!\n%s\n", context != nullptr ? context : "(no context)",
                message);
}

Interpreter::GlueFunction Interpreter::FindGlue(char const* name, int const length) const {
    char* const copy = CopyText(name, static_cast<unsigned>(length));
    GlueFunction found = nullptr;
    for (unsigned i = 0; i < m_lGlue.m_uiCount && found == nullptr; ++i) {
        if (str::cmp(m_lGlue[i].m_pName, copy) == 0) {
            found = m_lGlue[i].m_pFunction;
        }
    }
    delete[] copy;
    return found;
}

bool Interpreter::RunStatement(char const*& p, char const* context) const {
    p = SkipWhitespace(p);
    if (*p == 0) {
        return false;
    }
    int const nameLength = ReadWord(p);
    GlueFunction const function = FindGlue(p, nameLength);
    if (function == nullptr) {
        ThrowError(kUnknownGlue, context);
    }
    p = SkipWhitespace(p + nameLength);
    if (*p != '(') {
        ThrowError(kOpenBracket, context);
        if (*p == 0) {
            return false;
        }
    }
    ++p;
    Wug::List<char*> arguments(8);
    bool more = ReadArguments(p, context, arguments);
    if (more) {
        p = SkipWhitespace(p);
        if (*p != ';') {
            ThrowError(kSemicolon, context);
        }
        more = *p != 0;
        if (more) {
            ++p;
        }
        if (function != nullptr) {
            function(arguments);
        }
    }
    FreeArguments(arguments);
    return more;
}

void Interpreter::Call(char const* script, char const* context) const {
    if (script == nullptr) {
        return;
    }
    char const* p = script;
    // Only the first statement is reported with the caller's context.
    while (RunStatement(p, context)) {
        context = nullptr;
    }
}
