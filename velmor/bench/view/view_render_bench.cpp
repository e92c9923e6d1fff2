// Frame cost of the view library (scene Update to GrabToPixMap) against a
// bare OSMesa draw and read-back of the same triangles, both at 1024 x 1024
// with 4-sample antialiasing, measured alternately in one run. Prints the
// medians and their ratio.

#include "BareOsMesaDraw.hxx"

#include "CameraModel.hxx"
#include "RenderGeometry.hxx"

#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_SceneNodeFactory.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace velmor;

namespace {

constexpr std::uint32_t Size = 1024;
constexpr int Antialiasing = 3; // four samples
constexpr int Rounds = 9;
/// Grid of (N - 1)^2 quads: 200,978 triangles.
constexpr std::uint32_t N = 318;

/// A wavy surface with smooth normals and one colour.
ModelData_PolyRepresentation MakeSurface() {
    std::vector<ModelData_Point> points;
    std::vector<ModelData_Direction> normals;
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    const auto height = [](double x, double y) { return 0.1 * std::sin(8 * x) * std::cos(6 * y); };
    for (std::uint32_t j = 0; j < N; ++j) {
        for (std::uint32_t i = 0; i < N; ++i) {
            const double x = static_cast<double>(i) / (N - 1), y = static_cast<double>(j) / (N - 1);
            points.emplace_back(x, y, height(x, y));
            const double dx = 0.8 * std::cos(8 * x) * std::cos(6 * y);
            const double dy = -0.6 * std::sin(8 * x) * std::sin(6 * y);
            const double len = std::sqrt(dx * dx + dy * dy + 1);
            normals.emplace_back(-dx / len, -dy / len, 1 / len);
        }
    }
    for (std::uint32_t j = 0; j + 1 < N; ++j) {
        for (std::uint32_t i = 0; i + 1 < N; ++i) {
            const std::uint32_t a = j * N + i;
            triangles.push_back({a, a + 1, a + N + 1});
            triangles.push_back({a, a + N + 1, a + N});
        }
    }
    ModelData_PolyTriangleSet set(std::move(points), std::move(triangles), std::move(normals));
    set.SetColor(ModelData_Color(0.8f, 0.5f, 0.2f, 1.0f));
    return ModelData_PolyRepresentation(set);
}

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main() {
    ModelData_Part part{Base_UTF16String("Surface")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, MakeSurface());
    ModelPrs_SceneNodeFactory factory;
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    ModelPrs_SceneNode partNode = factory.CreateNode(part);
    root.AddChildNode(partNode);
    partNode.AddChildNode(factory.CreateNode(part.PolyRepresentation(ModelData_RM_FinePoly)));

    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(Size, Size);
    viewport.SetBackgroundStyle(ModelPrs_BackgroundStyle(ModelData_Color(1, 1, 1, 1)));
    viewport.SetCameraView(ModelData_Point(), ModelData_Point(), ModelData_Direction(0, 0, 1));
    viewport.AttachToScene(scene);
    viewport.Impl()->SetAntialiasingMode(Antialiasing);

    // First frame outside the timing: geometry conversion, shader compilation.
    Base_ProgressStatus status;
    scene.Update(status);
    scene.Wait();
    viewport.FitAll();
    if (viewport.GrabToPixMap().IsNull()) {
        std::fprintf(stderr, "grab failed: %s\n", viewport.Impl()->LastError().c_str());
        return 1;
    }

    // The same triangles and camera for the bare draw.
    const auto prepared = scene.Impl()->Prepared();
    std::vector<BareOsMesaDraw::Vertex> vertices(prepared->triangleVertices.size());
    std::memcpy(vertices.data(), prepared->triangleVertices.data(),
                vertices.size() * sizeof(BareOsMesaDraw::Vertex));
    internal::CameraModel camera;
    ModelData_Point location, target;
    ModelData_Direction up;
    viewport.CameraView(location, target, up);
    camera.SetView({location.X(), location.Y(), location.Z()}, {target.X(), target.Y(), target.Z()},
                   {up.X(), up.Y(), up.Z()});
    camera.FitAll(prepared->bounds, 1.0);
    const internal::Mat4 viewProjection = camera.ViewProjection(prepared->bounds, 1.0);
    const internal::Mat4 view = camera.ViewMatrix();

    BareOsMesaDraw bare(Size, Size, 4);
    bare.Upload(vertices, prepared->triangleIndices);
    std::vector<std::uint8_t> pixels;
    bare.DrawAndRead(viewProjection.m.data(), view.m.data(), pixels);

    std::vector<double> viewTimes, bareTimes;
    for (int round = 0; round < Rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        Base_ProgressStatus frameStatus;
        scene.Update(frameStatus);
        scene.Wait();
        const ModelData_PixMap picture = viewport.GrabToPixMap();
        viewTimes.push_back(MillisecondsSince(start));
        if (picture.IsNull()) {
            std::fprintf(stderr, "grab failed\n");
            return 1;
        }

        start = std::chrono::steady_clock::now();
        bare.DrawAndRead(viewProjection.m.data(), view.m.data(), pixels);
        bareTimes.push_back(MillisecondsSince(start));
    }

    const double viewMs = Median(viewTimes), bareMs = Median(bareTimes);
    std::printf("triangles: %zu, picture %u x %u, 4 samples, %d rounds (median)\n",
                prepared->triangleIndices.size() / 3, Size, Size, Rounds);
    std::printf("view Update..GrabToPixMap: %8.1f ms\n", viewMs);
    std::printf("bare OSMesa draw+read:     %8.1f ms\n", bareMs);
    std::printf("ratio: %.2f (target <= 1.30)\n", viewMs / bareMs);
    return 0;
}
