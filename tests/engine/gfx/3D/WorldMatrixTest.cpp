// World matrices of an animated node hierarchy, at whole and fractional frames, against values
// computed here from the transforms' plain trigonometry.
#include "support/ModelFixture.h"
#include "gfx/3D/Model.h"
#include "PVRTModelPOD.h"

#include <cmath>

namespace modeltest {
namespace {

constexpr double kPi = 3.14159265358979;

// Column-major 4x4 in double precision.
struct M {
    double e[16];
};

M Multiply(M const& a, M const& b) {
    M out{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            for (int k = 0; k < 4; ++k) {
                out.e[4 * c + r] += a.e[4 * k + r] * b.e[4 * c + k];
            }
        }
    }
    return out;
}

// translation x (turn by angle about y or z) x uniform scale.
M Transform(double tx, double ty, double tz, double angle, bool aboutZ, double s) {
    double const c = std::cos(angle), n = std::sin(angle);
    M m{};
    if (aboutZ) {
        m.e[0] = c * s, m.e[1] = n * s, m.e[4] = -n * s, m.e[5] = c * s, m.e[10] = s;
    } else {
        m.e[0] = c * s, m.e[2] = -n * s, m.e[8] = n * s, m.e[10] = c * s, m.e[5] = s;
    }
    m.e[12] = tx, m.e[13] = ty, m.e[14] = tz, m.e[15] = 1;
    return m;
}

pod::NodeFrame Frame(float x, float y, float z, float angle, bool aboutZ, float s) {
    pod::NodeFrame frame;
    frame.position[0] = x, frame.position[1] = y, frame.position[2] = z;
    pod::AxisAngle(0, aboutZ ? 0.0f : 1.0f, aboutZ ? 1.0f : 0.0f, angle, frame.rotation);
    frame.scale[0] = frame.scale[1] = frame.scale[2] = s;
    return frame;
}

// Root: moves along x by 2 per frame, turns a quarter about y per frame, scales 1, 2, 1.
// Arm (child of root): fixed at (1, 0, 0), a quarter turn about z. Hand (child of arm): moves
// up by 1 per frame. Frame 1.5 is half way in every channel.
pod::SceneSource Hierarchy() {
    pod::SceneSource scene = SmallScene();
    scene.frames = 3;
    scene.nodes[0].name = "hand";
    scene.nodes[0].parent = 1;
    scene.nodes[0].frames = {Frame(0, 0, 0, 0, false, 1), Frame(0, 1, 0, 0, false, 1),
                             Frame(0, 2, 0, 0, false, 1)};
    scene.nodes.push_back({"arm", -1, -1, 2, {Frame(1, 0, 0, kPi / 2, true, 1)}});
    scene.nodes.push_back({"root",
                           -1,
                           -1,
                           -1,
                           {Frame(0, 0, 0, 0, false, 1), Frame(2, 0, 0, kPi / 2, false, 2),
                            Frame(4, 0, 0, kPi, false, 1)}});
    return scene;
}

M Expected(char const* node, double frame) {
    double const root = frame;  // every root channel is linear in the frame except the scale
    double const scale = frame <= 1 ? 1 + frame : 3 - frame;
    M const r = Transform(2 * root, 0, 0, kPi / 2 * root, false, scale);
    M const arm = Multiply(r, Transform(1, 0, 0, kPi / 2, true, 1));
    if (std::string(node) == "root") {
        return r;
    }
    if (std::string(node) == "arm") {
        return arm;
    }
    return Multiply(arm, Transform(0, frame, 0, 0, false, 1));
}

TEST_F(ModelTest, WorldMatricesFollowTheFrame) {
    WriteScene("arm.pod", Hierarchy());
    gfx::Model model("arm.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    ASSERT_EQ(model.GetPod()->m_uiNodeCount, 3u);
    for (double const frame : {0.0, 1.0, 2.0, 0.5, 1.5, 1.25}) {
        model.SetFrame(frame);
        model.Process(0);
        for (char const* const node : {"root", "arm", "hand"}) {
            SCOPED_TRACE(::testing::Message() << node << " at frame " << frame);
            M const expected = Expected(node, frame);
            math::Matrix4 const actual = model.GetNodeTransform(node);
            for (int e = 0; e < 16; ++e) {
                EXPECT_NEAR(actual[e].ToFloat(), expected.e[e], 2e-3) << "element " << e;
            }
        }
    }
    // The hand is the mesh node: its position is the translation of that matrix.
    model.SetFrame(1.5);
    model.Process(0);
    M const hand = Expected("hand", 1.5);
    math::Vec3D const position = model.GetSubMeshPos("HAND");
    EXPECT_NEAR(position.x.ToFloat(), hand.e[12], 2e-3);
    EXPECT_NEAR(position.y.ToFloat(), hand.e[13], 2e-3);
    EXPECT_NEAR(position.z.ToFloat(), hand.e[14], 2e-3);
    EXPECT_EQ(model.GetSubMeshPos("arm"), math::Vec3D::ZERO) << "only mesh nodes by name";
    EXPECT_EQ(model.GetNodeTransform("elbow"), math::Matrix4::IDENTITY);
}

TEST_F(ModelTest, FramesPastEitherEndHoldTheNearestFrame) {
    WriteScene("arm.pod", Hierarchy());
    gfx::Model model("arm.pod", Wug::sptr<gfx::Material>(), nullptr, true);
    model.GetPod()->SetFrame(math::Fixed(-4).Raw());
    EXPECT_NEAR(model.GetNodeTransform("root")[12].ToFloat(), 0, 1e-4);
    model.GetPod()->SetFrame(math::Fixed(9).Raw());
    EXPECT_NEAR(model.GetNodeTransform("root")[12].ToFloat(), 4, 1e-4);
}

}  // namespace
}  // namespace modeltest
