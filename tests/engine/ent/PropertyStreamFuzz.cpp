// Fuzz target of the property streams: any bytes read as a property file, applied to an object,
// written and read back must give the same properties; the object's own values collected,
// written and read back must apply to the same object again. The same stream applied to a view
// tree (a root, a child, a declared animation of every kind, an event) must carry each view,
// animation and event through a property file onto a fresh one unchanged, and the tree written
// as a layout, when the writer refuses nothing, must read back as the same tree. Nothing may
// crash or read past a buffer, whatever types, names and texts the file holds.
#include "PropertyFixture.h"

#include "gui/View.h"
#include "support/ViewFields.h"
#include "vask/DebugCapture.h"
#include "xml/Document.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using gui::Animation;
using gui::View;

constexpr char const* kAnimationTypes[] = {"fade",        "slide", "scale",      "rotate",
                                           "color_blend", "delay", "sprite_anim"};

void Fail(char const* const what, support::Differences const& differences) {
    std::fprintf(stderr, "%s\n", what);
    for (std::string const& line : differences) {
        std::fprintf(stderr, "  %s\n", line.c_str());
    }
    std::abort();
}

// A write that reports success must read back to what was written.
void ExpectRoundTrip(ent::PropertyStream& stream) {
    bool ok = false;
    std::string const text = proptest::WriteStream(stream, ok);
    if (!ok) {
        return;
    }
    proptest::ReadBack const again = proptest::ReadStream(text);
    if (!again.complete || !proptest::SameStreams(stream, *again.stream)) {
        std::abort();
    }
}

void CheckThing(ent::PropertyStream& read) {
    proptest::Thing thing;
    read.Serialize(ent::kPropertyStruct, "thing", &thing, nullptr);
    thing.Serialize(&read);

    ent::PropertyStream collected(ent::PropertyStream::kCollect);
    thing.Serialize(&collected);
    bool ok = false;
    std::string const text = proptest::WriteStream(collected, ok);
    // Every text came from the reader, which cannot give a double quote: nothing is refused.
    proptest::ReadBack const again = proptest::ReadStream(text);
    proptest::Thing copy;
    copy.Serialize(again.stream.get());
    if (!ok || !again.complete || !(copy == thing)) {
        std::abort();
    }
    ExpectRoundTrip(collected);
}

// Loading a layout fires "OnCreate", whose actions change the views after their attributes are
// read; a tree built in code has run none, so only a tree without such a handler compares.
bool AnswersOnCreate(View::RawEvent const& event) {
    char names[View::RawEvent::kTypeSize];
    str::cpy(names, sizeof(names), event.m_sType);
    for (char const* name = std::strtok(names, ","); name != nullptr;
         name = std::strtok(nullptr, ",")) {
        if (std::strcmp(name, View::s_strEvtOnCreate) == 0) {
            return true;
        }
    }
    return false;
}

void CheckTree(ent::PropertyStream& read) {
    View root("root", nullptr);
    View* const child = new View("child", &root);
    root.AddSubview(child);
    root.Serialize(&read);
    child->Serialize(&read);
    for (char const* const type : kAnimationTypes) {
        Animation* const animation = support::NewAnimation(type);
        animation->SetName(type);
        animation->Serialize(&read);
        root.AddLoadedAnimation(animation);
    }
    View::RawEvent* const event = new View::RawEvent{"OnTouch", "call Go"};
    event->Serialize(&read);
    root.m_lRawEvents.PushBack(event);

    for (View* const view : {&root, child}) {
        View fresh("", nullptr);
        support::CopyThroughFile(*view, fresh);
        support::Differences const differences = support::StreamDifferences(*view, fresh);
        if (!differences.empty()) {
            Fail("a view changed through a property file", differences);
        }
    }
    for (unsigned i = 0; Animation* const animation = root.GetLoadedAnimation(i).Get(); ++i) {
        Wug::sptr<Animation> const fresh(support::NewAnimation(animation->GetTypeName()));
        support::CopyThroughFile(*animation, *fresh);
        support::Differences const differences = support::StreamDifferences(*animation, *fresh);
        if (!differences.empty()) {
            Fail("an animation changed through a property file", differences);
        }
    }
    View::RawEvent copy{};
    support::CopyThroughFile(*event, copy);
    if (std::strcmp(copy.m_sType, event->m_sType) != 0 ||
        std::strcmp(copy.m_sDo, event->m_sDo) != 0) {
        Fail("an event changed through a property file", {});
    }

    bool ok = false;
    std::string const text = support::SaveLayout(root, ok);
    xml::Document const document(text.data(), static_cast<int>(text.size()));
    View* const loaded = View::CreateFromDocument(document);
    if (ok && !AnswersOnCreate(*event)) {
        if (loaded == nullptr) {
            Fail("a written layout does not load", {});
        }
        support::Differences const differences = support::LayoutDifferences(root, *loaded);
        if (!differences.empty()) {
            Fail("a written layout read back differently", differences);
        }
    }
    delete loaded;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    static bool s_bStarted = false;
    if (!s_bStarted) {
        s_bStarted = true;
        Halvorin::Vask::SetDebugEcho(false);
        gui::RegisterViewTypes();
    }
    if (size > 64 * 1024) {
        return 0;
    }
    proptest::ReadBack read = proptest::ReadStream(reinterpret_cast<char const*>(data), size);
    ExpectRoundTrip(*read.stream);
    CheckThing(*read.stream);
    CheckTree(*read.stream);
    Halvorin::Vask::ClearDebugCapture();
    return 0;
}
