// Reading a packed archive entry through io::File (1,024-byte blocks into the caller's buffer,
// the archiver's bookkeeping on top) against liblzma decoding the same raw stream straight from
// memory. Prints the time ratio after the run.
#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "support/ScratchTitle.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A design-file-like entry: many small elements with attributes, as layouts and zone files.
constexpr std::size_t kEntrySize = 4u << 20;
constexpr std::size_t kReadChunk = 65536;

std::vector<unsigned char> BuildContent() {
    std::vector<unsigned char> out;
    unsigned state = 12345;
    char line[160];
    while (out.size() < kEntrySize) {
        state = state * 1103515245u + 12345u;
        int const n = std::snprintf(
            line, sizeof(line),
            "<hotspot name=\"spot%u\" x=\"%u\" y=\"%u\" icon=\"icon%u.png\" "
            "fact=\"%u\"/>\n",
            state % 5000, (state >> 8) % 320, (state >> 16) % 240, state % 17, state % 900);
        out.insert(out.end(), line, line + n);
    }
    out.resize(kEntrySize);
    return out;
}

// The archive in a scratch title, which closes it and removes it at the end of the run.
struct Fixture {
    support::ScratchTitle m_title{"bench_io"};
    std::vector<unsigned char> m_aContent;
    std::vector<unsigned char> m_aPacked;

    Fixture() {
        m_aContent = BuildContent();
        m_aPacked = arc::Compress(m_aContent.data(), m_aContent.size(), false);
        std::vector<unsigned char> image;
        std::string error;
        if (!arc::BuildArchive({{"xml/design/hotspots.xml", m_aContent}}, image, error)) {
            std::abort();
        }
        if (!m_title.WriteTitle("data.arc", image) || !io::Archiver::LoadArc("data.arc")) {
            std::abort();
        }
    }
};

Fixture& GetFixture() {
    static Fixture s_cFixture;
    return s_cFixture;
}

struct Timings {
    double m_fFileNs = 0;
    double m_fDirectNs = 0;
    ~Timings() {
        if (m_fFileNs > 0 && m_fDirectNs > 0) {
            std::printf(
                "ArchiveBench: io::File / direct liblzma time ratio on a %zu-byte packed "
                "entry = %.2f\n",
                kEntrySize, m_fFileNs / m_fDirectNs);
        }
    }
} l_cTimings;

template <typename ReadOnce>
void Measure(benchmark::State& state, double& nsPerRead, ReadOnce read) {
    std::vector<unsigned char> buffer(kEntrySize);
    std::int64_t reads = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (read(buffer.data()) != kEntrySize) {
            state.SkipWithError("short read");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
        ++reads;
    }
    auto const elapsed = std::chrono::steady_clock::now() - start;
    nsPerRead = std::chrono::duration<double, std::nano>(elapsed).count() / reads;
    state.SetBytesProcessed(reads * static_cast<std::int64_t>(kEntrySize));
}

void BM_ReadPackedEntryThroughFile(benchmark::State& state) {
    GetFixture();
    Measure(state, l_cTimings.m_fFileNs, [](unsigned char* out) {
        io::File* const file =
            io::File::Open("xml/design/hotspots.xml", io::File::kReadBinary, false);
        std::size_t total = 0;
        int n = 0;
        while ((n = file->Read(out + total, kReadChunk, kReadChunk)) > 0) {
            total += static_cast<std::size_t>(n);
        }
        io::File::Close(file);
        return total;
    });
}

void BM_DecodeRawStreamDirectly(benchmark::State& state) {
    Fixture const& fixture = GetFixture();
    Measure(state, l_cTimings.m_fDirectNs, [&fixture](unsigned char* out) {
        lzma_options_lzma options{};
        options.dict_size = io::kLzmaDictionarySize;
        options.lc = io::kLzmaLiteralContextBits;
        options.lp = io::kLzmaLiteralPositionBits;
        options.pb = io::kLzmaPositionBits;
        lzma_filter const filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
        lzma_stream stream = LZMA_STREAM_INIT;
        if (lzma_raw_decoder(&stream, filters) != LZMA_OK) {
            return std::size_t{0};
        }
        stream.next_in = fixture.m_aPacked.data();
        stream.avail_in = fixture.m_aPacked.size();
        stream.next_out = out;
        stream.avail_out = kEntrySize;
        while (stream.avail_out > 0 && lzma_code(&stream, LZMA_RUN) == LZMA_OK) {
        }
        std::size_t const total = kEntrySize - stream.avail_out;
        lzma_end(&stream);
        return total;
    });
}

BENCHMARK(BM_ReadPackedEntryThroughFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRawStreamDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
