// The POD reader stand-in: parses the block tree into the scene records, refuses damaged files
// whole, and keeps the world matrices of the current frame.
#include "PVRTModelPOD.h"
#include "PODBlocks.h"
#include "PVRTResourceFile.h"

#include <cmath>
#include <cstring>

namespace {

using pod::kEndBit;

// Little-endian words, whatever the host.
std::uint32_t Word(std::uint8_t const* p) {
    // Callers must supply four readable bytes; for example the bytes 0x10, 0x00, 0x01, 0x00 give
    // 0x10010.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// A view into the caller's buffer: the id and length come from the 8-byte header, and data points
// just past it. Nothing is copied, so a Block is only good while the file bytes are.
struct Block {
    std::uint32_t id;
    std::uint32_t length;
    std::uint8_t const* data;
};

// Walks the blocks of one level: [m_pos, m_end) of the file.
class Cursor {
public:
    // Both ends must lie in one buffer with begin not after end; Next moves m_pos forward but
    // never past m_end.
    Cursor(std::uint8_t const* begin, std::uint8_t const* end) : m_pos(begin), m_end(end) {}

    bool AtEnd() const { return m_pos == m_end; }

    // The next block; false with the reason when its header or data runs past the level.
    bool Next(Block& block, char const*& error) {
        // The header is checked before either word is read, so Word never reads past the level.
        if (m_end - m_pos < 8) {
            error = "a block header runs past the end of its parent";
            return false;
        }
        block.id = Word(m_pos);
        block.length = Word(m_pos + 4);
        block.data = m_pos + 8;
        // The length is compared with the bytes left after the header, in size_t, so no pointer
        // past the end is formed. For example, with 20 bytes left, 12 follow the header, so a
        // length of 13 is refused and 12 is accepted.
        if (block.length > static_cast<std::size_t>(m_end - block.data)) {
            error = "a block's length runs past the end of its parent";
            return false;
        }
        // A block whose length is 0 moves the cursor only past its header, so the blocks that
        // follow it are read next by this same cursor.
        m_pos = block.data + block.length;
        return true;
    }

private:
    std::uint8_t const* m_pos;
    std::uint8_t const* m_end;
};

// 16.16 fixed point: for example 0x18000 (98304) gives 1.5.
double ToReal(std::int32_t const value) {
    return value / 65536.0;
}

// Rounds to the nearest 16.16 value, halves upward: 1.5 gives 98304. Values that fall outside the
// int32 range are pinned to its ends instead of overflowing the cast.
std::int32_t ToFixed(double const value) {
    double const scaled = std::floor(value * 65536.0 + 0.5);
    // Only NaN compares unequal to itself; it maps to 0.
    if (!(scaled == scaled)) {
        return 0;
    }
    if (scaled >= 2147483647.0) {
        return 2147483647;
    }
    if (scaled <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<std::int32_t>(scaled);
}

// Column-major 4x4 in double precision, element (r, c) at 4c + r.
struct Matrix {
    double m[16];

    static Matrix Identity() {
        Matrix out{};
        out.m[0] = out.m[5] = out.m[10] = out.m[15] = 1.0;
        return out;
    }
    // Returns this times b for column vectors: element (r, c) is row r of this against column c of
    // b. In a product A * B, B therefore acts on a point first.
    Matrix operator*(Matrix const& b) const {
        Matrix out{};
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) {
                    sum += m[4 * k + r] * b.m[4 * c + k];
                }
                out.m[4 * c + r] = sum;
            }
        }
        return out;
    }
};

struct Quat {
    double x, y, z, w;
};

// Spherical blend from a (t = 0) to b (t = 1) by weights on the four components.
Quat Slerp(Quat a, Quat b, double const t) {
    double dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // The two quaternions q and -q are the same rotation. Flipping b when the dot is negative
    // keeps the blend on the shorter arc.
    if (dot < 0.0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    double wa = 1.0 - t;
    double wb = t;
    // Near 1 the sine of the angle nears 0, so the division would blow up. From 0.9995 up, the
    // plain linear weights 1 - t and t are kept instead.
    if (dot < 0.9995) {
        // Rounding can push the dot of unit quaternions just over 1, outside the domain of acos.
        double const angle = std::acos(dot > 1.0 ? 1.0 : dot);
        double const s = std::sin(angle);
        wa = std::sin((1.0 - t) * angle) / s;
        wb = std::sin(t * angle) / s;
    }
    return {wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w};
}

// The rotation that turns v into q v q*; a zero quaternion gives the identity.
Matrix RotationOf(Quat q) {
    // The quaternion is normalised first, so a file may store any nonzero length. A length at or
    // under 1e-12, or NaN, fails the test below and gives the identity.
    double const length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    Matrix out = Matrix::Identity();
    if (!(length > 1e-12)) {
        return out;
    }
    q = {q.x / length, q.y / length, q.z / length, q.w / length};
    double* const m = out.m;
    m[0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    m[1] = 2 * (q.x * q.y + q.z * q.w);
    m[2] = 2 * (q.x * q.z - q.y * q.w);
    m[4] = 2 * (q.x * q.y - q.z * q.w);
    m[5] = 1 - 2 * (q.x * q.x + q.z * q.z);
    m[6] = 2 * (q.y * q.z + q.x * q.w);
    m[8] = 2 * (q.x * q.z + q.y * q.w);
    m[9] = 2 * (q.y * q.z - q.x * q.w);
    m[10] = 1 - 2 * (q.x * q.x + q.y * q.y);
    return out;
}

// Index count before the mesh is checked: 64-bit, so that no count wraps.
std::uint64_t IndexCount(SPODMesh const& mesh) {
    // Without strips the faces are a triangle list, 3 indices each. Each strip of n triangles
    // needs n + 2 indices: strips of lengths 4 and 1 give 6 + 3 = 9.
    if (mesh.m_uiStripCount == 0) {
        return static_cast<std::uint64_t>(mesh.m_uiFaceCount) * 3;
    }
    std::uint64_t count = 0;
    for (unsigned i = 0; i < mesh.m_uiStripCount; ++i) {
        count += static_cast<std::uint64_t>(mesh.m_puiStripLength[i]) + 2;
    }
    return count;
}

}  // namespace

// Byte size of one component for a data type. Any type at or past kPODDataTypeCount gives 0, and
// CheckAttribute refuses an attribute whose size is 0.
unsigned PVRTModelPODDataTypeSize(unsigned const type) {
    static unsigned const s_aSizes[kPODDataTypeCount] = {0, 4, 4, 2, 4, 4, 4, 4,
                                                         4, 4, 1, 2, 2, 1, 1};
    return type < kPODDataTypeCount ? s_aSizes[type] : 0;
}

// Narrows the 64-bit count. For a mesh that passed CheckMesh it fits: with a face list it is at
// most half a 32-bit block length, and without one at most the vertex count.
unsigned PVRTModelPODCountIndices(SPODMesh const& mesh) {
    return static_cast<unsigned>(IndexCount(mesh));
}

// Everything the scene records point into. Inner vectors keep their buffers when the outer ones
// grow, so pointers taken while reading stay valid.
struct CPVRTModelPOD::tStorage {
    // The record vectors grow while the file is read. The scene's m_pCameras and the other array
    // pointers are only taken from them once the whole tree has been read.
    std::vector<SPODCamera> cameras;
    std::vector<SPODLight> lights;
    std::vector<SPODMesh> meshes;
    std::vector<SPODNode> nodes;
    std::vector<SPODTexture> textures;
    std::vector<SPODMaterial> materials;
    std::vector<std::vector<std::uint8_t>> bytes;
    std::vector<std::vector<std::int32_t>> numbers;
    std::vector<std::vector<CPODData>> uvSets;
    // Per mesh: whether it has interleaved data; the reads count the lengths of arrays.
    std::vector<bool> interleaved;
    // What the reads found for one mesh, kept beside it for CheckMesh: array lengths in words, the
    // number of texture-coordinate blocks and the byte length of the face list.
    struct tCounts {
        std::size_t stripLengths = 0;
        std::size_t batches = 0;
        std::size_t batchBoneCounts = 0;
        std::size_t batchOffsets = 0;
        std::size_t uvBlocks = 0;
        std::size_t faceBytes = 0;
        // Set when a strip count block was read, so that strip lengths without a count can be told
        // apart from a count of 0.
        bool stripCountGiven = false;
    };
    std::vector<tCounts> meshCounts;
    // Word counts of a node's position, rotation, scale and matrix arrays, checked against its
    // animation flags in CheckNodes.
    struct tArrays {
        std::size_t positions = 0, rotations = 0, scales = 0, matrices = 0;
    };
    std::vector<tArrays> nodeArrays;

    // Copies size bytes plus a 0, so a text of n bytes takes n + 1. With size 0 the result is a
    // one-byte buffer holding only the terminator.
    std::uint8_t* KeepBytes(std::uint8_t const* data, std::size_t size) {
        bytes.emplace_back(data, data + size);
        bytes.back().push_back(0);  // texts stay terminated whatever the file holds
        return bytes.back().data();
    }
    // Decodes count little-endian words into a buffer owned by the storage.
    std::int32_t* KeepNumbers(std::uint8_t const* data, std::size_t count) {
        numbers.emplace_back(count);
        for (std::size_t i = 0; i < count; ++i) {
            numbers.back()[i] = static_cast<std::int32_t>(Word(data + 4 * i));
        }
        return numbers.back().data();
    }
};

namespace {

// The reading of one file: block handlers by level, each returning false on damage.
class Parser {
public:
    // Counts and flags are written straight into the scene. Records are appended to the storage
    // and filled through back() while their nested blocks are read.
    Parser(CPVRTModelPOD::tStorage& storage, SPODScene& scene) : m_s(storage), m_scene(scene) {}

    char const* m_sError = nullptr;

    // The file's blocks. Nested blocks carry no length of their own, so one cursor walks the
    // whole file and a parent's range is the rest of the file.
    bool ReadFile(std::uint8_t const* data, std::size_t size) {
        // m_pLevel lets Nested and the handlers pull further blocks from this one cursor.
        Cursor cursor(data, data + size);
        m_pLevel = &cursor;
        Block block;
        if (!cursor.Next(block, m_sError)) {
            return false;
        }
        // The first block must be the version block, with exactly the expected length and bytes.
        if (block.id != pod::kVersionBlock || block.length != pod::kVersionBytes ||
            std::memcmp(block.data, pod::kVersion, pod::kVersionBytes) != 0) {
            return Fail("the version text is missing or not \"AB.POD.2.0\"");
        }
        bool sawScene = false;
        // Top-level blocks other than the scene are stepped over whole by their length.
        while (!cursor.AtEnd()) {
            if (!cursor.Next(block, m_sError)) {
                return false;
            }
            if (block.id == pod::kScene) {
                if (sawScene) {
                    return Fail("the file holds two scenes");
                }
                sawScene = true;
                if (!Nested(block, &Parser::SceneBlock)) {
                    return false;
                }
            }
        }
        // Fail always returns false, so this yields true only when a scene was read.
        return sawScene || Fail("the file holds no scene");
    }

    bool Fail(char const* reason) {
        m_sError = reason;
        return false;
    }

private:
    using Handler = bool (Parser::*)(Block const&);

    // The blocks inside a nested block, up to its end marker.
    bool Nested(Block const& outer, Handler const handler) {
        // Nested content is found only by walking to the end marker. A length would make the
        // cursor skip the very blocks that belong inside.
        if (outer.length != 0) {
            // A nested block's own length is 0; its content follows up to the marker.
            return Fail("a nested block carries a length");
        }
        Block block;
        std::uint32_t const id = outer.id;
        for (;;) {
            // Children are read with the shared cursor, so a nested block's content ends wherever
            // its marker is, anywhere before the end of the file.
            if (!m_pLevel->Next(block, m_sError)) {
                // Running cleanly out of file is reported as a missing marker; other Next failures
                // keep their own reason.
                if (m_pLevel->AtEnd()) {
                    m_sError = "a nested block has no end marker";
                }
                return false;
            }
            // The marker is the parent's id with kEndBit set and length 0. Any other block,
            // including a marker for a different id, goes to the handler.
            if (block.id == (kEndBit | id) && block.length == 0) {
                return true;
            }
            if (!(this->*handler)(block)) {
                return false;
            }
        }
    }

    // Every single-number block must be exactly 4 bytes; other lengths make the whole file fail.
    bool U32(Block const& block, std::uint32_t& out) {
        if (block.length != 4) {
            return Fail("a number block does not hold 4 bytes");
        }
        out = Word(block.data);
        return true;
    }
    bool I32(Block const& block, int& out) {
        std::uint32_t value = 0;
        if (!U32(block, value)) {
            return false;
        }
        // Reinterprets the word as signed: 0xFFFFFFFF gives -1, the value index fields use for
        // none.
        out = static_cast<int>(static_cast<std::int32_t>(value));
        return true;
    }
    // The length must match exactly: 3 values need 12 bytes, and 8 or 16 bytes are refused.
    bool Numbers(Block const& block, std::int32_t* out, unsigned const count) {
        if (block.length != 4 * count) {
            return Fail("a block of numbers has the wrong length");
        }
        for (unsigned i = 0; i < count; ++i) {
            out[i] = static_cast<std::int32_t>(Word(block.data + 4 * i));
        }
        return true;
    }
    // Any whole number of words is accepted, 0 included. The word count goes to count for the
    // later checks, and out points at the copy kept in storage.
    bool Array(Block const& block, std::int32_t*& out, std::size_t& count) {
        if (block.length % 4 != 0) {
            return Fail("an array block's length is not a whole number of words");
        }
        count = block.length / 4;
        out = m_s.KeepNumbers(block.data, count);
        return true;
    }
    // Kept with a terminator, so a name stored without one still ends.
    char* Text(Block const& block) {
        return reinterpret_cast<char*>(m_s.KeepBytes(block.data, block.length));
    }

    // Whether one more record of a kind fits the count the scene declared before it: a
    // damaged file stops here instead of growing the records with every block it repeats.
    bool Room(std::size_t const held, unsigned const declared) {
        // Because held must be below declared, the count block has to come before the records it
        // counts. A record met before its count sees a count of 0 and fails. With a camera count
        // of 2, the third camera is refused.
        return held < declared || Fail("a block past the count the scene declares");
    }

    bool SceneBlock(Block const& block) {
        // Unknown scene blocks are accepted and ignored; only known ones can fail.
        switch (block.id) {
            case pod::kSceneBackground:
                return Numbers(block, m_scene.m_afBackground, 3);
            case pod::kSceneAmbient:
                return Numbers(block, m_scene.m_afAmbient, 3);
            case pod::kSceneCameraCount:
                return U32(block, m_scene.m_uiCameraCount);
            case pod::kSceneLightCount:
                return U32(block, m_scene.m_uiLightCount);
            case pod::kSceneMeshCount:
                return U32(block, m_scene.m_uiMeshCount);
            case pod::kSceneNodeCount:
                return U32(block, m_scene.m_uiNodeCount);
            case pod::kSceneMeshNodeCount:
                return U32(block, m_scene.m_uiMeshNodeCount);
            case pod::kSceneTextureCount:
                return U32(block, m_scene.m_uiTextureCount);
            case pod::kSceneMaterialCount:
                return U32(block, m_scene.m_uiMaterialCount);
            case pod::kSceneFrameCount:
                return U32(block, m_scene.m_uiFrameCount);
            case pod::kSceneFlags:
                return U32(block, m_scene.m_uiFlags);
            case pod::kSceneCamera:
                // Room runs before the record is appended, so the record vectors never exceed the
                // declared counts.
                if (!Room(m_s.cameras.size(), m_scene.m_uiCameraCount)) {
                    return false;
                }
                m_s.cameras.emplace_back();
                return Nested(block, &Parser::CameraBlock);
            case pod::kSceneLight:
                if (!Room(m_s.lights.size(), m_scene.m_uiLightCount)) {
                    return false;
                }
                m_s.lights.emplace_back();
                return Nested(block, &Parser::LightBlock);
            case pod::kSceneMesh:
                if (!Room(m_s.meshes.size(), m_scene.m_uiMeshCount)) {
                    return false;
                }
                m_s.meshes.emplace_back();
                // Meshes, meshCounts and interleaved are appended together, so index i of each
                // refers to the same mesh.
                m_s.meshCounts.emplace_back();
                m_s.interleaved.push_back(false);
                return Nested(block, &Parser::MeshBlock);
            case pod::kSceneNode:
                if (!Room(m_s.nodes.size(), m_scene.m_uiNodeCount)) {
                    return false;
                }
                m_s.nodes.emplace_back();
                m_s.nodeArrays.emplace_back();
                return Nested(block, &Parser::NodeBlock);
            case pod::kSceneTexture:
                if (!Room(m_s.textures.size(), m_scene.m_uiTextureCount)) {
                    return false;
                }
                m_s.textures.emplace_back();
                return Nested(block, &Parser::TextureBlock);
            case pod::kSceneMaterial:
                if (!Room(m_s.materials.size(), m_scene.m_uiMaterialCount)) {
                    return false;
                }
                m_s.materials.emplace_back();
                return Nested(block, &Parser::MaterialBlock);
            default:
                return true;
        }
    }

    bool CameraBlock(Block const& block) {
        // The camera appended by SceneBlock just before Nested began.
        SPODCamera& camera = m_s.cameras.back();
        switch (block.id) {
            case pod::kCameraTarget:
                return I32(block, camera.m_iTarget);
            case pod::kCameraFov:
                return Numbers(block, &camera.m_fFov, 1);
            case pod::kCameraFar:
                return Numbers(block, &camera.m_fFar, 1);
            case pod::kCameraNear:
                return Numbers(block, &camera.m_fNear, 1);
            default:
                return true;
        }
    }

    bool LightBlock(Block const& block) {
        SPODLight& light = m_s.lights.back();
        switch (block.id) {
            case pod::kLightTarget:
                return I32(block, light.m_iTarget);
            case pod::kLightColour:
                return Numbers(block, light.m_afColour, 3);
            case pod::kLightType:
                return U32(block, light.m_uiType);
            default:
                return true;
        }
    }

    bool TextureBlock(Block const& block) {
        // Only the file name is read from a texture; other blocks are skipped, and a missing name
        // is filled in after reading.
        if (block.id == pod::kTextureFileName) {
            m_s.textures.back().m_sName = Text(block);
        }
        return true;
    }

    bool MaterialBlock(Block const& block) {
        SPODMaterial& material = m_s.materials.back();
        switch (block.id) {
            case pod::kMaterialName:
                material.m_sName = Text(block);
                return true;
            case pod::kMaterialDiffuseTexture:
                return I32(block, material.m_iDiffuseTexture);
            case pod::kMaterialOpacity:
                return Numbers(block, &material.m_fOpacity, 1);
            case pod::kMaterialAmbient:
                return Numbers(block, material.m_afAmbient, 3);
            case pod::kMaterialDiffuse:
                return Numbers(block, material.m_afDiffuse, 3);
            case pod::kMaterialSpecular:
                return Numbers(block, material.m_afSpecular, 3);
            case pod::kMaterialShininess:
                return Numbers(block, &material.m_fShininess, 1);
            default:
                return true;
        }
    }

    bool NodeBlock(Block const& block) {
        SPODNode& node = m_s.nodes.back();
        CPVRTModelPOD::tStorage::tArrays& arrays = m_s.nodeArrays.back();
        switch (block.id) {
            case pod::kNodeIndex:
                return I32(block, node.m_iIndex);
            case pod::kNodeName:
                node.m_sName = Text(block);
                return true;
            case pod::kNodeMaterial:
                return I32(block, node.m_iMaterial);
            case pod::kNodeParent:
                return I32(block, node.m_iParent);
            case pod::kNodeAnimFlags:
                return U32(block, node.m_uiAnimFlags);
            case pod::kNodePositions:
            // An old-style block and the current one share an array. Whichever comes later
            // replaces both the pointer and its word count.
            case pod::kNodeOldPosition:
                return Array(block, node.m_pPositions, arrays.positions);
            case pod::kNodeRotations:
            case pod::kNodeOldRotation:
                return Array(block, node.m_pRotations, arrays.rotations);
            case pod::kNodeScales:
            case pod::kNodeOldScale:
                return Array(block, node.m_pScales, arrays.scales);
            case pod::kNodeMatrices:
                return Array(block, node.m_pMatrices, arrays.matrices);
            default:
                return true;
        }
    }

    // The attribute being read by DataBlock.
    CPODData* m_pData = nullptr;
    // True while reading the face list, whose bytes are kept. False for vertex attributes, whose
    // byte block holds an offset into the interleaved data.
    bool m_bDataBytes = false;

    bool DataBlock(Block const& block) {
        std::uint32_t value = 0;
        switch (block.id) {
            case pod::kDataType:
                if (!U32(block, value)) {
                    return false;
                }
                // The type is range-checked here, so the cast below never holds a value outside
                // the enumeration.
                if (value >= kPODDataTypeCount) {
                    return Fail("an attribute has an unknown data type");
                }
                m_pData->m_eType = static_cast<EPVRTDataType>(value);
                return true;
            case pod::kDataComponents:
                return U32(block, m_pData->m_uiComponents);
            case pod::kDataStride:
                return U32(block, m_pData->m_uiStride);
            case pod::kDataBytes:
                if (m_bDataBytes) {
                    // The byte length is recorded so CheckMesh can test that the list holds every
                    // index its face count needs. An empty list leaves the pointer null.
                    m_s.meshCounts.back().faceBytes = block.length;
                    m_pData->m_pData =
                        block.length != 0 ? m_s.KeepBytes(block.data, block.length) : nullptr;
                    return true;
                }
                // Interleaved: the attribute's byte offset inside a vertex.
                if (!U32(block, value)) {
                    return false;
                }
                // The offset is stored in the pointer field itself; CheckAttribute reads it back
                // as a number and tests it against the stride.
                m_pData->m_pData =
                    reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(value));
                return true;
            default:
                return true;
        }
    }

    // m_pData and m_bDataBytes tell DataBlock where to write. They hold for the one nested
    // attribute read by this call.
    bool Attribute(Block const& block, CPODData& data, bool const bytes) {
        m_pData = &data;
        m_bDataBytes = bytes;
        return Nested(block, &Parser::DataBlock);
    }

    bool MeshBlock(Block const& block) {
        SPODMesh& mesh = m_s.meshes.back();
        CPVRTModelPOD::tStorage::tCounts& counts = m_s.meshCounts.back();
        std::int32_t* array = nullptr;
        switch (block.id) {
            case pod::kMeshVertexCount:
                return U32(block, mesh.m_uiVertexCount);
            case pod::kMeshFaceCount:
                return U32(block, mesh.m_uiFaceCount);
            case pod::kMeshUvSetCount:
                return U32(block, mesh.m_uiUvSetCount);
            case pod::kMeshStripCount:
                // Set before the value is read, so the flag is on even when the count block then
                // fails.
                counts.stripCountGiven = true;
                return U32(block, mesh.m_uiStripCount);
            case pod::kMeshStripLengths:
                if (!Array(block, array, counts.stripLengths)) {
                    return false;
                }
                // The lengths are kept as signed words and read as unsigned through the cast.
                mesh.m_puiStripLength = reinterpret_cast<unsigned*>(array);
                return true;
            case pod::kMeshInterleaved:
                // The whole block is copied. Its length becomes the size that every attribute's
                // stride times vertex count must fit in.
                m_s.interleaved.back() = true;
                mesh.m_uiInterleavedSize = block.length;
                mesh.m_pInterleaved = m_s.KeepBytes(block.data, block.length);
                return true;
            case pod::kMeshFaces:
                return Attribute(block, mesh.m_faces, true);
            case pod::kMeshPositions:
                return Attribute(block, mesh.m_vertex, false);
            case pod::kMeshNormals:
                return Attribute(block, mesh.m_normals, false);
            case pod::kMeshTangents:
                return Attribute(block, mesh.m_tangents, false);
            case pod::kMeshBinormals:
                return Attribute(block, mesh.m_binormals, false);
            case pod::kMeshColours:
                return Attribute(block, mesh.m_colours, false);
            case pod::kMeshBoneIndices:
                return Attribute(block, mesh.m_boneIndices, false);
            case pod::kMeshBoneWeights:
                return Attribute(block, mesh.m_boneWeights, false);
            case pod::kMeshUvs:
                // Counted here so CheckMesh can compare the number of set blocks with the mesh's
                // declared set count.
                ++counts.uvBlocks;
                // Read into a slot of its own; the set list is fixed once the mesh is done.
                m_uvScratch.emplace_back();
                // Records which mesh owns the set; ReadFromMemory later gathers the sets by this
                // index.
                m_uvOwner.push_back(m_s.meshes.size() - 1);
                return Attribute(block, m_uvScratch.back(), false);
            case pod::kMeshBatchBones:
                // Batch arrays keep their word counts so CheckMesh can test them against the batch
                // count and stride.
                return Array(block, mesh.m_boneBatches.m_piBatches, counts.batches);
            case pod::kMeshBatchBoneCounts:
                return Array(block, mesh.m_boneBatches.m_piBatchBoneCount, counts.batchBoneCounts);
            case pod::kMeshBatchOffsets:
                return Array(block, mesh.m_boneBatches.m_piBatchOffset, counts.batchOffsets);
            case pod::kMeshBonesPerBatch:
                return I32(block, mesh.m_boneBatches.m_iBatchStride);
            case pod::kMeshBatchCount:
                return I32(block, mesh.m_boneBatches.m_iBatchCount);
            default:
                return true;
        }
    }

    // The storage and the scene outlive the parser; the parser owns neither.
    CPVRTModelPOD::tStorage& m_s;
    SPODScene& m_scene;
    Cursor* m_pLevel = nullptr;

public:
    // Texture-coordinate sets in file order with the mesh each belongs to; grouped per mesh
    // once the file is read.
    std::vector<CPODData> m_uvScratch;
    std::vector<std::size_t> m_uvOwner;
};

// ---- Checks once the whole tree is read ----

char const* CheckAttribute(CPODData const& data, SPODMesh const& mesh, bool const interleaved) {
    // Checked even for unused attributes. Stride 24 and 100 vertices need 2400 bytes of
    // interleaved data, and stride 0 always passes.
    std::uint64_t const span = static_cast<std::uint64_t>(data.m_uiStride) * mesh.m_uiVertexCount;
    if (span > mesh.m_uiInterleavedSize) {
        return "an attribute's stride times the vertex count runs past the vertex data";
    }
    // An attribute with no components is absent, so its type and offset are not looked at.
    if (data.m_uiComponents == 0) {
        return nullptr;
    }
    // Any attribute with components needs interleaved vertex data, since its data field holds only
    // an offset.
    if (!interleaved) {
        return "a mesh's vertices are not interleaved";
    }
    unsigned const size = PVRTModelPODDataTypeSize(data.m_eType);
    if (size == 0) {
        return "an attribute has no usable data type";
    }
    std::uint64_t const offset = reinterpret_cast<std::uintptr_t>(data.m_pData);
    // The offset plus one vertex's worth of the attribute must fit in the stride. For example,
    // offset 12 plus 3 four-byte components makes 24, which fits a stride of 24 but not one of 20.
    if (offset + static_cast<std::uint64_t>(data.m_uiComponents) * size > data.m_uiStride) {
        return "an attribute's offset and size run past its stride";
    }
    return nullptr;
}

char const* CheckMesh(SPODMesh const& mesh, CPVRTModelPOD::tStorage::tCounts const& counts,
                      bool const interleaved, unsigned const nodeCount) {
    // The limit keeps every vertex addressable by the 16-bit face indices required below.
    if (mesh.m_uiVertexCount > pod::kMaxVertices) {
        return "a mesh has more than 65535 vertices";
    }
    // Equal counts guarantee that m_pUvs, filled from the same blocks, holds exactly
    // m_uiUvSetCount sets for the loop below.
    if (counts.uvBlocks != mesh.m_uiUvSetCount) {
        return "a mesh's texture-coordinate set count disagrees with its sets";
    }
    // Strip lengths are accepted only with an explicit strip count that matches their word count.
    // A count with no lengths fails unless it is 0.
    if (counts.stripLengths != mesh.m_uiStripCount ||
        (mesh.m_puiStripLength != nullptr && !counts.stripCountGiven)) {
        return "a mesh's strip count disagrees with its strip lengths";
    }
    CPODData const* const attributes[] = {&mesh.m_vertex,     &mesh.m_normals, &mesh.m_tangents,
                                          &mesh.m_binormals,  &mesh.m_colours, &mesh.m_boneIndices,
                                          &mesh.m_boneWeights};
    for (CPODData const* const data : attributes) {
        if (char const* const error = CheckAttribute(*data, mesh, interleaved)) {
            return error;
        }
    }
    // Sets are checked with the same rules as the other attributes.
    for (unsigned i = 0; i < mesh.m_uiUvSetCount; ++i) {
        if (char const* const error = CheckAttribute(mesh.m_pUvs[i], mesh, interleaved)) {
            return error;
        }
    }
    std::uint64_t const indices = IndexCount(mesh);
    // Without a face list the mesh is drawn as arrays, so the index count itself is the highest
    // vertex reached.
    if (mesh.m_faces.m_pData == nullptr) {
        // Drawn as arrays: every vertex a draw reaches must exist.
        if (indices > mesh.m_uiVertexCount) {
            return "a mesh without a face list draws more vertices than it has";
        }
    } else {
        if (mesh.m_faces.m_eType != EPODDataUnsignedShort) {
            return "a face list is not unsigned 16-bit";
        }
        // Two bytes per index: 9 indices need at least 18 bytes.
        if (indices * 2 > counts.faceBytes) {
            return "a face list is shorter than its face count";
        }
        std::uint8_t const* const bytes = mesh.m_faces.m_pData;
        for (std::uint64_t i = 0; i < indices; ++i) {
            // Little-endian 16-bit index. Every index must name an existing vertex, so drawing
            // never reads past the vertex data.
            unsigned const index = bytes[2 * i] | (bytes[2 * i + 1] << 8);
            if (index >= mesh.m_uiVertexCount) {
                return "a face index is at or past the vertex count";
            }
        }
    }
    SPODBoneBatches const& batches = mesh.m_boneBatches;
    // Both are checked non-negative before the casts and products below.
    if (batches.m_iBatchCount < 0 || batches.m_iBatchStride < 0) {
        return "a mesh's bone batch counts are negative";
    }
    if (batches.m_iBatchCount > 0) {
        std::uint64_t const count = static_cast<std::uint64_t>(batches.m_iBatchCount);
        // Batch b's bones start at b times the stride, so the bone array needs count times stride
        // words. For example, 3 batches of stride 8 need 24 words, plus 3 bone counts and 3
        // offsets.
        if (counts.batches < count * static_cast<std::uint64_t>(batches.m_iBatchStride) ||
            counts.batchBoneCounts < count || counts.batchOffsets < count) {
            return "a mesh's bone batch arrays are shorter than its batch count";
        }
        for (std::uint64_t b = 0; b < count; ++b) {
            int const bones = batches.m_piBatchBoneCount[b];
            if (bones < 0 || bones > batches.m_iBatchStride) {
                return "a bone batch uses more bones than a batch holds";
            }
            // Only the first bones entries of a batch are tested; the rest of its stride is left
            // unread.
            for (int k = 0; k < bones; ++k) {
                int const node = batches.m_piBatches[b * batches.m_iBatchStride + k];
                if (node < 0 || static_cast<unsigned>(node) >= nodeCount) {
                    return "a bone batch names a node outside the node list";
                }
            }
        }
    }
    return nullptr;
}

// An animated value needs one entry per frame; a still one may be absent (the default value)
// or hold one entry.
bool ShortArray(std::size_t const have, std::uint32_t const flags, std::uint32_t const flag,
                unsigned const per, unsigned const frames) {
    // Returns true when the array is too short. A still value with no array is allowed.
    bool const animated = (flags & flag) != 0;
    if (have == 0 && !animated) {
        return false;
    }
    // An animated value needs frames times per words, and an animated value in a scene with 0
    // frames is treated as 1 frame. For example, animated positions over 10 frames need 30 words;
    // a still rotation needs 4 words or none.
    std::uint64_t const values = animated ? (frames > 0 ? frames : 1) : 1;
    return have < values * per;
}

char const* CheckNodes(SPODScene const& scene, CPVRTModelPOD::tStorage const& s) {
    // Mesh nodes come first in the node list, so their count cannot exceed the node count.
    if (scene.m_uiMeshNodeCount > scene.m_uiNodeCount) {
        return "the mesh-node count exceeds the node count";
    }
    for (unsigned i = 0; i < scene.m_uiNodeCount; ++i) {
        SPODNode const& node = scene.m_pNodes[i];
        // Only the first m_uiMeshNodeCount nodes must name a mesh; the later ones are not checked
        // for it.
        if (i < scene.m_uiMeshNodeCount &&
            (node.m_iIndex < 0 || static_cast<unsigned>(node.m_iIndex) >= scene.m_uiMeshCount)) {
            return "a mesh node names a mesh outside the mesh list";
        }
        // -1 means no material; anything below it is refused.
        if (node.m_iMaterial < -1 ||
            (node.m_iMaterial >= 0 &&
             static_cast<unsigned>(node.m_iMaterial) >= scene.m_uiMaterialCount)) {
            return "a node names a material outside the material list";
        }
        if (node.m_iParent < -1 ||
            (node.m_iParent >= 0 && static_cast<unsigned>(node.m_iParent) >= scene.m_uiNodeCount)) {
            return "a node's parent index is outside the node list";
        }
        // Node and nodeArrays indices match because SceneBlock appends them together and the
        // counts were checked equal.
        CPVRTModelPOD::tStorage::tArrays const& arrays = s.nodeArrays[i];
        unsigned const frames = scene.m_uiFrameCount;
        std::uint32_t const flags = node.m_uiAnimFlags;
        if (ShortArray(arrays.positions, flags, pod::kAnimPosition, pod::kPositionValues, frames) ||
            ShortArray(arrays.rotations, flags, pod::kAnimRotation, pod::kRotationValues, frames) ||
            ShortArray(arrays.scales, flags, pod::kAnimScale, pod::kScaleValues, frames) ||
            ShortArray(arrays.matrices, flags, pod::kAnimMatrix, pod::kMatrixValues, frames)) {
            return "a node's frame array is missing or shorter than its flags say";
        }
    }
    // A chain of parents longer than the node list must loop.
    for (unsigned i = 0; i < scene.m_uiNodeCount; ++i) {
        int parent = scene.m_pNodes[i].m_iParent;
        // Each step follows one parent. With two nodes that are each other's parent, the third
        // step reaches steps 2, which is not below the node count, and the loop is reported.
        for (unsigned steps = 0; parent >= 0; ++steps) {
            if (steps >= scene.m_uiNodeCount) {
                return "a node's chain of parents loops";
            }
            parent = scene.m_pNodes[parent].m_iParent;
        }
    }
    return nullptr;
}

char const* CheckScene(SPODScene const& scene, CPVRTModelPOD::tStorage const& s) {
    // All numbers are read as 16.16 fixed point, so a file without that flag is refused.
    if ((scene.m_uiFlags & pod::kFlagFixedPoint) == 0) {
        return "the numbers are not 16.16 fixed point";
    }
    // After this, each record vector has exactly the declared count, so the loops below and
    // CheckNodes index within range.
    if (s.cameras.size() != scene.m_uiCameraCount || s.lights.size() != scene.m_uiLightCount ||
        s.meshes.size() != scene.m_uiMeshCount || s.nodes.size() != scene.m_uiNodeCount ||
        s.textures.size() != scene.m_uiTextureCount ||
        s.materials.size() != scene.m_uiMaterialCount) {
        return "a count disagrees with the blocks present";
    }
    for (unsigned i = 0; i < scene.m_uiMeshCount; ++i) {
        if (char const* const error = CheckMesh(scene.m_pMeshes[i], s.meshCounts[i],
                                                s.interleaved[i], scene.m_uiNodeCount)) {
            return error;
        }
    }
    for (unsigned i = 0; i < scene.m_uiMaterialCount; ++i) {
        int const texture = scene.m_pMaterials[i].m_iDiffuseTexture;
        if (texture < -1 ||
            (texture >= 0 && static_cast<unsigned>(texture) >= scene.m_uiTextureCount)) {
            return "a material names a texture outside the texture list";
        }
    }
    // Cameras and lights are checked in one pass: indices past the camera count index the lights
    // at i minus that count.
    for (unsigned i = 0; i < scene.m_uiCameraCount + scene.m_uiLightCount; ++i) {
        int const target = i < scene.m_uiCameraCount
                               ? scene.m_pCameras[i].m_iTarget
                               : scene.m_pLights[i - scene.m_uiCameraCount].m_iTarget;
        if (target < -1 || (target >= 0 && static_cast<unsigned>(target) >= scene.m_uiNodeCount)) {
            return "a camera or light targets a node outside the node list";
        }
    }
    return CheckNodes(scene, s);
}

}  // namespace

// The scene pointers keep the SPODScene defaults until a read succeeds.
CPVRTModelPOD::CPVRTModelPOD() : m_pStorage(nullptr), m_fFrame(0), m_sError("") {}

CPVRTModelPOD::~CPVRTModelPOD() {
    Destroy();
}

// Frees all storage and resets the scene part of this object to its defaults. Every pointer into
// the old storage is then gone together with it.
void CPVRTModelPOD::Destroy() {
    delete m_pStorage;
    m_pStorage = nullptr;
    static_cast<SPODScene&>(*this) = SPODScene();
    m_world.clear();
    m_fFrame = 0;
}

// A refused file leaves an empty scene; only the reason is kept.
bool CPVRTModelPOD::Fail(char const* const reason) {
    Destroy();
    m_sError = reason;
    return false;
}

// The file's contents are handed to ReadFromMemory, so a file and a buffer are read and checked
// the same way.
bool CPVRTModelPOD::ReadFromFile(char const* const path, char*, unsigned, bool const relative) {
    CPVRTResourceFile file(path, relative);
    if (!file.IsOpen()) {
        return Fail("the file cannot be read");
    }
    return ReadFromMemory(file.DataPtr(), file.Size());
}

bool CPVRTModelPOD::ReadFromMemory(void const* const data, std::size_t const size) {
    // Each read starts from an empty scene, so nothing from an earlier file survives a later one.
    Destroy();
    m_pStorage = new tStorage;
    tStorage& s = *m_pStorage;
    Parser parser(s, *this);
    std::uint8_t const* const bytes = static_cast<std::uint8_t const*>(data);
    // An empty buffer fails without touching the parser.
    bool const read = size != 0 ? parser.ReadFile(bytes, size) : parser.Fail("the file is empty");
    if (!read) {
        return Fail(parser.m_sError);
    }
    // Texture-coordinate sets grouped by mesh, in file order.
    for (std::size_t m = 0; m < s.meshes.size(); ++m) {
        s.uvSets.emplace_back();
        for (std::size_t u = 0; u < parser.m_uvScratch.size(); ++u) {
            if (parser.m_uvOwner[u] == m) {
                s.uvSets.back().push_back(parser.m_uvScratch[u]);
            }
        }
        // Taken after the inner list is complete, so the pointer stays valid when later meshes add
        // lists of their own.
        s.meshes[m].m_pUvs = s.uvSets.back().empty() ? nullptr : s.uvSets.back().data();
    }
    // Names are optional in the file; the scene's are never null.
    for (SPODNode& node : s.nodes) {
        // A missing name becomes a zero-length terminated text owned by the storage.
        node.m_sName =
            node.m_sName != nullptr ? node.m_sName : reinterpret_cast<char*>(s.KeepBytes(bytes, 0));
    }
    for (SPODMaterial& material : s.materials) {
        material.m_sName = material.m_sName != nullptr
                               ? material.m_sName
                               : reinterpret_cast<char*>(s.KeepBytes(bytes, 0));
    }
    for (SPODTexture& texture : s.textures) {
        texture.m_sName = texture.m_sName != nullptr
                              ? texture.m_sName
                              : reinterpret_cast<char*>(s.KeepBytes(bytes, 0));
    }
    // The vectors are complete at this point, so these pointers stay valid until Destroy.
    m_pCameras = s.cameras.data();
    m_pLights = s.lights.data();
    m_pMeshes = s.meshes.data();
    m_pNodes = s.nodes.data();
    m_pTextures = s.textures.data();
    m_pMaterials = s.materials.data();
    // The checks read through the scene pointers just set. On failure Fail frees everything again.
    if (char const* const error = CheckScene(*this, s)) {
        return Fail(error);
    }
    m_sError = "";
    // One world matrix per node, filled by SetFrame(0) before the read returns.
    m_world.resize(m_uiNodeCount);
    SetFrame(0);
    return true;
}

// The frame is in 16.16 fixed point: 0x18000 asks for halfway between frames 1 and 2.
void CPVRTModelPOD::SetFrame(std::int32_t const frame) {
    m_fFrame = frame;
    ComputeWorldMatrices();
}

namespace {

// The node's value at frame index i blended towards i + 1 by t: one value for all frames when
// its flag is clear.
void Sample(std::int32_t const* const values, unsigned const per, bool const animated,
            unsigned const i, double const t, double* out) {
    // An animated array holds per values for each frame, one after another; a still array holds
    // only one set.
    std::int32_t const* const a = values + (animated ? i * per : 0);
    // The following frame is read only when t is above 0. ComputeWorldMatrices gives t above 0
    // only when i is at most the frame count minus 2, so that frame exists.
    std::int32_t const* const b = animated && t > 0.0 ? a + per : a;
    for (unsigned k = 0; k < per; ++k) {
        out[k] = ToReal(a[k]) + (ToReal(b[k]) - ToReal(a[k])) * t;
    }
}

Matrix LocalMatrix(SPODNode const& node, unsigned const i, double const t) {
    std::uint32_t const flags = node.m_uiAnimFlags;
    // A matrix array is used when it is animated or when the node has no positions. Otherwise the
    // position, rotation and scale arrays are used.
    if (node.m_pMatrices != nullptr &&
        ((flags & pod::kAnimMatrix) != 0 || node.m_pPositions == nullptr)) {
        double values[pod::kMatrixValues];
        Sample(node.m_pMatrices, pod::kMatrixValues, (flags & pod::kAnimMatrix) != 0, i, t, values);
        Matrix out;
        // The file's 16 values are taken in column-major order, the Matrix layout.
        std::memcpy(out.m, values, sizeof(values));
        return out;
    }
    // Parts the node lacks stay at the identity.
    Matrix translation = Matrix::Identity();
    if (node.m_pPositions != nullptr) {
        double p[3];
        Sample(node.m_pPositions, 3, (flags & pod::kAnimPosition) != 0, i, t, p);
        translation.m[12] = p[0];
        translation.m[13] = p[1];
        translation.m[14] = p[2];
    }
    Matrix rotation = Matrix::Identity();
    if (node.m_pRotations != nullptr) {
        bool const animated = (flags & pod::kAnimRotation) != 0;
        std::int32_t const* const a = node.m_pRotations + (animated ? i * 4 : 0);
        // Rotations are blended with Slerp instead of component by component. An animated rotation
        // with t above 0 reads the next frame's four values at a[4] to a[7].
        Quat q{ToReal(a[0]), ToReal(a[1]), ToReal(a[2]), ToReal(a[3])};
        if (animated && t > 0.0) {
            q = Slerp(q, {ToReal(a[4]), ToReal(a[5]), ToReal(a[6]), ToReal(a[7])}, t);
        }
        rotation = RotationOf(q);
    }
    Matrix scale = Matrix::Identity();
    if (node.m_pScales != nullptr) {
        double s[pod::kScaleValues];
        Sample(node.m_pScales, pod::kScaleValues, (flags & pod::kAnimScale) != 0, i, t, s);
        scale.m[0] = s[0];
        scale.m[5] = s[1];
        scale.m[10] = s[2];
    }
    // Applied to a point, scale acts first, then rotation, then translation.
    return translation * rotation * scale;
}

}  // namespace

void CPVRTModelPOD::ComputeWorldMatrices() {
    if (m_uiNodeCount == 0) {
        return;
    }
    // Frame index and blend; past either end the nearest frame holds.
    double const frame = ToReal(m_fFrame);
    unsigned i = 0;
    double t = 0.0;
    // With 4 frames, a frame of 1.5 gives i = 1 and t = 0.5. A frame of 3 or more gives i = 3 and
    // t = 0, and 0 or below gives frame 0.
    if (m_uiFrameCount > 1 && frame > 0.0) {
        double const last = m_uiFrameCount - 1.0;
        if (frame >= last) {
            i = m_uiFrameCount - 1;
        } else {
            i = static_cast<unsigned>(frame);
            t = frame - i;
        }
    }
    // The frame is computed in double precision and converted to fixed point only at the end.
    std::vector<Matrix> world(m_uiNodeCount);
    std::vector<bool> done(m_uiNodeCount, false);
    std::vector<unsigned> chain;
    for (unsigned n = 0; n < m_uiNodeCount; ++n) {
        // The node and its ancestors not yet computed, nearest first; parents were checked to
        // end, so the walk stops.
        chain.clear();
        // The walk stops at a root or at the first ancestor already computed. CheckNodes has
        // refused any loop, so it ends.
        for (int k = static_cast<int>(n); k >= 0 && !done[k]; k = m_pNodes[k].m_iParent) {
            chain.push_back(static_cast<unsigned>(k));
        }
        // The chain is taken from its far end, so each parent's world matrix exists before its
        // child needs it.
        for (std::size_t c = chain.size(); c-- > 0;) {
            unsigned const k = chain[c];
            Matrix const local = LocalMatrix(m_pNodes[k], i, t);
            int const parent = m_pNodes[k].m_iParent;
            // Node world matrix is the parent's world matrix times the node's local one.
            world[k] = parent >= 0 ? world[parent] * local : local;
            done[k] = true;
        }
    }
    // Each element is converted with ToFixed, so values too large for 16.16 are pinned to its
    // ends.
    for (unsigned n = 0; n < m_uiNodeCount; ++n) {
        for (int e = 0; e < 16; ++e) {
            m_world[n].f[e] = ToFixed(world[n].m[e]);
        }
    }
}

void CPVRTModelPOD::GetWorldMatrix(PVRTMATRIXx& out, SPODNode const& node) const {
    // The node's index is found from its position in this scene's node array.
    std::ptrdiff_t const index = &node - m_pNodes;
    if (m_pNodes == nullptr || index < 0 || static_cast<unsigned>(index) >= m_uiNodeCount) {
        // 0x10000 is 1.0 in 16.16. Null nodes, nodes from another scene and an empty scene all get
        // the identity.
        static PVRTMATRIXx const s_identity = {
            {0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000}};
        out = s_identity;
        return;
    }
    out = m_world[index];
}
