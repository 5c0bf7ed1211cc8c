// The XML reader against pugixml on design-file-like documents (many small elements with a
// handful of attributes each, as in layouts and mission files). Prints the time ratios at exit,
// from parses that the readers take in turn.
// Both readers parse from resident memory: our heap's storage is faulted in before timing, and
// the C library is told to keep what pugixml frees instead of returning it to the kernel, which
// it otherwise does after every parse of the large document (pugixml's copy of the text is
// larger than the default mmap threshold), so that each parse would fault every page again.
#include "memory/MEM_Heap.h"
#include "xml/Document.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

// A screen layout: views with images, text boxes and touch events.
std::string BuildLayout(int const views) {
    std::string text = "<?xml version=\"1.0\"?>\n<view name=\"screen\" rect=\"0 0 320 240\">\n";
    char line[512];
    for (int i = 0; i < views; ++i) {
        std::snprintf(
            line, sizeof(line),
            "\t<view name=\"panel%d\" rect=\"%d %d %d %d\" visible=\"true\">\n"
            "\t\t<image name=\"icon%d\" image=\"Menu/#LANGUAGE/icon%d.png\" pos=\"%d, %d\" "
            "color=\"255 255 255 200\" anchor=\"0.5 0.5\"/>\n"
            "\t\t<textbox name=\"label%d\" text=\"MENU_LABEL_%d\" font=\"Font/main\" "
            "align=\"center\" rect=\"0 40 96 60\"/>\n"
            "\t\t<event name=\"tap\"><action type=\"call\" function=\"OnTap\" "
            "param=\"%d\"/></event>\n"
            "\t</view>\n",
            i, i % 3 * 100, i / 3 * 60, 96, 56, i, i, i * 7 % 320, i * 13 % 240, i, i, i);
        text += line;
    }
    return text + "</view>\n";
}

// A mission design file: missions with their events and rewards.
std::string BuildDesign(int const missions) {
    std::string text = "<missions version=\"3\">\n";
    char line[640];
    for (int i = 0; i < missions; ++i) {
        std::snprintf(line, sizeof(line),
                      "\t<mission id=\"%d\" zone=\"zone%d\" group=\"%d\" points=\"%d\" "
                      "icon=\"Icons/mission%d.png\">\n"
                      "\t\t<event type=\"briefing\" character=\"guide%d\" text=\"M%d_INTRO\" "
                      "pos=\"12.5 40\"/>\n"
                      "\t\t<event type=\"goto\" target=\"hotspot%d\" time=\"30\"/>\n"
                      "\t\t<event type=\"quiz\" game=\"dragmatch\" level=\"%d\" questions=\"5\"/>\n"
                      "\t\t<reward badge=\"badge%d\" cards=\"3\" coins=\"150\"/>\n"
                      "\t</mission>\n",
                      i, i % 24, i % 6, 100 + i, i, i % 2, i, i, i % 4, i % 40);
        text += line;
    }
    return text + "</missions>\n";
}

struct Corpus {
    char const* m_pName;
    std::string m_sText;
};

Corpus const& GetCorpus(int const index) {
    static Corpus const s_aCorpus[] = {
        {"layout (20 views)", BuildLayout(20)},
        {"design (500 missions)", BuildDesign(500)},
        {"design (5000 missions)", BuildDesign(5000)},
    };
    return s_aCorpus[index];
}

constexpr int kCorpusCount = 3;
constexpr unsigned kHeapSize = 64 * 1024 * 1024;

// Blocks up to the largest mmap threshold the C library accepts come from its heap, and its
// heap is not trimmed: pugixml's pages and text copy stay mapped between parses.
void KeepFreedMemoryResident() {
    static bool const s_bDone = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) != 0 &&
                                mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) != 0;
    if (!s_bDone) {
        std::fprintf(stderr, "XmlBench: mallopt refused, pugixml refaults its memory\n");
    }
}

// Our heap over faulted-in storage, current while it lives, as on the device.
class BenchHeap {
public:
    BenchHeap() : m_pStorage(static_cast<unsigned char*>(std::malloc(kHeapSize))) {
        std::memset(m_pStorage, 0, kHeapSize);
        m_pHeap = new (m_aObject) mem::Heap(m_pStorage, kHeapSize);
        mem::PushHeap(m_pHeap);
    }
    ~BenchHeap() {
        mem::PopHeap();
        m_pHeap->~Heap();
        std::free(m_pStorage);
    }
    BenchHeap(BenchHeap const&) = delete;
    BenchHeap& operator=(BenchHeap const&) = delete;

private:
    unsigned char* m_pStorage;
    alignas(mem::Heap) unsigned char m_aObject[sizeof(mem::Heap)];
    mem::Heap* m_pHeap;
};

// The readers: 0 ours, 1 pugixml with its default options, 2 with its minimal ones.
constexpr int kReaders = 3;
void ParseWith(int const reader, std::string const& text) {
    if (reader == 0) {
        xml::Document const document(text.data(), static_cast<int>(text.size()));
        benchmark::DoNotOptimize(document.m_pRoot->m_pChild);
        return;
    }
    pugi::xml_document document;
    unsigned const options = reader == 1 ? pugi::parse_default : pugi::parse_minimal;
    benchmark::DoNotOptimize(document.load_buffer(text.data(), text.size(), options).status);
}

// Under callgrind, --toggle-collect='*CountedParse*' takes exactly the parses (construction to
// destruction): the runs of BM_Parse with a fixed count of kCountedParses iterations give one
// parse's instructions as the total over that count.
constexpr int kCountedParses = 10;

[[gnu::noinline]] void CountedParse(int const reader, std::string const& text) {
    ParseWith(reader, text);
}

// Nanoseconds per parse in the fastest block: [document][reader], from the side-by-side
// benchmark.
double l_aFastest[kCorpusCount][kReaders];

struct Report {
    ~Report() {
        std::printf(
            "\nXmlBench: time ratio of xml::Document to pugixml per parse (fastest of the "
            "blocks of parses taken in turn)\n");
        std::printf("%-24s %12s %14s %14s\n", "document", "bytes", "/ pugi default",
                    "/ pugi minimal");
        for (int i = 0; i < kCorpusCount; ++i) {
            double const* const fastest = l_aFastest[i];
            if (fastest[0] > 0 && fastest[1] > 0 && fastest[2] > 0) {
                std::printf("%-24s %12zu %14.2f %14.2f\n", GetCorpus(i).m_pName,
                            GetCorpus(i).m_sText.size(), fastest[0] / fastest[1],
                            fastest[0] / fastest[2]);
            }
        }
    }
} l_cReport;

// Each reader on its own: its throughput.
void BM_Parse(benchmark::State& state) {
    KeepFreedMemoryResident();
    BenchHeap const heap;
    std::string const& text = GetCorpus(static_cast<int>(state.range(0))).m_sText;
    int const reader = static_cast<int>(state.range(1));
    for (auto _ : state) {
        CountedParse(reader, text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    state.SetLabel(std::string(GetCorpus(static_cast<int>(state.range(0))).m_pName) +
                   (reader == 0   ? ", ours"
                    : reader == 1 ? ", pugi default"
                                  : ", pugi minimal"));
}

// The three readers take turns on one document: in each turn a reader parses it once untimed
// (its own data back in the caches) and then a block of parses timed together, about 8 MB of
// text. The ratios printed at exit are of each reader's fastest block, so other work on a
// shared machine, which only ever slows a block down, touches the readers alike.
void BM_SideBySide(benchmark::State& state) {
    KeepFreedMemoryResident();
    BenchHeap const heap;
    int const document = static_cast<int>(state.range(0));
    std::string const& text = GetCorpus(document).m_sText;
    std::size_t const block = 1 + (8u << 20) / text.size();
    double* const fastest = l_aFastest[document];
    for (auto _ : state) {
        for (int reader = 0; reader < kReaders; ++reader) {
            ParseWith(reader, text);
            auto const start = std::chrono::steady_clock::now();
            for (std::size_t i = 0; i < block; ++i) {
                ParseWith(reader, text);
            }
            double const ns =
                std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
                    .count() /
                static_cast<double>(block);
            fastest[reader] = fastest[reader] > 0 && fastest[reader] < ns ? fastest[reader] : ns;
        }
    }
    state.SetLabel(GetCorpus(document).m_pName);
}

void DocumentsAndReaders(benchmark::internal::Benchmark* benchmark) {
    for (int i = 0; i < kCorpusCount; ++i) {
        for (int reader = 0; reader < kReaders; ++reader) {
            benchmark->Args({i, reader});
        }
    }
}

BENCHMARK(BM_Parse)->Apply(DocumentsAndReaders)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Parse)
    ->Apply(DocumentsAndReaders)
    ->Iterations(kCountedParses)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SideBySide)
    ->DenseRange(0, kCorpusCount - 1)
    ->MinTime(3)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
