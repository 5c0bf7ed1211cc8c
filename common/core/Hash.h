// The string and integer hash that registries use as keys: h = h * 65599 + byte, modulo 2^32.
#pragma once

namespace Wug {

// Bytes are taken as unsigned; the empty text gives the seed.
unsigned StringToHash(char const* text, unsigned seed);
// The hash of the value's decimal text ("-" first when negative), so it equals StringToHash of
// that text with the same seed.
unsigned IntToHash(int value, unsigned seed);

}  // namespace Wug
