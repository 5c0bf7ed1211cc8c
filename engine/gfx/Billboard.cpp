// Billboards: vertices built on the CPU from the view's axes or a matrix of their own, collected
// per material into one shared array and drawn with one call.
#include "gfx/Billboard.h"

#include "base/Debug.h"
#include "gfx/State.h"
#include "gfx/Texture.h"

#include <GLES/gl.h>

namespace gfx {

namespace {

constexpr math::Fixed kHalf = math::Fixed::FromRaw(0x8000);

// Six template positions, two triangles.
math::Vec3D const gs_aVertices[Billboard::kVerticesPerBillboard] = {
    {-kHalf, kHalf, 0}, {kHalf, kHalf, 0},  {-kHalf, -kHalf, 0},
    {kHalf, kHalf, 0},  {kHalf, -kHalf, 0}, {-kHalf, -kHalf, 0}};
// Same layout as gs_aVertices, except that y runs from 0 to 1, so the position is the bottom
// centre.
math::Vec3D const gs_aBottomCenterVertices[Billboard::kVerticesPerBillboard] = {
    {-kHalf, 1, 0}, {kHalf, 1, 0}, {-kHalf, 0, 0}, {kHalf, 1, 0}, {kHalf, 0, 0}, {-kHalf, 0, 0}};

// Which texture corner each of the six vertices takes.
constexpr int kCornerOfVertex[Billboard::kVerticesPerBillboard] = {0, 1, 2, 1, 3, 2};

}  // namespace

Billboard::tVertex* Billboard::m_pVertexBuffer = nullptr;
int Billboard::m_iVertexBufferPos = 0;
Wug::sptr<Material> Billboard::m_pVBMaterial;

Billboard::Billboard(char const* const material) {
    CommonInit();
    // CommonInit has reset the material, so this name alone decides it.
    m_pMaterial = MaterialManager::GetMaterial(material);
    if (m_pMaterial->m_iTextureCount > 0 && m_pMaterial->m_aTextures[0] != nullptr) {
        Texture const* const texture = m_pMaterial->m_aTextures[0];
        // The size becomes the texture's size in pixels, so UseSubImage takes pixel rectangles for
        // this billboard.
        m_fWidth = math::Fixed(static_cast<int>(texture->GetWidth()));
        m_fHeight = math::Fixed(static_cast<int>(texture->GetHeight()));
    } else {
        DebugPrintf("Billboard: material %s has no texture, size 1 used\n", material);
    }
}

Billboard::Billboard(char const* const material, math::Fixed, math::Fixed) {
    CommonInit();
    m_pMaterial = MaterialManager::GetMaterial(material);
}

void Billboard::CommonInit() {
    m_pMaterial.Reset();
    m_fScale = 1;
    m_fWidth = 1;
    m_fHeight = 1;
    m_vPosition = math::Vec3D::ZERO;
    // Corners 0 and 1 take v = 1 and corners 2 and 3 take v = 0, the same order UseSubImage
    // writes.
    m_aTexCoords[0][0] = 0;
    m_aTexCoords[0][1] = 1;
    m_aTexCoords[1][0] = 1;
    m_aTexCoords[1][1] = 1;
    m_aTexCoords[2][0] = 0;
    m_aTexCoords[2][1] = 0;
    m_aTexCoords[3][0] = 1;
    m_aTexCoords[3][1] = 0;
    m_iTransformMode = kFaceView;
    for (std::uint8_t& channel : m_aColor) {
        channel = 255;
    }
    m_mUserTransform.SetIdentity();
    m_mTransform.SetIdentity();
    m_vUp = math::Vec3D::ZERO;
    m_vTarget = math::Vec3D::ZERO;
}

void Billboard::Init() {
    // An existing array is kept, and only its fill count is reset.
    if (m_pVertexBuffer == nullptr) {
        m_pVertexBuffer = new tVertex[kMaxVertices];
        for (int i = 0; i < kMaxVertices; ++i) {
            m_pVertexBuffer[i] = {0, 0, 0, 0, 0, {0, 0, 0, 0}};
        }
    }
    m_iVertexBufferPos = 0;
}

void Billboard::Cleanup() {
    delete[] m_pVertexBuffer;
    m_pVertexBuffer = nullptr;
    m_iVertexBufferPos = 0;
    m_pVBMaterial.Reset();
}

void Billboard::Flush() {
    if (m_iVertexBufferPos == 0 || m_pVertexBuffer == nullptr) {
        return;
    }
    // The shared material is the one of the last collected billboard. The colour array is switched
    // on only for this draw and put back as it was.
    m_pVBMaterial->Apply(math::Fixed::FromRaw(2228));
    bool const colours = State::m_aCurrState[State::kColorArray];
    if (!colours) {
        State::Enable(State::kColorArray);
    }
    State::BindElementArrayBuffer(0);
    State::BindArrayBuffer(0);
    unsigned char const* const data = reinterpret_cast<unsigned char const*>(m_pVertexBuffer);
    // Positions sit at offset 0, texture coordinates at 12 and colour bytes at 20. This follows
    // from five 4-byte Fixed fields before the colour in the 24-byte stride.
    glVertexPointer(3, GL_FIXED, sizeof(tVertex), data);
    glTexCoordPointer(2, GL_FIXED, sizeof(tVertex), data + 12);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(tVertex), data + 20);
    glDrawArrays(GL_TRIANGLES, 0, m_iVertexBufferPos);
    if (!colours) {
        State::Disable(State::kColorArray);
    }
    // The array is emptied but not freed, and the shared material stays set for the next
    // comparison.
    m_iVertexBufferPos = 0;
}

void Billboard::UseSubImage(math::Fixed const x, math::Fixed const y, math::Fixed const w,
                            math::Fixed const h) {
    // With width 256, x = 64 and w = 64, u runs from 0.25 to 0.5. Corners 0 and 1 take the v of y
    // + h, and corners 2 and 3 the v of y.
    math::Fixed const left = x / m_fWidth;
    math::Fixed const right = (x + w) / m_fWidth;
    math::Fixed const top = y / m_fHeight;
    math::Fixed const bottom = (y + h) / m_fHeight;
    m_aTexCoords[0][0] = left;
    m_aTexCoords[0][1] = bottom;
    m_aTexCoords[1][0] = right;
    m_aTexCoords[1][1] = bottom;
    m_aTexCoords[2][0] = left;
    m_aTexCoords[2][1] = top;
    m_aTexCoords[3][0] = right;
    m_aTexCoords[3][1] = top;
}

math::Matrix4 Billboard::GetUserTransform() const {
    switch (m_iTransformMode) {
        case kFaceView:
            // kFaceViewToo falls to the default here and gives identity, although Render draws it
            // with m_mUserTransform.
            return State::m_mMdlView;
        case kUserMatrix:
        case kLookAt:
            return m_mUserTransform;
        default:
            return math::Matrix4::IDENTITY;
    }
}

void Billboard::Render(math::Matrix4 const* const view) {
    if (!m_bVisible) {
        return;
    }
    if (m_pVertexBuffer == nullptr) {
        DebugPrintf("Billboard: drawn before Init, not collected\n");
        return;
    }
    // A change of material draws everything collected under the old one, because one draw call can
    // apply only one material.
    if (m_pVBMaterial != nullptr && m_pVBMaterial != m_pMaterial) {
        Flush();
    }
    // A full array is drawn now rather than written past.
    if (m_iVertexBufferPos + kVerticesPerBillboard > kMaxVertices) {
        Flush();
    }
    // This billboard's material becomes the one the next Flush applies.
    m_pVBMaterial = m_pMaterial;
    math::Vec3D const* const shape = m_iAnchor == 1 ? gs_aBottomCenterVertices : gs_aVertices;

    math::Matrix4 matrix;
    switch (m_iTransformMode) {
        case kFaceView:
            matrix = view != nullptr ? *view : State::m_mMdlView;
            break;
        case kUserMatrix:
        case kFaceViewToo:
            matrix = m_mUserTransform;
            break;
        case kLookAt: {
            // right = up × forward; these three axes fill the rotation part, and the result is
            // multiplied by the user matrix.
            math::Vec3D forward = m_vTarget - m_vPosition;
            forward.Normalize();
            math::Vec3D right = m_vUp.CrossProduct(forward);
            right.Normalize();
            math::Matrix4 frame;
            frame[0] = right.x;
            frame[1] = right.y;
            frame[2] = right.z;
            frame[4] = m_vUp.x;
            frame[5] = m_vUp.y;
            frame[6] = m_vUp.z;
            frame[8] = forward.x;
            frame[9] = forward.y;
            frame[10] = forward.z;
            matrix = frame * m_mUserTransform;
            break;
        }
        default:
            break;
    }
    m_mTransform = matrix;

    math::Vec3D positions[kVerticesPerBillboard];
    if (m_iTransformMode == kFaceView || m_iTransformMode == kFaceViewToo) {
        // The view's right axis is read from elements 0, 4 and 8 and its up axis from 1, 5 and 9.
        // The quad is laid out along them, so it faces the camera whatever the view's rotation is.
        math::Vec3D const right(matrix[0], matrix[4], matrix[8]);
        math::Vec3D const up(matrix[1], matrix[5], matrix[9]);
        math::Vec3D const a = right * m_fScale * m_fHeight;
        math::Vec3D const b = up * m_fScale * m_fWidth;
        positions[0] = m_vPosition - a + b;
        positions[1] = m_vPosition - a - b;
        positions[2] = m_vPosition + a + b;
        positions[3] = positions[1];
        // Indices 3 and 5 repeat 1 and 2, giving the same two triangles as the template shapes.
        positions[4] = m_vPosition + a - b;
        positions[5] = positions[2];
    } else {
        for (int i = 0; i < kVerticesPerBillboard; ++i) {
            // The template is transformed, scaled and then moved. m_iAnchor chooses the template
            // only on this path; the facing modes always centre on m_vPosition.
            positions[i] = matrix.TransformPoint(shape[i]) * m_fScale + m_vPosition;
        }
    }

    tVertex* const out = m_pVertexBuffer + m_iVertexBufferPos;
    for (int i = 0; i < kVerticesPerBillboard; ++i) {
        math::Fixed const* const corner = m_aTexCoords[kCornerOfVertex[i]];
        // Every vertex gets the same colour; only position and texture corner differ.
        out[i] = {positions[i].x, positions[i].y,
                  positions[i].z, corner[0],
                  corner[1],      {m_aColor[0], m_aColor[1], m_aColor[2], m_aColor[3]}};
    }
    m_iVertexBufferPos += kVerticesPerBillboard;
}

}  // namespace gfx
