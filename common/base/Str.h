// String and number routines used throughout the system in place of the C library's: byte-wise
// comparison (characters are unsigned bytes; case folding is ASCII A-Z only), bounded copying,
// searching, tokenising, parsing into 16.16 fixed point, and the system's own formatter/scanner.
#pragma once

#include <cstdarg>

#include "math/Box.h"
#include "math/Color.h"
#include "math/Fixed.h"
#include "math/Vec2D.h"
#include "math/Vec3D.h"

namespace str {

// Comparisons return -1, 0 or 1 and compare unsigned bytes.
int cmp(char const* a, char const* b);
int icmp(char const* a, char const* b);
// Compares at most n bytes (n at least 1).
int ncmp(char const* a, char const* b, int n);
bool equals(char const* a, char const* b, bool caseSensitive);
// Path comparison: case-insensitive with '\\' and '/' treated alike.
int pcmp(char const* a, char const* b);
// File-name comparison: as pcmp, but a leading ".." on either side is skipped and the names
// are equal once both reach the same '.', so extensions are ignored.
int fcmp(char const* a, char const* b);

// First occurrence of pattern in text; null when absent or when either is empty.
char const* sub(char const* text, char const* pattern);
char* sub(char* text, char const* pattern);
char const* isub(char const* text, char const* pattern);
char* isub(char* text, char const* pattern);

// Length in bytes; 0 for null.
int len(char const* s);
// True only for "true" in any case.
bool toBool(char const* s);

// Copies at most size - 1 bytes and terminates (size at least 1). Returns dst.
char* cpy(char* dst, unsigned size, char const* src);
// strncpy: zero-fills up to n bytes; leaves dst unterminated when src has n or more bytes.
void ncpy(char* dst, char const* src, int n);
// Appends so that dst keeps at most size - 1 bytes, terminated. Returns dst.
char* cat(char* dst, unsigned size, char const* src);
// Up to len bytes of src from pos (pos must not lie beyond the end of src), terminated.
char* mid(char* dst, char const* src, int pos, int len);
// A new[] copy on the current heap (null gives ""); the caller delete[]s it.
char* dup(char const* s);
void replace(char* text, char from, char to);
char toupper(char ch);
// Lower-cased copy of at most size - 1 bytes, terminated; null src gives "".
void toLower(char const* src, char* dst, unsigned size);
// Removes leading and trailing bytes 1 to 32 in place; buf must not be null.
void trim(char* buf);

// Finds the token at the start of text (after separators) without changing the text: start is
// set to it and its length is returned (also in length).
int tokenize(unsigned char* text, char const* separators, unsigned char*& start, int& length);
// Splitting form: token is the next token, its terminating separator is overwritten with 0 and
// cursor moves past it; cursor becomes null after the last token. Returns the token length.
int tokenize(char const* separators, char*& cursor, char*& token);

// Decimal parsing with no whitespace skipping; values wrap modulo 2^32.
int toInt(char const* s);
unsigned toUInt(char const* s);
// Whether the whole text reads as an int, as toInt reads it and "%d" writes it: an optional '-',
// at least one digit and nothing after them, within -2147483648 to 2147483647. Null is not.
bool readsWholeInt(char const* s);
// The same for an unsigned int, as "%u" writes it: digits alone, within 0 to 4294967295.
bool readsWholeUInt(char const* s);
// Optional '-', digits, optional '.' and fraction digits into 16.16; only four fraction digits
// count and the integer part wraps modulo 65536.
math::Fixed toFlt(char const* s);

// Values separated by spaces ("255 128 0") or by commas and spaces ("255, 128, 0"), read with
// the C library's scanner; components that are not given keep their defaults. Colour values
// run from 0 to 255 and default to 1.0 per channel.
gfx::Color4 toColor4(char const* s);
gfx::Color3 toColor3(char const* s);
// Defaults 0; left, top, right, bottom.
Box toBox(char const* s);
math::Vec3D toVec3D(char const* s);
math::Vec2D toVec2D(char const* s);

// The system's formatter: conversions %% %c %d %u %x %s %f, no flags or widths. Writes at most
// size - 1 bytes, always terminates and returns the bytes written. Never allocates.
int print(char* buf, unsigned size, char const* format, ...);
int vprint(char* buf, unsigned size, char const* format, va_list args);

// The system's scanner: returns the number of values stored. Literal format bytes skip one text
// byte each, uncompared. %s stores through a char** (the address of the destination pointer).
int scan(char const* text, char const* format, ...);
int vscan(char const* text, char const* format, va_list args);

}  // namespace str
