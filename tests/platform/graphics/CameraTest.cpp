// The camera's screen mapping: what a tap hits, where a world point shows, and that both agree with
// the matrices the renderer draws with.
#include "platform/graphics/Camera.h"

#include "platform/input/InputSource.h"
#include "platform/input/InputState.h"
#include "platform/math/Mathf.h"
#include "platform/math/MathExpect.h"
#include "support/TestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace arena {
namespace {

// Checks Camera's conversions between pixels, world points and rays, for several poses that each
// have their own screen size and field of view. SetUp hands the size to InputSource and begins an
// input frame before it builds the camera; the tests then place points relative to the camera with
// Ahead and compare the mapped pixels with trigonometry or with the camera's own matrices. The
// screen size is static state, so TearDown resets it for the next test. A separate test follows
// which camera Camera::main picks as objects are switched off, destroyed and switched on again.
struct Pose {
    const char *name;
    Vector3 position;
    Vector3 euler;
    int width, height;  // px
    float fov;          // degrees
};

const Pose kPoses[] = {
    {"origin_landscape", Vector3(0, 0, 0), Vector3(0, 0, 0), 1920, 1080, 60.0f},
    {"arena_rig", Vector3(0, 1.6f, -3), Vector3(8, 0, 0), 1280, 720, 60.0f},
    {"tilted_portrait", Vector3(2, 3, 4), Vector3(30, 120, 10), 720, 1280, 45.0f},
    {"wide_low", Vector3(-5, 0.2f, 7), Vector3(-10, -75, 0), 2400, 1080, 90.0f},
};

class CameraTest : public ::testing::TestWithParam<Pose> {
protected:
    void SetUp() override {
        InputSource::Reset();
        const Pose &p = GetParam();
        InputSource::SetScreenSize(p.width, p.height);
        // Begun after the size is set, so that this input frame starts with the screen of the
        // current pose.
        InputState::Instance().BeginFrame(0.0f);
        SceneObject &o = world.Create("Camera");
        o.transform().SetPosition(p.position);
        o.transform().SetEulerAngles(p.euler);
        camera = &o.AddComponent<Camera>();
        camera->fieldOfView = p.fov;
    }
    void TearDown() override { InputSource::Reset(); }

    // Takes forward first, then right and up, unlike the x, y, z order of Vector3: Ahead(5, 2, -1)
    // is 5 in front, 2 to the right and 1 below, in the camera's own axes.
    Vector3 Ahead(float forward, float right, float up) const {
        const Transform &t = camera->transform();
        return t.position() + t.forward() * forward + t.right() * right + t.up() * up;
    }

    TestScene world;
    Camera *camera = nullptr;
};

TEST_P(CameraTest, ScreenPointsRoundTripAtCentreAndCorners) {
    const Pose &p = GetParam();
    const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
    // The last point is off centre by a different share on each axis, so swapped or mirrored axes
    // cannot cancel out as they might at the centre.
    const Vector2 screens[] = {{w * 0.5f, h * 0.5f}, {0, 0}, {w, 0}, {0, h}, {w, h}, {w * 0.25f, h * 0.8f}};
    for (const Vector2 &s : screens)
        for (float depth : {0.1f, 1.0f, 10.0f, 150.0f}) {
            SCOPED_TRACE("screen (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") depth " + std::to_string(depth));
            const Vector3 world = camera->ScreenToWorldPoint(Vector3(s.x, s.y, depth));
            const Vector3 back = camera->WorldToScreenPoint(world);
            EXPECT_NEAR(back.x, s.x, 0.05f);
            EXPECT_NEAR(back.y, s.y, 0.05f);
            // The tolerance grows with the depth, as float error does: 0.0001 at depth 0.1, but
            // 0.15 at depth 150.
            EXPECT_NEAR(back.z, depth, 1e-3f * depth);
            // Everything a tap there can hit lies on its ray, and shows at the same pixel.
            const Ray ray = camera->ScreenPointToRay(s);
            // The dot product is a distance along the ray only because the direction has length 1.
            const float along = Vector3::Dot(world - ray.origin, ray.direction);
            EXPECT_TRUE(VectorNear(ray.GetPoint(along), world, 1e-3f * std::fmax(1.0f, depth)));
            // A second point of the ray, one unit past halfway: 10 along gives 6. The added unit
            // keeps it clear of the ray's origin when the tested depth is very small.
            const Vector3 onRay = camera->WorldToScreenPoint(ray.GetPoint(along * 0.5f + 1.0f));
            EXPECT_NEAR(onRay.x, s.x, 0.05f);
            EXPECT_NEAR(onRay.y, s.y, 0.05f);
        }
}

TEST_P(CameraTest, FieldOfViewReachesTheScreenEdges) {
    const Pose &p = GetParam();
    // The field of view is the full vertical angle, so half of it reaches the top edge. For 60
    // degrees the tangent is 0.577, which at distance 7 is 4.04 up; on a 1920 x 1080 screen the
    // right edge is then 4.04 * 1.78 = 7.19 to the side.
    const float tanHalf = std::tan(p.fov * Mathf::Deg2Rad * 0.5f);
    const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
    const float d = 7.0f;
    const Vector3 top = camera->WorldToScreenPoint(Ahead(d, 0, tanHalf * d));
    EXPECT_NEAR(top.x, p.width * 0.5f, 0.05f);
    EXPECT_NEAR(top.y, static_cast<float>(p.height), 0.05f);
    const Vector3 right = camera->WorldToScreenPoint(Ahead(d, tanHalf * aspect * d, 0));
    EXPECT_NEAR(right.x, static_cast<float>(p.width), 0.05f);
    EXPECT_NEAR(right.y, p.height * 0.5f, 0.05f);
    // The camera's right is the screen's right, its up the screen's up (no mirrored picture).
    EXPECT_GT(camera->WorldToScreenPoint(Ahead(d, 1, 0)).x, p.width * 0.5f);
    EXPECT_GT(camera->WorldToScreenPoint(Ahead(d, 0, 1)).y, p.height * 0.5f);
}

TEST_P(CameraTest, DepthIsDistanceAlongTheViewAndNegativeBehind) {
    // Depth is not the straight-line distance: this point is about 5.48 away from the camera, yet
    // its z must be 5.
    EXPECT_NEAR(camera->WorldToScreenPoint(Ahead(5, 2, -1)).z, 5.0f, 1e-4f);
    EXPECT_NEAR(camera->WorldToScreenPoint(Ahead(0.5f, 0, 0)).z, 0.5f, 1e-4f);
    EXPECT_LT(camera->WorldToScreenPoint(Ahead(-3, 0.5f, 0.5f)).z, 0.0f);
}

TEST_P(CameraTest, CentreRayLooksForwardFromTheNearPlane) {
    const Pose &p = GetParam();
    const Ray ray = camera->ScreenPointToRay(Vector2(p.width * 0.5f, p.height * 0.5f));
    EXPECT_TRUE(VectorNear(ray.direction, camera->transform().forward(), 1e-4f));
    // The ray starts on the near plane, not at the camera's position, so distances along it are
    // shorter than those from the camera.
    EXPECT_TRUE(VectorNear(ray.origin, Ahead(camera->nearClipPlane, 0, 0), 1e-4f));
}

TEST_P(CameraTest, RendererMatricesPutPointsWhereTheScreenMappingDoes) {
    const Pose &p = GetParam();
    // Read from right to left: world to camera first, then the projection. Swapping the factors
    // gives a different matrix.
    const Matrix4x4 viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    for (const Vector3 &world : {Ahead(3, 1, -0.5f), Ahead(40, -12, 6), Ahead(1, 0, 0)}) {
        const Vector4 clip = viewProj * Vector4(world, 1.0f);
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // Dividing by w brings the visible range to -1..1, which is then moved to pixels: 0 on a
        // 1920 px wide screen becomes (0 + 1) * 0.5 * 1920 = 960.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * p.width, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * p.height, screen.y, 0.05f);
    }
    // The depth range OpenGL clips to: the near plane at -1, the far plane at +1.
    const Vector4 nearClip = viewProj * Vector4(Ahead(camera->nearClipPlane, 0, 0), 1.0f);
    const Vector4 farClip = viewProj * Vector4(Ahead(camera->farClipPlane, 0, 0), 1.0f);
    EXPECT_NEAR(nearClip.z / nearClip.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farClip.z / farClip.w, 1.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraTest, ::testing::ValuesIn(kPoses),
                         [](const ::testing::TestParamInfo<Pose> &info) { return std::string(info.param.name); });

TEST(CameraMainTest, IsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    TestScene world;
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
    world.CreateWith<Camera>("Untagged");
    SceneObject &disabledObject = world.Create("Disabled");
    disabledObject.tag = "MainCamera";
    disabledObject.AddComponent<Camera>().SetEnabled(false);
    SceneObject &inactive = world.Create("Inactive");
    inactive.tag = "MainCamera";
    inactive.AddComponent<Camera>();
    inactive.SetActive(false);
    // Each of the three cameras misses one condition: the tag, an enabled component or an active
    // object.
    EXPECT_EQ(Camera::main(world.scene()), nullptr);

    SceneObject &first = world.Create("First");
    first.tag = "MainCamera";
    Camera &firstCamera = first.AddComponent<Camera>();
    SceneObject &second = world.Create("Second");
    second.tag = "MainCamera";
    Camera &secondCamera = second.AddComponent<Camera>();
    // Both qualify, so the one created earlier must win.
    EXPECT_EQ(Camera::main(world.scene()), &firstCamera);

    first.SetActive(false);
    EXPECT_EQ(Camera::main(world.scene()), &secondCamera);
    world.scene().Destroy(second);
    // The frame lets the destruction take effect. First is still inactive here, so no camera
    // qualifies.
    world.RunFrames(1);
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
    first.SetActive(true);
    EXPECT_EQ(Camera::main(world.scene()), &firstCamera);
}

}  // namespace
}  // namespace arena
