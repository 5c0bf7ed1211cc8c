// A frame of the sample title's 2D meadow: the scene's update (the windmill's animation, the
// tree refitted, the culled update of what is in view) and its draw (the view query, the sort
// into file order, the pictures and the sprite put on the render list, the list turned into
// vertices). No GL context is current, so GL itself does nothing and is not timed. The larger
// scenes repeat the meadow's pictures, windmill and zones side by side and in rows, under a view
// over the first: the tree should keep the draw near the single meadow's.
#include "HostSettings.h"
#include "gfx/BaseQuad.h"
#include "gfx/RenderManager.h"
#include "gfx/Sprite.h"
#include "scene/Scene.h"
#include "services/EngineServices.h"
#include "support/BarePlatform.h"
#include "support/DebugCaptureGuard.h"
#include "support/Files.h"
#include "support/SampleTitle.h"
#include "support/ScratchTitle.h"

#include <benchmark/benchmark.h>

#include <regex>
#include <string>

namespace {

constexpr int kMeadowWidth = 320;
constexpr int kMeadowHeight = 240;
// Copies a row: with the sky's quarter parallax, whose culling box is four times as far out,
// 16 meadows across and down keep every box inside the 16.16 range.
constexpr int kCopiesAcross = 16;

// Every number of the attribute name in lines moved by d.
std::string Moved(std::string const& lines, char const* const name, int const d) {
    std::regex const attribute(std::string(" ") + name + "=\"(-?[0-9]+)\"");
    std::string out;
    std::string::const_iterator from = lines.begin();
    for (std::sregex_iterator i(lines.begin(), lines.end(), attribute), end; i != end; ++i) {
        out.append(from, (*i)[0].first);
        out += std::string(" ") + name + "=\"" + std::to_string(std::stoi((*i)[1]) + d) + "\"";
        from = (*i)[0].second;
    }
    return out.append(from, lines.cend());
}

// The meadow's node lines, copies times, in rows of kCopiesAcross meadows side by side; the
// title's text only once.
std::string RepeatedMeadow(std::string const& meadow, int const copies) {
    std::regex const node("<(Billboard|sprite|box) [^\r\n]*/>\r?\n");
    std::string nodes;
    for (std::sregex_iterator i(meadow.begin(), meadow.end(), node), end; i != end; ++i) {
        nodes += i->str();
    }
    std::string out = "<Scene version=\"1.01\">\n";
    for (int copy = 0; copy < copies; ++copy) {
        out += Moved(Moved(nodes, "x", copy % kCopiesAcross * kMeadowWidth), "y",
                     copy / kCopiesAcross * kMeadowHeight);
    }
    return out + "</Scene>\n";
}

// update: the whole frame; else the draw alone, where the tree's culling shows (every sprite
// gets its plain update wherever it is).
void MeadowFrames(benchmark::State& state, bool const update) {
    support::DebugCaptureGuard const quiet;
    support::BarePlatform platform;
    if (!support::UseSampleTitle(&platform)) {
        state.SkipWithError("no sample title");
        return;
    }
    support::ScratchTitle const title{"meadowbench"};
    HostSetTitlePath(title.Title().c_str());
    int const copies = static_cast<int>(state.range(0));
    std::string path = "scenes/2d/meadow.xml";
    if (copies > 1) {
        std::string const text = RepeatedMeadow(
            support::ReadText(GT_SCENE_DATA_DIR "meadow.xml"), copies);
        path = "meadows.xml";
        title.WriteTitle(path, support::Bytes(text.begin(), text.end()));
    }
    for (grelm::EngineService const service : {grelm::kScriptInterpreter, grelm::kSpriteManager,
                                               grelm::kRenderManager, grelm::kEntityTypes}) {
        grelm::StartService(service);
    }
    gfx::Sprite::AddEntityType("Sprite", gfx::Sprite::SpriteCreate, gfx::Sprite::SpriteRegister);
    {
        Scene scene;
        scene.Initialize(path.c_str());
        // The engine demo's camera, a little down, so the parallax shifts the sky.
        gfx::BaseQuad::s_vOffset = math::Vec2D(0, -32);
        scene.Update(math::Fixed::FromRaw(0x444));
        for (auto _ : state) {
            if (update) {
                scene.Update(math::Fixed::FromRaw(0x444));  // 1/60 s
            }
            scene.Draw();
            gfx::RenderManager::RenderInstance();
        }
        gfx::BaseQuad::s_vOffset = math::Vec2D::ZERO;
        state.counters["nodes"] = scene.GetCount();
        // The leaves of the last frame's view query.
        state.counters["in view"] = scene.m_tree.m_uiCount;
    }
    for (grelm::EngineService const service :
         {grelm::kEntityTypes, grelm::kRenderManager, grelm::kSpriteManager,
          grelm::kScriptInterpreter, grelm::kMaterialLists}) {
        grelm::StopService(service);
    }
}
void BM_MeadowFrame(benchmark::State& state) {
    MeadowFrames(state, true);
}
BENCHMARK(BM_MeadowFrame)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_MeadowDraw(benchmark::State& state) {
    MeadowFrames(state, false);
}
BENCHMARK(BM_MeadowDraw)->Arg(1)->Arg(16)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
