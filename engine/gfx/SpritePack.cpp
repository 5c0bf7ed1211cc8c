// Sprite packs: reading the frame map, the anchor file and the .anim description into the
// shared form of a pack, creating its page textures, and unloading packs.
#include "gfx/SpriteManager.h"

#include "base/Debug.h"
#include "base/Str.h"
#include "core/Hash.h"
#include "gfx/Texture.h"
#include "gfx/TextureManager.h"
#include "gfx/Walk.h"
#include "io/IO_File.h"
#include "memory/MEM_Heap.h"
#include "xml/Document.h"

#include <initializer_list>

namespace gfx {

SpriteManager* SpriteManager::m_pInstance = nullptr;

namespace {

using math::Fixed;
using math::Vec2D;

// Each frame map record is twenty bytes, all little-endian: eight 16-bit geometry words in bytes 0
// to 15, a rotated flag at byte 16 and a page number at byte 18.
constexpr unsigned kMapRecordBytes = 20;
// Each anchor entry holds two little-endian signed 16-bit coordinates, x then y.
constexpr unsigned kAnchorEntryBytes = 4;
constexpr int kNameSize = io::File::MAX_FILENAME_LENGTH;

// A null name never matches, so unnamed elements and attributes are skipped rather than compared.
// The match ignores case.
bool Is(char const* const name, char const* const wanted) {
    return name != nullptr && str::icmp(name, wanted) == 0;
}

// Attributes in document order.
template <typename Visit>
void ForEachAttribute(xml::Element const* const element, Visit const& visit) {
    // The attribute list is circular: following m_pNext from the first attribute returns to it,
    // and that return ends the loop.
    xml::Attribute* const first = element->m_pAttribute;
    if (first == nullptr) {
        return;
    }
    xml::Attribute* attribute = first;
    do {
        visit(attribute);
        attribute = attribute->m_pNext;
    } while (attribute != first);
}

// Attributes from the second to the last, then the first: the order in which anim elements,
// part names, default anims and frame sources are read.
template <typename Visit>
void ForEachAttributeFromSecond(xml::Element const* const element, Visit const& visit) {
    xml::Attribute* const first = element->m_pAttribute;
    if (first == nullptr) {
        return;
    }
    // With attributes A, B and C this visits B, C, A. With a single attribute, first->m_pNext is
    // first itself, so it is visited once and the loop returns.
    xml::Attribute* attribute = first->m_pNext;
    for (;;) {
        visit(attribute);
        if (attribute == first) {
            return;
        }
        attribute = attribute->m_pNext;
    }
}

// The value of the first attribute of that name in the second-to-first order, or null.
char const* FirstFromSecond(xml::Element const* const element, char const* const name) {
    // The first match latches, so a later attribute of the same name is ignored even though the
    // walk goes on to the end.
    char const* found = nullptr;
    ForEachAttributeFromSecond(element, [&found, name](xml::Attribute const* const attribute) {
        if (found == nullptr && Is(attribute->m_pName, name)) {
            found = attribute->m_pValue;
        }
    });
    return found;
}

// The pack name less its last four characters (".anim"), followed by suffix.
void PackFileName(char (&out)[kNameSize], char const* const pack, char const* const suffix) {
    int const length = str::len(pack);
    // keep is clamped at zero, so a name of four characters or fewer gives no negative count.
    int const keep = length > 4 ? length - 4 : 0;
    // The count given to str::cpy is capped at the buffer size, so a long pack name is cut before
    // the suffix is appended.
    str::cpy(out, static_cast<unsigned>(keep < kNameSize - 1 ? keep + 1 : kNameSize), pack);
    str::cat(out, kNameSize, suffix);
}

// The whole file in a new[] buffer, or null (size 0) when it cannot be opened.
unsigned char* ReadFile(char const* const name, unsigned& size) {
    // size is cleared first, so a caller sees zero bytes when the open fails.
    size = 0;
    io::File* const file = io::File::Open(name, io::File::kReadBinary, false);
    if (file == nullptr) {
        DebugPrintf("Sprite pack file %s is missing; read as empty\n", name);
        return nullptr;
    }
    int read = 0;
    char* const bytes = file->ReadWholeFile(&read);
    // The file is closed as soon as it is read. The returned buffer belongs to the caller, and
    // Load releases it with delete[].
    io::File::Close(file);
    // A zero or negative read count gives size 0, so the decoders return null with a count of
    // zero.
    size = read > 0 ? static_cast<unsigned>(read) : 0;
    return reinterpret_cast<unsigned char*>(bytes);
}

// The low byte comes first: bytes 0x34, 0x12 give 0x1234.
unsigned Word16(unsigned char const* const p) {
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8);
}

int Signed16(unsigned char const* const p) {
    // The 16-bit value is reinterpreted as two's complement: bytes 0xFF, 0xFF give 65535 as a word
    // and -1 here.
    return static_cast<short>(static_cast<unsigned short>(Word16(p)));
}

// The map records of size bytes; a remainder shorter than a record is ignored.
SpriteManager::tMap* DecodeMap(unsigned char const* const bytes, unsigned const size,
                               unsigned& count) {
    // A 45-byte file gives two records and its last five bytes are ignored. An empty or null
    // buffer gives zero records, so bytes is never read.
    count = size / kMapRecordBytes;
    if (count == 0) {
        return nullptr;
    }
    SpriteManager::tMap* const maps = new SpriteManager::tMap[count];
    for (unsigned k = 0; k < count; ++k) {
        unsigned char const* const record = bytes + k * kMapRecordBytes;
        // The eight words are kept in file order; ReadSourceFrame later spreads them over x, y,
        // width, height and the four trims.
        for (unsigned word = 0; word < 8; ++word) {
            maps[k].m_aGeometry[word] = Word16(record + 2 * word);
        }
        // Any nonzero flag word means the frame is rotated.
        maps[k].m_bRotated = Word16(record + 16) != 0;
        maps[k].m_uiPage = Word16(record + 18);
    }
    return maps;
}

Vec2D* DecodeAnchors(unsigned char const* const bytes, unsigned const size, unsigned& count) {
    // A 10-byte file gives two anchors; the last two bytes are ignored.
    count = size / kAnchorEntryBytes;
    if (count == 0) {
        return nullptr;
    }
    Vec2D* const anchors = new Vec2D[count];
    for (unsigned i = 0; i < count; ++i) {
        unsigned char const* const entry = bytes + i * kAnchorEntryBytes;
        anchors[i] = Vec2D(Signed16(entry), Signed16(entry + 2));
    }
    return anchors;
}

SpriteManager::tPart* NewPart(char const* const name) {
    SpriteManager::tPart* const part = new SpriteManager::tPart;
    part->m_sName = str::dup(name);
    // Every part starts with an unnamed anchor at zero, so anchor 0 always exists. It also makes
    // each new source frame take one more anchor-file entry. FreePart skips it because its name is
    // null.
    part->m_lAnchors.Add(SpriteManager::tAnchor{nullptr, 0, Vec2D::ZERO});
    return part;
}

SpriteManager::tAnim* NewAnim(SpriteManager::tPart* const part) {
    SpriteManager::tAnim* const anim = new SpriteManager::tAnim;
    // Anims of the part named root do not self-destruct by default; anims of any other part do,
    // until a destruct attribute says otherwise.
    anim->m_bDestruct = !Is(part->m_sName, "root");
    part->m_lAnims.Add(anim);
    return anim;
}

void ReadAnimAttributes(SpriteManager::tAnim* const anim, xml::Element const* const element) {
    // Attributes with no value are skipped. The first name attribute in second-to-first order
    // wins, while a later duration, loop, destruct or tag overwrites an earlier one.
    ForEachAttributeFromSecond(element, [anim](xml::Attribute const* const attribute) {
        char const* const value = attribute->m_pValue;
        if (value == nullptr) {
            return;
        }
        char const* const name = attribute->m_pName;
        if (Is(name, "name")) {
            if (anim->m_sName == nullptr) {
                anim->m_sName = str::dup(value);
            }
        } else if (Is(name, "duration")) {
            anim->m_fDuration = str::toFlt(value);
        } else if (Is(name, "loop")) {
            anim->m_bLoop = str::toInt(value) != 0;
        } else if (Is(name, "destruct")) {
            anim->m_bDestruct = str::toInt(value) != 0;
        } else if (Is(name, "tag")) {
            anim->m_iTag = str::toInt(value);
        }
    });
}

void ReadScripts(SpriteManager::tFrame* const frame, xml::Element const* const element) {
    // Only enter and exit children are read. Each script attribute in them adds one event to that
    // list, in document order, and duplicates are kept.
    for (xml::Element* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        Wug::List<SpriteManager::tEvent*>* const list =
            Is(child->m_pName, "enter") ? &frame->m_lEnter
                                        : (Is(child->m_pName, "exit") ? &frame->m_lExit : nullptr);
        if (list == nullptr) {
            continue;
        }
        ForEachAttribute(child, [list](xml::Attribute const* const attribute) {
            if (Is(attribute->m_pName, "script") && attribute->m_pValue != nullptr) {
                list->Add(new SpriteManager::tEvent{str::dup(attribute->m_pValue)});
            }
        });
    }
}

// The slot that holds NAME's frame, or the free slot where it would go.
unsigned* FrameSlot(SpriteManager::tXML const* const pack,
                    SpriteManager::tFrameNames const& names, char const* const name) {
    // The table size is a power of two (64, then doublings), so the mask turns the hash into a
    // slot. Slots hold frame index + 1, which keeps 0 free to mean empty.
    unsigned const mask = names.m_uiSize - 1;
    // Linear probing: with size 64 a hash of 130 starts at slot 2, then tries 3, 4 and so on. The
    // loop ends because AddFrameName keeps the table at most half full.
    for (unsigned slot = Wug::StringToHash(name, 0) & mask;; slot = (slot + 1) & mask) {
        unsigned* const entry = &names.m_pSlots[slot];
        if (*entry == 0 || str::cmp(pack->m_lFrames[*entry - 1]->m_sName, name) == 0) {
            return entry;
        }
    }
}

void ResizeFrameNames(SpriteManager::tXML const* const pack, SpriteManager::tFrameNames& names,
                      unsigned const size) {
    unsigned* const old = names.m_pSlots;
    unsigned const oldSize = names.m_uiSize;
    // The new, zeroed slot array is installed before the old entries are re-inserted, so FrameSlot
    // probes the new table with the new mask.
    names.m_pSlots = new unsigned[size]();
    names.m_uiSize = size;
    for (unsigned i = 0; i < oldSize; ++i) {
        if (old[i] != 0) {
            *FrameSlot(pack, names, pack->m_lFrames[old[i] - 1]->m_sName) = old[i];
        }
    }
    delete[] old;
}

int FindFrame(SpriteManager::tXML const* const pack, SpriteManager::tFrameNames const& names,
              char const* const name) {
    // An empty table is answered at once. Without this check the mask would be computed from size
    // 0 and the probe would read the null slot array.
    if (names.m_uiCount == 0) {
        return -1;
    }
    unsigned const entry = *FrameSlot(pack, names, name);
    // An empty slot holds 0, so a name that is not present returns -1.
    return static_cast<int>(entry) - 1;
}

// Frame FRAME of the pack, just read, has a name no earlier frame has.
void AddFrameName(SpriteManager::tXML const* const pack, SpriteManager::tFrameNames& names,
                  unsigned const frame) {
    // Frames without a name never enter the table, so they cannot be shared by name.
    if (pack->m_lFrames[frame]->m_sName == nullptr) {
        return;
    }
    // The table grows before it would pass half full: at size 64, adding the 33rd name gives 66 >
    // 64, and the table becomes 128 slots.
    if (2 * (names.m_uiCount + 1) > names.m_uiSize) {
        ResizeFrameNames(pack, names, names.m_uiSize == 0 ? 64 : 2 * names.m_uiSize);
    }
    *FrameSlot(pack, names, pack->m_lFrames[frame]->m_sName) = frame + 1;
    ++names.m_uiCount;
}

void AddPage(SpriteManager::tXML* const pack, char const* const path) {
    // Pages past kMaxPages are only logged. Frames that name them are sent to page 0 later by
    // FinishPages.
    if (pack->m_lPages.m_uiCount >= SpriteManager::kMaxPages) {
        DebugPrintf("Sprite pack %s: more than %u pages; %s is not loaded\n", pack->m_sName,
                    SpriteManager::kMaxPages, path);
        return;
    }
    pack->m_lPages.Add(
        SpriteManager::tPack{TextureManager::CreateTexture(path, true, false, false)});
}

void ReadAtlas(SpriteManager::tXML* const pack, xml::Element const* const element) {
    char const* image = nullptr;
    // The last image attribute wins.
    ForEachAttribute(element, [&image](xml::Attribute const* const attribute) {
        if (Is(attribute->m_pName, "image")) {
            image = attribute->m_pValue;
        }
    });
    // An image that is missing or empty falls back to the pack's page-0 file name. Each atlas
    // element adds one page, and once any page exists LoadAnims reads frames as rectangles.
    if (image != nullptr && image[0] != '\0') {
        AddPage(pack, image);
        return;
    }
    char page[kNameSize];
    PackFileName(page, pack->m_sName, "_pack0.png");
    AddPage(pack, page);
}

void ReadBox(SpriteManager::tXML* const pack, xml::Element const* const element) {
    // Only the box edges that are named are overwritten, so several box elements can each set some
    // of the edges.
    ForEachAttribute(element, [pack](xml::Attribute const* const attribute) {
        char const* const value = attribute->m_pValue;
        if (value == nullptr) {
            return;
        }
        Box& box = pack->m_customBox;
        char const* const name = attribute->m_pName;
        Fixed* const field = Is(name, "left")     ? &box.left
                             : Is(name, "top")    ? &box.top
                             : Is(name, "right")  ? &box.right
                             : Is(name, "bottom") ? &box.bottom
                                                  : nullptr;
        if (field != nullptr) {
            *field = str::toFlt(value);
        }
    });
}

void ReadAnchor(SpriteManager::tPart* const part, xml::Element const* const element) {
    char const* const name = element->GetAttribute("name");
    // An anchor named pivot is not added to the part.
    if (Is(name, "pivot")) {
        return;
    }
    SpriteManager::tAnchor anchor{str::dup(name), 0, Vec2D::ZERO};
    char const* const pos = element->GetAttribute("pos");
    // Without pos the anchor stays at zero. Each anchor added raises the number of anchor-file
    // entries that every later source frame of this part takes.
    if (pos != nullptr) {
        str::scan(pos, "%f %f\n", &anchor.m_vPos.x, &anchor.m_vPos.y);
    }
    part->m_lAnchors.Add(anchor);
}

}  // namespace

math::Fixed PlayDuration(math::Fixed const duration) {
    // A zero or negative duration plays as one frame.
    return duration > 0 ? duration : SpriteManager::kOneFrameTime;
}

SpriteManager::SpriteManager()
    : m_lHandles(32), m_uiFirstHandle(1), m_lPacks(32), m_pHeap(mem::g_pCurrentHeap) {}

SpriteManager::~SpriteManager() {
    // Packs are unloaded from the last one back, so Unload's swap with the last pack never moves a
    // pack that is still waiting.
    while (m_lPacks.m_uiCount != 0) {
        Unload(static_cast<int>(m_lPacks.m_uiCount - 1));
    }
}

int SpriteManager::FindPack(char const* const name) const {
    // Linear search. It returns the position of the first pack whose name matches, or -1 if none
    // does.
    for (unsigned i = 0; i < m_lPacks.m_uiCount; ++i) {
        if (str::pcmp(m_lPacks[i]->m_sName, name) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SpriteManager::Load(char const* const name) {
    // A pack that is already loaded is not read again. A missing map or anchor file reads as
    // empty.
    if (name == nullptr || FindPack(name) >= 0) {
        return;
    }
    // Map, anchors, then the description: the order a level's preload stream records.
    char path[kNameSize];
    unsigned mapSize = 0;
    PackFileName(path, name, "_pack.map");
    unsigned char* const map = ReadFile(path, mapSize);
    unsigned anchorSize = 0;
    PackFileName(path, name, "_pack.anc");
    unsigned char* const anchors = ReadFile(path, anchorSize);
    xml::Document const document(name, false);
    LoadPack(name, document, map, mapSize, anchors, anchorSize);
    // LoadPack decodes the raw buffers into arrays of its own, so the file buffers can be released
    // as soon as it returns.
    delete[] map;
    delete[] anchors;
}

void SpriteManager::LoadPack(char const* const name, xml::Document const& document,
                             unsigned char const* const map, unsigned const mapSize,
                             unsigned char const* const anchors, unsigned const anchorSize) {
    if (name == nullptr || FindPack(name) >= 0) {
        return;
    }
    // The decoded map, the anchors and the frame-name table last only for this load; frames are
    // shared by source name only within one pack.
    tPackData data{};
    tMap* const maps = DecodeMap(map, mapSize, data.m_uiMapCount);
    Vec2D* const offsets = DecodeAnchors(anchors, anchorSize, data.m_uiAnchorCount);
    data.m_pMaps = maps;
    data.m_pAnchors = offsets;
    tFrameNames names{nullptr, 0, 0};
    data.m_pNames = &names;

    tXML* const pack = new tXML;
    pack->m_sName = str::dup(name);
    unsigned highestPage = 0;
    unsigned anchorsUsed = 0;
    char* defaultName = nullptr;
    if (document.m_pRoot != nullptr) {
        // A document without a root still yields a registered pack with no parts or frames.
        ReadElements(pack, document.m_pRoot, -1, data, highestPage, anchorsUsed, defaultName);
    }
    // Defaults are resolved once every part and anim is read, because a default element may come
    // before the anims it names.
    ResolveDefaults(pack, defaultName);
    delete[] defaultName;
    delete[] names.m_pSlots;
    delete[] maps;
    delete[] offsets;
    // Pages are made last, since highestPage is only known once every frame is read.
    FinishPages(pack, highestPage);
    // The pack is registered only once it is complete.
    m_lPacks.Add(pack);
}

void SpriteManager::ReadElements(tXML* const pack, xml::Element* const parent, int const part,
                                 tPackData const& data, unsigned& highestPage,
                                 unsigned& anchorsUsed, char*& defaultName) {
    // part is -1 at the document's top level and a part index inside a part element.
    for (xml::Element* element = parent->IterateChildren(nullptr); element != nullptr;
         element = parent->IterateChildren(element)) {
        char const* const name = element->m_pName;
        if (Is(name, "anim") || Is(name, "image")) {
            // At the top level, anims go to the root part, which is created on first use.
            LoadAnims(pack, element, CreatePart(pack, part), data, highestPage, anchorsUsed);
        } else if (Is(name, "default")) {
            char const* const anim = FirstFromSecond(element, "anim");
            // The first default with an anim name anywhere in the tree wins, including one nested
            // inside a part.
            if (defaultName == nullptr && anim != nullptr) {
                defaultName = str::dup(anim);
            }
        } else if (Is(name, "part")) {
            // Parts nest one level only; a part inside a part is skipped along with its contents.
            if (part != -1) {
                continue;
            }
            char const* const partName = FirstFromSecond(element, "name");
            if (partName == nullptr) {
                DebugPrintf("Sprite pack %s: a part without a name is ignored\n", pack->m_sName);
                continue;
            }
            pack->m_lParts.Add(NewPart(partName));
            // The new part's children are read with its index, so their anims and anchors go to
            // it.
            ReadElements(pack, element, static_cast<int>(pack->m_lParts.m_uiCount - 1), data,
                         highestPage, anchorsUsed, defaultName);
        } else if (Is(name, "anchor")) {
            ReadAnchor(pack->m_lParts[CreatePart(pack, part)], element);
        } else if (Is(name, "atlas")) {
            ReadAtlas(pack, element);
        } else if (Is(name, "box")) {
            ReadBox(pack, element);
        }
    }
}

unsigned SpriteManager::CreatePart(tXML* const pack, int const part) {
    // A part index is returned unchanged. At the top level the first part named root (any case) is
    // reused or appended.
    if (part != -1) {
        return static_cast<unsigned>(part);
    }
    for (unsigned i = 0; i < pack->m_lParts.m_uiCount; ++i) {
        if (Is(pack->m_lParts[i]->m_sName, "root")) {
            return i;
        }
    }
    pack->m_lParts.Add(NewPart("root"));
    return pack->m_lParts.m_uiCount - 1;
}

void SpriteManager::LoadAnims(tXML* const pack, xml::Element* const element, unsigned const part,
                              tPackData const& data, unsigned& highestPage, unsigned& anchorsUsed) {
    tPart* const owner = pack->m_lParts[part];
    tAnim* anim = nullptr;
    // An element with attributes starts a new anim.
    if (element->m_pAttribute != nullptr) {
        anim = NewAnim(owner);
        ReadAnimAttributes(anim, element);
    } else if (owner->m_lAnims.m_uiCount != 0) {
        // Frames of an element without attributes continue the part's last anim.
        anim = owner->m_lAnims[owner->m_lAnims.m_uiCount - 1];
    } else {
        // The first frames of a part with no attributes still get a fresh anim with default
        // settings.
        DebugPrintf(
            "Sprite pack %s: the first anim of part %s has no attributes; it plays "
            "as anim 0 with the default settings\n",
            pack->m_sName, owner->m_sName);
        anim = NewAnim(owner);
    }
    for (xml::Element* child = element->IterateChildren(nullptr); child != nullptr;
         child = element->IterateChildren(child)) {
        if (!Is(child->m_pName, "frame") || child->m_pAttribute == nullptr) {
            continue;
        }
        // The mode depends on whether an atlas element came earlier in the document: pages already
        // exist only then.
        if (pack->m_lPages.m_uiCount != 0) {
            ReadRectangleFrame(pack, anim, child);
        } else {
            ReadSourceFrame(pack, anim, child, part, data, highestPage, anchorsUsed);
        }
    }
    // The walk data is re-checked after each element, since an attribute-less element may add
    // frames to an anim that had one.
    UpdateWalk(anim, pack);
}

void SpriteManager::ReadRectangleFrame(tXML* const pack, tAnim* const anim,
                                       xml::Element* const element) {
    tFrame* const frame = new tFrame;
    // Right and bottom are read against the left and top read so far.
    ForEachAttribute(element, [frame](xml::Attribute const* const attribute) {
        char const* const value = attribute->m_pValue;
        if (value == nullptr) {
            return;
        }
        char const* const name = attribute->m_pName;
        if (Is(name, "left")) {
            frame->m_iX = str::toInt(value);
        } else if (Is(name, "top")) {
            frame->m_iY = str::toInt(value);
        } else if (Is(name, "right")) {
            frame->m_iWidth = math::WrappingSub(str::toInt(value), frame->m_iX);
        } else if (Is(name, "bottom")) {
            frame->m_iHeight = math::WrappingSub(str::toInt(value), frame->m_iY);
        }
    });
    // A rectangle frame gets a single anchor at its centre, whatever anchors the part has: width
    // 32, height 20 gives (16, 10).
    frame->m_lAnchors.Add(Vec2D(Fixed(frame->m_iWidth) / 2, Fixed(frame->m_iHeight) / 2));
    anim->m_lFrames.Add(pack->m_lFrames.m_uiCount);
    pack->m_lFrames.Add(frame);
}

void SpriteManager::ReadSourceFrame(tXML* const pack, tAnim* const anim,
                                    xml::Element* const element, unsigned const part,
                                    tPackData const& data, unsigned& highestPage,
                                    unsigned& anchorsUsed) {
    char const* const source = FirstFromSecond(element, "src");
    // A frame without a src adds nothing.
    if (source == nullptr) {
        return;
    }
    int const shared = FindFrame(pack, *data.m_pNames, source);
    // A source already read in this pack reuses that frame's index, without taking a map record or
    // any anchors.
    if (shared >= 0) {
        anim->m_lFrames.Add(static_cast<unsigned>(shared));
        return;
    }
    tFrame* const frame = new tFrame;
    frame->m_sName = str::dup(source);
    // The nth distinct source takes map record n, so the map's record order must follow the order
    // of first appearance in the document.
    unsigned const number = pack->m_lFrames.m_uiCount;
    if (number < data.m_uiMapCount) {
        tMap const& map = data.m_pMaps[number];
        int* const fields[8] = {&frame->m_iX,       &frame->m_iY,         &frame->m_iWidth,
                                &frame->m_iHeight,  &frame->m_iLeftTrim,  &frame->m_iRightTrim,
                                &frame->m_iTopTrim, &frame->m_iBottomTrim};
        for (unsigned word = 0; word < 8; ++word) {
            *fields[word] = static_cast<int>(map.m_aGeometry[word]);
        }
        frame->m_bRotated = map.m_bRotated;
        frame->m_uiPage = map.m_uiPage;
        // An out-of-range page number falls back to page 0 before it can raise highestPage.
        if (frame->m_uiPage >= kMaxPages) {
            DebugPrintf("Sprite pack %s: frame %s names page %u; page 0 is used\n", pack->m_sName,
                        source, frame->m_uiPage);
            frame->m_uiPage = 0;
        }
    } else {
        DebugPrintf("Sprite pack %s: the frame map has no record %u for %s; read as zero\n",
                    pack->m_sName, number, source);
    }
    if (frame->m_uiPage > highestPage) {
        highestPage = frame->m_uiPage;
    }
    unsigned const anchors = pack->m_lParts[part]->m_lAnchors.m_uiCount;
    // anchorsUsed is one counter for the whole pack. A part with the zero anchor and two named
    // anchors takes entries 0 to 2 for its first new frame and 3 to 5 for the next.
    if (anchorsUsed + anchors > data.m_uiAnchorCount) {
        DebugPrintf(
            "Sprite pack %s: the anchor file ends before the anchors of frame %s; they "
            "are read as zero\n",
            pack->m_sName, source);
    }
    for (unsigned i = 0; i < anchors; ++i) {
        // Once the anchor file runs out, the remaining anchors are zero and the counter stops
        // advancing.
        bool const present = anchorsUsed < data.m_uiAnchorCount;
        frame->m_lAnchors.Add(present ? data.m_pAnchors[anchorsUsed++] : Vec2D::ZERO);
    }
    anim->m_lFrames.Add(number);
    // The frame is pushed before its name is added, because AddFrameName reads it through
    // pack->m_lFrames.
    pack->m_lFrames.Add(frame);
    AddFrameName(pack, *data.m_pNames, number);
    ReadScripts(frame, element);
}

void SpriteManager::UpdateWalk(tAnim* const anim, tXML const* const pack) {
    tFrame const* const single =
        anim->m_lFrames.m_uiCount == 1 ? pack->m_lFrames[anim->m_lFrames[0]] : nullptr;
    // A rectangle frame has no name, so its length is 0 and it gets no walk data.
    int const length = single != nullptr ? str::len(single->m_sName) : 0;
    if (length < 4) {
        // More or fewer frames, a rectangle frame, or a name with no extension to replace.
        delete anim->m_pWalk;
        anim->m_pWalk = nullptr;
        return;
    }
    // An existing walk is kept, so a file is loaded once per anim.
    if (anim->m_pWalk != nullptr) {
        return;
    }
    char path[kNameSize];
    // The name's last four characters are replaced: a frame named door.png looks for
    // door_coll.oot.
    str::cpy(path, static_cast<unsigned>(length - 4 < kNameSize - 1 ? length - 3 : kNameSize),
             single->m_sName);
    str::cat(path, kNameSize, "_coll.oot");
    // A missing collision file is not an error; the anim simply has no walk.
    if (io::File::Exists(path, false)) {
        anim->m_pWalk = new Walk(path);
    }
}

void SpriteManager::ResolveDefaults(tXML* const pack, char const* const defaultName) {
    // Every part gets its default reset to anim 0, and the one default name is then looked up in
    // each part separately.
    for (unsigned p = 0; p < pack->m_lParts.m_uiCount; ++p) {
        tPart* const part = pack->m_lParts[p];
        part->m_uiDefaultAnim = 0;
        if (defaultName == nullptr) {
            continue;
        }
        bool found = false;
        // The first anim whose name matches without regard to case wins. Anims without a name are
        // skipped.
        for (unsigned a = 0; a < part->m_lAnims.m_uiCount && !found; ++a) {
            if (part->m_lAnims[a]->m_sName != nullptr &&
                str::icmp(part->m_lAnims[a]->m_sName, defaultName) == 0) {
                part->m_uiDefaultAnim = a;
                found = true;
            }
        }
        if (!found) {
            DebugPrintf("Sprite pack %s: part %s has no anim %s; it starts with anim 0\n",
                        pack->m_sName, part->m_sName, defaultName);
        }
    }
}

void SpriteManager::FinishPages(tXML* const pack, unsigned const highestPage) {
    // With no atlas, pages _pack0 to _pack<highestPage> are loaded: a highest page of 2 gives
    // three pages. Page 0 is loaded even if the pack has no frames.
    if (pack->m_lPages.m_uiCount == 0) {
        char suffix[32];
        char path[kNameSize];
        for (unsigned page = 0; page <= highestPage; ++page) {
            str::print(suffix, sizeof(suffix), "_pack%u.png", page);
            PackFileName(path, pack->m_sName, suffix);
            AddPage(pack, path);
        }
    }
    // Frames read from the map before an atlas element name pages the atlas did not add.
    for (unsigned i = 0; i < pack->m_lFrames.m_uiCount; ++i) {
        tFrame* const frame = pack->m_lFrames[i];
        // Pages refused by AddPage leave frames naming pages past the end; those frames fall back
        // to page 0 here.
        if (frame->m_uiPage >= pack->m_lPages.m_uiCount) {
            DebugPrintf("Sprite pack %s: frame %s names page %u of %u; page 0 is used\n",
                        pack->m_sName, frame->m_sName, frame->m_uiPage, pack->m_lPages.m_uiCount);
            frame->m_uiPage = 0;
        }
    }
}

void SpriteManager::FreeFrame(tFrame* const frame) {
    delete[] frame->m_sName;
    // Each event owns its script string, which is freed before the event itself.
    for (Wug::List<tEvent*>* const list : {&frame->m_lEnter, &frame->m_lExit}) {
        for (unsigned i = 0; i < list->m_uiCount; ++i) {
            delete[](*list)[i]->m_sScript;
            delete (*list)[i];
        }
    }
    delete frame;
}

void SpriteManager::FreePart(tPart* const part) {
    // Anims hold frame indices, not frames, so frames are freed once by FreePack and not here.
    for (unsigned a = 0; a < part->m_lAnims.m_uiCount; ++a) {
        tAnim* const anim = part->m_lAnims[a];
        delete[] anim->m_sName;
        delete anim->m_pWalk;
        delete anim;
    }
    // This starts at 1 because anchor 0 is the unnamed one added by NewPart.
    for (unsigned i = 1; i < part->m_lAnchors.m_uiCount; ++i) {
        delete[] part->m_lAnchors[i].m_sName;
    }
    delete[] part->m_sName;
    delete part;
}

void SpriteManager::FreePack(tXML* const pack) {
    delete[] pack->m_sName;
    for (unsigned p = 0; p < pack->m_lParts.m_uiCount; ++p) {
        FreePart(pack->m_lParts[p]);
    }
    // Frames belong to the pack, so a frame shared by several anims is freed exactly once.
    for (unsigned f = 0; f < pack->m_lFrames.m_uiCount; ++f) {
        FreeFrame(pack->m_lFrames[f]);
    }
    for (unsigned i = 0; i < pack->m_lPages.m_uiCount; ++i) {
        // Each page texture made by AddPage is handed back to TextureManager.
        TextureManager::ReleaseTexture(pack->m_lPages[i].m_pTexture);
    }
    delete pack;
}

void SpriteManager::Unload(int const index) {
    if (index < 0 || static_cast<unsigned>(index) >= m_lPacks.m_uiCount) {
        return;
    }
    // Destroying may drop the table's leading free entries, so the same position is looked at
    // again after each destruction.
    for (unsigned i = 0; i < m_lHandles.m_uiCount;) {
        // Each handle whose pack is being unloaded is destroyed first, so none is left naming a
        // freed pack.
        if (m_lHandles[i].m_iPack == index) {
            Destroy(i + m_uiFirstHandle);
        } else {
            ++i;
        }
    }
    FreePack(m_lPacks[static_cast<unsigned>(index)]);
    int const last = static_cast<int>(m_lPacks.m_uiCount - 1);
    // The last pack fills the hole. If index is the last pack, this copies it onto itself and the
    // renumbering loop below changes nothing.
    m_lPacks[static_cast<unsigned>(index)] = m_lPacks[static_cast<unsigned>(last)];
    --m_lPacks.m_uiCount;
    for (unsigned i = 0; i < m_lHandles.m_uiCount; ++i) {
        // Handles of the moved pack follow it: after unloading pack 1 of four, handles naming pack
        // 3 are set to 1.
        if (m_lHandles[i].m_iPack == last) {
            m_lHandles[i].m_iPack = index;
        }
    }
}

void SpriteManager::Unload(char const* const name, bool) {
    for (unsigned i = 0; i < m_lPacks.m_uiCount; ++i) {
        // This comparison is exact and case-sensitive. A null name unloads nothing, and the flag
        // is not used.
        if (name != nullptr && str::cmp(m_lPacks[i]->m_sName, name) == 0) {
            Unload(static_cast<int>(i));
            return;
        }
    }
}

void SpriteManager::UnloadUninstantiated() {
    // The walk runs downward so the swap in Unload only brings an already-checked pack into
    // position i. The i-- > 0 form also handles an empty list.
    for (unsigned i = m_lPacks.m_uiCount; i-- > 0;) {
        // Packs with no instances are unloaded.
        if (m_lPacks[i]->m_lInstances.m_uiCount == 0) {
            Unload(static_cast<int>(i));
        }
    }
}

}  // namespace gfx
