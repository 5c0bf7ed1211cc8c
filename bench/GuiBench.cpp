// The game thread's cost of the GUI: building a layout of 200 views, and a frame of a screen of
// 60 views with running animations (processing, then drawing as far as our own work goes: the
// render list and the vertices written, as the render benchmark's vertex case; no GL call).
#include "gfx/RenderManager.h"
#include "gui/View.h"
#include "io/IO_TouchManager.h"
#include "services/EngineServices.h"
#include "startup/Engine.h"
#include "support/DebugCaptureGuard.h"
#include "support/RenderListVertices.h"
#include "xml/Document.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A screen of panels of rows of views, 10 views to a panel, with a background, a colour, a
// pivot, an anim and an event each, as a menu's buttons have.
std::string Layout(int const views, bool const animated) {
    std::string text = "<view name=\"screen\" size=\"full\" bg_color=\"20,30,60\">";
    int made = 1;
    for (int panel = 0; made < views; ++panel) {
        text += "<view name=\"panel" + std::to_string(panel) + "\" x=\"" +
                std::to_string(10 + (panel % 4) * 75) + "\" y=\"" +
                std::to_string(10 + (panel / 4) * 70) +
                "\" size=\"70,64\" bg_color=\"240,230,200\" color=\"255,255,255,230\">";
        ++made;
        for (int row = 0; row < 9 && made < views; ++row, ++made) {
            std::string const name = "item" + std::to_string(made);
            text += "<view name=\"" + name + "\" x=\"4\" y=\"" + std::to_string(4 + row * 6) +
                    "\" size=\"62,5\" bg_color=\"" + std::to_string(made * 37 % 255) +
                    ",120,200\" pivot=\"center\">";
            if (animated) {
                static char const* const kAnims[] = {
                    "<anim name=\"a\" type=\"slide\" start=\"4,curr\" end=\"8,curr\" "
                    "mode=\"toggle\" duration=\"0.7\"/>",
                    "<anim name=\"a\" type=\"fade\" start=\"1\" end=\"0.3\" mode=\"toggle\" "
                    "duration=\"0.9\"/>",
                    "<anim name=\"a\" type=\"rotate\" start=\"-5\" end=\"5\" mode=\"loop\" "
                    "duration=\"1.1\"/>",
                    "<anim name=\"a\" type=\"scale\" start=\"1\" end=\"1.2\" mode=\"toggle\" "
                    "duration=\"0.5\"/>",
                };
                text += kAnims[made % 4];
                text += "<event type=\"OnCreate\" do=\"add_anim(a)\"/>";
            }
            text += "<event type=\"OnTouch\" do=\"call Pick(" + std::to_string(made) + ")\"/>";
            text += "</view>";
        }
        text += "</view>";
    }
    return text + "</view>";
}

gui::View* Build(std::string const& text) {
    xml::Document const document(text.data(), static_cast<int>(text.size()));
    return gui::View::CreateFromDocument(document);
}

// The view types, the input with the touch manager the views poll, and a render manager whose
// list the views fill, for the whole run.
class Services {
public:
    Services() {
        grelm::StartService(grelm::kViewTypes);
        grelm::StartService(grelm::kButtonListener);
        grelm::StartService(grelm::kTouchManager);
        grelm::StartService(grelm::kRenderManager);
    }
    ~Services() { startup::StopEngine(); }

private:
    support::DebugCaptureGuard const m_quiet;
};

Services& TheServices() {
    static Services s_services;
    return s_services;
}

double Views(gui::View const*) {
    return 1;
}

double RunningAnims(gui::View const* const view) {
    return view->m_lAnimations.GetCount();
}

// The sum of what each view of the tree counts.
double Count(gui::View const* const view, double (*const count)(gui::View const*)) {
    double sum = count(view);
    for (unsigned i = 0; gui::View const* const child = view->GetChild(i); ++i) {
        sum += Count(child, count);
    }
    return sum;
}

// Parsing the XML and building the tree with its anims and events, then freeing it.
void BM_Load200Views(benchmark::State& state) {
    TheServices();
    std::string const text = Layout(200, true);
    for (auto _ : state) {
        gui::View* const root = Build(text);
        benchmark::DoNotOptimize(root);
        state.PauseTiming();
        delete root;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load200Views)->Unit(benchmark::kMicrosecond);

// One frame at 60 per second of 60 views, 53 of them animated without end: Process on the
// root (animations, children, touch polling), Render with the on-top pass, and the vertices.
void BM_Frame60AnimatedViews(benchmark::State& state) {
    TheServices();
    gui::View* const root = Build(Layout(60, true));
    math::Fixed const dt = math::Fixed(1) / 60;
    for (auto _ : state) {
        io::TouchManager::m_pInstance->Update(dt);
        root->Process(dt);
        root->Render(true);
        gui::View::RenderTopViews();
        support::WriteQueuedVertices();
    }
    state.counters["views"] = Count(root, &Views);
    state.counters["running_anims"] = Count(root, &RunningAnims);
    delete root;
}
BENCHMARK(BM_Frame60AnimatedViews)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
