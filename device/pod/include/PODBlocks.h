// The POD file's block identifiers, data types and fixed texts, shared by the reader stand-in
// and our writer. A block is two little-endian 32-bit words (identifier, data length), its data,
// and the end marker (kEndBit | identifier, length 0).
#pragma once

#include <cstdint>

namespace pod {

constexpr std::uint32_t kEndBit = 0x80000000u;
// "AB.POD.2.0" with its terminating zero.
constexpr char const kVersion[] = "AB.POD.2.0";
constexpr unsigned kVersionBytes = 11;
// Scene flag bit 0: every number in the file is 16.16 fixed point.
constexpr std::uint32_t kFlagFixedPoint = 0x1;
// Node animation flags: one value per frame for each of these.
constexpr std::uint32_t kAnimPosition = 0x1;
constexpr std::uint32_t kAnimRotation = 0x2;
constexpr std::uint32_t kAnimScale = 0x4;
constexpr std::uint32_t kAnimMatrix = 0x8;
// Numbers per animation value.
constexpr unsigned kPositionValues = 3;
constexpr unsigned kRotationValues = 4;
constexpr unsigned kScaleValues = 7;
constexpr unsigned kMatrixValues = 16;
// The most vertices one mesh may have: its faces are 16-bit indices.
constexpr std::uint32_t kMaxVertices = 65535;

enum eBlock : std::uint32_t {
    kVersionBlock = 1000,
    kScene = 1001,
    kExportOptions = 1002,

    kSceneBackground = 2000,
    kSceneAmbient = 2001,
    kSceneCameraCount = 2002,
    kSceneLightCount = 2003,
    kSceneMeshCount = 2004,
    kSceneNodeCount = 2005,
    kSceneMeshNodeCount = 2006,
    kSceneTextureCount = 2007,
    kSceneMaterialCount = 2008,
    kSceneFrameCount = 2009,
    kSceneCamera = 2010,
    kSceneLight = 2011,
    kSceneMesh = 2012,
    kSceneNode = 2013,
    kSceneTexture = 2014,
    kSceneMaterial = 2015,
    kSceneFlags = 2016,

    kMaterialName = 3000,
    kMaterialDiffuseTexture = 3001,
    kMaterialOpacity = 3002,
    kMaterialAmbient = 3003,
    kMaterialDiffuse = 3004,
    kMaterialSpecular = 3005,
    kMaterialShininess = 3006,
    kMaterialEffectFile = 3007,
    kMaterialEffectName = 3008,

    kTextureFileName = 4000,

    kNodeIndex = 5000,
    kNodeName = 5001,
    kNodeMaterial = 5002,
    kNodeParent = 5003,
    kNodeOldPosition = 5004,
    kNodeOldRotation = 5005,
    kNodeOldScale = 5006,
    kNodePositions = 5007,
    kNodeRotations = 5008,
    kNodeScales = 5009,
    kNodeMatrices = 5011,
    kNodeAnimFlags = 5012,

    kMeshVertexCount = 6000,
    kMeshFaceCount = 6001,
    kMeshUvSetCount = 6002,
    kMeshFaces = 6003,
    kMeshStripLengths = 6004,
    kMeshStripCount = 6005,
    kMeshPositions = 6006,
    kMeshNormals = 6007,
    kMeshTangents = 6008,
    kMeshBinormals = 6009,
    kMeshUvs = 6010,
    kMeshColours = 6011,
    kMeshBoneIndices = 6012,
    kMeshBoneWeights = 6013,
    kMeshInterleaved = 6014,
    kMeshBatchBones = 6015,
    kMeshBatchBoneCounts = 6016,
    kMeshBatchOffsets = 6017,
    kMeshBonesPerBatch = 6018,
    kMeshBatchCount = 6019,

    kLightTarget = 7000,
    kLightColour = 7001,
    kLightType = 7002,

    kCameraTarget = 8000,
    kCameraFov = 8001,
    kCameraFar = 8002,
    kCameraNear = 8003,
    kCameraFovPerFrame = 8004,

    kDataType = 9000,
    kDataComponents = 9001,
    kDataStride = 9002,
    kDataBytes = 9003,
};

}  // namespace pod
