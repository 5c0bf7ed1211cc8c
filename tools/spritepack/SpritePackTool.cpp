// The sprite pack builder: description parsing, frame trimming, shelf packing onto pages, and
// the pack's files in the byte layouts the sprite loader reads.
#include "spritepack/SpritePackTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace spritepack {

namespace {

// Used between frames on one shelf and between shelves, but not at the page edges, so a frame may
// touch the right or bottom edge of its page.
constexpr unsigned kGap = 1;  // empty pixels between packed frames, so filtering never bleeds
// Every word of the frame map is 16 bits wide, so any value above this cannot be stored.
constexpr unsigned kMaxWord = 0xFFFF;
// Sixteen 32-bit header words make a 64-byte header, which MaskOot also records as the offset of
// the bit data.
constexpr unsigned kOotHeaderWords = 16;
constexpr unsigned kOotMaskFormat = 4;

bool IsRoot(std::string const& name) {
    // The length test comes first, so only four-letter names are lowered and compared; "Root" and
    // "ROOT" both count.
    if (name.size() != 4) {
        return false;
    }
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "root";
}

bool ParseInt(std::string const& text, int& out) {
    char* end = nullptr;
    long const value = std::strtol(text.c_str(), &end, 10);
    // The empty test is needed because strtol on "" leaves end at the terminator and would pass.
    // Trailing text such as "12x" fails, and values outside the 32-bit signed range are refused.
    if (text.empty() || *end != '\0' || value < -0x7FFFFFFFL || value > 0x7FFFFFFFL) {
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool ParsePoint(std::vector<std::string> const& words, std::size_t const first, Point& out) {
    // Exactly two words must follow position first: "pivot 24 47" has three words and first 1.
    // Extra words fail, and a half-parsed x may already be written when y fails.
    return words.size() == first + 2 && ParseInt(words[first], out.x) &&
           ParseInt(words[first + 1], out.y);
}

// The rest of the line after its first word.
std::string Rest(std::string const& line) {
    // For "enter  play  sound" this gives "play  sound", keeping the inner and trailing spacing. A
    // blank line yields npos at each step and so an empty string.
    std::size_t const start = line.find_first_not_of(" \t");
    std::size_t const gap = line.find_first_of(" \t", start);
    std::size_t const rest = gap == std::string::npos ? gap : line.find_first_not_of(" \t", gap);
    return rest == std::string::npos ? std::string() : line.substr(rest);
}

// The parser's state between lines.
struct Reader {
    // part points at the part that later anchor and anim lines go to. It stays null until a part,
    // anchor or anim line is read.
    explicit Reader(Description& description) : out(description) {}

    Description& out;
    Part* part = nullptr;
    // The most recent pivot line. ReadAnim copies it into each anim as that anim is read, so a
    // pivot line affects only the anims after it.
    Point pivot;

    Part& CurrentPart() {
        // Anchors and anims read before any part line go to the top-level part, which is created
        // on first use.
        if (part == nullptr) {
            part = &NamedPart("root");
        }
        return *part;
    }

    // The part of that name; "root" in any case is the top-level part.
    Part& NamedPart(std::string const& name) {
        // Repeating a part line returns the part already made, so its anchors and anims keep
        // accumulating; a new name is appended at the end.
        for (Part& existing : out.parts) {
            if (existing.name == name || (IsRoot(existing.name) && IsRoot(name))) {
                return existing;
            }
        }
        out.parts.push_back(Part{name, {}, {}});
        return out.parts.back();
    }

    bool ReadAnim(std::vector<std::string> const& words, std::string& error) {
        if (words.size() < 2) {
            error = "anim needs a name";
            return false;
        }
        Anim anim;
        anim.name = words[1];
        anim.pivot = pivot;
        // Settings are key=value words after the name, and a repeated key overwrites the earlier
        // one. A bare "loop" has an empty value, which ParseInt rejects, so it is reported as
        // unknown.
        for (std::size_t i = 2; i < words.size(); ++i) {
            std::size_t const equals = words[i].find('=');
            std::string const key = words[i].substr(0, equals);
            std::string const value =
                equals == std::string::npos ? "" : words[i].substr(equals + 1);
            int number = 0;
            bool const isNumber = ParseInt(value, number);
            if (key == "duration" && !value.empty()) {
                // duration is kept as text without a numeric check and is written out as it
                // stands.
                anim.duration = value;
            } else if (key == "loop" && isNumber) {
                anim.loop = number != 0;
            } else if (key == "destruct" && isNumber) {
                anim.destruct = number != 0 ? 1 : 0;
            } else if (key == "tag" && isNumber) {
                anim.hasTag = true;
                anim.tag = number;
            } else {
                error = "unknown anim setting " + words[i];
                return false;
            }
        }
        // The new anim becomes the last anim of its part, which is where later frame lines attach.
        CurrentPart().anims.push_back(anim);
        return true;
    }

    bool ReadLine(std::string const& line, std::string& error) {
        std::istringstream stream(line);
        std::vector<std::string> words;
        // Splitting on whitespace makes the keyword checks independent of spacing; Rest goes back
        // to the raw line where spacing matters.
        for (std::string word; stream >> word;) {
            words.push_back(word);
        }
        // Only a first word starting with '#' marks a comment; a '#' after other words is read as
        // data.
        if (words.empty() || words[0][0] == '#') {
            return true;
        }
        std::string const& keyword = words[0];
        // Both pointers are taken before the keyword is handled. A frame line therefore needs an
        // earlier anim in the current part, and enter or exit lines need an earlier frame.
        Anim* const anim = part != nullptr && !part->anims.empty() ? &part->anims.back() : nullptr;
        Frame* const frame =
            anim != nullptr && !anim->frames.empty() ? &anim->frames.back() : nullptr;
        if (keyword == "pack" && words.size() == 2) {
            out.pack = words[1];
        } else if (keyword == "source" && words.size() == 2) {
            out.source = words[1];
        } else if (keyword == "page" && words.size() == 2) {
            int size = 0;
            // size & (size - 1) clears the lowest set bit, so it is zero only for powers of two:
            // 256 & 255 is 0, but 48 & 47 is 32. Negative sizes are caught by size < 8.
            if (!ParseInt(words[1], size) || size < 8 || (size & (size - 1)) != 0) {
                error = "page needs a power of two of at least 8";
                return false;
            }
            out.pageSize = static_cast<unsigned>(size);
        } else if (keyword == "box" && words.size() == 5) {
            out.hasBox = true;
            // The four box words are copied as text, without a numeric check.
            std::copy(words.begin() + 1, words.end(), out.box);
        } else if (keyword == "default" && words.size() == 2) {
            out.defaultAnim = words[1];
        } else if (keyword == "pivot" && ParsePoint(words, 1, pivot)) {
        } else if (keyword == "part" && words.size() == 2) {
            part = &NamedPart(words[1]);
        } else if (keyword == "anchor" && words.size() == 4) {
            Anchor anchor{words[1], {}};
            if (!ParsePoint(words, 2, anchor.position)) {
                error = "anchor needs a name and two whole numbers";
                return false;
            }
            CurrentPart().anchors.push_back(anchor);
        } else if (keyword == "anim") {
            return ReadAnim(words, error);
        } else if (keyword == "frame" && words.size() == 2 && anim != nullptr) {
            anim->frames.push_back(Frame{words[1], {}, {}});
        } else if ((keyword == "enter" || keyword == "exit") && words.size() >= 2 &&
                   frame != nullptr) {
            (keyword == "enter" ? frame->enter : frame->exit).push_back(Rest(line));
        } else if (keyword == "mask" && words.size() == 3) {
            out.masks.push_back(Mask{words[1], words[2]});
        } else {
            error = "cannot read: " + line;
            return false;
        }
        return true;
    }
};

// A frame as stored: the visible rectangle of its picture.
struct Trimmed {
    std::string name;  // as written in the description (source prefix included)
    capture::Image picture;
    // The defaults describe a 1×1 rectangle. Trim overwrites them from the picture, and Place
    // fills page, x and y.
    unsigned left = 0, top = 0, width = 1, height = 1;  // visible rectangle
    unsigned pictureWidth = 0, pictureHeight = 0;
    Point pivot;
    std::vector<Anchor> anchors;
    unsigned page = 0, x = 0, y = 0;
};

void Trim(Trimmed& frame) {
    capture::Image const& picture = frame.picture;
    // The minimums start past the last pixel, so a picture with no pixel of non-zero alpha leaves
    // minX above maxX.
    unsigned minX = picture.width, minY = picture.height, maxX = 0, maxY = 0;
    for (unsigned y = 0; y < picture.height; ++y) {
        for (unsigned x = 0; x < picture.width; ++x) {
            if (picture.Pixel(x, y)[3] != 0) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
    }
    frame.pictureWidth = picture.width;
    frame.pictureHeight = picture.height;
    if (minX > maxX) {
        // Nothing visible: one transparent pixel keeps the frame drawable.
        minX = maxX = minY = maxY = 0;
    }
    frame.left = minX;
    frame.top = minY;
    // Pixels visible only from x 10 to 20 give left 10 and width 11.
    frame.width = maxX - minX + 1;
    frame.height = maxY - minY + 1;
}

unsigned Pow2(unsigned const value) {
    // Gives the smallest power of two not below value: 200 gives 256, while 0 and 1 both give 1.
    unsigned p = 1;
    while (p < value) {
        p <<= 1;
    }
    return p;
}

// Shelf packing, tallest frames first: each page fills rows left to right.
bool Place(std::vector<Trimmed>& frames, unsigned const pageSize, std::vector<Point>& extents,
           std::string& error) {
    std::vector<Trimmed*> order;
    for (Trimmed& frame : frames) {
        // Every frame is checked before packing starts, so each frame fits an empty page and the
        // new-page step below always succeeds.
        if (frame.width > pageSize || frame.height > pageSize) {
            error = frame.name + " is larger than a page";
            return false;
        }
        order.push_back(&frame);
    }
    // The stable sort keeps collection order among frames of equal height, so the same description
    // always packs the same way.
    std::stable_sort(order.begin(), order.end(),
                     [](Trimmed const* a, Trimmed const* b) { return a->height > b->height; });
    unsigned page = 0, x = 0, y = 0, shelf = 0;
    extents.assign(1, Point{});
    for (Trimmed* frame : order) {
        // With page 256 and frames 100 wide, frames go at x 0 and 101. The next, at 202, would
        // reach 302, so it starts a new shelf one gap below the tallest frame of the row.
        if (x + frame->width > pageSize) {
            x = 0;
            y += shelf + kGap;
            shelf = 0;
        }
        if (y + frame->height > pageSize) {
            ++page;
            x = y = shelf = 0;
            extents.push_back(Point{});
        }
        frame->page = page;
        frame->x = x;
        frame->y = y;
        // extents record how far frames reach on each page, not counting gaps. BuildPack rounds
        // them up to powers of two for the page size.
        extents[page].x = std::max<int>(extents[page].x, static_cast<int>(x + frame->width));
        extents[page].y = std::max<int>(extents[page].y, static_cast<int>(y + frame->height));
        x += frame->width + kGap;
        shelf = std::max(shelf, frame->height);
    }
    return true;
}

void Put16(std::vector<unsigned char>& out, unsigned const value) {
    // Low byte first, so values are stored little-endian. Put32 likewise stores its low half
    // first.
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void Put32(std::vector<unsigned char>& out, unsigned const value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

bool PutOffset(std::vector<unsigned char>& out, int const value, std::string const& what,
               std::string& error) {
    // The offset is stored as a 16-bit two's-complement word, so -1 becomes 0xFFFF.
    if (value < -32768 || value > 32767) {
        error = what + " is too far from its frame";
        return false;
    }
    Put16(out, static_cast<unsigned>(value) & 0xFFFF);
    return true;
}

std::string PackBase(std::string const& pack) {
    // Drops the last four characters. ParseDescription ensures the pack name ends in ".anim", so
    // at least that many exist.
    return pack.substr(0, pack.size() - 4);
}

std::string Attribute(char const* name, std::string const& value) {
    // The value is not escaped; CheckValues refuses double quotes before any text is written.
    return std::string(" ") + name + "=\"" + value + "\"";
}

void WriteAnim(std::ostringstream& xml, Anim const& anim, std::string const& source,
               std::string const& indent) {
    xml << indent << "<anim" << Attribute("name", anim.name) << Attribute("duration", anim.duration)
        << Attribute("loop", anim.loop ? "1" : "0");
    if (anim.destruct >= 0) {
        xml << Attribute("destruct", anim.destruct != 0 ? "1" : "0");
    }
    if (anim.hasTag) {
        xml << Attribute("tag", std::to_string(anim.tag));
    }
    xml << ">\n";
    for (Frame const& frame : anim.frames) {
        // src carries the source prefix, matching the names CollectFrames uses. A frame without
        // scripts is written as a self-closing element.
        xml << indent << "\t<frame" << Attribute("src", source + frame.file);
        if (frame.enter.empty() && frame.exit.empty()) {
            xml << " />\n";
            continue;
        }
        xml << ">\n";
        for (std::string const& script : frame.enter) {
            xml << indent << "\t\t<enter" << Attribute("script", script) << " />\n";
        }
        for (std::string const& script : frame.exit) {
            xml << indent << "\t\t<exit" << Attribute("script", script) << " />\n";
        }
        xml << indent << "\t</frame>\n";
    }
    xml << indent << "</anim>\n";
}

void WritePart(std::ostringstream& xml, Part const& part, std::string const& source,
               std::string const& indent) {
    // Anchors are written before the anims, with pos as "x y".
    for (Anchor const& anchor : part.anchors) {
        xml << indent << "<anchor" << Attribute("name", anchor.name)
            << Attribute("pos", std::to_string(anchor.position.x) + " " +
                                    std::to_string(anchor.position.y))
            << " />\n";
    }
    for (Anim const& anim : part.anims) {
        WriteAnim(xml, anim, source, indent);
    }
}

// Parts in the order the loader meets them: the top-level part first, then the part elements.
std::vector<Part const*> DocumentOrder(Description const& description) {
    std::vector<Part const*> parts;
    for (Part const& part : description.parts) {
        // The top-level part goes to the front wherever it appears in the description; the other
        // parts keep their order.
        if (IsRoot(part.name)) {
            parts.insert(parts.begin(), &part);
        } else {
            parts.push_back(&part);
        }
    }
    return parts;
}

std::string AnimText(Description const& description, std::string const& source) {
    std::ostringstream xml;
    xml << "<!-- Written by spritepack from its description; rebuild it rather than edit. -->\n";
    if (!description.defaultAnim.empty()) {
        xml << "<default" << Attribute("anim", description.defaultAnim) << " />\n";
    }
    if (description.hasBox) {
        xml << "<box" << Attribute("left", description.box[0])
            << Attribute("top", description.box[1]) << Attribute("right", description.box[2])
            << Attribute("bottom", description.box[3]) << " />\n";
    }
    for (Part const* part : DocumentOrder(description)) {
        // The top-level part's anchors and anims sit at document level with no wrapping element;
        // every other part is wrapped in a part element.
        if (IsRoot(part->name)) {
            WritePart(xml, *part, source, "");
            continue;
        }
        xml << "<part" << Attribute("name", part->name) << ">\n";
        WritePart(xml, *part, source, "\t");
        xml << "</part>\n";
    }
    return xml.str();
}

// Values go between double quotes as they are, so they must not hold one.
bool CheckValues(Description const& description, std::string& error) {
    // Collects every name, duration, frame file and script that AnimText writes as an attribute
    // value.
    std::vector<std::string const*> values = {&description.defaultAnim};
    for (Part const& part : description.parts) {
        values.push_back(&part.name);
        for (Anchor const& anchor : part.anchors) {
            values.push_back(&anchor.name);
        }
        for (Anim const& anim : part.anims) {
            values.push_back(&anim.name);
            values.push_back(&anim.duration);
            for (Frame const& frame : anim.frames) {
                values.push_back(&frame.file);
                for (std::string const& script : frame.enter) {
                    values.push_back(&script);
                }
                for (std::string const& script : frame.exit) {
                    values.push_back(&script);
                }
            }
        }
    }
    for (std::string const* value : values) {
        if (value->find('"') != std::string::npos) {
            error = "a value holds a double quote: " + *value;
            return false;
        }
    }
    return true;
}

// The frames in the order the loader creates them: first uses, in document order.
bool CollectFrames(Description const& description, std::string const& source,
                   PictureLoader const& load, std::vector<Trimmed>& frames, std::string& error) {
    std::map<std::string, std::size_t> seen;
    for (Part const* part : DocumentOrder(description)) {
        for (Anim const& anim : part->anims) {
            if (anim.frames.empty()) {
                error = "anim " + anim.name + " has no frame";
                return false;
            }
            for (Frame const& frame : anim.frames) {
                std::string const name = source + frame.file;
                // A frame file used again, by any anim, is stored once. Its pivot and anchors come
                // from its first use only.
                if (seen.count(name) != 0) {
                    continue;
                }
                seen[name] = frames.size();
                Trimmed trimmed;
                trimmed.name = name;
                trimmed.pivot = anim.pivot;
                trimmed.anchors = part->anchors;
                // The loader is given the file as written, without the source prefix; the prefixed
                // name is used only for matching and in the output.
                if (!load(frame.file, trimmed.picture)) {
                    error = "cannot read the frame picture " + frame.file;
                    return false;
                }
                Trim(trimmed);
                frames.push_back(std::move(trimmed));
            }
        }
    }
    return true;
}

bool MapAndAnchors(std::vector<Trimmed> const& frames, std::vector<unsigned char>& map,
                   std::vector<unsigned char>& anchors, std::string& error) {
    for (Trimmed const& frame : frames) {
        // Ten words per frame: page position, visible size, the trim on the left, right, top and
        // bottom, a zero, then the page. A 48-wide picture with left 10 and width 11 gives a right
        // trim of 27.
        unsigned const words[10] = {frame.x,     frame.y,
                                    frame.width, frame.height,
                                    frame.left,  frame.pictureWidth - frame.left - frame.width,
                                    frame.top,   frame.pictureHeight - frame.top - frame.height,
                                    0,           frame.page};
        for (unsigned const word : words) {
            if (word > kMaxWord) {
                error = frame.name + " does not fit the frame map's 16-bit fields";
                return false;
            }
            Put16(map, word);
        }
        int const left = static_cast<int>(frame.left);
        int const top = static_cast<int>(frame.top);
        // Pivot and anchors are stored relative to the visible rectangle. A pivot of (24, 47) with
        // left 18 and top 3 becomes (6, 44).
        if (!PutOffset(anchors, frame.pivot.x - left, "the pivot", error) ||
            !PutOffset(anchors, frame.pivot.y - top, "the pivot", error)) {
            return false;
        }
        // After the pivot, every anchor of the frame's part follows in description order.
        for (Anchor const& anchor : frame.anchors) {
            if (!PutOffset(anchors, anchor.position.x - left, anchor.name, error) ||
                !PutOffset(anchors, anchor.position.y - top, anchor.name, error)) {
                return false;
            }
        }
    }
    return true;
}

void Blit(capture::Image& page, Trimmed const& frame) {
    for (unsigned row = 0; row < frame.height; ++row) {
        for (unsigned column = 0; column < frame.width; ++column) {
            // Only the visible rectangle is copied, to the frame's place on its page; the page was
            // sized from the extents, so the rectangle fits.
            unsigned char const* const from =
                frame.picture.Pixel(frame.left + column, frame.top + row);
            unsigned char* const to =
                &page.rgba[((frame.y + row) * static_cast<std::size_t>(page.width) + frame.x +
                            column) *
                           4];
            std::copy(from, from + 4, to);
        }
    }
}

bool MakeDirectories(std::string const& path) {
    // The search starts at index 1 so a leading slash never yields an empty directory name. Only
    // the prefixes before each slash are made; the final file name is not.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string const directory = path.substr(0, slash);
        struct stat info;
        // Each prefix that stat cannot find is created.
        if (stat(directory.c_str(), &info) != 0 && mkdir(directory.c_str(), 0755) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseDescription(std::string const& text, Description& out, std::string& error) {
    // The result is reset first, so a failed parse does not leave content from an earlier call.
    out = Description();
    Reader reader(out);
    std::istringstream stream(text);
    unsigned number = 0;
    for (std::string line; std::getline(stream, line);) {
        ++number;
        // Dropping a trailing carriage return lets descriptions with CRLF line ends read the same.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!reader.ReadLine(line, error)) {
            // Lines are counted from 1, and the count covers blank and comment lines.
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    // A description without a pack line has an empty name and fails here as well.
    if (out.pack.size() < 5 || out.pack.compare(out.pack.size() - 5, 5, ".anim") != 0) {
        error = "the pack name must end in .anim";
        return false;
    }
    // Parts are created only by part, anchor and anim lines, so a description with only settings
    // is refused.
    if (out.parts.empty()) {
        error = "the pack has no anim";
        return false;
    }
    return true;
}

std::vector<unsigned char> MaskOot(capture::Image const& picture) {
    // Rows are padded to a power of two across and down: a 48×48 picture gives stride 64, 64 rows
    // and 8 bytes a row, so 512 bytes after the 64-byte header.
    unsigned const stride = Pow2(picture.width);
    unsigned const rows = Pow2(picture.height);
    unsigned const rowBytes = ((stride - 1) >> 3) + 1;
    std::vector<unsigned char> out;
    unsigned header[kOotHeaderWords] = {};
    header[1] = picture.width;
    header[2] = picture.height;
    header[3] = stride;
    header[9] = kOotMaskFormat;
    header[10] = kOotHeaderWords * 4;
    for (unsigned const word : header) {
        Put32(out, word);
    }
    std::size_t const data = out.size();
    out.resize(data + static_cast<std::size_t>(rows) * rowBytes, 0);
    for (unsigned y = 0; y < picture.height; ++y) {
        for (unsigned x = 0; x < picture.width; ++x) {
            // A bit is set for each pixel with alpha under 128, lowest bit first within its byte,
            // so x 10 sets bit 2 of byte 1. Padding stays zero.
            if (picture.Pixel(x, y)[3] < 128) {
                out[data + static_cast<std::size_t>(y) * rowBytes + x / 8] |=
                    static_cast<unsigned char>(1u << (x % 8));
            }
        }
    }
    return out;
}

bool BuildPack(Description const& description, PictureLoader const& load, Pack& out,
               std::string& error) {
    out = Pack();
    if (!CheckValues(description, error)) {
        return false;
    }
    // An empty source gives no prefix; otherwise the folder and a slash are prepended to every
    // frame and mask name.
    std::string const source = description.source.empty() ? "" : description.source + "/";
    std::vector<Trimmed> frames;
    std::vector<Point> extents;
    if (!CollectFrames(description, source, load, frames, error) ||
        !Place(frames, description.pageSize, extents, error)) {
        return false;
    }
    std::string const base = PackBase(description.pack);
    File map{base + "_pack.map", {}};
    File anchors{base + "_pack.anc", {}};
    // The map and anchor bytes follow collection order, not placement order, so each entry's index
    // matches the order of first use in DocumentOrder.
    if (!MapAndAnchors(frames, map.bytes, anchors.bytes, error)) {
        return false;
    }
    std::string const anim = AnimText(description, source);
    out.files.push_back(
        File{description.pack, std::vector<unsigned char>(anim.begin(), anim.end())});
    out.files.push_back(std::move(map));
    out.files.push_back(std::move(anchors));
    for (std::size_t page = 0; page < extents.size(); ++page) {
        Page result{base + "_pack" + std::to_string(page) + ".png", {}};
        // A page holding no frame could only come from an empty frame list, and Pow2 of 0 then
        // gives a 1×1 page.
        result.picture.width = Pow2(static_cast<unsigned>(extents[page].x));
        result.picture.height = Pow2(static_cast<unsigned>(extents[page].y));
        result.picture.rgba.assign(
            static_cast<std::size_t>(result.picture.width) * result.picture.height * 4, 0);
        out.pages.push_back(std::move(result));
    }
    for (Trimmed const& frame : frames) {
        Blit(out.pages[frame.page].picture, frame);
    }
    for (Mask const& mask : description.masks) {
        std::string const name = source + mask.frame;
        capture::Image picture;
        // The mask file is loaded as written, while the output is named after the frame, which
        // need not appear in any anim.
        if (name.size() < 4 || !load(mask.file, picture)) {
            error = "cannot read the mask picture " + mask.file;
            return false;
        }
        // The frame name loses its last four characters: "sprites/windmill/still.png" gives
        // "sprites/windmill/still_coll.oot".
        out.files.push_back(File{name.substr(0, name.size() - 4) + "_coll.oot", MaskOot(picture)});
    }
    return true;
}

bool WritePack(Pack const& pack, std::string const& root, std::string& error) {
    // An empty root leaves the paths relative to the working directory.
    std::string const prefix = root.empty() || root.back() == '/' ? root : root + "/";
    for (File const& file : pack.files) {
        std::string const path = prefix + file.path;
        // Byte files are written before the page pictures. Writing stops at the first failure, and
        // files already written stay on disk.
        FILE* const out = MakeDirectories(path) ? std::fopen(path.c_str(), "wb") : nullptr;
        if (out == nullptr) {
            error = "cannot write " + path;
            return false;
        }
        bool const written =
            std::fwrite(file.bytes.data(), 1, file.bytes.size(), out) == file.bytes.size();
        if (std::fclose(out) != 0 || !written) {
            error = "cannot write " + path;
            return false;
        }
    }
    for (Page const& page : pack.pages) {
        std::string const path = prefix + page.path;
        if (!MakeDirectories(path) || !capture::WritePng(path.c_str(), page.picture)) {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

}  // namespace spritepack
