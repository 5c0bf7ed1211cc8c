// Host stand-in for the GPU kit's POD scene reader (fixed-point build): the scene records the
// model code reads, and the calls it makes. Files are read whole through CPVRTResourceFile,
// checked against every damage the format allows, and refused as a whole: a refused file
// leaves an empty scene and the reason in GetReadError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// 16 numbers in 16.16, column-major: loads into GL (glLoadMatrixx) as it is.
struct PVRTMATRIXx {
    std::int32_t f[16];
};

// Vertex attribute data types of the file (numbered as stored).
enum EPVRTDataType {
    EPODDataNone = 0,
    EPODDataFloat = 1,
    EPODDataInt = 2,
    EPODDataUnsignedShort = 3,
    EPODDataRGBA = 4,
    EPODDataARGB = 5,
    EPODDataD3DCOLOR = 6,
    EPODDataUBYTE4 = 7,
    EPODDataDEC3N = 8,
    EPODDataFixed16_16 = 9,
    EPODDataUnsignedByte = 10,
    EPODDataShort = 11,
    EPODDataShortNorm = 12,
    EPODDataByte = 13,
    EPODDataByteNorm = 14,
};
constexpr unsigned kPODDataTypeCount = 15;

// Bytes of one component of a data type; the packed four-byte types count as one component of
// four bytes. 0 for none and for numbers outside the table.
unsigned PVRTModelPODDataTypeSize(unsigned type);

// One vertex attribute. In an interleaved mesh m_pData holds the byte offset inside a vertex;
// for the face list it points at the index bytes.
struct CPODData {
    EPVRTDataType m_eType = EPODDataNone;
    unsigned m_uiComponents = 0;  // 0: the attribute is absent
    unsigned m_uiStride = 0;
    std::uint8_t* m_pData = nullptr;
};

struct SPODBoneBatches {
    int* m_piBatches = nullptr;         // bone node indices, m_iBatchStride per batch
    int* m_piBatchBoneCount = nullptr;  // bones used by each batch
    int* m_piBatchOffset = nullptr;     // first triangle of each batch
    int m_iBatchStride = 0;             // bones per batch
    int m_iBatchCount = 0;
};

struct SPODMesh {
    unsigned m_uiVertexCount = 0;
    unsigned m_uiFaceCount = 0;
    unsigned m_uiUvSetCount = 0;
    CPODData m_faces;                      // unsigned 16-bit, three per triangle (or strips)
    unsigned* m_puiStripLength = nullptr;  // triangles per strip
    unsigned m_uiStripCount = 0;
    CPODData m_vertex;
    CPODData m_normals;
    CPODData m_tangents;
    CPODData m_binormals;
    CPODData* m_pUvs = nullptr;  // m_uiUvSetCount sets
    CPODData m_colours;
    CPODData m_boneIndices;
    CPODData m_boneWeights;
    std::uint8_t* m_pInterleaved = nullptr;  // m_uiVertexCount vertices
    unsigned m_uiInterleavedSize = 0;
    SPODBoneBatches m_boneBatches;
};

struct SPODNode {
    int m_iIndex = -1;  // its mesh, light or camera
    char* m_sName = nullptr;
    int m_iMaterial = -1;
    int m_iParent = -1;
    unsigned m_uiAnimFlags = 0;
    std::int32_t* m_pPositions = nullptr;  // 3 per value
    std::int32_t* m_pRotations = nullptr;  // quaternion x, y, z, w per value
    std::int32_t* m_pScales = nullptr;     // 7 per value
    std::int32_t* m_pMatrices = nullptr;   // 16 per value
};

struct SPODTexture {
    char* m_sName = nullptr;
};

struct SPODMaterial {
    char* m_sName = nullptr;
    int m_iDiffuseTexture = -1;
    std::int32_t m_fOpacity = 0x10000;
    std::int32_t m_afAmbient[3] = {};
    std::int32_t m_afDiffuse[3] = {};
    std::int32_t m_afSpecular[3] = {};
    std::int32_t m_fShininess = 0;
};

struct SPODCamera {
    int m_iTarget = -1;
    std::int32_t m_fFov = 0;
    std::int32_t m_fFar = 0;
    std::int32_t m_fNear = 0;
};

struct SPODLight {
    int m_iTarget = -1;
    std::int32_t m_afColour[3] = {};
    unsigned m_uiType = 0;  // 0 point, 1 directional, 2 spot
};

struct SPODScene {
    std::int32_t m_afBackground[3] = {};
    std::int32_t m_afAmbient[3] = {};
    unsigned m_uiCameraCount = 0;
    SPODCamera* m_pCameras = nullptr;
    unsigned m_uiLightCount = 0;
    SPODLight* m_pLights = nullptr;
    unsigned m_uiMeshCount = 0;
    SPODMesh* m_pMeshes = nullptr;
    unsigned m_uiNodeCount = 0;
    unsigned m_uiMeshNodeCount = 0;  // mesh nodes come first
    SPODNode* m_pNodes = nullptr;
    unsigned m_uiTextureCount = 0;
    SPODTexture* m_pTextures = nullptr;
    unsigned m_uiMaterialCount = 0;
    SPODMaterial* m_pMaterials = nullptr;
    unsigned m_uiFrameCount = 0;
    unsigned m_uiFlags = 0;
};

class CPVRTModelPOD : public SPODScene {
public:
    CPVRTModelPOD();
    ~CPVRTModelPOD();
    CPVRTModelPOD(CPVRTModelPOD const&) = delete;
    CPVRTModelPOD& operator=(CPVRTModelPOD const&) = delete;

    // Reads the file through CPVRTResourceFile(path, relative). The second and third arguments
    // are the exporter-options buffer and its size, not filled by this reader. False leaves an
    // empty scene; GetReadError says why.
    bool ReadFromFile(char const* path, char* options, unsigned optionsSize, bool relative);
    // The same for bytes in memory, which the scene does not keep.
    bool ReadFromMemory(void const* data, std::size_t size);
    // Why the last read failed; "" after a successful one.
    char const* GetReadError() const { return m_sError; }

    // The frame (16.16; fractions interpolate, the range is clamped) whose world matrices
    // GetWorldMatrix gives from now on.
    void SetFrame(std::int32_t frame);
    // The node's world matrix at the current frame: its parent's world matrix times its own
    // translation x rotation x scale (or its matrix).
    void GetWorldMatrix(PVRTMATRIXx& out, SPODNode const& node) const;

    // Frees everything read; the scene is empty afterwards.
    void Destroy();

    // What the scene records point into (the reader's own).
    struct tStorage;

private:
    bool Fail(char const* reason);
    void ComputeWorldMatrices();

    tStorage* m_pStorage;
    std::vector<PVRTMATRIXx> m_world;
    std::int32_t m_fFrame;
    char const* m_sError;
};

// The 16-bit indices of the mesh's face list: three per face, or strip length + 2 per strip.
unsigned PVRTModelPODCountIndices(SPODMesh const& mesh);
