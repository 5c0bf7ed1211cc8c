// Writes POD files from simple sources: meshes with positions, normals and texture coordinates,
// a node list with per-frame animation, materials and textures. Numbers are stored 16.16, the
// vertices interleaved, the faces as 16-bit indices: what the device reads. Also the generated
// shapes and the Wavefront OBJ reader the title's models are made from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pod {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshSource {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;  // three per triangle
    bool hasNormals = true;
    bool hasUvs = true;
};

// One frame of a node's transform: translation x rotation x scale.
struct NodeFrame {
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};  // quaternion x, y, z, w
    float scale[3] = {1, 1, 1};
};

struct NodeSource {
    std::string name;
    int mesh = -1;  // mesh nodes (mesh >= 0) must come first
    int material = -1;
    int parent = -1;
    // One frame: the same transform for the whole timeline; otherwise one per scene frame.
    std::vector<NodeFrame> frames = std::vector<NodeFrame>(1);
};

struct MaterialSource {
    std::string name;
    int texture = -1;
};

struct SceneSource {
    std::vector<MeshSource> meshes;
    std::vector<NodeSource> nodes;
    std::vector<MaterialSource> materials;
    std::vector<std::string> textures;
    unsigned frames = 1;  // at least 1 is written
};

// The file's bytes. False, with the reason, when the source cannot be written as a POD file
// (mesh nodes not first, indices out of range, a node's frame list neither 1 nor the scene's).
bool Write(SceneSource const& scene, std::vector<std::uint8_t>& out, std::string& error);
bool WriteFile(SceneSource const& scene, char const* path, std::string& error);

// Quaternion of a turn by angle (radians) about a unit axis.
void AxisAngle(float x, float y, float z, float angle, float out[4]);

// A sphere of latitude bands (stacks) and longitude slices around y, texture u running once
// around from -z eastwards and v from the north pole (0) to the south pole (1), so that an
// equirectangular world map wraps it with north up. The seam is doubled for the texture.
MeshSource UvSphere(float radius, unsigned slices, unsigned stacks);
// The part of that sphere from longitude west to east (degrees, longitude 0 facing +z and 90 east
// +x), u running over the part from 0 to 1, so that the map's matching slice covers it.
MeshSource UvSphere(float radius, unsigned slices, unsigned stacks, float west, float east);
// A flat annulus in the xz plane, facing up (+y) and down, u around, v across.
MeshSource Ring(float inner, float outer, unsigned segments);
// A square in the xz plane facing +y, texture over the whole square.
MeshSource Plane(float width, float depth);
// An axis-aligned box around the origin, each face with its own normals and the whole texture;
// inward makes the faces look inside (a sky box).
MeshSource Box(float x, float y, float z, bool inward);

// The texture corners moved into the rectangle (u0, v0)-(u1, v1) of the texture.
void MapUv(MeshSource& mesh, float u0, float v0, float u1, float v1);
// Positions and normals turned about x, then y, then z by the angles in degrees (right-handed:
// the matrix RotZ x RotY x RotX applied to each vertex).
void Rotate(MeshSource& mesh, float x, float y, float z);

// Reads a Wavefront OBJ text: v, vn, vt and f (triangles and convex polygons, fanned; indices
// as v, v/t, v//n or v/t/n, negative ones counting back). Other lines are ignored.
bool ReadObj(std::string const& text, MeshSource& out, std::string& error);

// One mesh on one node with one material (texture may be empty: no texture).
SceneSource SingleMesh(MeshSource mesh, std::string const& nodeName,
                       std::string const& materialName, std::string const& texture);

}  // namespace pod
