// podtool: writes the title's POD models.
//   podtool sphere <out.pod> <radius> <slices> <stacks>
//   podtool ring <out.pod> <inner> <outer> <segments>
//   podtool plane <out.pod> <width> <depth>
//   podtool box <out.pod> <x> <y> <z>
//   podtool obj <in.obj> <out.pod>
// Options after these: --node NAME, --material NAME, --texture FILE, and --spin FRAMES (the
// node turns once about y over that many frames).
#include "PodWriter.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: podtool sphere|ring|plane|box <out.pod> <sizes...> | obj <in.obj> <out.pod>\n"
        "       [--node NAME] [--material NAME] [--texture FILE] [--spin FRAMES]\n");
    return 2;
}

float Number(char const* text) {
    return std::strtof(text, nullptr);
}

// The shape named by the arguments; false for a wrong count.
bool MakeMesh(std::vector<std::string> const& args, pod::MeshSource& mesh, std::string& out,
              std::string& error) {
    std::string const& kind = args[0];
    auto const number = [&args](std::size_t i) { return Number(args[i].c_str()); };
    auto const whole = [&args](std::size_t i) {
        return static_cast<unsigned>(std::strtoul(args[i].c_str(), nullptr, 10));
    };
    if (kind == "sphere" && args.size() == 5) {
        mesh = pod::UvSphere(number(2), whole(3), whole(4));
    } else if (kind == "ring" && args.size() == 5) {
        mesh = pod::Ring(number(2), number(3), whole(4));
    } else if (kind == "plane" && args.size() == 4) {
        mesh = pod::Plane(number(2), number(3));
    } else if (kind == "box" && args.size() == 5) {
        mesh = pod::Box(number(2), number(3), number(4), false);
    } else if (kind == "obj" && args.size() == 3) {
        std::ifstream in(args[1]);
        std::stringstream text;
        text << in.rdbuf();
        if (!in || !pod::ReadObj(text.str(), mesh, error)) {
            error = args[1] + ": " + (error.empty() ? "cannot be read" : error);
            return false;
        }
        out = args[2];
        return true;
    } else {
        return false;
    }
    out = args[1];
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string node = "mesh", material = "default", texture;
    unsigned spin = 0;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                return Usage();
            }
            std::string const value = argv[++i];
            if (arg == "--node") {
                node = value;
            } else if (arg == "--material") {
                material = value;
            } else if (arg == "--texture") {
                texture = value;
            } else if (arg == "--spin") {
                spin = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
            } else {
                return Usage();
            }
        } else {
            args.push_back(arg);
        }
    }
    if (args.empty()) {
        return Usage();
    }
    pod::MeshSource mesh;
    std::string out, error;
    if (!MakeMesh(args, mesh, out, error)) {
        if (!error.empty()) {
            std::fprintf(stderr, "podtool: %s\n", error.c_str());
            return 1;
        }
        return Usage();
    }
    pod::SceneSource scene = pod::SingleMesh(std::move(mesh), node, material, texture);
    if (spin > 1) {
        scene.frames = spin;
        scene.nodes[0].frames.resize(spin);
        for (unsigned f = 0; f < spin; ++f) {
            pod::AxisAngle(0, 1, 0, 6.2831853f * f / spin, scene.nodes[0].frames[f].rotation);
        }
    }
    if (!pod::WriteFile(scene, out.c_str(), error)) {
        std::fprintf(stderr, "podtool: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
