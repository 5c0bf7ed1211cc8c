// The sprite pack builder: from a small text description and the frame pictures it names, the
// files of one pack (the .anim description, the frame map, the anchor file, the page pictures)
// and the collision masks of its single-frame anims. A host tool: standard library only.
#pragma once

#include "capture/Image.h"

#include <functional>
#include <string>
#include <vector>

namespace spritepack {

// A point in the pixels of an untrimmed frame picture.
struct Point {
    int x = 0;
    int y = 0;
};

struct Frame {
    std::string file;  // the picture, relative to the frames folder
    std::vector<std::string> enter;
    std::vector<std::string> exit;
};

struct Anim {
    std::string name;
    std::string duration = "1";
    bool loop = true;
    int destruct = -1;  // -1: the loader's default for the part
    bool hasTag = false;
    int tag = 0;
    std::vector<Frame> frames;
    Point pivot;  // of the frames this anim creates
};

struct Anchor {
    std::string name;
    Point position;
};

struct Part {
    std::string name;  // "root" for the anims outside any part
    std::vector<Anchor> anchors;
    std::vector<Anim> anims;
};

struct Mask {
    std::string frame;  // the frame picture the mask belongs to
    std::string file;   // the mask picture: opaque pixels are blocked
};

// Description lines (one statement a line, '#' starts a comment):
//   pack <name.anim>          the pack's name in the data, ending in ".anim" (required)
//   source <folder>           prefix of the frame names in the description, e.g. sprites/mill
//   page <edge>               largest page edge in pixels, a power of two (default 512)
//   box <left> <top> <right> <bottom>   the custom box around the sprite position
//   default <anim>            the anim every part starts with
//   pivot <x> <y>             pivot of the frames of the anims that follow
//   part <name>               anims and anchors that follow belong to this part
//   anchor <name> <x> <y>     a named anchor of the current part
//   anim <name> [duration=<s>] [loop=0|1] [destruct=0|1] [tag=<n>]
//   frame <picture>           a frame of the current anim
//   enter <script> / exit <script>   a frame script of the frame just named
//   mask <picture> <mask picture>    the collision mask of a single-frame anim's frame
struct Description {
    std::string pack;
    std::string source;
    unsigned pageSize = 512;
    bool hasBox = false;
    std::string box[4];
    std::string defaultAnim;
    std::vector<Part> parts;
    std::vector<Mask> masks;
};

bool ParseDescription(std::string const& text, Description& out, std::string& error);

// One file of the result, by its path in the data ('/'-separated).
struct File {
    std::string path;
    std::vector<unsigned char> bytes;
};

struct Page {
    std::string path;  // "<pack less .anim>._pack<n>.png"
    capture::Image picture;
};

struct Pack {
    std::vector<File> files;  // the .anim, "_pack.map", "_pack.anc" and "_coll.oot" masks
    std::vector<Page> pages;
};

// Reads a picture by its file name in the description.
using PictureLoader = std::function<bool(std::string const& file, capture::Image& out)>;

// Trims every frame to its visible pixels, packs them on pages and writes the records in the
// order the loader creates frames. False, with error set, for a missing picture, a frame larger
// than a page, or values the 16-bit map fields cannot hold.
bool BuildPack(Description const& description, PictureLoader const& load, Pack& out,
               std::string& error);

// A 1-bit ".oot" mask of the picture: opaque pixels (alpha 128 or more) are blocked (0 bits).
std::vector<unsigned char> MaskOot(capture::Image const& picture);

// Writes every file and page picture below root, making folders as needed.
bool WritePack(Pack const& pack, std::string const& root, std::string& error);

}  // namespace spritepack
