// What the model tests share: a temporary title directory for POD files and model descriptions,
// a model cache for the test, the debug capture, and the POD files our writer makes.
#pragma once

#include "HostSettings.h"
#include "PodWriter.h"
#include "gfx/3D/ModelManager.h"
#include "gfx/Material.h"
#include "services/EngineServices.h"
#include "vask/DebugCapture.h"

#include <ftw.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace modeltest {

using Bytes = std::vector<std::uint8_t>;

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gt_models_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_directory = std::string(pattern) + "/";
        HostSetTitlePath(m_directory.c_str());
        grelm::StartService(grelm::kModelManager);
        Halvorin::Vask::ClearDebugCapture();
    }
    void TearDown() override {
        grelm::StopService(grelm::kModelManager);
        grelm::StopService(grelm::kMaterialLists);
        HostResetSettings();
        nftw(m_directory.c_str(), Remove, 8, FTW_DEPTH | FTW_PHYS);
    }

    void WriteText(std::string const& name, std::string const& text) const {
        WriteBytes(name, Bytes(text.begin(), text.end()));
    }
    void WriteBytes(std::string const& name, Bytes const& bytes) const {
        FILE* const file = std::fopen((m_directory + name).c_str(), "wb");
        ASSERT_NE(file, nullptr);
        if (!bytes.empty()) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        }
        std::fclose(file);
    }
    void WriteScene(std::string const& name, pod::SceneSource const& scene) const {
        Bytes bytes;
        std::string error;
        ASSERT_TRUE(pod::Write(scene, bytes, error)) << error;
        WriteBytes(name, bytes);
    }
    static std::string Debug() { return Halvorin::Vask::CapturedDebugText(); }

    std::string m_directory;

private:
    static int Remove(char const* path, struct stat const*, int, FTW*) { return ::remove(path); }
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
