/*
 * Walks the scene from its roots and turns each node into a framework element, building parts from
 * geometries and assemblies from nodes with children. Place composes a node's placement with what
 * lies above it. A similarity stays in the instance, while any other affine map is baked into
 * copies of the geometry, handed down through Content and PartOf. Both memoize by index and baked
 * map, so a node or geometry reached again under the same map yields the same element, and Tally
 * counts each distinct part once. The counters Tally fills decide Build's failure reason, and
 * myBakedElements caps how much geometry baking may copy.
 */
#include "MeshModelBuilder.hxx"

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_PolyRepresentation.hxx>

#include <algorithm>
#include <cmath>

namespace velmor::internal {

namespace {
/// Length of the cross product of b - a and c - a: twice the area.
double DoubleArea(const ModelData_Point& a, const ModelData_Point& b, const ModelData_Point& c) {
    // With a=(0,0,0), b=(1,0,0) and c=(0,1,0): u=(1,0,0), v=(0,1,0) and their cross product is
    // (0,0,1), giving 1, which is twice the triangle's area of 0.5.
    const double ux = b.X() - a.X(), uy = b.Y() - a.Y(), uz = b.Z() - a.Z();
    const double vx = c.X() - a.X(), vy = c.Y() - a.Y(), vz = c.Z() - a.Z();
    const double x = uy * vz - uz * vy, y = uz * vx - ux * vz, z = ux * vy - uy * vx;
    return std::sqrt(x * x + y * y + z * z);
}

bool SamePoint(const ModelData_Point& a, const ModelData_Point& b) {
    // The comparison is exact: a segment counts as drawable when its ends differ at all.
    return a.X() == b.X() && a.Y() == b.Y() && a.Z() == b.Z();
}

Base_UTF16String Name(const std::string& text) {
    return Base_UTF16String(text);
}
} // namespace

MeshModelBuilder::MeshModelBuilder(const MeshScene& scene) : myScene(scene) {}

ImportResult MeshModelBuilder::Build() {
    ImportResult result;
    // Each root becomes one instance placed by rootPlacement times its own placement; roots with
    // nothing to draw are skipped.
    for (std::size_t root : myScene.roots) {
        std::optional<Placed> placed = Place(root, myScene.rootPlacement);
        if (placed) {
            result.roots.push_back(ModelData_Instance(placed->element, placed->placement,
                                                      Name(myScene.nodes[root].name)));
        }
        // Checked after each root, so the model fails as a whole rather than keeping the roots
        // built before the baking budget ran out.
        if (myBakedElements > theMaxBakedElements) {
            return ImportResult::Failure(
                "the model is too large to draw: its placements that scale unevenly or mirror "
                "copy more than " +
                std::to_string(theMaxBakedElements) + " triangles, segments and points");
        }
    }
    // One drawable set anywhere is enough. Otherwise the reason below is chosen from what Tally
    // saw: sets without area, fully transparent sets, both, or neither for a scene with no counted
    // sets.
    if (myDrawable > 0) {
        return result;
    }
    std::string reason = "no geometry in the file";
    if (myWithoutArea > 0 && myInvisible > 0) {
        reason += ": its faces have no area or are fully transparent";
    } else if (myWithoutArea > 0) {
        reason += ": its faces have no area and its lines no length";
    } else if (myInvisible > 0) {
        reason += ": every part of it is fully transparent";
    }
    return ImportResult::Failure(reason);
}

std::optional<MeshModelBuilder::Placed> MeshModelBuilder::Place(std::size_t node,
                                                                const Affine& above) {
    // The node's own placement is composed under above; for a root, above is rootPlacement.
    const Affine full = above * myScene.nodes[node].placement;
    Placed placed;
    // A similarity (rotation, translation, uniform scale) goes into the instance and the content
    // is built unbaked, so every such placement shares one element. Any other map is baked whole
    // into the content, and the instance keeps the default gp_Trsf.
    if (const std::optional<gp_Trsf> similarity = full.AsSimilarity()) {
        placed.element = Content(node, Affine::Identity());
        placed.placement = *similarity;
    } else {
        // Instances hold rigid motions and uniform scales only.
        placed.element = Content(node, full);
    }
    // Null when the node and its descendants draw nothing, or when baking ran over budget; the
    // caller then adds no instance.
    if (placed.element.IsNull()) {
        return std::nullopt;
    }
    return placed;
}

ModelData_SceneGraphElement MeshModelBuilder::Content(std::size_t node, const Affine& baked) {
    // Memoized per node and baked map, null results included, so a shared node is built once per
    // distinct map.
    const auto key = std::make_pair(node, baked);
    if (const auto known = myContents.find(key); known != myContents.end()) {
        return known->second;
    }
    const MeshNode& source = myScene.nodes[node];
    ModelData_SceneGraphElement part;
    if (source.geometry) {
        part = PartOf(*source.geometry, baked);
    }
    ModelData_SceneGraphElement content;
    // A leaf shows its part directly, with no assembly around it.
    if (source.children.empty()) {
        content = part;
    } else if (myBakedElements <= theMaxBakedElements) {
        ModelData_Assembly assembly(Name(source.name));
        if (!part.IsNull()) {
            // The node's own geometry sits beside its children as an instance with the default
            // placement, named after the part.
            assembly.AddInstance(part, gp_Trsf(), part.Name());
        }
        for (std::size_t child : source.children) {
            // Children receive baked, not the node's full placement: Place has already applied the
            // node's own placement, either in the instance or in baked.
            if (std::optional<Placed> placed = Place(child, baked)) {
                assembly.AddInstance(placed->element, placed->placement,
                                     Name(myScene.nodes[child].name));
            }
        }
        // An assembly whose children all came out null is dropped, so empty branches add nothing.
        if (assembly.NumberOfInstances() > 0) {
            content = assembly;
        }
    }
    myContents.emplace(key, content);
    return content;
}

ModelData_SceneGraphElement MeshModelBuilder::PartOf(std::size_t geometry, const Affine& baked) {
    const auto key = std::make_pair(geometry, baked);
    if (const auto known = myParts.find(key); known != myParts.end()) {
        return known->second;
    }
    const MeshGeometry& source = myScene.geometries[geometry];
    // The identity map leaves the set's data as given; any other map transforms copies of the
    // points and normals.
    const bool transformed = !baked.IsIdentity();
    // A negative determinant is a mirror, which reverses the winding of every triangle.
    const bool flip = baked.Determinant() < 0.0;
    ModelData_PolyRepresentation poly(Base_PublicObject::initialized);
    for (const MeshSet& set : source.sets) {
        std::vector<ModelData_Point> points = set.points;
        std::vector<ModelData_Direction> normals = set.normals;
        if (transformed) {
            // The budget charges half the index count, or the point count for sets without
            // indices: a set of 300 indices adds 150. Passing the limit returns null at once,
            // without memoizing, and leaves the rest to the checks in Content and Build.
            myBakedElements += set.indices.empty() ? points.size() : set.indices.size() / 2;
            if (myBakedElements > theMaxBakedElements) {
                return ModelData_SceneGraphElement();
            }
            for (ModelData_Point& p : points) {
                p = baked.Apply(p);
            }
            for (ModelData_Direction& n : normals) {
                n = baked.ApplyToNormal(n);
            }
        }
        // Tally sees the transformed points, so a bake that flattens a face counts it as without
        // area.
        Tally(set, points);
        // A set with no material, or a material without colour, keeps the default look.
        const MeshMaterial* material = set.material ? &myScene.materials[*set.material] : nullptr;
        const std::optional<ModelData_Color> color =
            material != nullptr ? material->color : std::nullopt;
        switch (set.kind) {
        case MeshSet::Kind::Triangles: {
            std::vector<ModelData_PolyTriangleSet::Triangle> triangles;
            triangles.reserve(set.indices.size() / 3);
            // Indices past the last full triple are dropped: a set of 7 indices gives 2 triangles.
            for (std::size_t i = 0; i + 2 < set.indices.size(); i += 3) {
                // Swapping the last two indices restores counter-clockwise order after a mirror:
                // (0, 1, 2) becomes (0, 2, 1).
                if (flip) {
                    triangles.push_back({set.indices[i], set.indices[i + 2], set.indices[i + 1]});
                } else {
                    triangles.push_back({set.indices[i], set.indices[i + 1], set.indices[i + 2]});
                }
            }
            // A set with nothing to draw adds no set to the representation.
            if (triangles.empty()) {
                break;
            }
            ModelData_PolyTriangleSet triangleSet(std::move(points), std::move(triangles),
                                                  std::move(normals));
            if (color) {
                triangleSet.SetColor(*color);
            }
            if (!set.pointColors.empty()) {
                triangleSet.SetPointColors(set.pointColors);
            }
            // The texture is kept only when the material has one and the set has coordinates for
            // it.
            if (material != nullptr && !material->texture.IsNull() &&
                !set.textureCoordinates.empty()) {
                triangleSet.SetTextureCoordinates(set.textureCoordinates);
                triangleSet.SetTexture(material->texture);
            }
            poly.AddTriangleSet(triangleSet);
            break;
        }
        case MeshSet::Kind::Lines: {
            std::vector<ModelData_PolyLineSet::Segment> segments;
            segments.reserve(set.indices.size() / 2);
            for (std::size_t i = 0; i + 1 < set.indices.size(); i += 2) {
                segments.push_back({set.indices[i], set.indices[i + 1]});
            }
            if (segments.empty()) {
                break;
            }
            ModelData_PolyLineSet lineSet(std::move(points), std::move(segments));
            if (color) {
                lineSet.SetColor(*color);
            }
            if (!set.pointColors.empty()) {
                lineSet.SetPointColors(set.pointColors);
            }
            poly.AddLineSet(lineSet);
            break;
        }
        case MeshSet::Kind::Points: {
            if (points.empty()) {
                break;
            }
            ModelData_PolyPointSet pointSet(std::move(points));
            if (color) {
                pointSet.SetColor(*color);
            }
            if (!set.pointColors.empty()) {
                pointSet.SetPointColors(set.pointColors);
            }
            poly.AddPointSet(pointSet);
            break;
        }
        }
    }
    ModelData_SceneGraphElement element;
    // A geometry whose sets all came out empty gives null, which callers treat as nothing to show.
    if (poly.NumberOfTriangleSets() + poly.NumberOfLineSets() + poly.NumberOfPointSets() > 0) {
        ModelData_Part part(Name(source.name));
        part.SetPolyRepresentation(ModelData_RM_FinePoly, poly);
        element = part;
    }
    myParts.emplace(key, element);
    return element;
}

void MeshModelBuilder::Tally(const MeshSet& set, const std::vector<ModelData_Point>& points) {
    const std::size_t perElement = set.kind == MeshSet::Kind::Triangles ? 3
                                   : set.kind == MeshSet::Kind::Lines   ? 2
                                                                        : 1;
    // Sets with fewer indices than one element, or without points, are not counted at all; a scene
    // made only of these fails as having no geometry, with no further reason.
    if ((perElement > 1 && set.indices.size() < perElement) || points.empty()) {
        return;
    }
    ++mySets;
    // Opacity is the material's alpha times the largest point alpha: 0.5 with point alphas 0 and
    // 0.4 gives 0.2. Without a material colour it starts at 1.
    double alpha = 1.0;
    if (set.material && myScene.materials[*set.material].color) {
        alpha = myScene.materials[*set.material].color->A();
    }
    if (!set.pointColors.empty()) {
        float most = 0.0f;
        for (const ModelData_Color& c : set.pointColors) {
            most = std::max(most, c.A());
        }
        alpha *= most;
    }
    // Written as !(alpha > 0) so that a NaN alpha also counts as invisible.
    if (!(alpha > 0.0)) {
        ++myInvisible;
        return;
    }
    // Point sets are drawable as soon as they are counted. Lines and triangles need one element
    // that is not degenerate, and the loop stops at the first such element.
    bool visible = perElement == 1;
    for (std::size_t i = 0; !visible && i + perElement - 1 < set.indices.size(); i += perElement) {
        const ModelData_Point& a = points[set.indices[i]];
        const ModelData_Point& b = points[set.indices[i + 1]];
        if (perElement == 2) {
            visible = !SamePoint(a, b);
        } else {
            const ModelData_Point& c = points[set.indices[i + 2]];
            const double area = DoubleArea(a, b, c);
            // scale is the larger of the two edges' Manhattan lengths from a, which keeps the test
            // independent of units: edges of length 1 need a doubled area above 1e-12, edges of
            // length 1000 above 1e-6.
            const double scale = std::max(
                {std::abs(b.X() - a.X()) + std::abs(b.Y() - a.Y()) + std::abs(b.Z() - a.Z()),
                 std::abs(c.X() - a.X()) + std::abs(c.Y() - a.Y()) + std::abs(c.Z() - a.Z())});
            visible = area > 1e-12 * scale * scale;
        }
    }
    if (visible) {
        ++myDrawable;
    } else {
        ++myWithoutArea;
    }
}

} // namespace velmor::internal
