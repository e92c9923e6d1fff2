// Turns a mesh file's scene into framework elements: a part per geometry
// (shared by every node that shows it), an assembly per node with children,
// instances with the nodes' placements.
#ifndef VELMOR_IMPORT_MESHMODELBUILDER_HXX
#define VELMOR_IMPORT_MESHMODELBUILDER_HXX

#include "FormatReader.hxx"
#include "MeshScene.hxx"

#include <velmor/ModelData_Part.hxx>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velmor::internal {

/// Most triangles, segments and points copied for placements that instances
/// cannot hold (a non-uniform scale, a shear, a mirror: their geometry is
/// transformed in a copy of its own).
constexpr std::uint64_t theMaxBakedElements = std::uint64_t(1) << 24;

class MeshModelBuilder {
public:
    /// scene's nodes must have passed CheckNodeGraph: building recurses
    /// along them.
    explicit MeshModelBuilder(const MeshScene& scene);

    /// One instance per root of the scene; the reason (and no roots) when
    /// nothing in it can be drawn: no geometry, faces without area, parts
    /// that are fully transparent.
    ImportResult Build();

private:
    struct Placed {
        ModelData_SceneGraphElement element;
        gp_Trsf placement;
    };
    /// Node placed below a placement of above.
    std::optional<Placed> Place(std::size_t node, const Affine& above);
    /// What node shows (its geometry and its children, in its own
    /// coordinates transformed by baked); null when nothing.
    ModelData_SceneGraphElement Content(std::size_t node, const Affine& baked);
    ModelData_SceneGraphElement PartOf(std::size_t geometry, const Affine& baked);

    /// Counts what a set adds to the picture.
    void Tally(const MeshSet& set, const std::vector<ModelData_Point>& points);

    const MeshScene& myScene;
    std::map<std::pair<std::size_t, Affine>, ModelData_SceneGraphElement> myContents;
    std::map<std::pair<std::size_t, Affine>, ModelData_SceneGraphElement> myParts;
    std::uint64_t myBakedElements = 0;
    std::uint64_t mySets = 0;
    std::uint64_t myDrawable = 0;
    std::uint64_t myWithoutArea = 0;
    std::uint64_t myInvisible = 0;
};

} // namespace velmor::internal

#endif
