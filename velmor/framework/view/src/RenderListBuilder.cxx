#include "RenderListBuilder.hxx"

#include <algorithm>
#include <stdexcept>

namespace velmor::internal {

namespace {

std::uint8_t ToByte(float component) {
    // Written so that a component that is not a number gives 0.
    const float clamped = component > 0.0f ? std::min(component, 1.0f) : 0.0f;
    return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

void StoreColor(const RgbaColor& color, std::uint8_t out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = ToByte(color[static_cast<size_t>(i)]);
    }
}

Vec3 Place(const gp_Trsf& placement, const std::array<float, 3>& p) {
    double x = p[0], y = p[1], z = p[2];
    placement.Transforms(x, y, z);
    return {x, y, z};
}

void StoreVec(const Vec3& v, float out[3]) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

void CheckTriangle(const std::array<std::uint32_t, 3>& tri, size_t pointCount) {
    for (std::uint32_t index : tri) {
        if (index >= pointCount) {
            throw std::out_of_range("triangle refers to a point that does not exist");
        }
    }
}

} // namespace

void RenderListBuilder::Add(const NodeGeometry& geometry, const gp_Trsf& placement, DrawStyle style,
                            const InheritedColors& inherited) {
    if (style != DrawStyle::Wireframe) {
        const RgbaColor surface = inherited.surface.value_or(DefaultFaceColor);
        for (const TriangleSet& faces : geometry.faces) {
            AddFaces(faces, placement, faces.color.value_or(surface));
        }
    }
    if (style != DrawStyle::Shaded) {
        const RgbaColor curve = inherited.curve.value_or(DefaultEdgeColor);
        for (const PolylineSet& edges : geometry.edges) {
            AddPolylines(edges, placement, edges.color.value_or(curve));
        }
        if (style == DrawStyle::Wireframe && geometry.edges.empty()) {
            for (const TriangleSet& faces : geometry.faces) {
                AddTriangleOutlines(faces, placement);
            }
        }
    }
    for (const PolylineSet& lines : geometry.lines) {
        AddPolylines(lines, placement, lines.color.value_or(DefaultLineColor));
    }
}

RenderList RenderListBuilder::Take() {
    RenderList list = std::move(myList);
    myList = RenderList{};
    return list;
}

void RenderListBuilder::AddTriangleIndices(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const std::vector<ShadedVertex>& v = myList.triangleVertices;
    const bool translucent = v[a].color[3] < 255 || v[b].color[3] < 255 || v[c].color[3] < 255;
    std::vector<std::uint32_t>& indices =
        translucent ? myList.translucentIndices : myList.triangleIndices;
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void RenderListBuilder::AddFaces(const TriangleSet& faces, const gp_Trsf& placement,
                                 const RgbaColor& color) {
    const size_t pointCount = faces.points.size();
    const bool smooth = faces.normals.size() == pointCount;
    const bool colored = faces.pointColors.size() == pointCount;
    std::uint8_t uniformColor[4];
    StoreColor(color, uniformColor);

    const auto fillColor = [&](ShadedVertex& v, size_t point) {
        if (colored) {
            StoreColor(faces.pointColors[point], v.color);
        } else {
            std::copy(uniformColor, uniformColor + 4, v.color);
        }
    };

    if (smooth) {
        // Shared points keep their index: one vertex per point.
        const auto base = static_cast<std::uint32_t>(myList.triangleVertices.size());
        myList.triangleVertices.reserve(myList.triangleVertices.size() + pointCount);
        for (size_t i = 0; i < pointCount; ++i) {
            ShadedVertex v{};
            const Vec3 p = Place(placement, faces.points[i]);
            myList.bounds.Add(p);
            StoreVec(p, v.position);
            gp_XYZ n(faces.normals[i][0], faces.normals[i][1], faces.normals[i][2]);
            n.Multiply(placement.HVectorialPart());
            const double len = n.Modulus();
            StoreVec(len > 0.0 ? Vec3{n.X() / len, n.Y() / len, n.Z() / len} : Vec3{0, 0, 1},
                     v.normal);
            fillColor(v, i);
            myList.triangleVertices.push_back(v);
        }
        if (colored) {
            for (const auto& tri : faces.triangles) {
                CheckTriangle(tri, pointCount);
                AddTriangleIndices(base + tri[0], base + tri[1], base + tri[2]);
            }
            return;
        }
        // One colour: every triangle goes to the same list.
        std::vector<std::uint32_t>& indices =
            uniformColor[3] == 255 ? myList.triangleIndices : myList.translucentIndices;
        indices.reserve(indices.size() + faces.triangles.size() * 3);
        for (const auto& tri : faces.triangles) {
            CheckTriangle(tri, pointCount);
            for (std::uint32_t index : tri) {
                indices.push_back(base + index);
            }
        }
        return;
    }

    // Flat shading: each triangle gets its own three vertices and face normal.
    myList.triangleVertices.reserve(myList.triangleVertices.size() + faces.triangles.size() * 3);
    if (!colored) {
        std::vector<std::uint32_t>& indices =
            uniformColor[3] == 255 ? myList.triangleIndices : myList.translucentIndices;
        indices.reserve(indices.size() + faces.triangles.size() * 3);
    }
    for (const auto& tri : faces.triangles) {
        CheckTriangle(tri, pointCount);
        const Vec3 p[3] = {Place(placement, faces.points[tri[0]]),
                           Place(placement, faces.points[tri[1]]),
                           Place(placement, faces.points[tri[2]])};
        Vec3 normal = (p[1] - p[0]).Cross(p[2] - p[0]).Normalized();
        if (normal.Length() == 0.0) {
            normal = {0, 0, 1};
        }
        const auto first = static_cast<std::uint32_t>(myList.triangleVertices.size());
        for (int k = 0; k < 3; ++k) {
            ShadedVertex v{};
            myList.bounds.Add(p[k]);
            StoreVec(p[k], v.position);
            StoreVec(normal, v.normal);
            fillColor(v, tri[static_cast<size_t>(k)]);
            myList.triangleVertices.push_back(v);
        }
        AddTriangleIndices(first, first + 1, first + 2);
    }
}

void RenderListBuilder::AddTriangleOutlines(const TriangleSet& faces, const gp_Trsf& placement) {
    std::uint8_t color[4];
    StoreColor(DefaultEdgeColor, color);
    for (const auto& tri : faces.triangles) {
        CheckTriangle(tri, faces.points.size());
        const Vec3 p[3] = {Place(placement, faces.points[tri[0]]),
                           Place(placement, faces.points[tri[1]]),
                           Place(placement, faces.points[tri[2]])};
        for (int k = 0; k < 3; ++k) {
            AddSegment(p[k], p[(k + 1) % 3], color);
        }
    }
}

void RenderListBuilder::AddPolylines(const PolylineSet& lines, const gp_Trsf& placement,
                                     const RgbaColor& lineColor) {
    std::uint8_t color[4];
    StoreColor(lineColor, color);
    for (const auto& polyline : lines.polylines) {
        for (size_t i = 1; i < polyline.size(); ++i) {
            AddSegment(Place(placement, polyline[i - 1]), Place(placement, polyline[i]), color);
        }
        if (polyline.size() == 1) {
            // A lone point still counts for framing.
            myList.bounds.Add(Place(placement, polyline.front()));
        }
    }
}

void RenderListBuilder::AddSegment(const Vec3& a, const Vec3& b, const std::uint8_t color[4]) {
    for (const Vec3* p : {&a, &b}) {
        LineVertex v{};
        StoreVec(*p, v.position);
        std::copy(color, color + 4, v.color);
        myList.bounds.Add(*p);
        myList.lineVertices.push_back(v);
    }
}

} // namespace velmor::internal
