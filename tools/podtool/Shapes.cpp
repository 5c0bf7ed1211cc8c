// The generated shapes and the OBJ reader. Every triangle is wound counter-clockwise seen from
// the side its normals face, so back-face culling keeps the visible side.
#include "PodWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace pod {
namespace {

constexpr float kPi = 3.14159265358979f;

Vertex MakeVertex(float const x, float const y, float const z, float const nx, float const ny,
                  float const nz, float const u, float const v) {
    return Vertex{{x, y, z}, {nx, ny, nz}, {u, v}};
}

void Cross(float const* a, float const* b, float* out) {
    // Cross product a x b: with a along +x and b along +y, it gives +z.
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The triangle's face normal (not normalised).
void FaceNormal(MeshSource const& mesh, unsigned const a, unsigned const b, unsigned const c,
                float* out) {
    // The edges run from a to b and from a to c. Their cross product points toward the side from
    // which a, b, c appear counter-clockwise, and its length is twice the triangle's area.
    float const* const pa = mesh.vertices[a].position;
    float const* const pb = mesh.vertices[b].position;
    float const* const pc = mesh.vertices[c].position;
    float const e1[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    float const e2[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    Cross(e1, e2, out);
}

// Adds the triangle wound so that it faces along the vertices' normals.
void Triangle(MeshSource& mesh, unsigned const a, unsigned b, unsigned c) {
    // Only vertex a's normal decides the winding: if the face normal points away from it, swapping
    // b and c reverses the triangle. A degenerate triangle has a zero face normal and is kept as
    // given.
    float face[3];
    FaceNormal(mesh, a, b, c, face);
    float const* const n = mesh.vertices[a].normal;
    if (face[0] * n[0] + face[1] * n[1] + face[2] * n[2] < 0) {
        std::swap(b, c);
    }
    // Corner numbers are narrowed to 16 bits, so a mesh built this way must stay under 65536
    // vertices.
    mesh.indices.insert(mesh.indices.end(),
                        {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                         static_cast<std::uint16_t>(c)});
}

// Four corners p0..p3 around a face with one normal, texture corners (0,0) (1,0) (1,1) (0,1).
void Quad(MeshSource& mesh, float const (&p)[4][3], float const* n) {
    // The new vertices go after any existing ones, and first is p0's index, so several quads can
    // be added to one mesh.
    unsigned const first = static_cast<unsigned>(mesh.vertices.size());
    float const uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        mesh.vertices.push_back(
            MakeVertex(p[k][0], p[k][1], p[k][2], n[0], n[1], n[2], uv[k][0], uv[k][1]));
    }
    // Splits the quad along the p0-p2 diagonal. Triangle fixes each half's winding from n, so the
    // corners may be listed in either direction.
    Triangle(mesh, first, first + 1, first + 2);
    Triangle(mesh, first, first + 2, first + 3);
}

}  // namespace

MeshSource UvSphere(float const radius, unsigned const slices, unsigned const stacks) {
    // The full sphere runs from longitude -180 to 180, so u 0 and u 1 both lie on the -z meridian.
    return UvSphere(radius, slices, stacks, -180, 180);
}

MeshSource UvSphere(float const radius, unsigned const slices, unsigned const stacks,
                    float const west, float const east) {
    // Builds a grid of stacks + 1 rows of slices + 1 vertices. The last column repeats the first
    // one's position with u 1; for example, slices 4 and stacks 2 give 15 vertices.
    MeshSource mesh;
    for (unsigned j = 0; j <= stacks; ++j) {
        float const phi = kPi * j / stacks;  // 0 at the north pole
        for (unsigned i = 0; i <= slices; ++i) {
            // u is linear in longitude between west and east; on the full sphere, u 0.5 is
            // longitude 0, facing +z.
            float const u = static_cast<float>(i) / slices;
            // Longitude 0 faces +z, 90 east +x.
            float const longitude = (west + (east - west) * u) * kPi / 180;
            // The unit direction is the normal, and scaled by radius it is the position.
            float const nx = std::sin(phi) * std::sin(longitude);
            float const ny = std::cos(phi);
            float const nz = std::sin(phi) * std::cos(longitude);
            mesh.vertices.push_back(MakeVertex(radius * nx, radius * ny, radius * nz, nx, ny, nz, u,
                                               static_cast<float>(j) / stacks));
        }
    }
    for (unsigned j = 0; j < stacks; ++j) {
        for (unsigned i = 0; i < slices; ++i) {
            // a is column i of row j, and b is the same column one row further south.
            unsigned const a = j * (slices + 1) + i;
            unsigned const b = a + slices + 1;
            // The pole rows' triangles with two equal corners are left out.
            if (j != 0) {
                // At j 0, a and a + 1 both sit on the north pole; at the last stack, b and b + 1
                // both sit on the south pole. Each pole row therefore gets one triangle per slice,
                // and with stacks 1 no triangles come out at all.
                Triangle(mesh, a, b, a + 1);
            }
            if (j != stacks - 1) {
                Triangle(mesh, a + 1, b, b + 1);
            }
        }
    }
    return mesh;
}

MeshSource Ring(float const inner, float const outer, unsigned const segments) {
    MeshSource mesh;
    // Each side gets its own strip of vertices, first facing up and then down, since a vertex
    // carries one normal.
    for (float const side : {1.0f, -1.0f}) {
        unsigned const first = static_cast<unsigned>(mesh.vertices.size());
        // Each step adds an inner vertex (v 0) and then an outer one (v 1), with angle 0 at +z.
        // The last step repeats the first with u 1, so 32 segments give 132 vertices and 128
        // triangles.
        for (unsigned i = 0; i <= segments; ++i) {
            float const angle = 2 * kPi * i / segments;
            float const s = std::sin(angle);
            float const c = std::cos(angle);
            float const u = static_cast<float>(i) / segments;
            mesh.vertices.push_back(MakeVertex(inner * s, 0, inner * c, 0, side, 0, u, 0));
            mesh.vertices.push_back(MakeVertex(outer * s, 0, outer * c, 0, side, 0, u, 1));
        }
        for (unsigned i = 0; i < segments; ++i) {
            unsigned const a = first + 2 * i;
            // Two triangles span each segment between steps i and i + 1. Triangle winds them
            // toward the side's normal, so the down side comes out reversed.
            Triangle(mesh, a, a + 1, a + 2);
            Triangle(mesh, a + 2, a + 1, a + 3);
        }
    }
    return mesh;
}

MeshSource Plane(float const width, float const depth) {
    MeshSource mesh;
    float const x = width / 2;
    float const z = depth / 2;
    // The corners go around from (-x, -z), so Quad maps (-x, -z) to texture (0, 0) and (x, z) to
    // (1, 1).
    float const corners[4][3] = {{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}};
    float const up[3] = {0, 1, 0};
    Quad(mesh, corners, up);
    return mesh;
}

void MapUv(MeshSource& mesh, float const u0, float const v0, float const u1, float const v1) {
    for (Vertex& vertex : mesh.vertices) {
        // Each coordinate is mapped linearly. With u0 0.5 and u1 1, u 0 becomes 0.5, 0.5 becomes
        // 0.75 and 1 stays 1; values outside 0 to 1 extend the same line.
        vertex.uv[0] = u0 + (u1 - u0) * vertex.uv[0];
        vertex.uv[1] = v0 + (v1 - v0) * vertex.uv[1];
    }
}

void Rotate(MeshSource& mesh, float const x, float const y, float const z) {
    float const rx = x * kPi / 180;
    float const ry = y * kPi / 180;
    float const rz = z * kPi / 180;
    auto const turn = [&](float* v) {
        // About x, then y, then z: y toward z, z toward x, x toward y.
        float const y1 = v[1] * std::cos(rx) - v[2] * std::sin(rx);
        float const z1 = v[1] * std::sin(rx) + v[2] * std::cos(rx);
        float const x2 = v[0] * std::cos(ry) + z1 * std::sin(ry);
        float const z2 = -v[0] * std::sin(ry) + z1 * std::cos(ry);
        // Traced for x 90 with y and z zero, (0, 1, 0) gives y1 0 and z1 1 and ends as (0, 0, 1).
        v[0] = x2 * std::cos(rz) - y1 * std::sin(rz);
        v[1] = x2 * std::sin(rz) + y1 * std::cos(rz);
        v[2] = z2;
    };
    for (Vertex& vertex : mesh.vertices) {
        turn(vertex.position);
        // Normals get the same pure rotation, which keeps their length, so nothing is
        // renormalised.
        turn(vertex.normal);
    }
}

MeshSource Box(float const x, float const y, float const z, bool const inward) {
    // Builds six faces with four vertices each through Quad, giving 24 vertices and 12 triangles;
    // x, y and z are full edge lengths.
    MeshSource mesh;
    float const h[3] = {x / 2, y / 2, z / 2};
    for (int axis = 0; axis < 3; ++axis) {
        for (float const sign : {1.0f, -1.0f}) {
            // The face at sign * h[axis] on this axis, spanned by the two other axes.
            int const a = (axis + 1) % 3;
            int const b = (axis + 2) % 3;
            float corners[4][3];
            // da and db walk the face's corners in (a, b) as (-,-), (+,-), (+,+), (-,+), the order
            // Quad's texture corners follow.
            float const da[4] = {-1, 1, 1, -1};
            float const db[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                corners[k][axis] = sign * h[axis];
                corners[k][a] = da[k] * h[a];
                corners[k][b] = db[k] * h[b];
            }
            float normal[3] = {0, 0, 0};
            // inward flips the normal, and Triangle then flips the winding, so each face is
            // front-facing from inside the box.
            normal[axis] = inward ? -sign : sign;
            Quad(mesh, corners, normal);
        }
    }
    return mesh;
}

bool ReadObj(std::string const& text, MeshSource& out, std::string& error) {
    std::vector<std::array<float, 3>> positions;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<float, 2>> uvs;
    // Maps each (position, texture, normal) index triple to the vertex built for it, so corners
    // sharing all three reuse one vertex.
    std::map<std::tuple<int, int, int>, std::uint16_t> made;
    // out is reset first. On failure it may hold a partial mesh, and error holds the line number
    // and reason.
    out = MeshSource();
    bool anyWithoutNormal = false;
    bool anyWithoutUv = false;
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    auto const fail = [&](char const* what) {
        error = "line " + std::to_string(lineNumber) + ": " + what;
        return false;
    };
    // An OBJ index (1-based, negative from the end) into a list of count; -1 for none.
    auto const resolve = [](std::string const& field, std::size_t const count, int& index) {
        if (field.empty()) {
            index = -1;
            return true;
        }
        char* end = nullptr;
        long const value = std::strtol(field.c_str(), &end, 10);
        // With 5 items, "2" gives 1 and "-1" gives 4. A value of 0, trailing characters, or a
        // result outside the list fails.
        long const resolved = value < 0 ? static_cast<long>(count) + value : value - 1;
        if (*end != '\0' || value == 0 || resolved < 0 || resolved >= static_cast<long>(count)) {
            return false;
        }
        index = static_cast<int>(resolved);
        return true;
    };
    while (std::getline(lines, line)) {
        ++lineNumber;
        std::istringstream words(line);
        std::string kind;
        // A blank line leaves kind empty and, like any other keyword, is skipped.
        words >> kind;
        if (kind == "v") {
            std::array<float, 3> p{};
            // Words after the third number are ignored.
            if (!(words >> p[0] >> p[1] >> p[2])) {
                return fail("a vertex needs three numbers");
            }
            positions.push_back(p);
        } else if (kind == "vn") {
            std::array<float, 3> n{};
            if (!(words >> n[0] >> n[1] >> n[2])) {
                return fail("a normal needs three numbers");
            }
            normals.push_back(n);
        } else if (kind == "vt") {
            std::array<float, 2> t{};
            if (!(words >> t[0] >> t[1])) {
                return fail("a texture coordinate needs two numbers");
            }
            uvs.push_back(t);
        } else if (kind == "f") {
            std::vector<std::uint16_t> corners;
            std::string corner;
            while (words >> corner) {
                std::string fields[3];
                std::size_t start = 0;
                for (int f = 0; f < 3; ++f) {
                    // Splits the corner at up to two slashes: "3" fills only fields[0], "3/2"
                    // gives a position and texture coordinate, and "3//5" leaves the texture field
                    // empty with normal 5.
                    std::size_t const slash = corner.find('/', start);
                    fields[f] =
                        corner.substr(start, slash == std::string::npos ? slash : slash - start);
                    if (slash == std::string::npos) {
                        break;
                    }
                    start = slash + 1;
                }
                int v = -1, t = -1, n = -1;
                // The position is required, since an empty field resolves to -1 and fails; texture
                // and normal may be absent. Indices resolve against the lists read so far, so
                // referenced lines must come earlier.
                if (!resolve(fields[0], positions.size(), v) || v < 0 ||
                    !resolve(fields[1], uvs.size(), t) || !resolve(fields[2], normals.size(), n)) {
                    return fail("a face corner names a missing vertex, normal or coordinate");
                }
                auto const key = std::make_tuple(v, t, n);
                auto const found = made.find(key);
                if (found != made.end()) {
                    corners.push_back(found->second);
                    continue;
                }
                // This limit keeps every index within 16 bits. It is checked only when a corner
                // needs a new vertex.
                if (out.vertices.size() >= 65535) {
                    return fail("more than 65535 vertices");
                }
                Vertex vertex =
                    MakeVertex(positions[v][0], positions[v][1], positions[v][2], 0, 0, 0, 0, 0);
                if (n >= 0) {
                    std::copy(normals[n].begin(), normals[n].end(), vertex.normal);
                }
                if (t >= 0) {
                    vertex.uv[0] = uvs[t][0];
                    vertex.uv[1] = 1 - uvs[t][1];  // OBJ's v runs up, the texture's rows down
                }
                // A single corner without a normal or texture coordinate marks the whole mesh.
                anyWithoutNormal = anyWithoutNormal || n < 0;
                anyWithoutUv = anyWithoutUv || t < 0;
                std::uint16_t const index = static_cast<std::uint16_t>(out.vertices.size());
                out.vertices.push_back(vertex);
                made.emplace(key, index);
                corners.push_back(index);
            }
            if (corners.size() < 3) {
                return fail("a face needs three corners");
            }
            // Fans out from the first corner: a quad c0..c3 gives (c0, c1, c2) and (c0, c2, c3),
            // and n corners give n - 2 triangles.
            for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
                out.indices.insert(out.indices.end(), {corners[0], corners[k], corners[k + 1]});
            }
        }
    }
    // A text with vertices but no faces fails, and this error carries no line number.
    if (out.indices.empty()) {
        error = "no faces";
        return false;
    }
    // hasNormals stays true from the reset, since normals end up either all given or all computed.
    out.hasUvs = !anyWithoutUv;
    // When any corner lacks a normal, all normals are recomputed, including the given ones.
    if (anyWithoutNormal) {
        // Smooth normals from the faces around each vertex.
        for (Vertex& v : out.vertices) {
            v.normal[0] = v.normal[1] = v.normal[2] = 0;
        }
        for (std::size_t i = 0; i < out.indices.size(); i += 3) {
            float face[3];
            // Face normals are left unnormalised, so larger triangles weigh more in each vertex's
            // sum.
            FaceNormal(out, out.indices[i], out.indices[i + 1], out.indices[i + 2], face);
            for (int k = 0; k < 3; ++k) {
                float* const n = out.vertices[out.indices[i + k]].normal;
                n[0] += face[0];
                n[1] += face[1];
                n[2] += face[2];
            }
        }
        for (Vertex& v : out.vertices) {
            float const length = std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] +
                                           v.normal[2] * v.normal[2]);
            // A vertex used only by degenerate triangles keeps a zero normal.
            if (length > 0) {
                v.normal[0] /= length;
                v.normal[1] /= length;
                v.normal[2] /= length;
            }
        }
    }
    return true;
}

}  // namespace pod
