// What the POD reader holds while it reads a damaged file: a binary of its own, whose allocation
// operators count the bytes held and their peak, so that a file repeating an element block many
// times can be shown to be refused without growing the records past the scene's counts.
#include "PODBlocks.h"
#include "PVRTModelPOD.h"
#include "PodWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<std::size_t> s_held{0};
std::atomic<std::size_t> s_peak{0};

// Each block carries its size in front of it, aligned for any object.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Take(std::size_t const size) {
    void* const block = std::malloc(kHeader + size);
    if (block == nullptr) {
        std::abort();
    }
    std::memcpy(block, &size, sizeof(size));
    std::size_t const held = s_held += size;
    for (std::size_t peak = s_peak; held > peak && !s_peak.compare_exchange_weak(peak, held);) {
    }
    return static_cast<char*>(block) + kHeader;
}

void Give(void* const p) {
    if (p == nullptr) {
        return;
    }
    void* const block = static_cast<char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof(size));
    s_held -= size;
    std::free(block);
}

}  // namespace

void* operator new(std::size_t const size) {
    return Take(size);
}
void* operator new[](std::size_t const size) {
    return Take(size);
}
void operator delete(void* const p) noexcept {
    Give(p);
}
void operator delete[](void* const p) noexcept {
    Give(p);
}
void operator delete(void* const p, std::size_t) noexcept {
    Give(p);
}
void operator delete[](void* const p, std::size_t) noexcept {
    Give(p);
}

namespace {

// The most bytes held at once during a read, above what was held before it.
std::size_t PeakOfRead(std::vector<std::uint8_t> const& bytes, CPVRTModelPOD& reader) {
    std::size_t const before = s_held;
    s_peak = before;
    reader.ReadFromMemory(bytes.data(), bytes.size());
    return s_peak - before;
}

void PutWord(std::vector<std::uint8_t>& out, std::uint32_t const value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// A file of one plane mesh on one node with one material, declaring one of each and no camera,
// light or texture, then carrying many empty blocks of one element kind before the scene's end.
TEST(PodMemory, RepeatedElementBlocksAreRefusedAtTheDeclaredCount) {
    pod::SceneSource const scene = pod::SingleMesh(pod::Plane(2, 2), "plane", "plain", "");
    std::vector<std::uint8_t> good;
    std::string error;
    ASSERT_TRUE(pod::Write(scene, good, error)) << error;
    std::size_t goodPeak = 0;
    {
        CPVRTModelPOD reader;
        goodPeak = PeakOfRead(good, reader);
        ASSERT_STREQ(reader.GetReadError(), "");
    }

    // The scene's end marker closes the file.
    std::vector<std::uint8_t> end;
    PutWord(end, pod::kEndBit | pod::kScene);
    PutWord(end, 0);
    ASSERT_EQ(std::vector<std::uint8_t>(good.end() - 8, good.end()), end);

    constexpr unsigned kRepeats = 20000;
    struct Kind {
        char const* name;
        pod::eBlock id;
    } const kinds[] = {
        {"mesh", pod::kSceneMesh},         {"node", pod::kSceneNode},
        {"material", pod::kSceneMaterial}, {"texture", pod::kSceneTexture},
        {"camera", pod::kSceneCamera},     {"light", pod::kSceneLight},
    };
    for (Kind const& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::vector<std::uint8_t> bytes(good.begin(), good.end() - 8);
        for (unsigned i = 0; i < kRepeats; ++i) {
            PutWord(bytes, kind.id);
            PutWord(bytes, 0);
            PutWord(bytes, pod::kEndBit | kind.id);
            PutWord(bytes, 0);
        }
        bytes.insert(bytes.end(), end.begin(), end.end());

        CPVRTModelPOD reader;
        std::size_t const peak = PeakOfRead(bytes, reader);
        EXPECT_NE(std::string(reader.GetReadError()).find("past the count"), std::string::npos)
            << reader.GetReadError();
        EXPECT_EQ(reader.m_pMeshes, nullptr);
        // No more than the good file's records: nothing was kept for the blocks past the count
        // (each of which would cost at least its own record).
        EXPECT_LE(peak, 2 * goodPeak) << "file " << bytes.size() << " bytes";
    }
}

}  // namespace
