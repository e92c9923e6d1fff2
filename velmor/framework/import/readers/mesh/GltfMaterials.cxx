/*
 * Reads the base colour of each material of a glTF document for the mesh scene, turning problems
 * into warnings rather than failures. ReadAll() calls Read() once per material index. Read()
 * builds the colour from baseColorFactor, converting linear RGB with LinearToDisplay and applying
 * alphaMode, then asks TextureOf() for the base colour texture, which follows the texture to its
 * image and sampler. Image() decodes each image index once and keeps the result, null on failure,
 * in myImages, so textures that share an image reuse it and its warning is given once.
 */
#include "GltfMaterials.hxx"

#include "FileColors.hxx"
#include "UriText.hxx"

#include <velmor/ModelData_TextureTransform.hxx>

#include <cmath>

namespace velmor::internal {

namespace {
ModelData_TextureWrapMode WrapMode(const Json* value) {
    const std::optional<std::uint64_t> mode = Unsigned(value);
    // 33071 and 33648 are the glTF sampler values for clamp-to-edge and mirrored repeat. Any other
    // value, a missing one or a missing sampler gives Repeat.
    if (mode == 33071u) {
        return ModelData_TWM_ClampToEdge;
    }
    if (mode == 33648u) {
        return ModelData_TWM_MirroredRepeat;
    }
    return ModelData_TWM_Repeat;
}

/// Two finite numbers, or fallback.
ModelData_XY Pair(const Json* value, const ModelData_XY& fallback) {
    // The array must be exactly two long and both numbers finite. Otherwise the whole fallback is
    // used, never half of it.
    if (value == nullptr || !value->is_array() || value->size() != 2) {
        return fallback;
    }
    const std::optional<double> x = Number(&(*value)[0]);
    const std::optional<double> y = Number(&(*value)[1]);
    return x && y ? ModelData_XY(*x, *y) : fallback;
}

/// How an image is named in warnings: its file, its name, or where it is.
std::string ImageName(std::uint64_t index, const Json* image) {
    const std::string uri = Text(Member(image, "uri"));
    // A data: URI is never shown in warnings; such an image is named by index and name, as image 2
    // ("Wood").
    if (!uri.empty() && !IsDataUri(uri)) {
        return Quoted(uri);
    }
    const std::string name = Text(Member(image, "name"));
    std::string text = "image " + std::to_string(index);
    if (!name.empty()) {
        text += " (" + Quoted(name) + ")";
    }
    return text;
}
} // namespace

double LinearToDisplay(double linear) {
    // The sRGB transfer function: linear 0.002 gives 0.0258 on the straight segment, and linear
    // 0.5 gives about 0.735 on the curve.
    return linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1.0 / 2.4) - 0.055;
}

GltfMaterials::GltfMaterials(const Json& root, GltfBuffers& buffers, const ReferencedFiles& files,
                             std::vector<std::string>& warnings)
    : myRoot(root), myBuffers(buffers), myFiles(files), myWarnings(warnings) {}

std::vector<GltfMaterial> GltfMaterials::ReadAll() {
    std::vector<GltfMaterial> materials;
    const std::uint64_t count = CountOf(myRoot, "materials");
    materials.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t i = 0; i < count; ++i) {
        materials.push_back(Read(i));
    }
    return materials;
}

GltfMaterial GltfMaterials::Read(std::uint64_t index) {
    const Json* material = Element(myRoot, "materials", index);
    const std::string what = Describe("material", index, material);
    const Json* pbr = Member(material, "pbrMetallicRoughness");
    double factor[4] = {1.0, 1.0, 1.0, 1.0};
    if (const Json* given = Member(pbr, "baseColorFactor")) {
        // The factor must be an array of exactly four numbers. Any fault resets all four to 1 and
        // warns, rather than keeping the entries read before it.
        bool valid = given->is_array() && given->size() == 4;
        for (std::size_t i = 0; valid && i < 4; ++i) {
            valid = (*given)[i].is_number();
            if (valid) {
                factor[i] = (*given)[i].get<double>();
            }
        }
        if (!valid) {
            myWarnings.push_back("the base colour of " + what +
                                 " is not four numbers and is skipped");
            factor[0] = factor[1] = factor[2] = factor[3] = 1.0;
        }
    }
    const std::string alphaMode = Text(Member(material, "alphaMode"));
    const double cutoff = Number(Member(material, "alphaCutoff")).value_or(0.5);

    GltfMaterial result;
    if (std::optional<ModelData_Color> color = ColorFromFile(
            factor[0], factor[1], factor[2], factor[3], "the base colour of " + what, myWarnings)) {
        double alpha = color->A();
        // MASK turns the alpha into 0 or 1 against the cutoff (0.4 with the default 0.5 gives 0).
        // BLEND keeps the alpha, and OPAQUE, a missing mode or any other text makes it 1.
        if (alphaMode == "MASK") {
            alpha = alpha >= cutoff ? 1.0 : 0.0;
        } else if (alphaMode != "BLEND") {
            alpha = 1.0;
        }
        result.look.color = ModelData_Color(static_cast<float>(LinearToDisplay(color->R())),
                                            static_cast<float>(LinearToDisplay(color->G())),
                                            static_cast<float>(LinearToDisplay(color->B())),
                                            static_cast<float>(alpha));
    }

    const Json* info = Member(pbr, "baseColorTexture");
    // On this and each early return below, result.texCoord stays empty.
    if (info == nullptr) {
        return result;
    }
    ModelData_Texture texture = TextureOf(*info, what);
    if (texture.IsNull()) {
        return result;
    }
    if (alphaMode == "MASK") {
        // The colour's alpha goes into the texel's before the cutoff.
        if (result.look.color) {
            result.look.color->SetValue(3, static_cast<float>(factor[3]));
        }
        // The texture's own cutoff is clamped to 0..1, so a cutoff of 1.5 in the file becomes 1.
        texture.SetAlphaMode(ModelData_TAM_Mask, std::clamp(cutoff, 0.0, 1.0));
    } else if (alphaMode == "BLEND") {
        texture.SetAlphaMode(ModelData_TAM_Blend);
    }
    std::uint64_t texCoord = Unsigned(Member(info, "texCoord")).value_or(0);
    const Json* transform = Member(Member(info, "extensions"), "KHR_texture_transform");
    if (transform != nullptr) {
        // A texCoord inside KHR_texture_transform overrides the one in the texture info. Offset,
        // rotation and scale default to (0,0), 0 and (1,1), the identity transform.
        texCoord = Unsigned(Member(transform, "texCoord")).value_or(texCoord);
        texture.SetTransform(
            ModelData_TextureTransform(Pair(Member(transform, "offset"), ModelData_XY(0, 0)),
                                       Number(Member(transform, "rotation")).value_or(0.0),
                                       Pair(Member(transform, "scale"), ModelData_XY(1, 1))));
    }
    result.look.texture = texture;
    result.texCoord = texCoord;
    return result;
}

ModelData_Texture GltfMaterials::TextureOf(const Json& info, const std::string& material) {
    const std::optional<std::uint64_t> index = Unsigned(Member(&info, "index"));
    const Json* texture = index ? Element(myRoot, "textures", *index) : nullptr;
    if (texture == nullptr) {
        myWarnings.push_back("the base colour texture of " + material +
                             " does not exist; its base colour is used");
        return ModelData_Texture();
    }
    const std::optional<std::uint64_t> source = Unsigned(Member(texture, "source"));
    if (!source) {
        // KTX2 (KHR_texture_basisu), WebP and the like name their image in
        // an extension only.
        myWarnings.push_back("the base colour texture of " + material +
                             " has no PNG or JPEG image; its base colour is used");
        return ModelData_Texture();
    }
    const ModelData_Texture image = Image(*source, material);
    // Image() has already warned about an image it cannot read, so no second warning is given
    // here.
    if (image.IsNull()) {
        return image;
    }
    // This texture's wrap modes are set on a texture made from the image's pixels, not on the
    // cached image entry itself.
    ModelData_Texture sampled(image.Pixels());
    const std::optional<std::uint64_t> samplerIndex = Unsigned(Member(texture, "sampler"));
    const Json* sampler = samplerIndex ? Element(myRoot, "samplers", *samplerIndex) : nullptr;
    sampled.SetWrapModes(WrapMode(Member(sampler, "wrapS")), WrapMode(Member(sampler, "wrapT")));
    return sampled;
}

ModelData_Texture GltfMaterials::Image(std::uint64_t index, const std::string& material) {
    if (const auto known = myImages.find(index); known != myImages.end()) {
        return known->second;
    }
    // The entry is made before decoding, so a failed image is cached as null and later materials
    // that use it get null back without another warning. The reference stays valid because
    // std::map does not move its elements.
    ModelData_Texture& decoded = myImages[index];
    const Json* image = Element(myRoot, "images", index);
    const std::string name = ImageName(index, image);
    Bytes owned;
    ByteSpan bytes;
    std::string problem;
    if (image == nullptr) {
        problem = "does not exist";
    } else if (const Json* uriValue = Member(image, "uri")) {
        // A uri that is not a string reads as empty and ends up reported as an empty reference.
        const std::string uri = Text(uriValue);
        if (IsDataUri(uri)) {
            if (std::optional<std::string> bad = DecodeDataUri(uri, owned)) {
                problem = "has a data: URI that is " + *bad;
            }
        } else {
            std::string uriProblem;
            const std::string path = FilePathOfUri(uri, uriProblem);
            if (path.empty() && uriProblem.empty()) {
                uriProblem = "an empty reference";
            }
            if (uriProblem.empty()) {
                if (std::optional<std::string> unreadable =
                        myFiles.Read(myFiles.ModelFolder(), path, std::nullopt, owned)) {
                    uriProblem = *unreadable;
                }
            }
            if (!uriProblem.empty()) {
                problem = "cannot be read (" + uriProblem + ")";
            }
        }
        bytes = {owned.data(), owned.size()};
    } else if (const std::optional<std::uint64_t> view = Unsigned(Member(image, "bufferView"))) {
        BufferViewBytes viewBytes;
        if (std::optional<std::string> bad = myBuffers.View(*view, viewBytes)) {
            problem = "cannot be read (" + *bad + ")";
        }
        bytes = viewBytes.bytes;
    } else {
        problem = "has neither a uri nor a buffer view";
    }
    // Decode runs only when the bytes were found. When it fails, it puts its own reason into
    // problem for the warning below.
    if (problem.empty()) {
        decoded =
            ModelData_Texture::Decode(bytes.data, static_cast<std::size_t>(bytes.size), problem);
    }
    if (decoded.IsNull()) {
        myWarnings.push_back("texture " + name + " of " + material + " " + problem +
                             "; the base colour is used");
    }
    return decoded;
}

} // namespace velmor::internal
