// Fuzz target of the XML reader: any bytes must parse without a read past the buffer, a crash
// or a hang. Whatever was built is formatted, read back to the same tree (names, values, order
// and nesting) and formatted again to the same bytes; written to a file by UpdateFile and by the
// streaming writer and read back from it; and every attribute is read by every typed getter.
#include "base/Str.h"
#include "io/IO_File.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"
#include "xml/Document.h"
#include "xml/Writer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void Check(bool const condition) {
    if (!condition) {
        std::abort();
    }
}

// The element after e in document order, or null after the last; depth follows it.
xml::Element const* Next(xml::Element const* e, xml::Element const* root, int& depth) {
    if (e->m_pChild != nullptr) {
        ++depth;
        return e->m_pChild;
    }
    for (; e != root; e = e->m_pParent, --depth) {
        if (e->m_pNext != e->m_pParent->m_pChild) {
            return e->m_pNext;
        }
    }
    return nullptr;
}

bool SameText(char const* a, char const* b) {
    return a == b || (a != nullptr && b != nullptr && std::strcmp(a, b) == 0);
}

bool SameAttributes(xml::Element const* a, xml::Element const* b) {
    xml::Attribute const* x = a->m_pAttribute;
    xml::Attribute const* y = b->m_pAttribute;
    if (x == nullptr || y == nullptr) {
        return x == y;
    }
    do {
        if (!SameText(x->m_pName, y->m_pName) || !SameText(x->m_pValue, y->m_pValue)) {
            return false;
        }
        x = x->m_pNext;
        y = y->m_pNext;
    } while (x != a->m_pAttribute && y != b->m_pAttribute);
    return x == a->m_pAttribute && y == b->m_pAttribute;
}

// Same elements at the same depths, with the same names and attributes, in the same order.
bool SameTree(xml::Document const& a, xml::Document const& b) {
    xml::Element const* x = a.m_pRoot;
    xml::Element const* y = b.m_pRoot;
    int depthX = 0;
    int depthY = 0;
    while (x != nullptr && y != nullptr) {
        if (depthX != depthY || !SameText(x->m_pName, y->m_pName) || !SameAttributes(x, y)) {
            return false;
        }
        x = Next(x, a.m_pRoot, depthX);
        y = Next(y, b.m_pRoot, depthY);
    }
    return x == y;
}

bool Formats(xml::Document const& document, std::string& out) {
    Wug::ExpList<char> text(1024);
    bool const ok = document.Format(text);
    out.assign(text.m_pData != nullptr ? text.m_pData : "", text.m_uiCount);
    return ok;
}

// Lookups and typed getters on every attribute and child name of e.
void ReadAll(xml::Element const* e) {
    if (xml::Attribute const* first = e->m_pAttribute) {
        xml::Attribute const* a = first;
        do {
            if (a->m_pName != nullptr) {
                char const* const name = a->m_pName;
                // The first attribute of that name (ignoring case) answers.
                xml::Attribute const* match = first;
                while (str::icmp(match->m_pName, name) != 0) {
                    match = match->m_pNext;
                }
                Check(e->GetAttribute(name) == match->m_pValue);
                Check(e->GetAttributeStr(name) == match->m_pValue);
                math::Fixed fixed;
                e->GetAttribute(name, &fixed);
                e->GetAttributeInt(name);
                e->GetAttributeUInt(name);
                e->GetAttributeFlt(name);
                e->GetAttributeBool(name);
                e->GetAttributeColor4(name);
                e->GetAttributeColor3(name);
                e->GetAttributeBox(name);
                e->GetAttributeVec3D(name);
                e->GetAttributeVec2D(name);
            }
            a = a->m_pNext;
        } while (a != first);
    }
    e->GetAttributeInt("missing");
    for (xml::Element const* child = e->IterateChildren(nullptr); child != nullptr;
         child = e->IterateChildren(child)) {
        if (child->m_pName != nullptr) {
            xml::Element const* const found = e->FindChild(child->m_pName);
            Check(found != nullptr && str::icmp(found->m_pName, child->m_pName) == 0);
            Check(e->IterateChildren(nullptr, child->m_pName) == found);
        }
    }
}

// e and its children through the streaming writer, which leaves out pairs without a value.
void WriteElement(xml::Writer& writer, xml::Element const* e) {
    xml::Writer::Element pairs{e->m_pName, Wug::List<char const*>(8), Wug::List<char const*>(8)};
    if (xml::Attribute const* first = e->m_pAttribute) {
        xml::Attribute const* a = first;
        do {
            pairs.m_lNames.Add(a->m_pName);
            pairs.m_lValues.Add(a->m_pValue);
            a = a->m_pNext;
        } while (a != first);
    }
    bool const leaf = e->m_pChild == nullptr;
    unsigned const count = pairs.m_lNames.m_uiCount;
    if (count <= 3) {
        char const* const n[3] = {count > 0 ? pairs.m_lNames[0] : nullptr,
                                  count > 1 ? pairs.m_lNames[1] : nullptr,
                                  count > 2 ? pairs.m_lNames[2] : nullptr};
        char const* const v[3] = {count > 0 ? pairs.m_lValues[0] : nullptr,
                                  count > 1 ? pairs.m_lValues[1] : nullptr,
                                  count > 2 ? pairs.m_lValues[2] : nullptr};
        writer.WriteElement(e->m_pName, leaf, n[0], v[0], n[1], v[1], n[2], v[2]);
    } else {
        writer.WriteElement(&pairs, leaf);
    }
    writer.WriteLineBreak();
    for (xml::Element const* child = e->IterateChildren(nullptr); child != nullptr;
         child = e->IterateChildren(child)) {
        WriteElement(writer, child);
    }
    if (!leaf) {
        writer.WriteClosingTag(e->m_pName);
        writer.WriteLineBreak();
    }
}

bool AllValued(xml::Document const& document) {
    int depth = 0;
    for (xml::Element const* e = document.m_pRoot; e != nullptr;
         e = Next(e, document.m_pRoot, depth)) {
        if (xml::Attribute const* first = e->m_pAttribute) {
            xml::Attribute const* a = first;
            do {
                if (a->m_pValue == nullptr) {
                    return false;
                }
                a = a->m_pNext;
            } while (a != first);
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    support::ScratchTitle const& title = support::FuzzTitle("fuzz_xml");
    static bool const s_bFolder = title.WriteTitle("folder/x", "", 0);
    Check(s_bFolder);
    support::ClearCaptured();
    // Missing and null files give the bare root.
    Check(xml::Document("missing.xml", false).m_pRoot->m_pChild == nullptr &&
          xml::Document(static_cast<io::File*>(nullptr)).m_pRoot->m_pChild == nullptr);
    xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size));
    Check(size == 0 || xml::Document::IsWhitespace(static_cast<char>(data[0])) ==
                           (std::strchr("\t\n\r ", data[0]) != nullptr && data[0] != 0));
    int depth = 0;
    for (xml::Element const* e = document.m_pRoot; e != nullptr;
         e = Next(e, document.m_pRoot, depth)) {
        ReadAll(e);
    }

    io::File* const file = io::File::Open("written.xml", io::File::kWriteBinary, false);
    Check(file != nullptr);
    xml::Writer writer(file);
    for (xml::Element const* child = document.m_pRoot->IterateChildren(nullptr); child != nullptr;
         child = document.m_pRoot->IterateChildren(child)) {
        WriteElement(writer, child);
    }
    Check(io::File::Close(file));
    // Only names the reader can read back are written; then the file gives the same tree.
    if (!writer.HasFailed() && AllValued(document)) {
        xml::Document const written("written.xml", false);
        Check(SameTree(document, written));
    }

    std::string text;
    bool const profile = size % 2 != 0;
    if (!Formats(document, text)) {
        // Everything the reader builds from text is representable; only a zero byte, which cuts
        // a name short (even to nothing), may make the write refuse. The old file then stays.
        Check(size != 0 && std::memchr(data, 0, size) != nullptr);
        Check(title.WriteTitle("doc.xml", "old", 3));
        Check(!document.UpdateFile("doc.xml", false));
        xml::Document const old("doc.xml", false);
        Check(old.m_pRoot->m_pChild == nullptr);
        return 0;
    }
    xml::Document const again(text.data(), static_cast<int>(text.size()));
    Check(SameTree(document, again));
    std::string textAgain;
    Check(Formats(again, textAgain) && textAgain == text);

    Check(document.UpdateFile("doc.xml", profile));
    Check(!document.UpdateFile("folder", false));  // a folder cannot be written as a file
    xml::Document const fromFile("doc.xml", profile);
    Check(SameTree(document, fromFile));
    xml::Document const fromOpenFile(io::File::Open("doc.xml", io::File::kReadBinary, profile));
    Check(SameTree(document, fromOpenFile));

    return 0;
}
