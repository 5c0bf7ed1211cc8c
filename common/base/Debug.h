// Debug output to the platform's debug channel, and the assertion that stops the program.
#pragma once

#include <cstdarg>

#include "vask/DebugVun.h"

// The module's debug channel (module number 0x411); all output below goes through it.
extern Halvorin::Vask::CDebugVun g_cDbg;

// Formats with the system's own formatter (at most 1023 characters) and writes at level 2.
int DebugPrintf(char const* format, ...);
// Writes the text unchanged.
void DebugMessage(char const* text);
// Formats with the C library's formatter into a 1024-byte buffer (bounded) and writes it;
// returns the number of characters that went into the buffer.
int DebugPrintf1(char const* format, ...);
// Indented output: a negative delta applies to this line, a positive one to the following lines.
// Returns the characters of text written, the indentation not counted. For one thread only.
int DebugPrintfIndent(int delta, char const* format, ...);

typedef void (*AssertFunc)(char const* message, char const* file, int line, char const* expression);

// With a registered handler, calls it and returns; otherwise writes the assertion text and ends
// the process at once with a failure status. Never allocates.
void WugReleaseAssert(char const* message, char const* file, int line, char const* expression);
void RegisterAssertFunc(AssertFunc handler);
void UnregisterAssertFunc();
// Writes the text and stops the program like a failed assertion.
[[noreturn]] void StopProgram(char const* text);
