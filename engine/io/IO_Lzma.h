// Private to the archive's code (IO_Archiver.cpp, IO_Preload.cpp): the state of the open entry
// and of the preload streams, the raw LZMA1 decoder with the archive's fixed properties, and the
// block-wise decoding shared by archive entries and preload streams.
#pragma once

#include "io/IO_Archiver.h"

#include <lzma.h>

#include <cstddef>
#include <cstdint>

namespace io {

// The one open archive entry.
struct tArc {
    unsigned char m_aInput[kPackedBlockSize];
    unsigned m_uiConsumed;  // bytes of m_aInput already decoded
    unsigned m_uiFill;      // bytes in m_aInput
    unsigned m_uiProduced;  // bytes delivered by the current decode
    unsigned m_uiRequested;
    unsigned m_uiNode;
    lzma_stream* m_pDecoder;       // null for a raw entry
    unsigned m_uiPackedRemaining;  // packed bytes not yet read from the archive file
    unsigned m_uiDelivered;        // content bytes handed out so far
    bool m_bEnded;          // the decoder finished, failed or ran dry: it delivers nothing more
    lzma_ret m_eResult;     // the decoder's last word
    unsigned m_uiLastStep;  // bytes of the current read's last decoding step
};

// One preload stream.
struct tMtp {
    char* m_pHeader;      // lines of a type character, a name and a line feed
    unsigned m_uiCursor;  // offset of the next header line
    unsigned m_uiHeaderSize;
    unsigned char m_aInput[kPackedBlockSize];
    unsigned m_uiConsumed;
    unsigned m_uiFill;
    unsigned m_uiProduced;
    unsigned m_uiRequested;
    lzma_stream* m_pDecoder;  // freed once a nested stream line is reached
    File* m_pFile;            // closed once its last packed bytes are read
    unsigned m_uiPackedRemaining;
    unsigned m_uiEntrySize;  // content size of the pending or open entry
    unsigned m_uiEntryRead;  // bytes of the open entry read so far
    bool m_bEnded;
    lzma_ret m_eResult;
    unsigned m_uiLastStep;
};

// The decoder's allocator: blocks on the current heap; running out of memory is the fatal
// assertion of new[].
void* CustomAlloc(void* opaque, std::size_t count, std::size_t size);
void CustomFree(void* opaque, void* block);
extern lzma_allocator const l_cCustomMem;

// A raw LZMA1 decoder whose memory comes from l_cCustomMem; null when liblzma refuses. Told the
// content size, it decodes exactly that many bytes and reports the end of the stream only when
// the stream ends cleanly there, with or without an end marker.
constexpr std::uint64_t kUnknownContentSize = LZMA_VLI_UNKNOWN;
lzma_stream* CreateDecoder(std::uint64_t contentSize = kUnknownContentSize);
void DestroyDecoder(lzma_stream*& decoder);

// Decodes up to length bytes into out for a tArc or tMtp. Packed bytes come from refill
// (unsigned refill(unsigned char* into, unsigned count), returning the bytes it read) in blocks
// of kPackedBlockSize. Stops for good (m_bEnded) when the decoder reports anything but progress:
// the end of the stream, an error, or no input and no output, which is how truncated data ends.
// Records the decoder's last word (m_eResult) and the bytes of the last step that produced any
// (m_uiLastStep).
template <typename State, typename Refill>
unsigned DecodeBlocks(State* state, unsigned const length, void* out, Refill refill) {
    unsigned char* const bytes = static_cast<unsigned char*>(out);
    state->m_uiProduced = 0;
    state->m_uiRequested = length;
    state->m_uiLastStep = 0;
    while (!state->m_bEnded && state->m_uiProduced < state->m_uiRequested) {
        if (state->m_uiConsumed == state->m_uiFill && state->m_uiPackedRemaining > 0) {
            unsigned const remaining = state->m_uiPackedRemaining;
            unsigned const want = remaining < kPackedBlockSize ? remaining : kPackedBlockSize;
            unsigned const got = refill(state->m_aInput, want);
            // A short read means the file ends early: nothing more will come.
            state->m_uiPackedRemaining = got == want ? remaining - want : 0;
            state->m_uiFill = got;
            state->m_uiConsumed = 0;
        }
        lzma_stream* const decoder = state->m_pDecoder;
        if (decoder == nullptr) {
            state->m_bEnded = true;
            break;
        }
        unsigned const available = state->m_uiFill - state->m_uiConsumed;
        unsigned const room = state->m_uiRequested - state->m_uiProduced;
        decoder->next_in = state->m_aInput + state->m_uiConsumed;
        decoder->avail_in = available;
        decoder->next_out = bytes + state->m_uiProduced;
        decoder->avail_out = room;
        lzma_ret const result = lzma_code(decoder, LZMA_RUN);
        unsigned const used = available - static_cast<unsigned>(decoder->avail_in);
        unsigned const made = room - static_cast<unsigned>(decoder->avail_out);
        state->m_uiConsumed += used;
        state->m_uiProduced += made;
        state->m_eResult = result;
        state->m_uiLastStep = made != 0 ? made : state->m_uiLastStep;
        if (result != LZMA_OK || (used == 0 && made == 0)) {
            state->m_bEnded = true;
        }
    }
    return state->m_uiProduced;
}

inline unsigned ReadLittleEndian32(unsigned char const* bytes) {
    return static_cast<unsigned>(bytes[0]) | static_cast<unsigned>(bytes[1]) << 8 |
           static_cast<unsigned>(bytes[2]) << 16 | static_cast<unsigned>(bytes[3]) << 24;
}

}  // namespace io
