// The frame-script interpreter: runs texts of statements such as name(word, 'text', ...); by
// calling the glue function registered under each statement's name with its argument strings.
#pragma once

#include "core/List.h"

class Interpreter {
public:
    typedef void (*GlueFunction)(Wug::List<char*> const& arguments);

    struct tGlue {
        char* m_pName;  // heap copy, owned by the interpreter
        GlueFunction m_pFunction;
    };

    Interpreter();
    ~Interpreter();
    Interpreter(Interpreter const&) = delete;
    Interpreter& operator=(Interpreter const&) = delete;

    // Registers a function; lookups take the first entry of a name, so a later one with the
    // same name is never reached.
    void AddGlue(char const* name, GlueFunction function);
    // Runs every statement of script. Syntax errors are written to the debug output and parsing
    // goes on; context (may be null) names the script in those messages.
    void Call(char const* script, char const* context) const;

    // Carriage return, line feed and space; not tab.
    static bool IsWhitespace(char ch);
    // '(', ')', ',' and ';'.
    static bool IsToken(char ch);
    // Length of the word at text: up to the first whitespace byte, token byte or the end.
    static int ReadWord(char const* text);
    // Writes the error message in the interpreter's one form.
    static void ThrowError(char const* message, char const* context);

    static Interpreter* m_pInstance;

private:
    // Looks name up through a heap copy of its length bytes; null when no glue has it.
    GlueFunction FindGlue(char const* name, int length) const;
    // Runs the statement at p and leaves p after it; false once the script has ended.
    bool RunStatement(char const*& p, char const* context) const;

    Wug::ExpList<tGlue> m_lGlue;
};
