// podtool: writes the title's POD models.
//   podtool sphere <out.pod> <radius> <slices> <stacks>
//   podtool ring <out.pod> <inner> <outer> <segments>
//   podtool plane <out.pod> <width> <depth>
//   podtool box <out.pod> <x> <y> <z>
//   podtool obj <in.obj> <out.pod>
// Options after these: --node NAME, --material NAME, --texture FILE, --spin FRAMES (the
// node turns once about y over that many frames), --rotate X,Y,Z (the vertices turned by those
// degrees about x, then y, then z), for a sphere --longitude WEST,EAST (only that part of it),
// and for a plane or a ring --uv U0,V0,U1,V1 (the texture rectangle it shows) or --uv-from FILE with
// --word WORD (the word's rectangle in a title atlas's list, written by fonttool --words; a
// plane of width 0 then takes its width from the word's proportions).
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
        "       [--node NAME] [--material NAME] [--texture FILE] [--spin FRAMES]\n"
        "       [--rotate X,Y,Z] [--longitude WEST,EAST] [--uv U0,V0,U1,V1]\n"
        "       [--uv-from FILE --word WORD]\n");
    return 2;
}

float Number(char const* text) {
    return std::strtof(text, nullptr);
}

// Comma-separated numbers; false unless there are exactly count of them.
bool Numbers(std::string const& text, std::size_t const count, std::vector<float>& out) {
    out.clear();
    std::istringstream fields(text);
    std::string field;
    while (std::getline(fields, field, ',')) {
        char* end = nullptr;
        out.push_back(std::strtof(field.c_str(), &end));
        if (field.empty() || *end != '\0') {
            return false;
        }
    }
    return out.size() == count;
}

struct Extras {
    std::vector<float> rotate;
    std::vector<float> longitude;
    std::vector<float> uv;
    std::string uvFrom;
    std::string word;
};

// The word's line of a title atlas's list: "word<TAB>u0 v0 u1 v1 width height", the rectangle
// in texture coordinates and its size in pixels.
bool FindWord(Extras& extras, float& aspect, std::string& error) {
    std::ifstream in(extras.uvFrom);
    if (!in) {
        error = extras.uvFrom + ": cannot be read";
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::size_t const tab = line.find('\t');
        if (tab == std::string::npos || line.compare(0, tab, extras.word) != 0 ||
            tab != extras.word.size()) {
            continue;
        }
        std::istringstream numbers(line.substr(tab + 1));
        float width = 0, height = 0;
        extras.uv.assign(4, 0);
        if (!(numbers >> extras.uv[0] >> extras.uv[1] >> extras.uv[2] >> extras.uv[3] >> width >>
              height) ||
            height <= 0) {
            error = extras.uvFrom + ": the line of \"" + extras.word + "\" is damaged";
            return false;
        }
        aspect = width / height;
        return true;
    }
    error = extras.uvFrom + ": no word \"" + extras.word + "\"";
    return false;
}

// The shape named by the arguments; false for a wrong count.
bool MakeMesh(std::vector<std::string> const& args, Extras& extras, pod::MeshSource& mesh,
              std::string& out, std::string& error) {
    std::string const& kind = args[0];
    auto const number = [&args](std::size_t i) { return Number(args[i].c_str()); };
    auto const whole = [&args](std::size_t i) {
        return static_cast<unsigned>(std::strtoul(args[i].c_str(), nullptr, 10));
    };
    bool const plane = kind == "plane";
    if ((!extras.longitude.empty() && kind != "sphere") ||
        ((!extras.uv.empty() || !extras.uvFrom.empty()) && !plane && kind != "ring") ||
        (extras.uvFrom.empty() != extras.word.empty()) ||
        (!extras.uv.empty() && !extras.uvFrom.empty())) {
        error = "--longitude is for spheres, --uv or --uv-from with --word for planes and rings";
        return false;
    }
    float aspect = 1;
    if (!extras.uvFrom.empty() && !FindWord(extras, aspect, error)) {
        return false;
    }
    if (kind == "sphere" && args.size() == 5) {
        if (extras.longitude.empty()) {
            mesh = pod::UvSphere(number(2), whole(3), whole(4));
        } else {
            mesh = pod::UvSphere(number(2), whole(3), whole(4), extras.longitude[0],
                                 extras.longitude[1]);
        }
    } else if (kind == "ring" && args.size() == 5) {
        mesh = pod::Ring(number(2), number(3), whole(4));
    } else if (plane && args.size() == 4) {
        float const depth = number(3);
        float const width = number(2) <= 0 && !extras.uvFrom.empty() ? depth * aspect : number(2);
        mesh = pod::Plane(width, depth);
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
    } else {
        return false;
    }
    if (!extras.uv.empty()) {
        pod::MapUv(mesh, extras.uv[0], extras.uv[1], extras.uv[2], extras.uv[3]);
    }
    if (!extras.rotate.empty()) {
        pod::Rotate(mesh, extras.rotate[0], extras.rotate[1], extras.rotate[2]);
    }
    if (out.empty()) {
        out = args[1];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args;
    std::string node = "mesh", material = "default", texture;
    unsigned spin = 0;
    Extras extras;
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
            } else if (arg == "--rotate" && Numbers(value, 3, extras.rotate)) {
            } else if (arg == "--longitude" && Numbers(value, 2, extras.longitude)) {
            } else if (arg == "--uv" && Numbers(value, 4, extras.uv)) {
            } else if (arg == "--uv-from") {
                extras.uvFrom = value;
            } else if (arg == "--word") {
                extras.word = value;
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
    if (!MakeMesh(args, extras, mesh, out, error)) {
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
