// Fuzz target of the layout writer: any bytes read as a view layout, the tree written back and
// read again. A write that refuses nothing must give the same tree in every field the writer
// covers, and the same text written again (which covers the widgets' own attributes); a refused
// one must still read, and the tree copied view by view through property files must give fresh
// views the same fields where every value fits in a property. Of a layout with an "OnCreate"
// handler the written tree is only read, not compared, since its actions change the views after the
// attributes are read, once in the first tree and twice in the second.
#include "ent/Property.h"
#include "gui/View.h"
#include "support/ViewFields.h"
#include "support/XmlElements.h"
#include "vask/DebugCapture.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using gui::View;

bool AnswersOnCreate(View const& view) {
    for (unsigned i = 0; View::RawEvent const* const event = view.GetRawEvent(i); ++i) {
        char names[View::RawEvent::kTypeSize];
        std::strncpy(names, event->m_sType, sizeof(names));
        names[sizeof(names) - 1] = '\0';
        for (char const* name = std::strtok(names, ","); name != nullptr;
             name = std::strtok(nullptr, ",")) {
            if (std::strcmp(name, View::s_strEvtOnCreate) == 0) {
                return true;
            }
        }
    }
    for (unsigned i = 0; View const* const child = view.GetChild(i); ++i) {
        if (AnswersOnCreate(*child)) {
            return true;
        }
    }
    return false;
}

// Property texts hold kTextSize - 1 characters: a longer value (a name, a text, a path) reaches
// its property cut, so the copy through property files cannot match. The values are compared
// as written, entities undecoded, which errs towards leaving a tree out.
bool FitsInProperties(xml::Element const* const root) {
    bool fits = true;
    support::ForEachElement(root, [&fits](xml::Element const* const element) {
        xml::Attribute const* const first = element->m_pAttribute;
        for (xml::Attribute const* attribute = first; attribute != nullptr && fits;
             attribute = attribute->m_pNext != first ? attribute->m_pNext : nullptr) {
            fits = attribute->m_pValue == nullptr ||
                   std::strlen(attribute->m_pValue) < ent::Property::kTextSize - 1;
        }
        return fits;
    });
    return fits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = true;
        Halvorin::Vask::SetDebugEcho(false);
        gui::RegisterViewTypes();
    }
    xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size));
    View* const original = View::CreateFromDocument(document);
    if (original == nullptr) {
        return 0;
    }
    bool ok = false;
    std::string const text = support::SaveLayout(*original, ok);
    xml::Document const written(text.data(), static_cast<int>(text.size()));
    View* const copy = View::CreateFromDocument(written);
    if (copy == nullptr) {
        std::fprintf(stderr, "a written layout does not load\n");
        std::abort();
    }
    if (ok && !AnswersOnCreate(*original)) {
        support::Differences const differences = support::LayoutDifferences(*original, *copy);
        if (!differences.empty()) {
            std::fprintf(stderr, "a written layout read back differently:\n");
            for (std::string const& line : differences) {
                std::fprintf(stderr, "  %s\n", line.c_str());
            }
            std::abort();
        }
        // What the widgets write of their own reads back to the same text.
        bool again = false;
        if (support::SaveLayout(*copy, again) != text || !again) {
            std::fprintf(stderr, "a written layout writes differently:\n%s\n", text.c_str());
            std::abort();
        }
    }
    // The tree copied view by view through property files, as the editor copies views:
    // fresh views of the same types get the same fields and properties.
    bool streamed = false;
    View* const fresh = support::CopyThroughStreams(*original, streamed);
    support::Differences const streamDifferences =
        support::StreamTreeDifferences(*original, *fresh);
    delete fresh;
    if (streamed && !streamDifferences.empty() && FitsInProperties(document.m_pRoot)) {
        std::fprintf(stderr, "a layout copied through property files differs:\n");
        for (std::string const& line : streamDifferences) {
            std::fprintf(stderr, "  %s\n", line.c_str());
        }
        std::abort();
    }
    delete copy;
    delete original;
    Halvorin::Vask::ClearDebugCapture();
    return 0;
}
