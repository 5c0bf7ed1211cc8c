// fonttool's word mode (--words): a list of words, one a line, rendered into one atlas picture
// (and a lit variant in another fill colour), with each word's rectangle listed as
// "word<TAB>u0 v0 u1 v1 width height" (texture coordinates, then pixels). --strip adds a plain
// band of that colour across the atlas, listed as "(strip)".
#pragma once

namespace fonttool {

bool IsWordMode(int argc, char** argv);
int RunWordMode(int argc, char** argv);

}  // namespace fonttool
