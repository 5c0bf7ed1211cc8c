// The GL configuration stand-in's drawing: frames flushed and read back on the thread that owns
// the context, as the host's frame loop does, with no rasteriser thread of Mesa's alongside that
// could still be signalling a frame the drawing thread has already retired and freed.
#include "vask/OpenGLConfig.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <dirent.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Halvorin::Vask::VaskOpenGLConfig;

// The names of this process's threads.
std::vector<std::string> ThreadNames() {
    std::vector<std::string> names;
    DIR* const tasks = opendir("/proc/self/task");
    if (tasks == nullptr) {
        return names;
    }
    for (dirent const* entry = readdir(tasks); entry != nullptr; entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name)) {
            names.push_back(name);
        }
    }
    closedir(tasks);
    return names;
}

// Left to Mesa, llvmpipe starts a rasteriser thread per core. Under the tsan preset the frames
// also show any fence that one of its threads touches after the drawing thread freed it.
TEST(GLConfigTest, DrawsEveryFrameWithoutRasteriserThreads) {
    unsetenv("LP_NUM_THREADS");
    VaskOpenGLConfig const config(2, 14);
    ASSERT_EQ(config.GetFailure(), nullptr) << config.GetFailure();
    ASSERT_GT(ThreadNames().size(), 0u) << "/proc/self/task cannot be read";

    for (int frame = 0; frame < 300; ++frame) {
        GLubyte const red = static_cast<GLubyte>(frame % 256);
        glClearColor(red / 255.0f, 0.5f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
        if (frame % 25 == 24) {
            GLubyte pixel[4] = {};
            glReadPixels(VaskOpenGLConfig::kSurfaceWidth / 2, VaskOpenGLConfig::kSurfaceHeight / 2,
                         1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
            ASSERT_EQ(pixel[0], red) << "frame " << frame;
        }
    }
    for (std::string const& name : ThreadNames()) {
        EXPECT_NE(name.rfind("llvmpipe", 0), 0u) << "a rasteriser thread runs: " << name;
    }
}

}  // namespace
