// The POD writer: the scene as nested blocks, numbers 16.16, vertices interleaved as position,
// normal, texture coordinates.
#include "PodWriter.h"
#include "PODBlocks.h"
#include "PVRTModelPOD.h"

#include <cmath>
#include <cstdio>

namespace pod {
namespace {

// Converts to 16.16 fixed point by scaling by 65536 and rounding to nearest, with halves rounded
// away from zero. For example, 1.5 becomes 98304 and -0.25 becomes -16384.
std::int32_t ToFixed(float const value) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(value) * 65536.0));
}

// Appends the block stream to a vector the caller owns and passes by reference. That vector must
// outlive the Blocks object, and every call grows it in place.
class Blocks {
public:
    explicit Blocks(std::vector<std::uint8_t>& out) : m_out(out) {}

    // Emits the value least significant byte first. Every id, length and header word in the stream
    // goes out in this byte order.
    void Word(std::uint32_t const value) {
        for (int i = 0; i < 4; ++i) {
            m_out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    // Opens a nested block as its id followed by a zero length. It is closed later by End with the
    // same id, so Begin and End calls must pair up in nesting order.
    void Begin(std::uint32_t const id) {
        Word(id);
        Word(0);
    }
    // A closing marker is the id with kEndBit set, again followed by a zero length word.
    void End(std::uint32_t const id) {
        Word(kEndBit | id);
        Word(0);
    }
    // A leaf block is written as id, byte length, the raw bytes, then the end marker. A four-byte
    // payload therefore takes 20 bytes in all.
    void Data(std::uint32_t const id, void const* const data, std::size_t const length) {
        Word(id);
        Word(static_cast<std::uint32_t>(length));
        std::uint8_t const* const bytes = static_cast<std::uint8_t const*>(data);
        m_out.insert(m_out.end(), bytes, bytes + length);
        End(id);
    }
    // Packs the value little-endian into a four-byte payload, in the same byte order Word uses for
    // headers.
    void U32(std::uint32_t const id, std::uint32_t const value) {
        std::uint8_t bytes[4];
        for (int i = 0; i < 4; ++i) {
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        }
        Data(id, bytes, 4);
    }
    // Each float becomes one little-endian 16.16 word, so n values make a 4n-byte payload. An
    // empty vector gives a block of length zero.
    void Numbers(std::uint32_t const id, std::vector<float> const& values) {
        std::vector<std::uint8_t> bytes;
        for (float const value : values) {
            std::uint32_t const raw = static_cast<std::uint32_t>(ToFixed(value));
            for (int i = 0; i < 4; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
            }
        }
        Data(id, bytes.data(), bytes.size());
    }
    // The terminating NUL is written too, so "abc" is stored as four bytes.
    void Text(std::uint32_t const id, std::string const& text) {
        Data(id, text.c_str(), text.size() + 1);
    }
    // A vertex attribute: type, components, stride and its offset in the vertex.
    void Attribute(std::uint32_t const id, std::uint32_t const type, std::uint32_t const components,
                   std::uint32_t const stride, std::uint32_t const offset) {
        // The offset is stored under kDataBytes. The attribute holds no data of its own and points
        // into the interleaved vertex block by byte offset.
        Begin(id);
        U32(kDataType, type);
        U32(kDataComponents, components);
        U32(kDataStride, stride);
        U32(kDataBytes, offset);
        End(id);
    }

private:
    std::vector<std::uint8_t>& m_out;
};

void WriteMesh(Blocks& out, MeshSource const& mesh) {
    // Each component is one 4-byte fixed number: 12 bytes of position, plus 12 with normals and 8
    // with texture coordinates. That gives 32 with both, 20 with positions and texture coordinates
    // only, and 12 with positions alone.
    std::uint32_t const stride = 12 + (mesh.hasNormals ? 12 : 0) + (mesh.hasUvs ? 8 : 0);
    out.Begin(kSceneMesh);
    out.U32(kMeshVertexCount, static_cast<std::uint32_t>(mesh.vertices.size()));
    // Check has already ensured the index count is a multiple of three.
    out.U32(kMeshFaceCount, static_cast<std::uint32_t>(mesh.indices.size() / 3));
    out.U32(kMeshUvSetCount, mesh.hasUvs ? 1 : 0);
    // With no strips, the faces go out as a plain triangle list.
    out.U32(kMeshStripCount, 0);
    // One array in vertex order (position, then normal, then texture coordinates), which matches
    // the offsets given to the attributes below.
    std::vector<float> numbers;
    for (Vertex const& v : mesh.vertices) {
        numbers.insert(numbers.end(), v.position, v.position + 3);
        if (mesh.hasNormals) {
            numbers.insert(numbers.end(), v.normal, v.normal + 3);
        }
        if (mesh.hasUvs) {
            numbers.insert(numbers.end(), v.uv, v.uv + 2);
        }
    }
    out.Numbers(kMeshInterleaved, numbers);
    // The faces block carries its own type, component count and stride, then the index bytes.
    out.Begin(kMeshFaces);
    out.U32(kDataType, EPODDataUnsignedShort);
    out.U32(kDataComponents, 1);
    out.U32(kDataStride, 2);
    // Each index takes two bytes, low byte first, which matches the stride of 2 above.
    std::vector<std::uint8_t> indices;
    for (std::uint16_t const index : mesh.indices) {
        indices.push_back(static_cast<std::uint8_t>(index));
        indices.push_back(static_cast<std::uint8_t>(index >> 8));
    }
    out.Data(kDataBytes, indices.data(), indices.size());
    out.End(kMeshFaces);
    // The offsets follow the interleaving: normals sit at 12, and texture coordinates at 24 after
    // normals or at 12 directly after positions.
    out.Attribute(kMeshPositions, EPODDataFixed16_16, 3, stride, 0);
    if (mesh.hasNormals) {
        out.Attribute(kMeshNormals, EPODDataFixed16_16, 3, stride, 12);
    }
    if (mesh.hasUvs) {
        out.Attribute(kMeshUvs, EPODDataFixed16_16, 2, stride, mesh.hasNormals ? 24 : 12);
    }
    out.End(kSceneMesh);
}

void WriteNode(Blocks& out, NodeSource const& node) {
    out.Begin(kSceneNode);
    // A node without a mesh has -1 here, which the cast turns into all one bits; the same applies
    // to material and parent below.
    out.U32(kNodeIndex, static_cast<std::uint32_t>(node.mesh));
    out.Text(kNodeName, node.name);
    out.U32(kNodeMaterial, static_cast<std::uint32_t>(node.material));
    out.U32(kNodeParent, static_cast<std::uint32_t>(node.parent));
    // A single frame is a static transform. No animation flags are set and only that frame's
    // values are written.
    bool const animated = node.frames.size() > 1;
    out.U32(kNodeAnimFlags, animated ? (kAnimPosition | kAnimRotation | kAnimScale) : 0);
    std::vector<float> positions, rotations, scales;
    // Each frame contributes 3 position, 4 quaternion and 7 scale numbers, so 10 frames give 30,
    // 40 and 70 numbers.
    for (NodeFrame const& frame : node.frames) {
        positions.insert(positions.end(), frame.position, frame.position + 3);
        rotations.insert(rotations.end(), frame.rotation, frame.rotation + 4);
        scales.insert(scales.end(), frame.scale, frame.scale + 3);
        // Four zeros follow each scale, keeping seven scale numbers per frame.
        scales.insert(scales.end(), {0, 0, 0, 0});  // no stretch rotation
    }
    out.Numbers(kNodePositions, positions);
    out.Numbers(kNodeRotations, rotations);
    out.Numbers(kNodeScales, scales);
    out.End(kSceneNode);
}

// Validates every index and count before any byte is written. It returns false with the first
// problem found formatted into error.
bool Check(SceneSource const& scene, std::string& error) {
    char line[160];
    // The what argument must contain exactly one %zu for the index; snprintf cuts the message at
    // 159 characters.
    auto const fail = [&](char const* what, std::size_t const index) {
        std::snprintf(line, sizeof(line), what, index);
        error = line;
        return false;
    };
    // A scene frame count of 0 is treated as 1, the same value Write stores.
    unsigned const frames = scene.frames > 0 ? scene.frames : 1;
    bool meshNodes = true;
    for (std::size_t i = 0; i < scene.nodes.size(); ++i) {
        NodeSource const& node = scene.nodes[i];
        // meshNodes holds whether the previous node had a mesh. A mesh node that follows a
        // meshless one fails, so mesh nodes must form a prefix of the list.
        if (node.mesh >= 0 && !meshNodes) {
            return fail("node %zu: mesh nodes must come first", i);
        }
        meshNodes = node.mesh >= 0;
        if (node.mesh >= static_cast<int>(scene.meshes.size())) {
            return fail("node %zu: no such mesh", i);
        }
        if (node.material < -1 || node.material >= static_cast<int>(scene.materials.size())) {
            return fail("node %zu: no such material", i);
        }
        // A parent must be -1 or another node's index; a node naming itself fails.
        if (node.parent < -1 || node.parent >= static_cast<int>(scene.nodes.size()) ||
            node.parent == static_cast<int>(i)) {
            return fail("node %zu: no such parent", i);
        }
        // With 20 scene frames, a node may have 1 or 20 frames but not 2. With a frame count of 0
        // or 1, only one frame is accepted.
        if (node.frames.size() != 1 && node.frames.size() != frames) {
            return fail("node %zu: one frame or one per scene frame", i);
        }
    }
    for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
        MeshSource const& mesh = scene.meshes[i];
        if (mesh.vertices.size() > kMaxVertices) {
            return fail("mesh %zu: more than 65535 vertices", i);
        }
        if (mesh.indices.size() % 3 != 0) {
            return fail("mesh %zu: the indices are not whole triangles", i);
        }
        // Every index must name an existing vertex of the same mesh.
        for (std::uint16_t const index : mesh.indices) {
            if (index >= mesh.vertices.size()) {
                return fail("mesh %zu: an index past the vertices", i);
            }
        }
    }
    for (std::size_t i = 0; i < scene.materials.size(); ++i) {
        int const texture = scene.materials[i].texture;
        if (texture < -1 || texture >= static_cast<int>(scene.textures.size())) {
            return fail("material %zu: no such texture", i);
        }
    }
    return true;
}

}  // namespace

bool Write(SceneSource const& scene, std::vector<std::uint8_t>& bytes, std::string& error) {
    // bytes is cleared only after Check passes, so on failure it is left untouched and error holds
    // the reason.
    if (!Check(scene, error)) {
        return false;
    }
    bytes.clear();
    Blocks out(bytes);
    // The version block comes first, then one scene block holding the counts, followed by meshes,
    // nodes, textures and materials in that order.
    out.Data(kVersionBlock, kVersion, kVersionBytes);
    out.Begin(kScene);
    out.Numbers(kSceneBackground, {0, 0, 0});
    out.Numbers(kSceneAmbient, {0, 0, 0});
    // Because Check keeps mesh nodes first, this count is also the length of the leading run of
    // mesh nodes.
    unsigned meshNodes = 0;
    for (NodeSource const& node : scene.nodes) {
        meshNodes += node.mesh >= 0 ? 1 : 0;
    }
    out.U32(kSceneCameraCount, 0);
    out.U32(kSceneLightCount, 0);
    out.U32(kSceneMeshCount, static_cast<std::uint32_t>(scene.meshes.size()));
    out.U32(kSceneNodeCount, static_cast<std::uint32_t>(scene.nodes.size()));
    out.U32(kSceneMeshNodeCount, meshNodes);
    out.U32(kSceneTextureCount, static_cast<std::uint32_t>(scene.textures.size()));
    out.U32(kSceneMaterialCount, static_cast<std::uint32_t>(scene.materials.size()));
    out.U32(kSceneFrameCount, scene.frames > 0 ? scene.frames : 1);
    // This flag marks the numbers as fixed point, matching ToFixed.
    out.U32(kSceneFlags, kFlagFixedPoint);
    for (MeshSource const& mesh : scene.meshes) {
        WriteMesh(out, mesh);
    }
    for (NodeSource const& node : scene.nodes) {
        WriteNode(out, node);
    }
    for (std::string const& texture : scene.textures) {
        out.Begin(kSceneTexture);
        out.Text(kTextureFileName, texture);
        out.End(kSceneTexture);
    }
    // Every material gets the same lighting (opacity 1, white ambient and diffuse, no specular,
    // shininess 0); only the name and texture vary.
    for (MaterialSource const& material : scene.materials) {
        out.Begin(kSceneMaterial);
        out.Text(kMaterialName, material.name);
        out.U32(kMaterialDiffuseTexture, static_cast<std::uint32_t>(material.texture));
        out.Numbers(kMaterialOpacity, {1});
        out.Numbers(kMaterialAmbient, {1, 1, 1});
        out.Numbers(kMaterialDiffuse, {1, 1, 1});
        out.Numbers(kMaterialSpecular, {0, 0, 0});
        out.Numbers(kMaterialShininess, {0});
        out.End(kSceneMaterial);
    }
    out.End(kScene);
    return true;
}

bool WriteFile(SceneSource const& scene, char const* const path, std::string& error) {
    // The whole file is built in memory first, so a source that fails Check never opens or
    // truncates the file.
    std::vector<std::uint8_t> bytes;
    if (!Write(scene, bytes, error)) {
        return false;
    }
    FILE* const file = std::fopen(path, "wb");
    if (file == nullptr) {
        error = std::string("cannot write ") + path;
        return false;
    }
    bool const written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // A short write and a failing fclose, which can report buffered data that was not flushed,
    // give the same error.
    if (std::fclose(file) != 0 || !written) {
        error = std::string("cannot write ") + path;
        return false;
    }
    return true;
}

void AxisAngle(float const x, float const y, float const z, float const angle, float out[4]) {
    // Builds the quaternion as the axis times the sine of half the angle, with w as the cosine. A
    // quarter turn about y (angle pi/2) gives about (0, 0.7071, 0, 0.7071).
    float const s = std::sin(angle / 2);
    out[0] = x * s;
    out[1] = y * s;
    out[2] = z * s;
    out[3] = std::cos(angle / 2);
}

SceneSource SingleMesh(MeshSource mesh, std::string const& nodeName,
                       std::string const& materialName, std::string const& texture) {
    // The node gets mesh 0 and material 0, parent -1 and the default single frame. The material's
    // texture stays -1 when texture is empty; otherwise it is texture 0.
    SceneSource scene;
    scene.meshes.push_back(std::move(mesh));
    NodeSource node;
    node.name = nodeName;
    node.mesh = 0;
    node.material = 0;
    scene.nodes.push_back(node);
    MaterialSource material;
    material.name = materialName;
    if (!texture.empty()) {
        material.texture = 0;
        scene.textures.push_back(texture);
    }
    scene.materials.push_back(material);
    return scene;
}

}  // namespace pod
