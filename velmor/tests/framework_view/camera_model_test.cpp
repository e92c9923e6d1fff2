/*
 * Checks that CameraModel keeps its viewing direction while FitAll moves it to frame a box, that
 * the box's corners end inside the clip cube and its centre in the middle, and that this holds in
 * both projections and in degenerate views. Other tests cover an eye equal to the target, which
 * turns to the isometric direction, empty bounds, which leave the camera where it was, and a
 * single point, which is still centred. ToNdc applies the matrix from ViewProjection, so SetView
 * and FitAll must run before that matrix is taken.
 */
#include "CameraModel.hxx"

#include <gtest/gtest.h>

#include <ostream>

#include <array>

namespace velmor::internal {
namespace {

std::array<double, 3> ToNdc(const Mat4& m, const Vec3& p) {
    double out[4];
    for (int row = 0; row < 4; ++row) {
        out[row] = m.At(row, 0) * p.x + m.At(row, 1) * p.y + m.At(row, 2) * p.z + m.At(row, 3);
    }
    // Divides x, y and z by w (out[3]) to give normalized device coordinates. A point inside the
    // view lands in [-1, 1] on every axis.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

// The box spans from origin to origin + (1, 2, 3), so it is 1 x 2 x 3 and not a cube.
Bounds UnitBoxAt(const Vec3& origin) {
    Bounds b;
    b.Add(origin);
    b.Add(origin + Vec3{1, 2, 3});
    return b;
}

struct FitCase {
    const char* name;
    Projection projection;
    Vec3 eye;
    Vec3 target;
    Vec3 up;
    double aspect;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c) {
    return out << c.name;
}

class CameraFitAll : public ::testing::TestWithParam<FitCase> {};

TEST_P(CameraFitAll, FramesEveryCornerInsideTheViewAndCentresTheBox) {
    const FitCase& c = GetParam();
    CameraModel camera;
    camera.SetProjection(c.projection);
    camera.SetView(c.eye, c.target, c.up);
    const Vec3 dirBefore = camera.Direction();
    // The box lies well away from the target, so FitAll has to move the camera, not only zoom.
    const Bounds bounds = UnitBoxAt({10, -5, 7});
    camera.FitAll(bounds, c.aspect);

    // For unit directions a dot product of 1 means FitAll moved the camera without turning it.
    EXPECT_NEAR(camera.Direction().Dot(dirBefore), 1.0, 1e-9) << "direction kept";
    const Mat4 m = camera.ViewProjection(bounds, c.aspect);
    double maxExtent = 0.0;
    for (const Vec3& corner : bounds.Corners()) {
        const auto ndc = ToNdc(m, corner);
        for (double v : ndc) {
            // Depth is checked too, so the near and far planes must enclose every corner.
            EXPECT_LE(std::abs(v), 1.0) << "corner clipped";
        }
        maxExtent = std::max({maxExtent, std::abs(ndc[0]), std::abs(ndc[1])});
    }
    // Stops a fit that passes by zooming far out: the farthest corner must reach beyond 0.6 of the
    // half-width or half-height.
    EXPECT_GT(maxExtent, 0.6) << "box should fill most of the view";
    const auto centre = ToNdc(m, bounds.Center());
    EXPECT_NEAR(centre[0], 0.0, 1e-6);
    EXPECT_NEAR(centre[1], 0.0, 1e-6);
}

// The cases cover both isometric defaults (eye equal to target), a front view in a view twice as
// wide as tall, an orthographic view four times taller than wide, and an eye straight above the
// target with up along the view direction, where the camera must choose another up.
INSTANTIATE_TEST_SUITE_P(Cases, CameraFitAll,
                         ::testing::Values(FitCase{"PerspectiveIsometricDefault",
                                                   Projection::Perspective,
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   1.0},
                                           FitCase{"OrthographicIsometricDefault",
                                                   Projection::Orthographic,
                                                   {0, 0, 0},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   1.0},
                                           FitCase{"PerspectiveFromFront",
                                                   Projection::Perspective,
                                                   {0, -10, 0},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   2.0},
                                           FitCase{"OrthographicWideAndTall",
                                                   Projection::Orthographic,
                                                   {5, 5, 5},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   0.25},
                                           FitCase{"UpParallelToViewDirection",
                                                   Projection::Perspective,
                                                   {0, 0, 10},
                                                   {0, 0, 0},
                                                   {0, 0, 1},
                                                   1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraModel, EyeEqualToTargetLooksAlongTheIsometricDirection) {
    CameraModel camera;
    camera.SetView({1, 1, 1}, {1, 1, 1}, {0, 0, 1});
    const Vec3 dir = camera.Direction();
    // The isometric direction is (-1, -1, -1) / sqrt(3), so each component is about -0.577.
    const double k = -1.0 / std::sqrt(3.0);
    EXPECT_NEAR(dir.x, k, 1e-12);
    EXPECT_NEAR(dir.y, k, 1e-12);
    EXPECT_NEAR(dir.z, k, 1e-12);
    // Z stays up on screen.
    EXPECT_GT(camera.TrueUp().z, 0.0);
}

TEST(CameraModel, VoidBoundsLeaveTheCameraWhereItIs) {
    CameraModel camera;
    camera.SetView({0, -4, 0}, {0, 0, 0}, {0, 0, 1});
    // No point was added, so these bounds are void.
    camera.FitAll(Bounds{}, 1.0);
    EXPECT_DOUBLE_EQ(camera.Eye().y, -4.0);
    EXPECT_DOUBLE_EQ(camera.Target().y, 0.0);
}

TEST(CameraModel, FitsASinglePoint) {
    CameraModel camera;
    Bounds point;
    point.Add(Vec3{3, 3, 3});
    // A single point has zero extent, so FitAll must still give a usable matrix that puts the
    // point in the middle and between the near and far planes.
    camera.FitAll(point, 1.0);
    const auto ndc = ToNdc(camera.ViewProjection(point, 1.0), {3, 3, 3});
    EXPECT_NEAR(ndc[0], 0.0, 1e-6);
    EXPECT_NEAR(ndc[1], 0.0, 1e-6);
    EXPECT_LE(std::abs(ndc[2]), 1.0);
}

} // namespace
} // namespace velmor::internal
