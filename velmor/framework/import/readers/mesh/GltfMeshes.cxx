/*
 * Turns each glTF mesh primitive into one MeshSet of triangles, line segments or points.
 * PrimitiveAttributes reads a named attribute after checking its accessor's type against what the
 * semantic allows; the values come from the decoded Draco geometry when the primitive's Draco
 * extension lists the attribute, else from the accessor. GltfMeshes::Read walks a mesh's
 * primitives in order, and ReadPrimitive picks the mode and material, decodes any Draco data and
 * reads positions into set.points. ReadVertexValues then adds normals, texture coordinates and
 * point colours, and ReadElements turns indices or vertex order into element indices. Broken data
 * returns a reason; unusable parts only add warnings.
 */
#include "GltfMeshes.hxx"

#include "GltfDraco.hxx"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velmor::internal {

namespace {
enum class Semantic { Position, Normal, TexCoord, Color };

// True when the accessor's element type and component type fit the semantic. Positions must be
// VEC3 and texture coordinates VEC2, of any component type but unsigned int. Normals must be VEC3
// floats, or normalized bytes or shorts. Colours must be VEC3 or VEC4 floats, or normalized
// unsigned bytes or shorts, so unnormalized integer normals and colours are refused.
bool IsAllowed(Semantic semantic, const AccessorShape& shape) {
    const std::uint32_t type = shape.componentType;
    switch (semantic) {
    case Semantic::Position:
        // Integers are KHR_mesh_quantization's.
        return shape.type == "VEC3" && type != GltfUnsignedInt;
    case Semantic::Normal:
        return shape.type == "VEC3" &&
               (type == GltfFloat || ((type == GltfByte || type == GltfShort) && shape.normalized));
    case Semantic::TexCoord:
        return shape.type == "VEC2" && type != GltfUnsignedInt;
    case Semantic::Color:
        return (shape.type == "VEC3" || shape.type == "VEC4") &&
               (type == GltfFloat ||
                ((type == GltfUnsignedByte || type == GltfUnsignedShort) && shape.normalized));
    }
    // Reached only for a value outside the four enumerators.
    return false;
}

// Plural names used inside messages; the default branch covers Color.
const char* NameOf(Semantic semantic) {
    switch (semantic) {
    case Semantic::Position:
        return "positions";
    case Semantic::Normal:
        return "normals";
    case Semantic::TexCoord:
        return "texture coordinates";
    default:
        return "point colours";
    }
}

// True for an empty vector, so callers check the value count separately.
bool AllFinite(const std::vector<float>& values) {
    return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

/// The attributes of one primitive, from its accessors or its Draco data.
class PrimitiveAttributes {
public:
    // Holds only references and pointers, so accessors, attributes, what and the Draco data must
    // outlive the object. draco and dracoAttributes may be null, and then every attribute is read
    // from its accessor.
    PrimitiveAttributes(GltfAccessors& accessors, const Json* attributes, const std::string& what,
                        const DracoGeometry* draco, const Json* dracoAttributes)
        : myAccessors(accessors), myAttributes(attributes), myWhat(what), myDraco(draco),
          myDracoAttributes(dracoAttributes) {}

    /// Reads attribute name: true in present when the primitive has it;
    /// the reason when the file is broken. A type the attribute may not
    /// have is fatal for positions, and leaves other attributes out with a
    /// warning (present false).
    std::optional<std::string> Read(const std::string& name, Semantic semantic,
                                    std::vector<float>& out, unsigned& components, bool& present,
                                    std::vector<std::string>& warnings) {
        // Cleared first so that every early return, including the warning path, leaves present
        // false for a caller that reuses the flag.
        present = false;
        // An attribute the primitive does not list is absent, not an error.
        const Json* indexValue = Member(myAttributes, name.c_str());
        if (indexValue == nullptr) {
            return std::nullopt;
        }
        const std::optional<std::uint64_t> index = Unsigned(indexValue);
        if (!index) {
            return MalformedGltf(myWhat + " names no valid accessor for " + name);
        }
        AccessorShape shape;
        // Shape gives the accessor's type, component type, component count and normalized flag, or
        // the reason the accessor is broken.
        if (std::optional<std::string> problem = myAccessors.Shape(*index, shape)) {
            return problem;
        }
        // A refused type fails the file only for positions; normals, texture coordinates and
        // colours are dropped with a warning, and present stays false.
        if (!IsAllowed(semantic, shape)) {
            const std::string text = myWhat + "'s " + NameOf(semantic) + " (accessor " +
                                     std::to_string(*index) + ") are a " + DescribeShape(shape) +
                                     ", which " + NameOf(semantic) + " cannot be";
            if (semantic == Semantic::Position) {
                return MalformedGltf(text);
            }
            warnings.push_back(text + "; they are left out");
            return std::nullopt;
        }
        // Set only for an allowed accessor; ReadVertexValues uses it as the colour stride, 3 or 4.
        components = shape.components;
        // Member accepts a null parent, so without the extension dracoId is null. An attribute
        // that the extension does not list is read from its accessor even when Draco data exists.
        const Json* dracoId = Member(myDracoAttributes, name.c_str());
        if (myDraco != nullptr && dracoId != nullptr) {
            const std::optional<std::uint64_t> id = Unsigned(dracoId);
            // The accessor's component count and normalized flag are handed to the decoder, so
            // Draco values come out in the layout the accessor describes.
            std::optional<std::string> problem =
                id ? myDraco->Attribute(*id, shape.components, shape.normalized, out)
                   : std::optional<std::string>("no valid Draco attribute id");
            if (problem) {
                return MalformedGltf(myWhat + "'s " + name + " is " + *problem);
            }
        } else if (std::optional<std::string> problem = myAccessors.ReadFloats(*index, out)) {
            return problem;
        }
        // present becomes true only once the values are in out.
        present = true;
        return std::nullopt;
    }

private:
    GltfAccessors& myAccessors;
    const Json* myAttributes;
    const std::string& myWhat;
    const DracoGeometry* myDraco;
    const Json* myDracoAttributes;
};

/// The k-th vertex a primitive draws: its indices, or 0, 1, 2, ...
class VertexSequence {
public:
    // With indices, the size is the index count; without them, it is the vertex count and element
    // k is k itself. The index vector is borrowed, so it must outlive the sequence.
    VertexSequence(const std::vector<std::uint32_t>* indices, std::uint64_t vertices)
        : myIndices(indices), mySize(indices != nullptr ? indices->size() : vertices) {}
    std::uint64_t Size() const { return mySize; }
    // k is not range-checked, so callers keep it below Size().
    std::uint32_t operator[](std::uint64_t k) const {
        return myIndices != nullptr ? (*myIndices)[static_cast<std::size_t>(k)]
                                    : static_cast<std::uint32_t>(k);
    }

private:
    const std::vector<std::uint32_t>* myIndices;
    std::uint64_t mySize;
};

/// The element indices of a set drawn in mode from sequence.
std::vector<std::uint32_t> ElementIndices(std::uint64_t mode, const VertexSequence& v) {
    std::vector<std::uint32_t> out;
    const std::uint64_t n = v.Size();
    // Expands a draw mode into a flat list: pairs for the line modes, triples for the triangle
    // modes. Mode 0 never arrives here, because ReadElements handles points itself. Vertices that
    // do not complete an element are dropped; for example, 7 vertices give 3 segments in mode 1
    // and 2 triangles in mode 4.
    switch (mode) {
    case 1: // lines
        for (std::uint64_t k = 0; k + 1 < n; k += 2) {
            out.insert(out.end(), {v[k], v[k + 1]});
        }
        break;
    case 2: // line loop
    case 3: // line strip
        // A strip of n vertices gives n-1 segments; 4 vertices give (0,1), (1,2) and (2,3).
        for (std::uint64_t k = 0; k + 1 < n; ++k) {
            out.insert(out.end(), {v[k], v[k + 1]});
        }
        // A loop adds the closing segment (n-1, 0) only beyond two vertices, since with two it
        // would repeat the only segment backwards.
        if (mode == 2 && n > 2) {
            out.insert(out.end(), {v[n - 1], v[0]});
        }
        break;
    case 5: // triangle strip: every other triangle turned to keep the winding
        // For example, 5 vertices give (0,1,2), (2,1,3) and (2,3,4). Swapping the first two
        // corners of each odd triangle gives it the same winding as the even ones.
        for (std::uint64_t k = 0; k + 2 < n; ++k) {
            if (k % 2 == 0) {
                out.insert(out.end(), {v[k], v[k + 1], v[k + 2]});
            } else {
                out.insert(out.end(), {v[k + 1], v[k], v[k + 2]});
            }
        }
        break;
    case 6: // triangle fan
        // Every triangle shares vertex 0, which is placed last: 5 vertices give (1,2,0), (2,3,0)
        // and (3,4,0).
        for (std::uint64_t k = 1; k + 1 < n; ++k) {
            out.insert(out.end(), {v[k], v[k + 1], v[0]});
        }
        break;
    default: // triangles
        // Corners beyond a multiple of 3 are dropped, and ReadElements warns about them.
        for (std::uint64_t k = 0; k + 2 < n; k += 3) {
            out.insert(out.end(), {v[k], v[k + 1], v[k + 2]});
        }
        break;
    }
    return out;
}

// Mode 0 is points, 1 to 3 are lines, and anything else is triangles; ReadPrimitive has already
// skipped modes above 6.
MeshSet::Kind KindOf(std::uint64_t mode) {
    if (mode == 0) {
        return MeshSet::Kind::Points;
    }
    return mode <= 3 ? MeshSet::Kind::Lines : MeshSet::Kind::Triangles;
}
/// The normals, texture coordinates (set texCoord, when the set's texture
/// has them) and point colours of the set's vertices, whose positions are
/// read: an attribute that cannot be used is left out with a warning; the
/// reason when the file is broken.
std::optional<std::string> ReadVertexValues(PrimitiveAttributes& source, const std::string& what,
                                            std::uint64_t vertexCount,
                                            const std::optional<std::uint64_t>& texCoord,
                                            MeshSet& set, std::vector<std::string>& warnings) {
    // values, components and present are shared by the three reads below, and Read clears present
    // at the start of each one.
    std::vector<float> values;
    unsigned components = 0;
    bool present = false;
    if (std::optional<std::string> problem =
            source.Read("NORMAL", Semantic::Normal, values, components, present, warnings)) {
        return problem;
    }
    // Normals are kept only with exactly three finite values per vertex; 8 vertices need 24
    // floats. A wrong count or a non-finite value drops them all with a warning, while an absent
    // or refused attribute adds nothing more here.
    if (present && values.size() == vertexCount * 3 && AllFinite(values)) {
        set.normals.reserve(static_cast<std::size_t>(vertexCount));
        for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
            set.normals.emplace_back(values[i], values[i + 1], values[i + 2]);
        }
    } else if (present) {
        warnings.push_back(what + "'s normals are not one finite direction per vertex; they "
                                  "are left out");
    }

    // Texture coordinates are read only when the set's material names a coordinate set; a texCoord
    // of 1 reads TEXCOORD_1.
    if (texCoord) {
        const std::string name = "TEXCOORD_" + std::to_string(*texCoord);
        if (std::optional<std::string> problem =
                source.Read(name, Semantic::TexCoord, values, components, present, warnings)) {
            return problem;
        }
        if (present && values.size() == vertexCount * 2 && AllFinite(values)) {
            set.textureCoordinates.reserve(static_cast<std::size_t>(vertexCount));
            for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
                set.textureCoordinates.emplace_back(values[i], values[i + 1]);
            }
        } else {
            // Unlike the normal and colour warnings, this one is also given when the attribute is
            // absent or its type was refused. In the refused case Read has already added its own
            // warning as well.
            warnings.push_back(what + " has no usable " + name + " for its texture; it is " +
                               "drawn in its base colour");
        }
    }

    if (std::optional<std::string> problem =
            source.Read("COLOR_0", Semantic::Color, values, components, present, warnings)) {
        return problem;
    }
    // Colours need components values per vertex; 10 vertices of VEC4 need 40 floats.
    if (present && values.size() == vertexCount * components && AllFinite(values)) {
        set.pointColors.reserve(static_cast<std::size_t>(vertexCount));
        // Red, green and blue are clamped to 0..1 and passed through LinearToDisplay. Alpha, when
        // present, is only clamped, and VEC3 colours get an alpha of 1.
        for (std::size_t i = 0; i + components - 1 < values.size(); i += components) {
            auto display = [&](std::size_t c) {
                return static_cast<float>(LinearToDisplay(std::clamp(values[i + c], 0.0f, 1.0f)));
            };
            set.pointColors.emplace_back(display(0), display(1), display(2),
                                         components == 4 ? std::clamp(values[i + 3], 0.0f, 1.0f)
                                                         : 1.0f);
        }
    } else if (present) {
        warnings.push_back(what + "'s point colours are not one finite colour per vertex; "
                                  "they are left out");
    }
    return std::nullopt;
}

/// The primitive's elements (Draco's triangles, its index accessor, or its
/// vertices in order) made the set's kind and indices for mode; the reason
/// when an index is past the vertices or the accessor is broken.
std::optional<std::string> ReadElements(const Json& primitive, const DracoGeometry* draco,
                                        GltfAccessors& accessors, std::uint64_t mode,
                                        std::uint64_t vertexCount, const std::string& what,
                                        MeshSet& set, std::vector<std::string>& warnings) {
    // For Draco data the decoder's triangle list is used, and the sequence counts as indexed only
    // when the decoded geometry is a mesh. ReadPrimitive has already set such primitives to mode
    // 4.
    std::vector<std::uint32_t> indices;
    bool indexed = false;
    if (draco != nullptr) {
        indices = draco->Triangles();
        indexed = draco->IsMesh();
    } else if (const Json* indexValue = Member(&primitive, "indices")) {
        const std::optional<std::uint64_t> accessor = Unsigned(indexValue);
        if (!accessor) {
            return MalformedGltf(what + " names no valid index accessor");
        }
        if (std::optional<std::string> problem = accessors.ReadIndices(*accessor, indices)) {
            return problem;
        }
        indexed = true;
    }
    // Every index is checked against vertexCount before any is used, so the lookups below stay
    // within set.points. Message positions count from 1.
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] >= vertexCount) {
            return MalformedGltf(what + ": index " + std::to_string(indices[k]) + " (at position " +
                                 std::to_string(k + 1) + " of " + std::to_string(indices.size()) +
                                 ") is past its " + std::to_string(vertexCount) + " vertices");
        }
    }
    const VertexSequence sequence(indexed ? &indices : nullptr, vertexCount);
    // Only mode 4 is warned about; for example, 10 corners make 3 triangles and the tenth corner
    // is dropped.
    if (mode == 4 && sequence.Size() % 3 != 0) {
        warnings.push_back(what + " has " + std::to_string(sequence.Size()) +
                           " triangle corners, not a multiple of 3; the last are left out");
    }
    set.kind = KindOf(mode);
    // Point sets carry no element indices. An indexed point primitive is rebuilt with just the
    // points named, in index order and repeated as often as named; an unindexed one keeps every
    // vertex.
    if (set.kind == MeshSet::Kind::Points) {
        if (indexed) {
            // Only the points named are drawn.
            MeshSet picked;
            // picked starts empty, so normals and texture coordinates are dropped here;
            // ReadPrimitive clears them for points anyway.
            picked.kind = set.kind;
            picked.material = set.material;
            for (std::uint64_t k = 0; k < sequence.Size(); ++k) {
                picked.points.push_back(set.points[sequence[k]]);
                if (!set.pointColors.empty()) {
                    // pointColors, when not empty, holds one colour per vertex, so the same index
                    // picks the matching colour.
                    picked.pointColors.push_back(set.pointColors[sequence[k]]);
                }
            }
            set = std::move(picked);
        }
    } else {
        set.indices = ElementIndices(mode, sequence);
    }
    return std::nullopt;
}

} // namespace

// Holds references only, so root, accessors, buffers, materials and warnings must outlive the
// object. Warnings from every mesh read go into the shared list.
GltfMeshes::GltfMeshes(const Json& root, GltfAccessors& accessors, GltfBuffers& buffers,
                       const std::vector<GltfMaterial>& materials,
                       std::vector<std::string>& warnings)
    : myRoot(root), myAccessors(accessors), myBuffers(buffers), myMaterials(materials),
      myWarnings(warnings) {}

std::optional<std::string> GltfMeshes::Read(std::uint64_t index, MeshGeometry& out) {
    // The result of Element is passed to Member and Describe without a null check; Member accepts
    // a null parent.
    const Json* mesh = Element(myRoot, "meshes", index);
    const std::string what = Describe("mesh", index, mesh);
    const Json* primitives = Member(mesh, "primitives");
    if (primitives == nullptr || !primitives->is_array()) {
        return MalformedGltf(what + " has no primitives");
    }
    out.name = Text(Member(mesh, "name"));
    // Each primitive's label adds " primitive " and its position in the array. The first failing
    // primitive stops the read, and the sets of earlier primitives stay in out.
    for (std::size_t p = 0; p < primitives->size(); ++p) {
        if (std::optional<std::string> problem =
                ReadPrimitive((*primitives)[p], what + " primitive " + std::to_string(p), out)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> GltfMeshes::ReadPrimitive(const Json& primitive, const std::string& what,
                                                     MeshGeometry& out) {
    // Attributes must be an object, otherwise the file fails.
    const Json* attributes = Member(&primitive, "attributes");
    if (attributes == nullptr || !attributes->is_object()) {
        return MalformedGltf(what + " has no attributes");
    }
    const Json* modeValue = Member(&primitive, "mode");
    // A missing mode means triangles (4). A mode that is not an unsigned number, or is above 6,
    // skips the primitive with a warning instead of failing.
    const std::optional<std::uint64_t> givenMode =
        modeValue == nullptr ? std::optional<std::uint64_t>(4) : Unsigned(modeValue);
    if (!givenMode || *givenMode > 6) {
        myWarnings.push_back(what + " has an unknown mode and is left out");
        return std::nullopt;
    }
    std::uint64_t mode = *givenMode;

    MeshSet set;
    if (const Json* materialValue = Member(&primitive, "material")) {
        const std::optional<std::uint64_t> material = Unsigned(materialValue);
        // A material index past the file's materials warns. One that exists in the file but not in
        // myMaterials leaves set.material empty without a warning; myMaterials is empty when
        // colours are not read.
        if (!material || *material >= CountOf(myRoot, "materials")) {
            myWarnings.push_back(what + " refers to a material that does not exist; it is drawn "
                                        "in the default colour");
        } else if (*material < myMaterials.size()) {
            set.material = static_cast<std::size_t>(*material);
        }
    }

    DracoGeometry draco;
    // Member accepts a null parent, so a primitive without extensions gives a null dracoExtension.
    const Json* dracoExtension =
        Member(Member(&primitive, "extensions"), "KHR_draco_mesh_compression");
    if (dracoExtension != nullptr) {
        const std::optional<std::uint64_t> view = Unsigned(Member(dracoExtension, "bufferView"));
        if (!view) {
            return MalformedGltf(what + "'s Draco extension names no valid buffer view");
        }
        BufferViewBytes bytes;
        if (std::optional<std::string> problem = myBuffers.View(*view, bytes)) {
            return problem;
        }
        // Decoding errors are wrapped as malformed-file reasons that name the primitive.
        if (std::optional<std::string> problem = draco.Decode(bytes.bytes)) {
            return MalformedGltf(what + " holds " + *problem);
        }
        // Decoded Draco data decides the mode: triangles for a mesh and points otherwise, whatever
        // the primitive's own mode said.
        mode = draco.IsMesh() ? 4 : 0;
    }
    // The Draco pointer and the extension's attribute map are passed only when the extension
    // exists; Member on a null extension yields a null map.
    PrimitiveAttributes source(myAccessors, attributes, what,
                               dracoExtension != nullptr ? &draco : nullptr,
                               Member(dracoExtension, "attributes"));

    std::vector<float> values;
    unsigned components = 0;
    bool present = false;
    if (std::optional<std::string> problem =
            source.Read("POSITION", Semantic::Position, values, components, present, myWarnings)) {
        return problem;
    }
    // Absent positions skip the primitive. A refused position type has already returned a failure
    // from Read.
    if (!present) {
        myWarnings.push_back(what + " has no positions and is left out");
        return std::nullopt;
    }
    // A single non-finite coordinate drops the whole primitive.
    if (!AllFinite(values)) {
        myWarnings.push_back(what + " has a vertex coordinate that is not a finite number and is "
                                    "left out");
        return std::nullopt;
    }
    // Positions are VEC3, so the vertex count is the value count divided by 3. The limit keeps
    // every vertex reachable by the 32-bit indices used for elements.
    const std::uint64_t vertexCount = values.size() / 3;
    if (vertexCount > std::numeric_limits<std::uint32_t>::max()) {
        return MalformedGltf(what + " has more vertices than 32-bit indices reach");
    }
    set.points.reserve(static_cast<std::size_t>(vertexCount));
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        set.points.emplace_back(values[i], values[i + 1], values[i + 2]);
    }

    // The texture coordinate set comes from the set's material; without a material, none is read.
    const std::optional<std::uint64_t> texCoord =
        set.material ? myMaterials[*set.material].texCoord : std::nullopt;
    if (std::optional<std::string> problem =
            ReadVertexValues(source, what, vertexCount, texCoord, set, myWarnings)) {
        return problem;
    }

    // Must follow the reads of positions and colours, because point picking copies from set.points
    // and set.pointColors.
    if (std::optional<std::string> problem =
            ReadElements(primitive, dracoExtension != nullptr ? &draco : nullptr, myAccessors, mode,
                         vertexCount, what, set, myWarnings)) {
        return problem;
    }
    // Normals and texture coordinates are kept only for triangle sets; line and point sets drop
    // them.
    set.normals.resize(set.kind == MeshSet::Kind::Triangles ? set.normals.size() : 0);
    set.textureCoordinates.resize(
        set.kind == MeshSet::Kind::Triangles ? set.textureCoordinates.size() : 0);
    out.sets.push_back(std::move(set));
    return std::nullopt;
}

} // namespace velmor::internal
