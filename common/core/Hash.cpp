// String and integer hashing.
#include "core/Hash.h"

namespace Wug {

namespace {

constexpr unsigned kMultiplier = 65599;

unsigned HashByte(unsigned const hash, unsigned char const byte) {
    return hash * kMultiplier + byte;
}

}  // namespace

unsigned StringToHash(char const* text, unsigned seed) {
    unsigned hash = seed;
    for (; *text != 0; ++text) {
        hash = HashByte(hash, static_cast<unsigned char>(*text));
    }
    return hash;
}

unsigned IntToHash(int const value, unsigned const seed) {
    unsigned hash = seed;
    // Magnitude in unsigned arithmetic so the most negative int hashes as its full text.
    unsigned magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        hash = HashByte(hash, '-');
        magnitude = 0u - magnitude;
    }
    unsigned divisor = 1;
    while (magnitude / divisor >= 10) {
        divisor *= 10;
    }
    for (; divisor != 0; divisor /= 10) {
        hash = HashByte(hash, static_cast<unsigned char>('0' + magnitude / divisor % 10));
    }
    return hash;
}

}  // namespace Wug
