// Textured quads placed in the 3D world that face the camera or follow a matrix of their own.
// They bypass the render list: each Render writes six vertices into one shared array, drawn in
// one call whenever the material changes and at the start of every 2D pass.
#pragma once

#include "core/Shareable.h"
#include "gfx/Material.h"
#include "math/Fixed.h"
#include "math/Matrix4.h"
#include "math/Vec3D.h"

#include <cstdint>

namespace gfx {

class Billboard {
public:
    // One vertex of the shared array, as GL reads it.
    struct tVertex {
        math::Fixed m_fX, m_fY, m_fZ;
        math::Fixed m_fU, m_fV;
        std::uint8_t m_aColor[4];
    };
    static_assert(sizeof(tVertex) == 24, "the shared array's stride is 24 bytes");

    enum eTransformMode {
        kFaceView = 0,
        kUserMatrix = 1,
        kLookAt = 2,
        kFaceViewToo = 3,
    };

    // 512 billboards between two flushes.
    static constexpr int kMaxVertices = 3072;
    static constexpr int kVerticesPerBillboard = 6;

    // The material by name; the size becomes its first texture's picture size (1.0 without a
    // texture, with a debug line). Visible, centred.
    explicit Billboard(char const* material);
    // The material by name at the size 1.0; the two numbers are not used. Visible, centred.
    Billboard(char const* material, math::Fixed, math::Fixed);
    virtual ~Billboard() {}
    Billboard(Billboard const&) = delete;
    Billboard& operator=(Billboard const&) = delete;

    // The shared array (on the current heap, when it does not exist yet); the count of collected
    // vertices becomes 0. The engine build hooks Flush into the start of every 2D pass.
    static void Init();
    // Frees the array and releases the shared material.
    static void Cleanup();
    // Draws the collected vertices with the shared material and the matrices GL holds now.
    static void Flush();

    // The fields' defaults; the material becomes null.
    void CommonInit();
    // The rectangle (x, y, w, h) of the picture, in the units of the width and height.
    void UseSubImage(math::Fixed x, math::Fixed y, math::Fixed w, math::Fixed h);
    // Collects the six vertices; view is the camera's matrix for the facing modes (the state
    // cache's model-view when null). A full array is drawn first.
    void Render(math::Matrix4 const* view);
    math::Matrix4 const& GetTransform() const { return m_mTransform; }
    math::Matrix4 GetUserTransform() const;
    void Process() {}

    Wug::sptr<Material> m_pMaterial;
    math::Fixed m_fScale;
    math::Fixed m_fWidth;  // world units
    math::Fixed m_fHeight;
    math::Vec3D m_vPosition;  // centre, or bottom centre with anchor 1
    std::uint8_t m_aColor[4];
    // Texture coordinates of the corners.
    math::Fixed m_aTexCoords[4][2];
    math::Matrix4 m_mUserTransform;
    math::Matrix4 m_mTransform;  // of the last Render
    int m_iTransformMode;
    bool m_bVisible = true;
    math::Vec3D m_vUp;      // kLookAt
    math::Vec3D m_vTarget;  // kLookAt
    int m_iAnchor = 0;      // 1 bottom centre; anything else the centre

    static tVertex* m_pVertexBuffer;
    static int m_iVertexBufferPos;
    static Wug::sptr<Material> m_pVBMaterial;
};

}  // namespace gfx
