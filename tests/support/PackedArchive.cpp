// Archive images with one packed entry, through liblzma's raw LZMA1 encoder.
#include "support/PackedArchive.h"

#include <lzma.h>

#include <cstdlib>

namespace support {

namespace {

// Writes value as four bytes, lowest first: 0x01020304 becomes 04 03 02 01.
void PutWord(Bytes& out, unsigned const value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

}  // namespace

// Aborts rather than returning an error if liblzma refuses the options or fails to encode.
Bytes PackSmall(void const* data, std::size_t const size) {
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, 0) != 0) {
        std::abort();
    }
    // Preset 0 is only the starting point: the dictionary drops to liblzma's minimum, and lc, lp
    // and pb are set to the archive's own values.
    options.dict_size = LZMA_DICT_SIZE_MIN;
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    lzma_filter const filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) {
        std::abort();
    }
    Bytes out(size + size / 2 + 64);
    stream.next_in = static_cast<unsigned char const*>(data);
    stream.avail_in = size;
    stream.next_out = out.data();
    stream.avail_out = out.size();
    lzma_ret result = LZMA_OK;
    // With LZMA_FINISH, LZMA_OK means the output filled up before the end marker, so the buffer
    // doubles and encoding resumes after the bytes already written.
    while ((result = lzma_code(&stream, LZMA_FINISH)) == LZMA_OK) {
        std::size_t const used = out.size();
        out.resize(used * 2);
        stream.next_out = out.data() + used;
        stream.avail_out = out.size() - used;
    }
    if (result != LZMA_STREAM_END) {
        std::abort();
    }
    // total_out trims the spare capacity, leaving exactly the encoded stream.
    out.resize(stream.total_out);
    lzma_end(&stream);
    return out;
}

// Lays out the size of the unpacked directory, the size of the packed directory, the packed
// directory, then the packed entry. For path "a.txt" the directory is 5 + 1 + 4 + 4 = 14 bytes.
Bytes PackedEntryArchive(std::string const& path, void const* data, std::size_t const size,
                         unsigned const declaredSize) {
    Bytes directory(path.begin(), path.end());
    directory.push_back(0);
    PutWord(directory, 0);  // offset in the data area
    PutWord(directory, declaredSize);
    Bytes const packedDirectory = PackSmall(directory.data(), directory.size());
    Bytes const packedEntry = PackSmall(data, size);
    Bytes out;
    PutWord(out, static_cast<unsigned>(directory.size()));
    PutWord(out, static_cast<unsigned>(packedDirectory.size()));
    out.insert(out.end(), packedDirectory.begin(), packedDirectory.end());
    out.insert(out.end(), packedEntry.begin(), packedEntry.end());
    return out;
}

}  // namespace support
