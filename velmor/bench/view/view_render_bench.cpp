// Frame cost of the view library (scene Update to GrabToPixMap) against a
// bare OSMesa draw and read-back of the same triangles, both at 1024 x 1024
// with 4-sample antialiasing, measured alternately in one run. Prints the
// medians and their ratio. Then the frame cost of the same surface with a
// texture, and of one part placed a thousand times (drawn as instances)
// against a thousand distinct parts of the same triangles (copied).

#include "BareOsMesaDraw.hxx"

#include "CameraModel.hxx"
#include "RenderGeometry.hxx"

#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>
#include <velmor/ModelData_Texture.hxx>
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneImpl.hxx>
#include <velmor/ModelPrs_SceneNodeFactory.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

#include <gp_Trsf.hxx>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

using namespace velmor;

namespace {

// Pixel width and height of both the view's viewport and the bare framebuffer, so the two draws
// fill the same number of pixels.
constexpr std::uint32_t Size = 1024;
constexpr int Antialiasing = 3; // four samples
// An odd count, so Median picks the true middle: with 9 sorted times it returns values[4].
constexpr int Rounds = 9;
/// Grid of (N - 1)^2 quads: 200,978 triangles.
constexpr std::uint32_t N = 318;

// Elapsed time from start to now as fractional milliseconds on the monotonic clock.
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Takes the vector by value so sorting leaves the caller's order alone; needs at least one value,
// and for an even count it returns the upper of the two middle values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// A wavy surface with smooth normals and one colour (a texture too, when
/// given: the unit square of coordinates laid over the surface).
ModelData_PolyRepresentation MakeSurface(const ModelData_Texture& texture = ModelData_Texture()) {
    // N * N grid points, each with its own normal, stored row by row so point (i, j) has index j *
    // N + i.
    std::vector<ModelData_Point> points;
    std::vector<ModelData_Direction> normals;
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    // dx and dy below are the partial derivatives of this height, d/dx = 0.8 cos(8x) cos(6y) and
    // d/dy = -0.6 sin(8x) sin(6y), so (-dx, -dy, 1) divided by its length is the unit normal of
    // the graph z = height(x, y).
    const auto height = [](double x, double y) { return 0.1 * std::sin(8 * x) * std::cos(6 * y); };
    for (std::uint32_t j = 0; j < N; ++j) {
        for (std::uint32_t i = 0; i < N; ++i) {
            // x and y run from 0 at i = 0 to exactly 1 at i = N - 1, so the grid covers the unit
            // square.
            const double x = static_cast<double>(i) / (N - 1), y = static_cast<double>(j) / (N - 1);
            points.emplace_back(x, y, height(x, y));
            const double dx = 0.8 * std::cos(8 * x) * std::cos(6 * y);
            const double dy = -0.6 * std::sin(8 * x) * std::sin(6 * y);
            const double len = std::sqrt(dx * dx + dy * dy + 1);
            // At the origin dx = 0.8 and dy = 0, so len = sqrt(1.64) ≈ 1.281 and the normal is
            // about (-0.625, 0, 0.781).
            normals.emplace_back(-dx / len, -dy / len, 1 / len);
        }
    }
    // Each quad with lower-left corner a is split along its diagonal a to a + N + 1; for i = j = 0
    // the two triangles are (0, 1, 319) and (0, 319, 318).
    for (std::uint32_t j = 0; j + 1 < N; ++j) {
        for (std::uint32_t i = 0; i + 1 < N; ++i) {
            const std::uint32_t a = j * N + i;
            triangles.push_back({a, a + 1, a + N + 1});
            triangles.push_back({a, a + N + 1, a + N});
        }
    }
    ModelData_PolyTriangleSet set(std::move(points), std::move(triangles), std::move(normals));
    set.SetColor(ModelData_Color(0.8f, 0.5f, 0.2f, 1.0f));
    // The coordinates are read back from set.Points() because the local points vector was moved
    // into the set above.
    if (!texture.IsNull()) {
        std::vector<ModelData_XY> coordinates;
        for (const ModelData_Point& p : set.Points()) {
            // v is 1 - y, so the edge y = 0 gets v = 1 and the edge y = 1 gets v = 0; u follows x
            // unchanged.
            coordinates.emplace_back(p.X(), 1.0 - p.Y());
        }
        set.SetTextureCoordinates(std::move(coordinates));
        set.SetTexture(texture);
    }
    return ModelData_PolyRepresentation(set);
}

/// A 1024 x 1024 picture of coloured tiles of 64 x 64 texels.
ModelData_Texture MakeTileTexture() {
    // 1024 / 64 gives 16 tiles along each side.
    constexpr std::uint32_t side = 1024;
    ModelData_PixMap pixels(ModelData_PF_RGBA, side, side);
    for (std::uint32_t y = 0; y < side; ++y) {
        unsigned char* row = pixels.ChangeRow(y);
        for (std::uint32_t x = 0; x < side; ++x) {
            // Every texel of a 64 x 64 tile shares one index; at x = 130, y = 70 it is 2 * 7 + 1 *
            // 13 = 27, and red is 27 * 37 = 999, which the cast to unsigned char wraps to 999 -
            // 768 = 231.
            const std::uint32_t tile = (x / 64) * 7 + (y / 64) * 13;
            row[x * 4 + 0] = static_cast<unsigned char>(tile * 37);
            row[x * 4 + 1] = static_cast<unsigned char>(tile * 91);
            row[x * 4 + 2] = static_cast<unsigned char>(tile * 53);
            row[x * 4 + 3] = 255;
        }
    }
    return ModelData_Texture(pixels);
}

/// A small wavy cap of about 2,000 triangles.
ModelData_PolyRepresentation MakeCap() {
    // With n = 33 there are 32 * 32 quads, 2,048 triangles; unlike MakeSurface no normals or
    // colour are given.
    constexpr std::uint32_t n = 33;
    std::vector<ModelData_Point> points;
    std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            const double x = static_cast<double>(i) / (n - 1), y = static_cast<double>(j) / (n - 1);
            points.emplace_back(x, y, 0.2 * std::sin(3 * x) * std::sin(3 * y));
        }
    }
    for (std::uint32_t j = 0; j + 1 < n; ++j) {
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            const std::uint32_t a = j * n + i;
            triangles.push_back({a, a + 1, a + n + 1});
            triangles.push_back({a, a + n + 1, a + n});
        }
    }
    return ModelData_PolyRepresentation(
        ModelData_PolyTriangleSet(std::move(points), std::move(triangles)));
}

/// A grid of placements of rep, each moved apart: the node of rep is shared
/// (one geometry, drawn as instances) when shared is true, else each
/// placement gets a copy of rep of its own (distinct geometries, copied).
ModelPrs_SceneNode PlaceMany(const ModelData_PolyRepresentation& rep, int count, bool shared) {
    ModelPrs_SceneNodeFactory factory;
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    // When shared is true this one node object becomes the child of every placement.
    const ModelPrs_SceneNode sharedNode = factory.CreateNode(rep);
    // side = ceil(sqrt(count)); for 1000 it is 32, so placement i sits at column i % 32 and row i
    // / 32, 1.2 units apart; i = 999 lands at (8.4, 37.2), and the unit-wide cap leaves a gap of
    // 0.2 between neighbours.
    const int side = static_cast<int>(std::ceil(std::sqrt(count)));
    for (int i = 0; i < count; ++i) {
        ModelPrs_SceneNode placed(Base_PublicObject::initialized);
        gp_Trsf move;
        move.SetTranslation(gp_Vec(1.2 * (i % side), 1.2 * (i / side), 0));
        placed.SetTransformation(move);
        placed.AddChildNode(
            shared ? sharedNode
                   : factory.CreateNode(ModelData_PolyRepresentation(rep.TriangleSet(0))));
        root.AddChildNode(placed);
    }
    return root;
}

/// Median milliseconds of Update..GrabToPixMap of a scene with root, after
/// one untimed frame; the frame's triangles in triangles.
double TimeFrames(const ModelPrs_SceneNode& root, std::uint64_t& triangles) {
    // A fresh scene and viewport per call, set up like the ones in main, so each measured scene is
    // drawn alone.
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    scene.AddRoot(root);
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(Size, Size);
    viewport.SetBackgroundStyle(ModelPrs_BackgroundStyle(ModelData_Color(1, 1, 1, 1)));
    viewport.SetCameraView(ModelData_Point(), ModelData_Point(), ModelData_Direction(0, 0, 1));
    viewport.AttachToScene(scene);
    viewport.Impl()->SetAntialiasingMode(Antialiasing);
    Base_ProgressStatus status;
    scene.Update(status);
    // The camera is only framed here, after the first Update, by fitting the view to the scene.
    viewport.FitAll();
    // A result of -1.0 marks failure; main turns any negative result into exit code 1.
    if (viewport.GrabToPixMap().IsNull()) {
        std::fprintf(stderr, "grab failed: %s\n", viewport.Impl()->LastError().c_str());
        return -1.0;
    }
    // The triangle count is taken from this untimed frame, before the rounds.
    triangles = viewport.Impl()->LastFrameStatistics().triangles;
    std::vector<double> times;
    // Each round times Update, Wait and the grab together; a failed grab returns -1.0 and drops
    // the times gathered so far.
    for (int round = 0; round < Rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        Base_ProgressStatus frameStatus;
        scene.Update(frameStatus);
        scene.Wait();
        if (viewport.GrabToPixMap().IsNull()) {
            return -1.0;
        }
        times.push_back(MillisecondsSince(start));
    }
    return Median(times);
}

} // namespace

int main() {
    ModelData_Part part{Base_UTF16String("Surface")};
    part.SetPolyRepresentation(ModelData_RM_FinePoly, MakeSurface());
    ModelPrs_SceneNodeFactory factory;
    ModelPrs_SceneNode root(Base_PublicObject::initialized);
    // The part's node is the root's child, and the node of its fine representation is added under
    // it.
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
    // Wait lets the update finish before FitAll and the first grab.
    scene.Wait();
    viewport.FitAll();
    if (viewport.GrabToPixMap().IsNull()) {
        std::fprintf(stderr, "grab failed: %s\n", viewport.Impl()->LastError().c_str());
        return 1;
    }

    // The same triangles and camera for the bare draw.
    const auto prepared = scene.Impl()->Prepared();
    // The byte copy requires each prepared vertex to have the layout of BareOsMesaDraw::Vertex
    // (three position floats, three normal floats, four colour bytes); the count copied is the
    // element count times the size of Vertex.
    std::vector<BareOsMesaDraw::Vertex> vertices(prepared->triangleVertices.size());
    std::memcpy(vertices.data(), prepared->triangleVertices.data(),
                vertices.size() * sizeof(BareOsMesaDraw::Vertex));
    internal::CameraModel camera;
    ModelData_Point location, target;
    ModelData_Direction up;
    // The camera is read back after FitAll and refitted to the prepared bounds, so the bare draw
    // frames the same bounds as the view.
    viewport.CameraView(location, target, up);
    camera.SetView({location.X(), location.Y(), location.Z()}, {target.X(), target.Y(), target.Z()},
                   {up.X(), up.Y(), up.Z()});
    camera.FitAll(prepared->bounds, 1.0);
    const internal::Mat4 viewProjection = camera.ViewProjection(prepared->bounds, 1.0);
    const internal::Mat4 view = camera.ViewMatrix();

    // Four samples, matching the view's antialiasing mode.
    BareOsMesaDraw bare(Size, Size, 4);
    bare.Upload(vertices, prepared->triangleIndices);
    std::vector<std::uint8_t> pixels;
    // One untimed bare draw and read, matching the view's untimed first frame.
    bare.DrawAndRead(viewProjection.m.data(), view.m.data(), pixels);

    std::vector<double> viewTimes, bareTimes;
    // The view frame and the bare draw alternate within each round; the view's time is recorded
    // before its picture is checked.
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
    // The triangle count is the index count divided by three.
    std::printf("triangles: %zu, picture %u x %u, 4 samples, %d rounds (median)\n",
                prepared->triangleIndices.size() / 3, Size, Size, Rounds);
    std::printf("view Update..GrabToPixMap: %8.1f ms\n", viewMs);
    std::printf("bare OSMesa draw+read:     %8.1f ms\n", bareMs);
    // A ratio above 1 means the view costs more than the bare draw; the target is only printed and
    // does not affect the exit code.
    std::printf("ratio: %.2f (target <= 1.30)\n", viewMs / bareMs);

    ModelData_Part textured{Base_UTF16String("Textured surface")};
    textured.SetPolyRepresentation(ModelData_RM_FinePoly, MakeSurface(MakeTileTexture()));
    ModelPrs_SceneNode texturedRoot(Base_PublicObject::initialized);
    // Here the representation node is the root's direct child, without a part node above it.
    texturedRoot.AddChildNode(
        factory.CreateNode(textured.PolyRepresentation(ModelData_RM_FinePoly)));
    std::uint64_t texturedTriangles = 0;
    const double texturedMs = TimeFrames(texturedRoot, texturedTriangles);
    std::printf("\nthe same surface with a 1024 x 1024 texture (%llu triangles): %8.1f ms "
                "(%.2f of untextured)\n",
                static_cast<unsigned long long>(texturedTriangles), texturedMs,
                texturedMs / viewMs);

    constexpr int placements = 1000;
    const ModelData_PolyRepresentation cap = MakeCap();
    std::uint64_t instancedTriangles = 0, copiedTriangles = 0;
    // Both PlaceMany scenes use the same cap, so the two timings differ only in shared versus
    // copied nodes.
    const double instancedMs = TimeFrames(PlaceMany(cap, placements, true), instancedTriangles);
    const double copiedMs = TimeFrames(PlaceMany(cap, placements, false), copiedTriangles);
    std::printf("\none part placed %d times (%llu triangles, instanced): %8.1f ms\n", placements,
                static_cast<unsigned long long>(instancedTriangles), instancedMs);
    std::printf("%d distinct parts of the same triangles (copied):        %8.1f ms\n", placements,
                copiedMs);
    // Exit code 1 when any of the three extra measurements failed; earlier failures already
    // returned 1.
    return texturedMs < 0 || instancedMs < 0 || copiedMs < 0 ? 1 : 0;
}
