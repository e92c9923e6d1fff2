// The OBJ reader: a parser of our own (indices checked, faces of any size cut
// into triangles), material libraries and textures through the checked
// opener, +Y up turned to +Z up as glTF is.
#include "ObjReader.hxx"

#include "FileColors.hxx"
#include "GltfJson.hxx"
#include "MeshModelBuilder.hxx"
#include "MtlParser.hxx"
#include "NodeGraph.hxx"
#include "ObjParser.hxx"
#include "PolygonTriangulation.hxx"
#include "ReferencedFiles.hxx"
#include "TextDecoding.hxx"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace velmor::internal {

namespace {
/// OBJ's +Y up and +Z front become +Z up and +Y front, as for glTF (OBJ
/// names no unit: its numbers are kept).
Affine ObjAxes() {
    // Read as three rows of four with a zero last column, this gives x' = -x, y' = z and z' = y;
    // exchanging y and z alone would mirror the model, so x is negated to keep it right-handed.
    Affine axes;
    axes.m = {-1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0};
    return axes;
}

/// The materials of the file's libraries, by name (the first definition of
/// a name wins).
class ObjMaterials {
public:
    // Only references are kept: files and warnings must outlive this object, and every warning
    // about libraries, materials and textures is appended to the caller's list.
    ObjMaterials(const ReferencedFiles& files, std::vector<std::string>& warnings)
        : myFiles(files), myWarnings(warnings) {}

    void ReadLibrary(const std::string& reference, std::size_t line) {
        // A name with spaces is one file when such a file exists, else a
        // list of files.
        std::vector<std::string> names;
        std::vector<std::string_view> words;
        SplitWords(reference, words);
        // With "mtllib a b.mtl", a file named "a b.mtl" is read as one library if it exists;
        // otherwise "a" and "b.mtl" are read as two.
        if (words.size() > 1 && !myFiles.Exists(myFiles.ModelFolder(), reference)) {
            for (std::string_view word : words) {
                names.emplace_back(word);
            }
        } else {
            names.push_back(reference);
        }
        for (const std::string& name : names) {
            Bytes bytes;
            // On failure the library is skipped, and myLibraryMissing keeps Look from adding a
            // second warning for each material that library may have defined.
            if (std::optional<std::string> problem =
                    myFiles.Read(myFiles.ModelFolder(), name, std::nullopt, bytes)) {
                myWarnings.push_back("line " + std::to_string(line) + ": material library " +
                                     Quoted(name) + " cannot be read (" + *problem +
                                     "); its materials are drawn in the default colour");
                myLibraryMissing = true;
                continue;
            }
            // Warnings from the library's own lines are labelled with its quoted name, then moved
            // to the reader's list in order.
            LineWarnings warnings(Quoted(name));
            for (MtlMaterial& material : ParseMtl(DecodeText(bytes), warnings)) {
                // emplace never replaces an entry, so a name already defined by an earlier
                // library, or earlier in the same one, keeps its first definition.
                myMaterials.emplace(material.name, std::move(material));
            }
            for (std::string& warning : warnings.Take()) {
                myWarnings.push_back(std::move(warning));
            }
        }
    }

    /// The look of the material name (none when no library defines it).
    MeshMaterial Look(const std::string& name) {
        MeshMaterial look;
        // An empty MeshMaterial is the default look: no colour and no texture.
        const auto found = myMaterials.find(name);
        if (found == myMaterials.end()) {
            // A library that could not be read has been warned about.
            if (myLibraryMissing) {
                return look;
            }
            myWarnings.push_back("material " + Quoted(name) +
                                 " is defined in no material library that was read; it is "
                                 "drawn in the default colour");
            return look;
        }
        const MtlMaterial& material = found->second;
        const std::string what = "the colour of material " + Quoted(name);
        // A missing dissolve counts as opaque; for example d 0.5 without Kd gives white at alpha
        // 0.5, while with neither only the default look remains.
        const double alpha = material.dissolve.value_or(1.0);
        if (material.diffuse) {
            look.color = ColorFromFile((*material.diffuse)[0], (*material.diffuse)[1],
                                       (*material.diffuse)[2], alpha, what, myWarnings);
        } else if (alpha != 1.0) {
            look.color = ColorFromFile(1.0, 1.0, 1.0, alpha, what, myWarnings);
        }
        if (!material.texture.empty()) {
            // Only a material that names a map gets a texture; an unreadable one comes back null,
            // and the colour is then used alone.
            look.texture = Texture(material, name);
        }
        return look;
    }

private:
    ModelData_Texture Texture(const MtlMaterial& material, const std::string& materialName) {
        ModelData_Texture image;
        std::string problem;
        // Images are cached by the name as the material writes it, so a texture shared by several
        // materials is read, decoded and warned about once; failures are cached too, as null
        // images.
        if (const auto known = myImages.find(material.texture); known != myImages.end()) {
            image = known->second;
        } else {
            // Windows programs write folders with backslashes.
            std::string name = material.texture;
            // Backslashes become slashes only when the name as written does not exist and the
            // slashed one does; otherwise the written name is read, so any error refers to it.
            if (!myFiles.Exists(myFiles.ModelFolder(), name)) {
                std::string slashed = name;
                std::replace(slashed.begin(), slashed.end(), '\\', '/');
                if (myFiles.Exists(myFiles.ModelFolder(), slashed)) {
                    name = slashed;
                }
            }
            Bytes bytes;
            if (std::optional<std::string> unreadable =
                    myFiles.Read(myFiles.ModelFolder(), name, std::nullopt, bytes)) {
                problem = "cannot be read (" + *unreadable + ")";
            } else {
                // problem holds the reason either from Read or from Decode, for the warning below.
                image = ModelData_Texture::Decode(bytes.data(), bytes.size(), problem);
            }
            myImages.emplace(material.texture, image);
            if (image.IsNull()) {
                myWarnings.push_back("texture " + Quoted(material.texture) + " of material " +
                                     Quoted(materialName) + " " + problem +
                                     "; the base colour is used");
            }
        }
        if (image.IsNull()) {
            return image;
        }
        // Each material gets its own texture built from the shared pixels, so its transform and
        // wrap modes do not change the cached image.
        ModelData_Texture texture(image.Pixels());
        texture.SetTransform(material.transform);
        // Clamping covers both directions; without it the texture's own default wrap modes are
        // kept.
        if (material.clamp) {
            texture.SetWrapModes(ModelData_TWM_ClampToEdge, ModelData_TWM_ClampToEdge);
        }
        return texture;
    }

    const ReferencedFiles& myFiles;
    std::vector<std::string>& myWarnings;
    // Ordered by name; it holds every material of every library read, whether or not the file uses
    // it.
    std::map<std::string, MtlMaterial> myMaterials;
    std::map<std::string, ModelData_Texture> myImages;
    bool myLibraryMissing = false;
};

// One output vertex is made for each distinct triple; components a set does not use are zeroed
// before lookup, so they do not split vertices.
struct CornerKey {
    std::uint32_t vertex;
    std::uint32_t texture;
    std::uint32_t normal;
    bool operator==(const CornerKey& o) const {
        return vertex == o.vertex && texture == o.texture && normal == o.normal;
    }
};
struct CornerHash {
    std::size_t operator()(const CornerKey& k) const {
        // The shifted fields overlap, so (1, 0, 65536) and (1, 1, 0) hash alike; operator== still
        // tells them apart, so this costs only speed.
        return std::hash<std::uint64_t>()(std::uint64_t(k.vertex) << 32 ^
                                          std::uint64_t(k.texture) << 16 ^ k.normal);
    }
};

/// A set being gathered: its vertices made of distinct corners.
struct SetBuilder {
    MeshSet set;
    std::unordered_map<CornerKey, std::uint32_t, CornerHash> vertices;
    // True only for face sets whose material has a texture that could be loaded.
    bool usesTexture = false;
    // Set once any face corner lacks a usable normal; Take then drops all of the set's normals, so
    // they never cover only part of the points.
    bool missingNormal = false;
};

/// Gathers the file's elements into one geometry per group, one set per
/// kind and material.
class ObjGeometryBuilder {
public:
    // materials is indexed by ObjElement::material, so it must have one entry per name in
    // file.materials; ReadObj sizes scene.materials that way.
    ObjGeometryBuilder(const ObjFile& file, const std::vector<MeshMaterial>& materials,
                       LineWarnings& warnings)
        : myFile(file), myMaterials(materials), myWarnings(warnings), myGroups(file.groups.size()) {
    }

    void Add(const ObjElement& element) {
        const ObjCorner* corners = myFile.corners.data() + element.first;
        // Every corner is checked before anything is added, so an element that refers to something
        // missing adds no vertices and no indices.
        for (std::uint32_t i = 0; i < element.count; ++i) {
            if (!Check(corners[i], element)) {
                return;
            }
        }
        SetBuilder& builder = SetOf(element);
        // local[i] is the set's point index for the face's i-th corner.
        std::vector<std::uint32_t> local(element.count);
        for (std::uint32_t i = 0; i < element.count; ++i) {
            local[i] = VertexOf(builder, corners[i]);
        }
        MeshSet& set = builder.set;
        switch (element.kind) {
        case ObjElement::Kind::Face: {
            myCornerPoints.clear();
            for (std::uint32_t i = 0; i < element.count; ++i) {
                // File indices are 1-based, so vertex 1 is positions[0].
                myCornerPoints.push_back(myFile.positions[corners[i].vertex - 1]);
            }
            myTriangles.clear();
            // The triangles hold positions within the face; TriangulatePolygon fails only for a
            // concave face of more than theMaxConcaveCorners corners, and gives nothing for fewer
            // than three.
            if (!TriangulatePolygon(myCornerPoints, myTriangles)) {
                myWarnings.Add(element.line,
                               "a face of " + std::to_string(element.count) +
                                   " corners is left out: it is concave, and concave faces are "
                                   "cut into triangles up to " +
                                   std::to_string(theMaxConcaveCorners) + " corners");
                return;
            }
            for (const auto& triangle : myTriangles) {
                // For a convex square whose corners map to local {4, 5, 6, 7}, the fan (0,1,2),
                // (0,2,3) appends 4, 5, 6, 4, 6, 7.
                set.indices.insert(set.indices.end(),
                                   {local[triangle[0]], local[triangle[1]], local[triangle[2]]});
            }
            break;
        }
        case ObjElement::Kind::Line:
            // A line of n corners is an open polyline of n - 1 segments; a single corner gives
            // none.
            for (std::uint32_t i = 0; i + 1 < element.count; ++i) {
                set.indices.insert(set.indices.end(), {local[i], local[i + 1]});
            }
            break;
        case ObjElement::Kind::Point:
            // A points set is drawn from its points alone and gets no indices.
            break;
        }
    }

    /// The geometries, one per group (empty groups too, to keep indices).
    std::vector<MeshGeometry> Take() {
        // The geometry at index g is group g, so ReadObj can name geometries by group index; the
        // sets are moved out, so Take is called once.
        std::vector<MeshGeometry> geometries(myGroups.size());
        for (std::size_t g = 0; g < myGroups.size(); ++g) {
            geometries[g].name = myFile.groups[g];
            for (auto& [key, builder] : myGroups[g]) {
                if (builder.missingNormal) {
                    builder.set.normals.clear();
                }
                geometries[g].sets.push_back(std::move(builder.set));
            }
        }
        return geometries;
    }

private:
    /// False (with a warning naming the line) when a corner names what
    /// does not exist; silently false for a vertex already warned about.
    bool Check(const ObjCorner& corner, const ObjElement& element) {
        auto beyond = [&](const char* what, std::uint32_t index, std::size_t count) {
            myWarnings.Add(element.line, std::string("a ") + NameOf(element.kind) +
                                             " is left out: it refers to " + what + " " +
                                             std::to_string(index) + ", beyond the " +
                                             std::to_string(count) + " in the file");
            return false;
        };
        // Indices are 1-based, so one equal to the count is the last entry, and 0 (none) always
        // passes.
        if (corner.vertex > myFile.positions.size()) {
            return beyond("vertex", corner.vertex, myFile.positions.size());
        }
        if (corner.texture > myFile.textureCoordinates.size()) {
            return beyond("texture coordinate", corner.texture, myFile.textureCoordinates.size());
        }
        if (corner.normal > myFile.normals.size()) {
            return beyond("normal", corner.normal, myFile.normals.size());
        }
        // A vertex that was not finite is stored as NaN, so testing X is enough to leave out what
        // uses it.
        return std::isfinite(myFile.positions[corner.vertex - 1].X());
    }

    SetBuilder& SetOf(const ObjElement& element) {
        auto& sets = myGroups[element.group];
        // One set per kind and material in each group; the key's order puts faces, then lines,
        // then points, each by material number.
        const auto key = std::make_pair(int(element.kind), element.material);
        auto found = sets.find(key);
        if (found == sets.end()) {
            found = sets.emplace(key, SetBuilder()).first;
            SetBuilder& builder = found->second;
            builder.set.kind = element.kind == ObjElement::Kind::Face   ? MeshSet::Kind::Triangles
                               : element.kind == ObjElement::Kind::Line ? MeshSet::Kind::Lines
                                                                        : MeshSet::Kind::Points;
            // Material 0 is "no material": the set keeps its default material and never takes
            // texture coordinates.
            if (element.material != 0) {
                builder.set.material = element.material;
                builder.usesTexture = element.kind == ObjElement::Kind::Face &&
                                      !myMaterials[element.material].texture.IsNull();
            }
        }
        return found->second;
    }

    std::uint32_t VertexOf(SetBuilder& builder, const ObjCorner& corner) {
        const bool faces = builder.set.kind == MeshSet::Kind::Triangles;
        // Only face sets tell corners apart by normal, and only textured sets by texture
        // coordinate; a line or point corner is keyed by its vertex alone.
        const CornerKey key{corner.vertex, builder.usesTexture ? corner.texture : 0,
                            faces ? corner.normal : 0};
        const auto [it, added] =
            builder.vertices.emplace(key, static_cast<std::uint32_t>(builder.set.points.size()));
        if (!added) {
            return it->second;
        }
        MeshSet& set = builder.set;
        set.points.push_back(myFile.positions[corner.vertex - 1]);
        // colors is either empty or has one entry per vertex, so the same index is valid.
        if (!myFile.colors.empty()) {
            set.pointColors.push_back(myFile.colors[corner.vertex - 1]);
        }
        if (builder.usesTexture) {
            const ModelData_XY uv = key.texture != 0 ? myFile.textureCoordinates[key.texture - 1]
                                                     : ModelData_XY(0.0, 0.0);
            // The file's v grows upwards and is flipped here: v = 0.25 becomes 0.75.
            set.textureCoordinates.emplace_back(uv.X(), 1.0 - uv.Y());
        }
        if (faces) {
            const bool usable =
                key.normal != 0 && std::isfinite(myFile.normals[key.normal - 1].X());
            builder.missingNormal = builder.missingNormal || !usable;
            // After the first missing normal no more are pushed; the partial list is cleared in
            // Take.
            if (!builder.missingNormal) {
                set.normals.push_back(myFile.normals[key.normal - 1]);
            }
        }
        return it->second;
    }

    static const char* NameOf(ObjElement::Kind kind) {
        return kind == ObjElement::Kind::Face   ? "face"
               : kind == ObjElement::Kind::Line ? "line"
                                                : "point";
    }

    const ObjFile& myFile;
    const std::vector<MeshMaterial>& myMaterials;
    LineWarnings& myWarnings;
    // One map per group, from (kind, material) to the set being gathered.
    std::vector<std::map<std::pair<int, std::size_t>, SetBuilder>> myGroups;
    // Scratch buffers reused for every face to avoid allocating per face.
    std::vector<ModelData_Point> myCornerPoints;
    std::vector<std::array<std::uint32_t, 3>> myTriangles;
};
} // namespace

ImportResult ReadObj(const ImportFile& file, const ModelData_ReadOptions& options) {
    Bytes bytes;
    if (std::optional<std::string> problem = ReferencedFiles::ReadModel(file.path, bytes)) {
        return ImportResult::Failure(*problem);
    }
    ObjFile obj;
    LineWarnings lineWarnings;
    ParseObj(DecodeText(bytes), obj, lineWarnings);
    // The raw file is no longer needed once parsed, so its memory is released before building.
    bytes = Bytes();

    std::vector<std::string> warnings;
    MeshScene scene;
    scene.rootPlacement = ObjAxes();
    // Index m of scene.materials matches obj.materials[m]; entry 0 and, without options.colors,
    // every entry keep the default look, with no library or texture read.
    scene.materials.resize(obj.materials.size());
    if (options.colors) {
        const ReferencedFiles files(file.path, options.allowReferencesOutsideFolder);
        ObjMaterials materials(files, warnings);
        for (const auto& [reference, line] : obj.libraries) {
            materials.ReadLibrary(reference, line);
        }
        for (std::size_t m = 1; m < obj.materials.size(); ++m) {
            scene.materials[m] = materials.Look(obj.materials[m]);
            // Point colours are what such a file shows: a material colour
            // would tint them.
            if (!obj.colors.empty()) {
                // Only the colour is cleared; a texture from the material is kept.
                scene.materials[m].color.reset();
            }
        }
    }

    // Built after the materials because whether a face set takes texture coordinates depends on
    // its material's texture.
    ObjGeometryBuilder geometries(obj, scene.materials, lineWarnings);
    for (const ObjElement& element : obj.elements) {
        geometries.Add(element);
    }
    scene.geometries = geometries.Take();
    const std::string stem = file.stemName.ToUTF8();
    for (std::size_t g = 0; g < scene.geometries.size(); ++g) {
        // Empty groups keep their geometry slot but get no node, so node.geometry stays the group
        // index.
        if (scene.geometries[g].sets.empty()) {
            continue;
        }
        MeshNode node;
        // The unnamed group, and any group with an empty name, takes the file's stem.
        node.name = scene.geometries[g].name.empty() ? stem : scene.geometries[g].name;
        node.geometry = g;
        scene.nodes.push_back(std::move(node));
    }
    // A single node is itself the root; with several, the assembly is appended last, so in both
    // cases the root is the last node.
    if (scene.nodes.size() > 1) {
        // Several groups: one assembly named after the file holds them.
        MeshNode top;
        top.name = stem;
        for (std::size_t child = 0; child < scene.nodes.size(); ++child) {
            top.children.push_back(child);
        }
        scene.nodes.push_back(std::move(top));
    }
    // A file with nothing usable gets no root.
    if (!scene.nodes.empty()) {
        scene.roots.push_back(scene.nodes.size() - 1);
    }
    std::vector<bool> reachable;
    if (std::optional<std::string> problem = CheckNodeGraph(scene, "OBJ", reachable)) {
        return ImportResult::Failure(*problem);
    }
    ImportResult result = MeshModelBuilder(scene).Build();
    std::vector<std::string> all = lineWarnings.Take();
    all.insert(all.end(), warnings.begin(), warnings.end());
    // Parse and geometry warnings come first, then library and texture warnings, then those of the
    // model builder.
    result.warnings.insert(result.warnings.begin(), all.begin(), all.end());
    return result;
}

} // namespace velmor::internal
