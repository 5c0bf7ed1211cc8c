// The POD reader stand-in against files our writer makes, and against a table of damaged files:
// each is refused whole, and a model built on it is empty with a debug line.
#include "support/ModelFixture.h"
#include "PODBlocks.h"
#include "PVRTModelPOD.h"
#include "gfx/3D/Model.h"

#include <cmath>
#include <cstring>

namespace modeltest {
namespace {

// Converts to 16.16 fixed point by scaling by 65536 and rounding to nearest, so 0.5 becomes 32768
// and -1 becomes -65536. This is the form the reader is expected to hold, since the meshes come
// back as EPODDataFixed16_16.
std::int32_t Fixed(float const value) {
    return static_cast<std::int32_t>(std::lround(value * 65536.0));
}

// Reads four bytes at any alignment through memcpy, in host byte order. It is used both on the
// reader's interleaved vertices and on raw block headers.
std::int32_t WordAt(std::uint8_t const* const p) {
    std::int32_t value;
    std::memcpy(&value, p, 4);
    return value;
}

// Round trip through the writer: a sphere with UVs and a plane without, two materials, one
// texture, and three nodes over three frames. The third node has no mesh or material but has three
// frames, and the reader is expected to mark position, rotation and scale as animated.
TEST(PodReader, ReadsWhatTheWriterWrote) {
    pod::SceneSource scene;
    scene.meshes.push_back(pod::UvSphere(1, 8, 4));
    scene.meshes.push_back(pod::Plane(2, 3));
    scene.meshes[1].hasUvs = false;
    scene.materials = {{"earth", 0}, {"grey", -1}};
    scene.textures = {"models/earth.png"};
    scene.frames = 3;
    scene.nodes.resize(3);
    scene.nodes[0] = {"globe", 0, 0, -1};
    scene.nodes[1] = {"floor", 1, 1, 2};
    scene.nodes[2] = {"pivot", -1, -1, -1, std::vector<pod::NodeFrame>(3)};
    CPVRTModelPOD reader;
    Bytes const bytes = Encode(scene);
    ASSERT_TRUE(reader.ReadFromMemory(bytes.data(), bytes.size())) << reader.GetReadError();

    EXPECT_EQ(reader.m_uiMeshCount, 2u);
    EXPECT_EQ(reader.m_uiNodeCount, 3u);
    // Two of the three nodes name a mesh; the pivot node gives -1.
    EXPECT_EQ(reader.m_uiMeshNodeCount, 2u);
    EXPECT_EQ(reader.m_uiFrameCount, 3u);
    EXPECT_STREQ(reader.m_pMaterials[0].m_sName, "earth");
    EXPECT_EQ(reader.m_pMaterials[0].m_iDiffuseTexture, 0);
    EXPECT_STREQ(reader.m_pTextures[0].m_sName, "models/earth.png");
    EXPECT_STREQ(reader.m_pNodes[1].m_sName, "floor");
    EXPECT_EQ(reader.m_pNodes[1].m_iParent, 2);
    EXPECT_EQ(reader.m_pNodes[1].m_iMaterial, 1);
    EXPECT_EQ(reader.m_pNodes[2].m_uiAnimFlags,
              pod::kAnimPosition | pod::kAnimRotation | pod::kAnimScale);

    for (unsigned m = 0; m < 2; ++m) {
        SCOPED_TRACE(m);
        pod::MeshSource const& source = scene.meshes[m];
        SPODMesh const& mesh = reader.m_pMeshes[m];
        ASSERT_EQ(mesh.m_uiVertexCount, source.vertices.size());
        EXPECT_EQ(mesh.m_uiFaceCount * 3, source.indices.size());
        EXPECT_EQ(PVRTModelPODCountIndices(mesh), source.indices.size());
        EXPECT_EQ(mesh.m_uiUvSetCount, source.hasUvs ? 1u : 0u);
        EXPECT_EQ(mesh.m_vertex.m_eType, EPODDataFixed16_16);
        EXPECT_EQ(mesh.m_vertex.m_uiComponents, 3u);
        // For interleaved data the pointer field holds a byte offset into each vertex, not an
        // address. Normals follow the three 4-byte position words.
        EXPECT_EQ(mesh.m_normals.m_pData, reinterpret_cast<std::uint8_t*>(12));
        for (unsigned v = 0; v < mesh.m_uiVertexCount; ++v) {
            // Each vertex starts at v times the position stride in the interleaved buffer. Bytes 0
            // to 11 hold the position and 12 to 23 the normal; only the UV word at byte 28, the
            // second UV component, is checked.
            std::uint8_t const* const vertex = mesh.m_pInterleaved + v * mesh.m_vertex.m_uiStride;
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(WordAt(vertex + 4 * k), Fixed(source.vertices[v].position[k]));
                EXPECT_EQ(WordAt(vertex + 12 + 4 * k), Fixed(source.vertices[v].normal[k]));
            }
            if (source.hasUvs) {
                EXPECT_EQ(WordAt(vertex + 24 + 4), Fixed(source.vertices[v].uv[1]));
            }
        }
        // Face indices are 16-bit little-endian: byte 2i is the low half and byte 2i+1 the high
        // half.
        for (std::size_t i = 0; i < source.indices.size(); ++i) {
            EXPECT_EQ(mesh.m_faces.m_pData[2 * i] | (mesh.m_faces.m_pData[2 * i + 1] << 8),
                      source.indices[i]);
        }
    }
}

// ---- Damaged files: each a written file with one part changed ----

struct BlockAt {
    // Offset of the 8-byte header (id, then length); the block's data starts 8 bytes later.
    std::size_t offset;
    std::uint32_t id;
    std::uint32_t length;
};

// Every block header in file order (nested blocks have length 0, so one walk sees them all).
std::vector<BlockAt> Blocks(Bytes const& bytes) {
    // Steps from header to header by 8 plus the stated length, and stops once fewer than 8 bytes
    // remain. A damaged length can therefore end the walk early.
    std::vector<BlockAt> out;
    for (std::size_t p = 0; p + 8 <= bytes.size();) {
        BlockAt block{p, static_cast<std::uint32_t>(WordAt(&bytes[p])),
                      static_cast<std::uint32_t>(WordAt(&bytes[p + 4]))};
        out.push_back(block);
        p += 8 + block.length;
    }
    return out;
}

// The data of the first block `id` after the first block `after`.
std::uint8_t* Find(Bytes& bytes, std::uint32_t const after, std::uint32_t const id) {
    // Latches once a block with id `after` is met, and that block itself counts. So Find(b, X, X)
    // returns the first X block's own data, which the version case relies on.
    bool seen = false;
    for (BlockAt const& block : Blocks(bytes)) {
        seen = seen || block.id == after;
        if (seen && block.id == id) {
            return &bytes[block.offset + 8];
        }
    }
    ADD_FAILURE() << "no block " << id << " after " << after;
    // Records the failure and hands back a static scratch area, so the caller's write goes
    // somewhere and the test carries on.
    static std::uint8_t s_scratch[8];
    return s_scratch;
}

// Overwrites the first four data bytes of the found block in host byte order.
void SetWord(Bytes& bytes, std::uint32_t const after, std::uint32_t const id,
             std::uint32_t const value) {
    std::memcpy(Find(bytes, after, id), &value, 4);
}

// The damaged-file table is applied to this scene's encoding. SmallScene plus an unparented pivot
// node, with node 1 given four frames to match the scene's four, so frame arrays exist to damage.
pod::SceneSource TwoNodes() {
    pod::SceneSource scene = SmallScene();
    scene.nodes.push_back({"pivot", -1, -1, -1});
    scene.frames = 4;
    scene.nodes[1].frames.resize(4);
    return scene;
}

// `name` becomes the test's name, `apply` edits the written bytes in place, and `reason` must
// appear within GetReadError().
struct Damage {
    char const* name;
    void (*apply)(Bytes&);
    char const* reason;  // a part of the reader's reason
};

// Each entry changes one thing. "no version block" removes the first 8 + 11 + 8 = 27 bytes: a
// header, eleven data bytes and another header. "no end markers" drops the last 16 bytes, two
// 8-byte markers. The count cases set the scene's counts one above or below the blocks actually
// present.
Damage const kDamaged[] = {
    {"empty file", [](Bytes& b) { b.clear(); }, "empty"},
    {"version text 1.0",
     [](Bytes& b) { std::memcpy(Find(b, pod::kVersionBlock, pod::kVersionBlock) + 7, "1.0", 3); },
     "version"},
    {"no version block", [](Bytes& b) { b.erase(b.begin(), b.begin() + 8 + 11 + 8); }, "version"},
    {"cut in half", [](Bytes& b) { b.resize(b.size() / 2); }, "past the end"},
    {"a length past the file",
     [](Bytes& b) {
         // 1 << 30 is 1073741824 bytes, written into the length field that sits 4 bytes before the
         // material name's data.
         std::uint32_t const big = 1u << 30;
         std::memcpy(Find(b, pod::kSceneMaterial, pod::kMaterialName) - 4, &big, 4);
     },
     "past the end"},
    {"mesh count 2 with one mesh",
     [](Bytes& b) { SetWord(b, pod::kScene, pod::kSceneMeshCount, 2); }, "count disagrees"},
    {"node count 1 with two nodes",
     [](Bytes& b) { SetWord(b, pod::kScene, pod::kSceneNodeCount, 1); }, "past the count"},
    {"normals past the stride",
     [](Bytes& b) { SetWord(b, pod::kMeshNormals, pod::kDataBytes, 28); }, "past its stride"},
    {"stride times vertices past the data",
     [](Bytes& b) { SetWord(b, pod::kMeshPositions, pod::kDataStride, 64); },
     "runs past the vertex data"},
    {"a face index at the vertex count",
     [](Bytes& b) { Find(b, pod::kMeshFaces, pod::kDataBytes)[0] = 4; }, "face index"},
    {"face count past the face list",
     [](Bytes& b) { SetWord(b, pod::kScene, pod::kMeshFaceCount, 3); },
     "shorter than its face count"},
    {"parent outside the node list",
     [](Bytes& b) { SetWord(b, pod::kSceneNode, pod::kNodeParent, 2); }, "parent index"},
    {"parents that loop",
     [](Bytes& b) {
         // The first node's parent becomes 1, and the next parent block after the first anim-flags
         // block, the second node's, becomes 0. This gives the cycle 0 to 1 to 0.
         SetWord(b, pod::kSceneNode, pod::kNodeParent, 1);
         std::uint8_t* const second = Find(b, pod::kNodeAnimFlags, pod::kNodeParent);
         std::uint32_t const zero = 0;
         std::memcpy(second, &zero, 4);
     },
     "loops"},
    {"frames beyond the frame arrays",
     [](Bytes& b) { SetWord(b, pod::kScene, pod::kSceneFrameCount, 5); }, "frame array"},
    {"matrices animated without a matrix array",
     [](Bytes& b) { SetWord(b, pod::kSceneNode, pod::kNodeAnimFlags, pod::kAnimMatrix); },
     "frame array is missing"},
    {"positions animated without a position array",
     [](Bytes& b) {
         SetWord(b, pod::kSceneNode, pod::kNodeAnimFlags, pod::kAnimPosition);
         // The block renamed to one the reader passes over.
         std::uint32_t const unknown = 5999;
         // Eight bytes before the data is the header's id word.
         std::memcpy(Find(b, pod::kSceneNode, pod::kNodePositions) - 8, &unknown, 4);
     },
     "frame array is missing"},
    {"70000 vertices", [](Bytes& b) { SetWord(b, pod::kScene, pod::kMeshVertexCount, 70000); },
     "65535"},
    {"numbers as floats", [](Bytes& b) { SetWord(b, pod::kScene, pod::kSceneFlags, 0); },
     "fixed point"},
    {"no end markers", [](Bytes& b) { b.resize(b.size() - 16); }, "end marker"},
    {"mesh node naming mesh 3", [](Bytes& b) { SetWord(b, pod::kSceneNode, pod::kNodeIndex, 3); },
     "mesh outside"},
    {"material 7 on a node", [](Bytes& b) { SetWord(b, pod::kSceneNode, pod::kNodeMaterial, 7); },
     "material outside"},
    {"unknown data type", [](Bytes& b) { SetWord(b, pod::kMeshPositions, pod::kDataType, 99); },
     "data type"},
    {"faces as bytes",
     [](Bytes& b) { SetWord(b, pod::kMeshFaces, pod::kDataType, EPODDataUnsignedByte); }, "16-bit"},
};

// ModelTest supplies WriteBytes and the captured debug output; the parameter is one table row.
class DamagedPod : public ModelTest, public ::testing::WithParamInterface<Damage> {};

// "Refused whole" means the read fails with the row's reason and leaves zero counts and no mesh
// array. The same bytes then go through gfx::Model, which must come out with no meshes, radius 0
// and a debug line prefixed by the file name. Process and Render are then run on that empty model.
TEST_P(DamagedPod, IsRefusedAndGivesAnEmptyModel) {
    Bytes bytes = Encode(TwoNodes());
    GetParam().apply(bytes);
    CPVRTModelPOD reader;
    EXPECT_FALSE(reader.ReadFromMemory(bytes.data(), bytes.size()));
    EXPECT_NE(std::string(reader.GetReadError()).find(GetParam().reason), std::string::npos)
        << reader.GetReadError();
    EXPECT_EQ(reader.m_uiMeshCount, 0u);
    EXPECT_EQ(reader.m_uiNodeCount, 0u);
    EXPECT_EQ(reader.m_pMeshes, nullptr);

    WriteBytes("damaged.pod", bytes);
    gfx::Model model("damaged.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    EXPECT_EQ(model.GetMeshCount(), 0u);
    EXPECT_EQ(model.m_fRadius, 0);
    EXPECT_NE(Captured().find("damaged.pod: "), std::string::npos) << Captured();
    model.Process(1);
    model.Render(gfx::Material::kBlendOrderDefault);
}

// Test names must be identifiers, so every non-alphanumeric character becomes '_', and "cut in
// half" becomes cut_in_half. The cast to unsigned char keeps isalnum defined for negative chars.
INSTANTIATE_TEST_SUITE_P(Table, DamagedPod, ::testing::ValuesIn(kDamaged),
                         [](::testing::TestParamInfo<Damage> const& info) {
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

// A path that cannot be opened takes the same empty-model path, with its own debug line.
TEST_F(ModelTest, MissingPodFileGivesAnEmptyModel) {
    gfx::Model model("models/none.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    EXPECT_EQ(model.GetMeshCount(), 0u);
    EXPECT_NE(Captured().find("models/none.pod: the file cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace modeltest
