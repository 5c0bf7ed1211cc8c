// Reading a packed archive entry through io::File (1,024-byte blocks into the caller's buffer,
// the archiver's bookkeeping on top) against liblzma decoding the same raw stream straight from
// memory, and loading the directory of large archives. Prints the time ratio and the load times
// after the run.
#include "archive/Archive.h"
#include "io/IO_Archiver.h"
#include "io/IO_File.h"
#include "support/Bytes.h"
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

// Directories of the load benchmark: 10,000 files in 100 directories, and 99,500 in 499, which
// with the root is the format's limit of 100,000 nodes.
struct LoadCase {
    unsigned m_uiFiles;
    unsigned m_uiDirectories;
    char const* m_pName;
};
LoadCase const l_aLoadCases[] = {{10000, 100, "load10000.arc"}, {99500, 499, "load99500.arc"}};
constexpr int kLoadCases = 2;

// An archive of empty entries "NNN/NNNNN.x" (short names: 1 MiB holds them all), listed in the
// packer's order.
std::vector<unsigned char> BuildLoadImage(LoadCase const& load) {
    std::vector<unsigned char> directory;
    char path[64];
    for (unsigned i = 0; i < load.m_uiFiles; ++i) {
        int const n = std::snprintf(path, sizeof(path), "%03u/%05u.x",
                                    i * load.m_uiDirectories / load.m_uiFiles, i);
        directory.insert(directory.end(), path, path + n + 1);
        directory.resize(directory.size() + 8);  // offset 0, size 0
    }
    std::vector<unsigned char> const packed =
        arc::Compress(directory.data(), directory.size(), false);
    support::Bytes image(8);
    support::PutWord(image, 0, static_cast<std::uint32_t>(directory.size()));
    support::PutWord(image, 4, static_cast<std::uint32_t>(packed.size()));
    image.insert(image.end(), packed.begin(), packed.end());
    return image;
}

// The archives in a scratch title, which closes them and removes them at the end of the run.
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
        for (LoadCase const& load : l_aLoadCases) {
            if (!m_title.WriteTitle(load.m_pName, BuildLoadImage(load))) {
                std::abort();
            }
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
    double m_aLoadNs[kLoadCases] = {};
    ~Timings() {
        if (m_fFileNs > 0 && m_fDirectNs > 0) {
            std::printf(
                "ArchiveBench: io::File / direct liblzma time ratio on a %zu-byte packed "
                "entry = %.2f\n",
                kEntrySize, m_fFileNs / m_fDirectNs);
        }
        for (int i = 0; i < kLoadCases; ++i) {
            if (m_aLoadNs[i] > 0) {
                std::printf("ArchiveBench: LoadArc of %u entries in %u directories = %.2f ms\n",
                            l_aLoadCases[i].m_uiFiles, l_aLoadCases[i].m_uiDirectories,
                            m_aLoadNs[i] / 1e6);
            }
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

// The directory's decoding, checking and building; the benchmark's own archive is loaded again
// afterwards for the read benchmarks.
void BM_LoadArchive(benchmark::State& state) {
    GetFixture();
    LoadCase const& load = l_aLoadCases[state.range(0)];
    std::int64_t loads = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!io::Archiver::LoadArc(load.m_pName)) {
            state.SkipWithError("not loaded");
            break;
        }
        ++loads;
    }
    auto const elapsed = std::chrono::steady_clock::now() - start;
    if (loads > 0) {
        // The fastest of repeated runs (--benchmark_repetitions) is reported.
        double const ns = std::chrono::duration<double, std::nano>(elapsed).count() / loads;
        double& best = l_cTimings.m_aLoadNs[state.range(0)];
        best = best > 0 && best < ns ? best : ns;
    }
    state.SetLabel(load.m_pName);
    io::Archiver::LoadArc("data.arc");
}

BENCHMARK(BM_ReadPackedEntryThroughFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadArchive)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeRawStreamDirectly)->Unit(benchmark::kMillisecond);

}  // namespace
