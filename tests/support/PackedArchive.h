// A data.arc holding one LZMA-packed entry, made without the packer and cheap enough to make per
// fuzz input: the packer's 512 KiB dictionary costs the sanitizers a large mapping per call,
// while this encoder's dictionary is 4 KiB (which the archive's decoder reads all the same).
// The entry's content size may claim more bytes than its packed data decodes to, which is how
// a damaged archive cuts a file short.
#pragma once

#include "support/Files.h"

#include <string>

namespace support {

// A raw LZMA1 stream of the archive's properties (lc 3, lp 0, pb 2) with an end marker.
Bytes PackSmall(void const* data, std::size_t size);

// The archive image: the packed directory naming path with declaredSize, then the entry's
// packed bytes. The reader takes the entry as packed only while its packed bytes are fewer
// than declaredSize; otherwise it reads them raw.
Bytes PackedEntryArchive(std::string const& path, void const* data, std::size_t size,
                         unsigned declaredSize);

}  // namespace support
