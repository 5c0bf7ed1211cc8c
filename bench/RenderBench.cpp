// The game thread's cost of a 2D frame of 500 textured quads: submitting them to the render
// list and drawing the list (vertex work, batching, state changes and the GL calls), on the
// host's GL surface stand-in. The draws per frame are counted by wrapping glDrawArrays.
#include "GlBench.h"
#include "gfx/RenderManager.h"
#include "gfx/State.h"
#include "gfx/Texture.h"
#include "gfx/TexturedQuad.h"
#include "gfx/VertexBuffer.h"
#include "platform/TobbPlatform.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/GlSurface.h"
#include "vask/OpenGLConfig.h"

#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <memory>
#include <vector>

namespace {

long long l_iDraws = 0;

}  // namespace

extern "C" void __real_glDrawArrays(GLenum mode, GLint first, GLsizei count);
extern "C" void __wrap_glDrawArrays(GLenum mode, GLint first, GLsizei count);
void __wrap_glDrawArrays(GLenum const mode, GLint const first, GLsizei const count) {
    ++l_iDraws;
    __real_glDrawArrays(mode, first, count);
}

namespace {

constexpr int kQuads = 500;
constexpr unsigned kPicture = 32;

// The GL surface, the state cache, a render manager and one uploaded 32x32 RGBA picture, for
// the whole run.
class Scene {
public:
    Scene() {
        m_bReady = support::StartGlSurface()->m_pGLConfig->GetFailure() == nullptr;
        grelm::StartService(grelm::kRenderManager);
        m_pTexture = benchgl::UploadedPicture(kPicture, [](unsigned const i) { return i * 7; });
        for (int i = 0; i < kQuads; ++i) {
            m_quads.push_back(std::make_unique<gfx::TexturedQuad>(m_pTexture));
            m_quads.back()->m_vPosition = {(i * 13) % 300, (i * 7) % 220, 0};
        }
    }
    ~Scene() {
        m_quads.clear();
        delete m_pTexture;
        startup::StopEngine();
    }

    bool IsReady() const { return m_bReady; }

    void Submit() {
        for (auto const& quad : m_quads) {
            quad->Render();
        }
    }

private:
    bool m_bReady = false;
    gfx::Texture* m_pTexture = nullptr;
    std::vector<std::unique_ptr<gfx::TexturedQuad>> m_quads;
};

Scene& TheScene() {
    static Scene s_scene;
    return s_scene;
}

// Submission and the render list's drawing, as End2D runs it; glFinish every frame keeps the
// rasteriser's queue from growing, outside the timing.
void BM_Frame500TexturedQuads(benchmark::State& state) {
    Scene& scene = TheScene();
    if (!scene.IsReady()) {
        state.SkipWithError("no GL surface");
        return;
    }
    gfx::State::Begin2D(math::Vec2D::ZERO, math::Matrix4::IDENTITY, true);
    l_iDraws = 0;
    for (auto _ : state) {
        scene.Submit();
        gfx::RenderManager::m_pInstance->Render();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    gfx::State::End2D(false);
    state.counters["draws_per_frame"] =
        static_cast<double>(l_iDraws) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame500TexturedQuads)->Unit(benchmark::kMicrosecond);

// The CPU vertex work alone: every quad written into the vertex buffer, no GL call (the
// buffer is emptied instead of drawn, so it never fills).
void BM_WriteVertices500TexturedQuads(benchmark::State& state) {
    Scene& scene = TheScene();
    gfx::RenderManager& manager = *gfx::RenderManager::m_pInstance;
    scene.Submit();
    gfx::VertexBuffer& buffer = *manager.GetVertexBuffer();
    unsigned const room = buffer.m_uiSize / gfx::VertexBuffer::GetStride(0x111);
    for (auto _ : state) {
        for (unsigned i = 0; i < manager.GetCount(); ++i) {
            gfx::Renderable* const quad = manager.m_plRenderables->m_pData[i];
            if (i == 0 || buffer.m_uiVertexCount + 6 > room) {
                buffer.SetUp(quad);
            }
            quad->AddToVertexBuffer(0);
        }
        benchmark::DoNotOptimize(buffer.m_pData);
    }
    manager.m_plRenderables->m_uiCount = 0;
    buffer.Clear();
}
BENCHMARK(BM_WriteVertices500TexturedQuads)->Unit(benchmark::kMicrosecond);

}  // namespace
