// The XML reader against pugixml on design-file-like documents (many small elements with a
// handful of attributes each, as in layouts and mission files). Prints the time ratios at exit.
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

// Nanoseconds per parse: [document][reader], reader 0 ours, 1 pugixml default, 2 minimal.
double l_aTimes[kCorpusCount][3];

struct Report {
    ~Report() {
        std::printf("\nXmlBench: time ratio of xml::Document to pugixml per parse\n");
        std::printf("%-24s %12s %14s %14s\n", "document", "bytes", "/ pugi default",
                    "/ pugi minimal");
        for (int i = 0; i < kCorpusCount; ++i) {
            if (l_aTimes[i][0] > 0 && l_aTimes[i][1] > 0 && l_aTimes[i][2] > 0) {
                std::printf("%-24s %12zu %14.2f %14.2f\n", GetCorpus(i).m_pName,
                            GetCorpus(i).m_sText.size(), l_aTimes[i][0] / l_aTimes[i][1],
                            l_aTimes[i][0] / l_aTimes[i][2]);
            }
        }
    }
} l_cReport;

template <typename Parse>
void Measure(benchmark::State& state, double& nsPerParse, Parse parse) {
    std::string const& text = GetCorpus(static_cast<int>(state.range(0))).m_sText;
    std::int64_t parses = 0;
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        parse(text);
        ++parses;
    }
    auto const elapsed = std::chrono::steady_clock::now() - start;
    // The fastest of repeated runs (--benchmark_repetitions) goes into the ratio: other work on
    // the machine only ever slows a run down.
    double const ns = std::chrono::duration<double, std::nano>(elapsed).count() / parses;
    nsPerParse = nsPerParse > 0 && nsPerParse < ns ? nsPerParse : ns;
    state.SetBytesProcessed(parses * static_cast<std::int64_t>(text.size()));
    state.SetLabel(GetCorpus(static_cast<int>(state.range(0))).m_pName);
}

// The document's arrays come from a heap, as on the device.
void BM_XmlDocument(benchmark::State& state) {
    unsigned char* const storage = static_cast<unsigned char*>(std::malloc(kHeapSize));
    {
        std::memset(storage, 0, kHeapSize);
        mem::Heap heap(storage, kHeapSize);
        mem::PushHeap(&heap);
        Measure(state, l_aTimes[state.range(0)][0], [](std::string const& text) {
            xml::Document const document(text.data(), static_cast<int>(text.size()));
            benchmark::DoNotOptimize(document.m_pRoot->m_pChild);
        });
        mem::PopHeap();
    }
    std::free(storage);
}

// Blocks up to the largest mmap threshold the C library accepts come from its heap, and its
// heap is not trimmed: pugixml's pages and text copy stay mapped between parses.
void KeepFreedMemoryResident() {
    static bool const s_bDone = mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024) != 0 &&
                                mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) != 0;
    if (!s_bDone) {
        std::fprintf(stderr, "XmlBench: mallopt refused, pugixml refaults its memory\n");
    }
}

void BM_Pugixml(benchmark::State& state) {
    KeepFreedMemoryResident();
    unsigned const options = state.range(1) != 0 ? pugi::parse_minimal : pugi::parse_default;
    Measure(state, l_aTimes[state.range(0)][state.range(1) + 1],
            [options](std::string const& text) {
                pugi::xml_document document;
                benchmark::DoNotOptimize(
                    document.load_buffer(text.data(), text.size(), options).status);
            });
}

void Documents(benchmark::internal::Benchmark* benchmark) {
    for (int i = 0; i < kCorpusCount; ++i) {
        benchmark->Args({i, 0});
    }
}

void DocumentsAndOptions(benchmark::internal::Benchmark* benchmark) {
    for (int i = 0; i < kCorpusCount; ++i) {
        benchmark->Args({i, 0});
        benchmark->Args({i, 1});
    }
}

BENCHMARK(BM_XmlDocument)->Apply(Documents)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Pugixml)->Apply(DocumentsAndOptions)->Unit(benchmark::kMicrosecond);

}  // namespace
