// Fuzz target: any bytes as a story script, read by the story dialogue into its sequences and the
// characters it uses. Every sequence must come out with its name and line as texts (empty when
// absent) and at least one frame; a text without a top element reads as no script.
#include "shell/NisDialogState.h"
#include "xml/Document.h"
#include "xml/Element.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    if (size > 0x100000) {
        return 0;
    }
    xml::Document const document(reinterpret_cast<char const*>(data), static_cast<int>(size),
                                 "script.xml");
    xml::Element const* const top =
        document.m_pRoot != nullptr ? document.m_pRoot->IterateChildren(nullptr) : nullptr;
    NisDialogState story(nullptr, "script.xml", "stage.xml");
    story.ReadScript(top);
    if (story.HasScript() != (top != nullptr)) {
        std::fprintf(stderr, "a script was read from no top element, or none from one\n");
        std::abort();
    }
    for (unsigned i = 0; i < story.GetSequenceCount(); ++i) {
        NisDialogState::Sequence const* const sequence = story.GetSequence(i);
        if (sequence == nullptr || sequence->m_sName == nullptr ||
            sequence->m_sDialog == nullptr || sequence->m_uiFrames == 0) {
            std::fprintf(stderr, "sequence %u is incomplete or has no frame\n", i);
            std::abort();
        }
    }
    if (top == nullptr && story.GetSequenceCount() != 0) {
        std::fprintf(stderr, "sequences without a script\n");
        std::abort();
    }
    return 0;
}
