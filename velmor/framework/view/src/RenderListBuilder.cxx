/*
 * Gathers the geometry of scene nodes into one RenderList per frame. Add writes a node's
 * triangles, lines and points straight into world coordinates. AddInstance keeps each triangle or
 * line set once in node coordinates, as a batch keyed by the NodeGeometry's address, the kind and
 * index of the set and its texture, and records one InstanceData per call. Both paths share one
 * State: the triangle vertex array, per-texture index buckets, world-space line and point
 * vertices, the batches, the bounds and the drawn counts. Take lays all of this out as draw ranges
 * and then replaces the State, so the builder starts the next frame empty.
 */
#include "RenderListBuilder.hxx"

#include "SetColors.hxx"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace velmor::internal {

namespace {

/// Points whose placements are framed exactly, in all: beyond, instances
/// are framed by the corners of their mesh's box (a little loose when
/// rotated), so framing never costs a pass over every placed point.
constexpr std::uint64_t theExactFramingBudget = std::uint64_t(32) << 20;

// A null placement leaves the point in node coordinates. Batch meshes use this, and so does the
// area test of smooth triangles. Coordinates are widened to double before gp_Trsf transforms them
// in place.
Vec3 Place(const gp_Trsf* placement, const std::array<float, 3>& p) {
    double x = p[0], y = p[1], z = p[2];
    if (placement) {
        placement->Transforms(x, y, z);
    }
    return {x, y, z};
}

// Narrows to float, the precision of the GPU vertex formats.
void StoreVec(const Vec3& v, float out[3]) {
    out[0] = static_cast<float>(v.x);
    out[1] = static_cast<float>(v.y);
    out[2] = static_cast<float>(v.z);
}

// Throws std::out_of_range before the point lists are indexed. For example, with 4 points, any
// corner index of 4 or more throws.
void CheckTriangle(const std::array<std::uint32_t, 3>& tri, size_t pointCount) {
    for (std::uint32_t index : tri) {
        if (index >= pointCount) {
            throw std::out_of_range("triangle refers to a point that does not exist");
        }
    }
}

// Same rule for the two ends of a segment.
void CheckSegment(const std::array<std::uint32_t, 2>& segment, size_t pointCount) {
    if (segment[0] >= pointCount || segment[1] >= pointCount) {
        throw std::out_of_range("segment refers to a point that does not exist");
    }
}

// gp_Trsf indexes rows and columns from 1, hence the +1. Column 4 holds the translation, so the
// three rows are a full 3 x 4 affine map.
InstanceData MakeInstance(const gp_Trsf& placement, const RgbaColor& color) {
    InstanceData instance{};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            instance.rows[row][col] = static_cast<float>(placement.Value(row + 1, col + 1));
        }
    }
    StoreColor(color, instance.color);
    return instance;
}

/// What a batch of instanced geometry is: its source, the kind and index
/// of the set in it, and the texture drawn with it.
struct BatchKey {
    // The address of the NodeGeometry passed to AddInstance. Placements of the same object share
    // batches, and copies at other addresses get batches of their own.
    const void* geometry;
    // A BatchKind. It keeps face set i and its outlines, which share index i, in separate batches.
    int kind;
    std::size_t index;
    // Non-null only for face batches. Line batches are keyed with nullptr.
    const TextureImage* texture;

    bool operator==(const BatchKey& o) const {
        return geometry == o.geometry && kind == o.kind && index == o.index && texture == o.texture;
    }
};

struct BatchKeyHash {
    // Folds the four member hashes with the usual multiply-by-31 scheme. A collision only costs a
    // comparison, because operator== decides.
    std::size_t operator()(const BatchKey& key) const {
        std::size_t h = std::hash<const void*>()(key.geometry);
        h = h * 31 + std::hash<int>()(key.kind);
        h = h * 31 + std::hash<std::size_t>()(key.index);
        return h * 31 + std::hash<const void*>()(key.texture);
    }
};

enum BatchKind { FacesBatch, OutlinesBatch, EdgesBatch, LinesBatch, SegmentsBatch };

/// Triangle indices sharing one texture (null: none).
struct IndexBucket {
    // Compared by pointer, so two different TextureImage objects with equal content get separate
    // buckets.
    std::shared_ptr<const TextureImage> texture;
    std::vector<std::uint32_t> indices;
};

/// A mesh kept once in its own coordinates and its placements.
struct InstancedBatch {
    std::shared_ptr<const TextureImage> texture;
    /// Triangle meshes: indices into the list's vertices.
    std::vector<std::uint32_t> indices;
    /// Line meshes: their own vertex pairs.
    std::vector<LineVertex> lineVertices;
    // One per PlaceInstance call. A batch with none is skipped by Take.
    std::vector<InstanceData> instances;
    /// For framing placements.
    std::vector<std::array<float, 3>> points;
    // Bounds of the mesh in node coordinates. Its corners frame placements once the exact-framing
    // budget is spent.
    Bounds localBounds;
    /// Drawn by one placement.
    DrawnCounts drawnEach;
    /// True when the mesh has translucent vertices: its placements are
    /// copied (and sorted per frame) instead.
    bool translucent = false;
};

} // namespace

struct RenderListBuilder::State {
    // Shared by world-space triangles and by triangle batches. Batch indices point into this same
    // array, at vertices left in node coordinates.
    std::vector<ShadedVertex> vertices;
    /// Empty until the first textured vertex; then one per vertex.
    std::vector<TexCoord> texCoords;
    // Set by the first textured vertex. From then on, texCoords grows with every vertex.
    bool hasTexCoords = false;
    // World-space triangle indices, one bucket per texture. Triangles with an alpha below 1 go to
    // translucent instead.
    std::vector<IndexBucket> opaque;
    std::vector<IndexBucket> translucent;
    // World-space segments, stored as vertex pairs.
    std::vector<LineVertex> lines;
    std::vector<LineVertex> points;
    std::vector<InstancedBatch> batches;
    // Maps a key to a position in batches. Positions are stored instead of references because
    // batches reallocates as it grows.
    std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batchIndex;
    Bounds bounds;
    DrawnCounts drawn;
    // Points framed exactly so far, across all placements, compared with theExactFramingBudget.
    std::uint64_t exactFramingWork = 0;

    // Linear search, since a frame holds few textures. The reference returned is valid only until
    // a bucket is added to the same vector.
    std::vector<std::uint32_t>& Bucket(std::vector<IndexBucket>& buckets,
                                       const std::shared_ptr<const TextureImage>& texture) {
        for (IndexBucket& bucket : buckets) {
            if (bucket.texture == texture) {
                return bucket.indices;
            }
        }
        buckets.push_back({texture, {}});
        return buckets.back().indices;
    }

    // Returns the index of the new vertex. Indices are 32-bit, so at most 2^32 - 1 vertices are
    // allowed, and the next one throws std::length_error.
    std::uint32_t PushVertex(const ShadedVertex& v, const std::array<float, 2>* uv) {
        if (vertices.size() >= std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("a frame holds at most 2^32 - 1 triangle vertices");
        }
        // Back-fills zeros for every earlier vertex so texCoords stays parallel to vertices. For
        // example, after 10 untextured vertices, the first textured one leaves 10 zeros followed
        // by its own uv.
        if (uv && !hasTexCoords) {
            texCoords.resize(vertices.size(), TexCoord{{0.0f, 0.0f}});
            hasTexCoords = true;
        }
        if (hasTexCoords) {
            // Untextured vertices get (0, 0) once any vertex is textured.
            texCoords.push_back(uv ? TexCoord{{(*uv)[0], (*uv)[1]}} : TexCoord{{0.0f, 0.0f}});
        }
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }

    std::uint64_t AppendFaces(const TriangleSet& faces, const gp_Trsf* placement,
                              const FaceColors& colors, std::vector<std::uint32_t>& opaqueIndices,
                              std::vector<std::uint32_t>* translucentIndices, Bounds& box);
    void AppendSegment(std::vector<LineVertex>& out, const Vec3& a, const Vec3& b,
                       const std::uint8_t color[4], Bounds& box, DrawnCounts& counts);

    void AddFaces(const TriangleSet& faces, const gp_Trsf& placement, const FaceColors& colors);
    void AddTriangleOutlines(const TriangleSet& faces, const gp_Trsf* placement,
                             std::vector<LineVertex>& out, Bounds& box, DrawnCounts& counts);
    void AddPolylines(const PolylineSet& lines, const gp_Trsf* placement, const RgbaColor& color,
                      std::vector<LineVertex>& out, Bounds& box, DrawnCounts& counts);
    void AddSegments(const SegmentSet& set, const gp_Trsf* placement, const CurveColors& colors,
                     std::vector<LineVertex>& out, Bounds& box, DrawnCounts& counts);
    void AddPoints(const PointSet& set, const gp_Trsf& placement, const CurveColors& colors);

    /// The batch of key, made by fill on first use.
    template <class Fill> InstancedBatch& Batch(const BatchKey& key, Fill&& fill) {
        // The map records the index the batch is about to receive. fill runs only when the key is
        // new. The returned reference is valid only until another batch is made.
        const auto [it, inserted] = batchIndex.emplace(key, batches.size());
        if (inserted) {
            batches.emplace_back();
            fill(batches.back());
        }
        return batches[it->second];
    }
    void PlaceInstance(InstancedBatch& batch, const gp_Trsf& placement, const RgbaColor& color);
};

// Pushes vertices into the shared array and their indices into opaqueIndices or
// translucentIndices. When translucentIndices is null, every triangle goes to opaqueIndices. The
// result is the number of triangles counted as drawn, and box grows by every placed vertex.
std::uint64_t RenderListBuilder::State::AppendFaces(const TriangleSet& faces,
                                                    const gp_Trsf* placement,
                                                    const FaceColors& colors,
                                                    std::vector<std::uint32_t>& opaqueIndices,
                                                    std::vector<std::uint32_t>* translucentIndices,
                                                    Bounds& box) {
    const size_t pointCount = faces.points.size();
    // Smooth shading needs exactly one normal per point. Any other count, including none, falls
    // back to flat shading.
    const bool smooth = faces.normals.size() == pointCount;
    const bool textured = colors.texture != nullptr;
    // A texture flagged translucent sends every triangle to the translucent list, whatever the
    // vertex alphas are.
    const bool allTranslucent = textured && colors.texture->translucent;
    std::uint8_t uniformColor[4];
    StoreColor(colors.uniform, uniformColor);
    std::uint64_t drawnTriangles = 0;

    // Per-point colours are multiplied by the uniform colour. Otherwise the uniform bytes,
    // converted once above, are copied.
    const auto fillColor = [&](ShadedVertex& v, size_t point) {
        if (colors.perPoint) {
            StoreColor(Multiply(faces.pointColors[point], colors.uniform), v.color);
        } else {
            std::copy(uniformColor, uniformColor + 4, v.color);
        }
    };
    // Only textured sets yield a uv. Everything else passes null, so PushVertex stores no
    // coordinates for them unless texCoords is already filled.
    const auto uvOf = [&](size_t point) { return textured ? &faces.texCoords[point] : nullptr; };
    // A triangle goes with the translucent ones when a corner is, and
    // counts as drawn when it has an area and a corner that shows.
    const auto listTriangle = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, bool hasArea) {
        // Alphas are read back from vertices already pushed, so this must run after all three
        // corners are added. A triangle whose three alphas are 0 is still listed but not counted.
        const std::uint8_t alphas[3] = {vertices[a].color[3], vertices[b].color[3],
                                        vertices[c].color[3]};
        const bool translucent =
            allTranslucent || alphas[0] < 255 || alphas[1] < 255 || alphas[2] < 255;
        std::vector<std::uint32_t>& indices =
            translucent && translucentIndices ? *translucentIndices : opaqueIndices;
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
        if (hasArea && (alphas[0] > 0 || alphas[1] > 0 || alphas[2] > 0)) {
            ++drawnTriangles;
        }
    };

    if (smooth) {
        // Shared points keep their index: one vertex per point.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        // base was taken before pushing, so point i becomes vertex base + i.
        for (size_t i = 0; i < pointCount; ++i) {
            ShadedVertex v{};
            const Vec3 p = Place(placement, faces.points[i]);
            box.Add(p);
            StoreVec(p, v.position);
            // Normals go through the vectorial part only, without the translation, and are then
            // renormalized. A zero-length result falls back to +Z.
            gp_XYZ n(faces.normals[i][0], faces.normals[i][1], faces.normals[i][2]);
            if (placement) {
                n.Multiply(placement->HVectorialPart());
            }
            const double len = n.Modulus();
            StoreVec(len > 0.0 ? Vec3{n.X() / len, n.Y() / len, n.Z() / len} : Vec3{0, 0, 1},
                     v.normal);
            fillColor(v, i);
            PushVertex(v, uvOf(i));
        }
        for (const auto& tri : faces.triangles) {
            // Vertices for every point have already been pushed when a bad index throws here.
            CheckTriangle(tri, pointCount);
            // The area is tested in node coordinates. For example, the collinear corners (0,0,0),
            // (1,0,0) and (2,0,0) give a zero cross product, so the triangle is listed but not
            // counted.
            const Vec3 p0 = Place(nullptr, faces.points[tri[0]]);
            const Vec3 area = (Place(nullptr, faces.points[tri[1]]) - p0)
                                  .Cross(Place(nullptr, faces.points[tri[2]]) - p0);
            listTriangle(base + tri[0], base + tri[1], base + tri[2], area.Length() > 0.0);
        }
        return drawnTriangles;
    }

    // Flat shading: each triangle gets its own three vertices and face normal.
    for (const auto& tri : faces.triangles) {
        // Each triangle gets three fresh vertices, while colours and uvs are still looked up by
        // its point indices.
        CheckTriangle(tri, pointCount);
        const Vec3 p[3] = {Place(placement, faces.points[tri[0]]),
                           Place(placement, faces.points[tri[1]]),
                           Place(placement, faces.points[tri[2]])};
        // The normal comes from the placed corners, so it already faces the world-space direction.
        Vec3 normal = (p[1] - p[0]).Cross(p[2] - p[0]).Normalized();
        // A zero result from Normalized marks a degenerate triangle. It is drawn with a +Z normal
        // and is not counted.
        const bool hasArea = normal.Length() != 0.0;
        if (!hasArea) {
            normal = {0, 0, 1};
        }
        std::uint32_t first = 0;
        for (int k = 0; k < 3; ++k) {
            ShadedVertex v{};
            box.Add(p[k]);
            StoreVec(p[k], v.position);
            StoreVec(normal, v.normal);
            fillColor(v, tri[static_cast<size_t>(k)]);
            const std::uint32_t index = PushVertex(v, uvOf(tri[static_cast<size_t>(k)]));
            // PushVertex returns consecutive indices, so the triangle is first, first + 1 and
            // first + 2.
            first = k == 0 ? index : first;
        }
        listTriangle(first, first + 1, first + 2, hasArea);
    }
    return drawnTriangles;
}

void RenderListBuilder::State::AppendSegment(std::vector<LineVertex>& out, const Vec3& a,
                                             const Vec3& b, const std::uint8_t color[4],
                                             Bounds& box, DrawnCounts& counts) {
    // Both ends are always pushed and framed. The vertex count stays even, which keeps
    // lineVertices a list of pairs.
    for (const Vec3* p : {&a, &b}) {
        LineVertex v{};
        StoreVec(*p, v.position);
        std::copy(color, color + 4, v.color);
        box.Add(*p);
        out.push_back(v);
    }
    // A zero-length segment is still drawn but is not counted.
    if ((a - b).Length() > 0.0) {
        ++counts.segments;
    }
}

void RenderListBuilder::State::AddFaces(const TriangleSet& faces, const gp_Trsf& placement,
                                        const FaceColors& colors) {
    // The two buckets come from different vectors, so adding one cannot move the other. Both are
    // chosen by the resolved texture.
    drawn.triangles += AppendFaces(faces, &placement, colors, Bucket(opaque, colors.texture),
                                   &Bucket(translucent, colors.texture), bounds);
}

void RenderListBuilder::State::AddTriangleOutlines(const TriangleSet& faces,
                                                   const gp_Trsf* placement,
                                                   std::vector<LineVertex>& out, Bounds& box,
                                                   DrawnCounts& counts) {
    // Outlines are always DefaultEdgeColor. A triangle edge shared by two triangles is emitted
    // twice.
    std::uint8_t color[4];
    StoreColor(DefaultEdgeColor, color);
    for (const auto& tri : faces.triangles) {
        CheckTriangle(tri, faces.points.size());
        const Vec3 p[3] = {Place(placement, faces.points[tri[0]]),
                           Place(placement, faces.points[tri[1]]),
                           Place(placement, faces.points[tri[2]])};
        for (int k = 0; k < 3; ++k) {
            AppendSegment(out, p[k], p[(k + 1) % 3], color, box, counts);
        }
    }
}

void RenderListBuilder::State::AddPolylines(const PolylineSet& set, const gp_Trsf* placement,
                                            const RgbaColor& lineColor,
                                            std::vector<LineVertex>& out, Bounds& box,
                                            DrawnCounts& counts) {
    std::uint8_t color[4];
    StoreColor(lineColor, color);
    // A polyline of n points gives n - 1 segments, and an empty polyline gives nothing.
    for (const auto& polyline : set.polylines) {
        for (size_t i = 1; i < polyline.size(); ++i) {
            AppendSegment(out, Place(placement, polyline[i - 1]), Place(placement, polyline[i]),
                          color, box, counts);
        }
        if (polyline.size() == 1) {
            // A lone point still counts for framing.
            box.Add(Place(placement, polyline.front()));
        }
    }
}

void RenderListBuilder::State::AddSegments(const SegmentSet& set, const gp_Trsf* placement,
                                           const CurveColors& colors, std::vector<LineVertex>& out,
                                           Bounds& box, DrawnCounts& counts) {
    std::uint8_t uniform[4];
    StoreColor(colors.uniform, uniform);
    // Each segment gets two vertices of its own, even when segments share points.
    for (const auto& segment : set.segments) {
        CheckSegment(segment, set.points.size());
        const Vec3 a = Place(placement, set.points[segment[0]]);
        const Vec3 b = Place(placement, set.points[segment[1]]);
        if (!colors.perPoint) {
            AppendSegment(out, a, b, uniform, box, counts);
            continue;
        }
        // Each end in its own colour: the segment blends from one to the other.
        std::uint8_t ends[2][4];
        StoreColor(Multiply(set.pointColors[segment[0]], colors.uniform), ends[0]);
        StoreColor(Multiply(set.pointColors[segment[1]], colors.uniform), ends[1]);
        // AppendSegment pushes b last, so the final vertex is the second end and takes the second
        // colour.
        AppendSegment(out, a, b, ends[0], box, counts);
        std::copy(ends[1], ends[1] + 4, out.back().color);
    }
}

void RenderListBuilder::State::AddPoints(const PointSet& set, const gp_Trsf& placement,
                                         const CurveColors& colors) {
    // Points are always placed in world coordinates and go straight into the frame's point list.
    for (size_t i = 0; i < set.points.size(); ++i) {
        LineVertex v{};
        const Vec3 p = Place(&placement, set.points[i]);
        StoreVec(p, v.position);
        StoreColor(colors.perPoint ? Multiply(set.pointColors[i], colors.uniform) : colors.uniform,
                   v.color);
        bounds.Add(p);
        points.push_back(v);
        // Only points with an alpha above 0 count as drawn.
        drawn.points += v.color[3] > 0 ? 1 : 0;
    }
}

void RenderListBuilder::State::PlaceInstance(InstancedBatch& batch, const gp_Trsf& placement,
                                             const RgbaColor& color) {
    batch.instances.push_back(MakeInstance(placement, color));
    // Each placement adds the triangles and segments its batch was counted with once.
    drawn.triangles += batch.drawnEach.triangles;
    drawn.segments += batch.drawnEach.segments;
    // Exact framing transforms every stored point while the running total stays within the budget.
    // With theExactFramingBudget at 32 << 20 (33,554,432), a batch of 1,000,000 points is framed
    // exactly for 33 placements. The 34th uses box corners. A smaller batch may still fit
    // afterwards.
    if (exactFramingWork + batch.points.size() <= theExactFramingBudget) {
        exactFramingWork += batch.points.size();
        for (const auto& p : batch.points) {
            bounds.Add(Place(&placement, p));
        }
        return;
    }
    // A mesh with a void box frames nothing once the budget is spent.
    if (!batch.localBounds.isVoid) {
        for (const Vec3& corner : batch.localBounds.Corners()) {
            double x = corner.x, y = corner.y, z = corner.z;
            placement.Transforms(x, y, z);
            bounds.Add(Vec3{x, y, z});
        }
    }
}

RenderListBuilder::RenderListBuilder() : my(std::make_unique<State>()) {}
RenderListBuilder::~RenderListBuilder() = default;

// Places everything in world coordinates. Any style but Wireframe draws faces, and any style but
// Shaded draws edges.
void RenderListBuilder::Add(const NodeGeometry& geometry, const gp_Trsf& placement, DrawStyle style,
                            const InheritedColors& inherited) {
    if (style != DrawStyle::Wireframe) {
        for (const TriangleSet& faces : geometry.faces) {
            my->AddFaces(faces, placement, ResolveFaceColors(faces, inherited));
        }
    }
    if (style != DrawStyle::Shaded) {
        // Edge colour precedence is the set's own colour, then the inherited curve colour, then
        // DefaultEdgeColor.
        const RgbaColor curve = inherited.curve.value_or(DefaultEdgeColor);
        for (const PolylineSet& edges : geometry.edges) {
            my->AddPolylines(edges, &placement, edges.color.value_or(curve), my->lines, my->bounds,
                             my->drawn);
        }
        // In wireframe, faces with no B-rep edges show as triangle outlines so they do not vanish.
        if (style == DrawStyle::Wireframe && geometry.edges.empty()) {
            for (const TriangleSet& faces : geometry.faces) {
                my->AddTriangleOutlines(faces, &placement, my->lines, my->bounds, my->drawn);
            }
        }
    }
    // Lines use their own colour or DefaultLineColor. The inherited curve colour is not used for
    // them.
    for (const PolylineSet& lines : geometry.lines) {
        my->AddPolylines(lines, &placement, lines.color.value_or(DefaultLineColor), my->lines,
                         my->bounds, my->drawn);
    }
    for (const SegmentSet& set : geometry.segments) {
        my->AddSegments(set, &placement,
                        ResolveCurveColors(set.color, set.pointColors.size(), set.points.size(),
                                           inherited, DefaultEdgeColor),
                        my->lines, my->bounds, my->drawn);
    }
    for (const PointSet& set : geometry.points) {
        my->AddPoints(set, placement,
                      ResolveCurveColors(set.color, set.pointColors.size(), set.points.size(),
                                         inherited, DefaultEdgeColor));
    }
}

// Keeps each set once per key and appends a placement. Colours that come from inheritance ride on
// the instance, so one mesh serves placements with different inherited colours.
void RenderListBuilder::AddInstance(const NodeGeometry& geometry, const gp_Trsf& placement,
                                    DrawStyle style, const InheritedColors& inherited) {
    State& s = *my;
    // Shared by all line kinds. After the mesh is filled, its vertex positions are copied to
    // points so placements can be framed exactly.
    const auto lineBatch = [&](int kind, std::size_t index, auto&& fill) -> InstancedBatch& {
        return s.Batch(BatchKey{&geometry, kind, index, nullptr}, [&](InstancedBatch& batch) {
            fill(batch);
            for (const LineVertex& v : batch.lineVertices) {
                batch.points.push_back({v.position[0], v.position[1], v.position[2]});
            }
        });
    };

    if (style != DrawStyle::Wireframe) {
        for (std::size_t i = 0; i < geometry.faces.size(); ++i) {
            const TriangleSet& faces = geometry.faces[i];
            const FaceColors colors = ResolveFaceColors(faces, inherited);
            // An inherited colour becomes the instance colour and the mesh is built in white. The
            // set's own colour is baked into the vertices, and the instance is white.
            const RgbaColor instanceColor = colors.inherited ? colors.uniform : White;
            FaceColors meshColors = colors;
            meshColors.uniform = colors.inherited ? White : colors.uniform;
            InstancedBatch& batch =
                s.Batch(BatchKey{&geometry, FacesBatch, i, colors.texture.get()},
                        [&](InstancedBatch& fresh) {
                            fresh.texture = colors.texture;
                            // Translucent batches are left without indices or points. They never
                            // receive a placement, and Take skips them.
                            fresh.translucent = HasTranslucentVertices(faces, meshColors);
                            if (!fresh.translucent) {
                                fresh.drawnEach.triangles =
                                    s.AppendFaces(faces, nullptr, meshColors, fresh.indices,
                                                  nullptr, fresh.localBounds);
                                fresh.points = faces.points;
                            }
                        });
            // Translucent triangles are sorted per frame in world coordinates.
            if (batch.translucent || ToByte(instanceColor[3]) < 255) {
                s.AddFaces(faces, placement, colors);
                continue;
            }
            s.PlaceInstance(batch, placement, instanceColor);
        }
    }
    if (style != DrawStyle::Shaded) {
        for (std::size_t i = 0; i < geometry.edges.size(); ++i) {
            const PolylineSet& edges = geometry.edges[i];
            // An edge set with its own colour bakes it in and gets a white instance. Otherwise the
            // mesh is white and the instance carries the inherited curve colour or
            // DefaultEdgeColor.
            InstancedBatch& batch = lineBatch(EdgesBatch, i, [&](InstancedBatch& fresh) {
                s.AddPolylines(edges, nullptr, edges.color.value_or(White), fresh.lineVertices,
                               fresh.localBounds, fresh.drawnEach);
            });
            s.PlaceInstance(batch, placement,
                            edges.color ? White : inherited.curve.value_or(DefaultEdgeColor));
        }
        if (style == DrawStyle::Wireframe && geometry.edges.empty()) {
            for (std::size_t i = 0; i < geometry.faces.size(); ++i) {
                InstancedBatch& batch = lineBatch(OutlinesBatch, i, [&](InstancedBatch& fresh) {
                    s.AddTriangleOutlines(geometry.faces[i], nullptr, fresh.lineVertices,
                                          fresh.localBounds, fresh.drawnEach);
                });
                s.PlaceInstance(batch, placement, White);
            }
        }
    }
    // Line colours never come from inheritance, so they are baked into the mesh and every instance
    // is white.
    for (std::size_t i = 0; i < geometry.lines.size(); ++i) {
        const PolylineSet& lines = geometry.lines[i];
        InstancedBatch& batch = lineBatch(LinesBatch, i, [&](InstancedBatch& fresh) {
            s.AddPolylines(lines, nullptr, lines.color.value_or(DefaultLineColor),
                           fresh.lineVertices, fresh.localBounds, fresh.drawnEach);
        });
        s.PlaceInstance(batch, placement, White);
    }
    for (std::size_t i = 0; i < geometry.segments.size(); ++i) {
        const SegmentSet& set = geometry.segments[i];
        const CurveColors colors = ResolveCurveColors(
            set.color, set.pointColors.size(), set.points.size(), inherited, DefaultEdgeColor);
        CurveColors meshColors = colors;
        // Same split as for faces: an inherited uniform colour moves to the instance, while
        // per-point colours stay in the mesh.
        meshColors.uniform = colors.inherited ? White : colors.uniform;
        InstancedBatch& batch = lineBatch(SegmentsBatch, i, [&](InstancedBatch& fresh) {
            s.AddSegments(set, nullptr, meshColors, fresh.lineVertices, fresh.localBounds,
                          fresh.drawnEach);
        });
        s.PlaceInstance(batch, placement, colors.inherited ? colors.uniform : White);
    }
    // Points are few: copied per placement.
    for (const PointSet& set : geometry.points) {
        s.AddPoints(set, placement,
                    ResolveCurveColors(set.color, set.pointColors.size(), set.points.size(),
                                       inherited, DefaultEdgeColor));
    }
}

// Assembles the frame's RenderList. World-space ranges come before instanced ones in each index or
// vertex list, and textures are listed once each, in order of first use.
RenderList RenderListBuilder::Take() {
    State& s = *my;
    RenderList list;
    std::unordered_map<const TextureImage*, std::uint32_t> textureIndex;
    // Deduplicates textures by pointer. A null texture maps to DrawRange::NoTexture.
    const auto indexOf = [&](const std::shared_ptr<const TextureImage>& texture) {
        if (!texture) {
            return DrawRange::NoTexture;
        }
        const auto [it, inserted] =
            textureIndex.emplace(texture.get(), static_cast<std::uint32_t>(list.textures.size()));
        if (inserted) {
            list.textures.push_back(texture);
        }
        return it->second;
    };
    // An empty index list adds no range and yields null. The returned pointer is valid only until
    // ranges grows again.
    const auto appendRange = [](std::vector<std::uint32_t>& to, std::vector<DrawRange>& ranges,
                                const std::vector<std::uint32_t>& indices, std::uint32_t texture) {
        if (indices.empty()) {
            return static_cast<DrawRange*>(nullptr);
        }
        DrawRange range;
        range.first = static_cast<std::uint32_t>(to.size());
        range.count = static_cast<std::uint32_t>(indices.size());
        range.texture = texture;
        ranges.push_back(range);
        to.insert(to.end(), indices.begin(), indices.end());
        return &ranges.back();
    };

    // World-space triangles move over whole when untextured and alone.
    if (s.opaque.size() == 1 && !s.opaque.front().texture) {
        list.triangleIndices = std::move(s.opaque.front().indices);
        if (!list.triangleIndices.empty()) {
            DrawRange range;
            range.count = static_cast<std::uint32_t>(list.triangleIndices.size());
            list.triangleRanges.push_back(range);
        }
    } else {
        for (const IndexBucket& bucket : s.opaque) {
            appendRange(list.triangleIndices, list.triangleRanges, bucket.indices,
                        indexOf(bucket.texture));
        }
    }
    for (const IndexBucket& bucket : s.translucent) {
        appendRange(list.translucentIndices, list.translucentRanges, bucket.indices,
                    indexOf(bucket.texture));
    }
    // World-space lines form one range at 0, drawn once with no instances.
    list.lineVertices = std::move(s.lines);
    if (!list.lineVertices.empty()) {
        DrawRange range;
        range.count = static_cast<std::uint32_t>(list.lineVertices.size());
        list.lineRanges.push_back(range);
    }
    // Batch indices already point into the shared vertex array, so only the indices are appended.
    // Line batches bring their own vertices, which go after the world-space ones.
    for (const InstancedBatch& batch : s.batches) {
        if (batch.instances.empty()) {
            continue;
        }
        DrawRange* range = nullptr;
        if (!batch.indices.empty()) {
            range = appendRange(list.triangleIndices, list.triangleRanges, batch.indices,
                                indexOf(batch.texture));
        } else if (!batch.lineVertices.empty()) {
            DrawRange lines;
            lines.first = static_cast<std::uint32_t>(list.lineVertices.size());
            lines.count = static_cast<std::uint32_t>(batch.lineVertices.size());
            list.lineRanges.push_back(lines);
            range = &list.lineRanges.back();
            list.lineVertices.insert(list.lineVertices.end(), batch.lineVertices.begin(),
                                     batch.lineVertices.end());
        }
        // range stays null when the mesh is empty, for example polylines of lone points. Its
        // placements are then dropped, though they were already counted and framed.
        if (range) {
            range->firstInstance = static_cast<std::uint32_t>(list.instances.size());
            range->instanceCount = static_cast<std::uint32_t>(batch.instances.size());
            list.instances.insert(list.instances.end(), batch.instances.begin(),
                                  batch.instances.end());
        }
    }
    // Vertices and texture coordinates move last because the index ranges above do not depend on
    // them.
    list.triangleVertices = std::move(s.vertices);
    list.texCoords = std::move(s.texCoords);
    list.pointVertices = std::move(s.points);
    list.bounds = s.bounds;
    list.drawn = s.drawn;
    // A fresh State also clears batchIndex, so batches are rebuilt every frame.
    my = std::make_unique<State>();
    return list;
}

} // namespace velmor::internal
