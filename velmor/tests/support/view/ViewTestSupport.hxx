/*
 * Turns a model into a scene graph, renders it offscreen into a pixel map, and reads pixels back
 * for view tests. GraphBuilder walks the model as a visitor and yields one root node. Render puts
 * that root into a fresh scene and viewport and grabs a single picture. PixelAt and CoveredColumns
 * then inspect that picture. Each Render call builds its own scene and viewport, so calls share no
 * state.
 */
#pragma once

#include <velmor/Base_ProgressStatus.hxx>
#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_Part.hxx>
#include <velmor/ModelPrs_FrameStatistics.hxx>
#include <velmor/ModelPrs_InteractiveEvent.hxx>
#include <velmor/ModelPrs_OffscreenViewPort.hxx>
#include <velmor/ModelPrs_Scene.hxx>
#include <velmor/ModelPrs_SceneNode.hxx>
#include <velmor/ModelPrs_SceneNodeFactory.hxx>
#include <velmor/ModelPrs_ViewPortImpl.hxx>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace velmor::testing {

/// Builds the scene graph of a model the way a plug-in would: one node per
/// instance, assembly and part, nested as visited, and one node per
/// representation below its part.
class GraphBuilder : public ModelData_Model::ElementVisitor {
public:
    // myParents starts with one initialized node that stands as the root; each node made while
    // visiting is attached under whatever node is at the back of this stack.
    explicit GraphBuilder(const ModelPrs_SceneNodeFactory& factory)
        : myFactory(factory), myParents{ModelPrs_SceneNode(Base_PublicObject::initialized)} {}

    static ModelPrs_SceneNode
    Build(const ModelData_Model& model,
          const ModelPrs_SceneNodeFactory& factory = ModelPrs_SceneNodeFactory()) {
        GraphBuilder builder(factory);
        model.Accept(builder);
        // The front entry is the root pushed by the constructor, which stays in place as long as
        // each Enter push is matched by one VisitLeave pop.
        return builder.myParents.front();
    }

    // A part is never pushed, so its representation nodes hang directly under the part node and
    // the stack is unchanged when the part is done.
    void operator()(const ModelData_Part& part) override {
        ModelPrs_SceneNode node = myFactory.CreateNode(part);
        myParents.back().AddChildNode(node);
        for (const ModelData_Representation& r : part.Representations()) {
            node.AddChildNode(myFactory.CreateNode(r));
        }
    }
    bool VisitEnter(const ModelData_Instance& instance) override { return Enter(instance); }
    bool VisitEnter(const ModelData_Assembly& assembly) override { return Enter(assembly); }
    void VisitLeave(const ModelData_Instance&) override { myParents.pop_back(); }
    void VisitLeave(const ModelData_Assembly&) override { myParents.pop_back(); }

private:
    // Always returns true; the node pushed here becomes the parent of every node created until the
    // matching VisitLeave pops it.
    bool Enter(const ModelData_SceneGraphElement& element) {
        ModelPrs_SceneNode node = myFactory.CreateNode(element);
        myParents.back().AddChildNode(node);
        myParents.push_back(node);
        return true;
    }

    ModelPrs_SceneNodeFactory myFactory;
    std::vector<ModelPrs_SceneNode> myParents;
};

// With the defaults, location and target are the same point, so the view relies on fitAll unless a
// test sets a camera of its own.
struct RenderOptions {
    std::uint32_t width = 64;
    std::uint32_t height = 64;
    ModelData_Color background{1.0f, 1.0f, 1.0f, 1.0f};
    ModelPrs_CameraProjectionType projection = ModelPrs_CPT_Perspective;
    int antialiasing = 0;
    ModelData_Point location{0, 0, 0};
    ModelData_Point target{0, 0, 0};
    ModelData_Direction up{0, 0, 1};
    bool fitAll = true;
};

/// What a grab said besides its picture.
struct GrabReport {
    ModelPrs_FrameStatistics drawn;
    std::string error;
};

/// Update, attach, configure, fit, grab: the order an image writer uses.
inline ModelData_PixMap Render(const ModelPrs_SceneNode& root, const RenderOptions& o = {},
                               GrabReport* report = nullptr) {
    ModelPrs_Scene scene(Base_PublicObject::initialized);
    // A null root is simply not added, leaving the scene with no roots.
    if (!root.IsNull()) {
        scene.AddRoot(root);
    }
    ModelPrs_OffscreenViewPort viewport;
    viewport.Resize(o.width, o.height);
    viewport.SetCameraProjectionType(o.projection);
    viewport.SetBackgroundStyle(ModelPrs_BackgroundStyle(o.background));
    viewport.SetCameraView(o.location, o.target, o.up);
    viewport.AttachToScene(scene);
    Base_ProgressStatus status;
    scene.Update(status);
    scene.Wait();
    // Antialiasing and fitting are set only after the scene update has been waited on.
    viewport.Impl()->SetAntialiasingMode(o.antialiasing);
    if (o.fitAll) {
        viewport.FitAll();
    }
    ModelData_PixMap picture = viewport.GrabToPixMap();
    // The report is read after the grab, so it describes the frame just grabbed.
    if (report) {
        report->drawn = viewport.Impl()->LastFrameStatistics();
        report->error = viewport.Impl()->LastError();
    }
    return picture;
}

inline std::array<int, 4> PixelAt(const ModelData_PixMap& map, std::uint32_t x, std::uint32_t y) {
    // No bounds check is made, so x and y must lie inside the map. For example, with 4 bytes per
    // pixel and 256 row bytes, pixel (2, 1) starts at byte 256 + 8 = 264. Maps without a fourth
    // byte report alpha as 255.
    const unsigned char* px = map.PixelData() + y * map.RowBytes() + x * map.BytesPerPixel();
    return {px[0], px[1], px[2], map.BytesPerPixel() == 4 ? px[3] : 255};
}

/// Picture columns whose pixels differ from the background colour.
inline std::vector<std::uint32_t> CoveredColumns(const ModelData_PixMap& map,
                                                 std::array<int, 3> background) {
    std::vector<std::uint32_t> columns;
    // Each column is listed at most once, in ascending order, because the scan stops at its first
    // differing pixel. Alpha is not compared.
    for (std::uint32_t x = 0; x < map.Width(); ++x) {
        for (std::uint32_t y = 0; y < map.Height(); ++y) {
            const auto px = PixelAt(map, x, y);
            if (px[0] != background[0] || px[1] != background[1] || px[2] != background[2]) {
                columns.push_back(x);
                break;
            }
        }
    }
    return columns;
}

} // namespace velmor::testing
