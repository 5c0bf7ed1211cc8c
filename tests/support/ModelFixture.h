// What the model and 3D scene tests share: a scratch title for POD files and model descriptions,
// the model cache and the light pool for the test, the debug capture, and the POD files our
// writer makes. Link tools_pod and test_support.
#pragma once

#include "PodWriter.h"
#include "gfx/Material.h"
#include "services/EngineServices.h"
#include "support/DebugCaptureGuard.h"
#include "support/ScratchTitle.h"

#include <gtest/gtest.h>

#include <string>

namespace modeltest {

using support::Bytes;
using support::Captured;

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { grelm::StartService(grelm::kModelManager); }
    void TearDown() override {
        grelm::StopService(grelm::kModelManager);
        grelm::StopService(grelm::kMaterialLists);
    }

    // Files of the title directory.
    void WriteText(std::string const& name, std::string const& text) const {
        WriteBytes(name, Bytes(text.begin(), text.end()));
    }
    void WriteBytes(std::string const& name, Bytes const& bytes) const {
        ASSERT_TRUE(m_title.WriteTitle(name, bytes)) << name;
    }
    void WriteScene(std::string const& name, pod::SceneSource const& scene) const {
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(pod::Write(scene, bytes, error)) << error;
        WriteBytes(name, bytes);
    }

    support::DebugCaptureGuard const m_capture;
    support::ScratchTitle const m_title{"models"};
};

// A plane of 4 vertices and 2 triangles on one node: the smallest whole model.
inline pod::SceneSource SmallScene(char const* material = "plain") {
    return pod::SingleMesh(pod::Plane(2, 2), "plane", material, "");
}

inline Bytes Encode(pod::SceneSource const& scene) {
    Bytes bytes;
    std::string error;
    EXPECT_TRUE(pod::Write(scene, bytes, error)) << error;
    return bytes;
}

}  // namespace modeltest
