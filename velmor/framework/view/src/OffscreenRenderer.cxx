/*
 * Renders a render list into an offscreen OSMesa context and copies the pixels into a picture the
 * caller supplies. Create builds the context, the shader programs and the vertex arrays once.
 * Render then makes the context current, sizes the picture and prepares a frame target small
 * enough for the GL. It uploads the list unless that list is already on the GPU, and for each tile
 * it clears, draws and reads back into the picture's rows. GlState holds the GL objects together
 * with the uploaded list, so rendering the same list again skips the upload. Translucent triangles
 * are sorted and uploaded again on every Draw, and Detach empties the buffers and releases the
 * context for another thread.
 */
#include "OffscreenRenderer.hxx"

#include "FrameTarget.hxx"
#include "GlObjects.hxx"
#include "GlTextureUpload.hxx"
#include "GlVertexLayouts.hxx"
#include "OsMesaContext.hxx"
#include "ShaderPrograms.hxx"
#include "StraightAlpha.hxx"

#include <algorithm>
#include <cstddef>
#include <limits>

namespace velmor::internal {

// Holds the GL objects the renderer owns and the limits read once in Create. triangleArray and
// translucentArray share triangleVertices and texCoords and differ only in their element buffer.
struct OffscreenRenderer::GlState {
    ShaderPrograms programs;
    FrameTarget target;
    GlVertexArray triangleArray;
    GlBuffer triangleVertices;
    GlBuffer texCoords;
    GlBuffer triangleIndices;
    GlVertexArray lineArray;
    GlBuffer lineVertices;
    GlVertexArray pointArray;
    GlBuffer pointVertices;
    GlBuffer instances;
    /// The same vertices as triangleArray, with the translucent triangles
    /// in the order of the current frame.
    GlVertexArray translucentArray;
    GlBuffer translucentIndices;
    /// The uploaded list's textures, in its order.
    std::vector<GlTexture> textures;
    // Render and WarmUp use the smaller of this and SamplesFor.
    GLint maxSamples = 0;
    // Passed to UploadTexture for each of the list's textures.
    GLint maxTextureSize = 0;
    /// Largest framebuffer and viewport side the GL takes.
    std::uint32_t maxFrameSide = 0;
    /// Largest viewport side, and how far a viewport may begin outside the
    /// framebuffer.
    std::uint32_t maxViewportSide = 0;
    /// The list whose buffers are on the GPU (kept alive so its address
    /// cannot be reused by another list).
    std::shared_ptr<const RenderList> uploaded;
    /// Centres of the uploaded list's translucent triangles.
    std::vector<Vec3> translucentCenters;

    /// Forgets every GL name without deleting it (GlName::Abandon).
    void Abandon() noexcept {
        programs.Abandon();
        target.Abandon();
        for (GlVertexArray* array : {&triangleArray, &lineArray, &pointArray, &translucentArray}) {
            array->Abandon();
        }
        for (GlBuffer* buffer : {&triangleVertices, &texCoords, &triangleIndices, &lineVertices,
                                 &pointVertices, &instances, &translucentIndices}) {
            buffer->Abandon();
        }
        for (GlTexture& texture : textures) {
            texture.Abandon();
        }
    }
};

namespace {

/// Side of the dots mesh points are drawn as, in pixels.
constexpr float thePointSize = 3.0f;

// Replaces the store of the bound buffer with the vector's contents. An empty vector gives a
// zero-size store with no data pointer, which is how Detach drops a model's vertices.
template <class T> void UploadArray(GLenum target, const std::vector<T>& data) {
    Gl().BufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)),
                    data.empty() ? nullptr : data.data(), GL_STATIC_DRAW);
}

} // namespace

// Order matters here. OsMesaContext::Create has already made the context current before any GL
// call, the function check runs before the first Gl() use, and the programs are built before any
// buffer.
std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string& error) {
    std::unique_ptr<OsMesaContext> context = OsMesaContext::Create(error);
    if (!context) {
        return nullptr;
    }
    if (const char* missing = MissingGlFunction()) {
        error = std::string("the GL offers no ") + missing;
        return nullptr;
    }
    auto gl = std::make_unique<GlState>();
    if (!gl->programs.Build(error)) {
        gl.reset(); // GL names go while the context is still current
        return nullptr;
    }
    Gl().GetIntegerv(GL_MAX_SAMPLES, &gl->maxSamples);
    GLint maxRenderbuffer = 0;
    GLint maxViewport[2] = {0, 0};
    Gl().GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
    Gl().GetIntegerv(GL_MAX_VIEWPORT_DIMS, maxViewport);
    // The frame side is bounded by both the renderbuffer limit and the viewport limit, and kept at
    // least 1 so a tile size never becomes 0. For example, a renderbuffer limit of 16384 with
    // viewport dims of 16384 x 8192 gives 8192.
    gl->maxFrameSide = static_cast<std::uint32_t>(
        std::max(1, std::min({maxRenderbuffer, maxViewport[0], maxViewport[1]})));
    GLint viewportBounds[2] = {0, 0};
    Gl().GetIntegerv(GL_VIEWPORT_BOUNDS_RANGE, viewportBounds);
    // The negated low end of GL_VIEWPORT_BOUNDS_RANGE is how far a viewport origin may lie left of
    // or below the framebuffer. With a range of -32768..32767 and dims of 16384 x 16384 this gives
    // 16384. A low end of 0 or above clamps the value to 0, so Render never offsets the viewport.
    gl->maxViewportSide = static_cast<std::uint32_t>(
        std::max(0, std::min({maxViewport[0], maxViewport[1], -viewportBounds[0]})));

    Gl().GetIntegerv(GL_MAX_TEXTURE_SIZE, &gl->maxTextureSize);
    gl->triangleVertices = MakeBuffer();
    gl->texCoords = MakeBuffer();
    gl->triangleIndices = MakeBuffer();
    gl->translucentIndices = MakeBuffer();
    gl->instances = MakeBuffer();
    gl->triangleArray = MakeVertexArray();
    gl->translucentArray = MakeVertexArray();
    // Both arrays read the same vertices and texture coordinates but keep their own element
    // buffer, because the element-buffer binding is vertex array state. The texture-coordinate
    // attribute is described here, but Upload enables or disables it for each list.
    for (const auto& [array, indices] :
         {std::pair{&gl->triangleArray, &gl->triangleIndices},
          std::pair{&gl->translucentArray, &gl->translucentIndices}}) {
        Gl().BindVertexArray(array->Get());
        Gl().BindBuffer(GL_ARRAY_BUFFER, gl->triangleVertices.Get());
        Gl().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices->Get());
        DescribeTriangleLayout();
        Gl().BindBuffer(GL_ARRAY_BUFFER, gl->texCoords.Get());
        Gl().VertexAttribPointer(AttributeTexCoord, 2, GL_FLOAT, GL_FALSE,
                                 static_cast<GLsizei>(sizeof(TexCoord)), nullptr);
    }

    // Lines and points both use the line layout, each on its own buffer.
    gl->lineVertices = MakeBuffer();
    gl->lineArray = MakeVertexArray();
    Gl().BindVertexArray(gl->lineArray.Get());
    Gl().BindBuffer(GL_ARRAY_BUFFER, gl->lineVertices.Get());
    DescribeLineLayout();

    gl->pointVertices = MakeBuffer();
    gl->pointArray = MakeVertexArray();
    Gl().BindVertexArray(gl->pointArray.Get());
    Gl().BindBuffer(GL_ARRAY_BUFFER, gl->pointVertices.Get());
    DescribeLineLayout();
    // Unbinding here means a later element-buffer bind cannot alter the point array.
    Gl().BindVertexArray(0);

    return std::unique_ptr<OffscreenRenderer>(
        new OffscreenRenderer(std::move(context), std::move(gl)));
}

OffscreenRenderer::OffscreenRenderer(std::unique_ptr<OsMesaContext> context,
                                     std::unique_ptr<GlState> gl)
    : myContext(std::move(context)), myGl(std::move(gl)) {}

OffscreenRenderer::~OffscreenRenderer() {
    // GL names belong to this context: delete them while it is current.
    // When it cannot be made current, deletes would reach whatever context
    // is current on this thread; destroying ours frees the objects instead.
    if (!myContext->MakeCurrent()) {
        myGl->Abandon();
    }
    myGl.reset();
}

// Mode 0 or below gives no multisampling, mode 1 gives 2 samples and any higher mode gives 4. For
// example, WarmUp's mode 3 asks for 4.
int OffscreenRenderer::SamplesFor(int antialiasingMode) {
    if (antialiasingMode <= 0) {
        return 0;
    }
    return antialiasingMode == 1 ? 2 : 4;
}

bool OffscreenRenderer::Render(const std::shared_ptr<const RenderList>& list,
                               const CameraModel& camera, const FrameSettings& settings,
                               PixelImage& image, std::string& error) {
    // Sizes image to the layout and zero-fills it, so the row padding bytes stay 0. The returned
    // pointer is where the tiles are read into.
    const auto intoImage = [&image](const PixelLayout& layout) {
        image.format = layout.format;
        image.width = layout.width;
        image.height = layout.height;
        image.rowBytes = layout.rowBytes;
        image.bytes.assign(layout.rowBytes * layout.height, 0);
        return image.bytes.data();
    };
    return Render(list, camera, settings, intoImage, error);
}

bool OffscreenRenderer::Render(const std::shared_ptr<const RenderList>& list,
                               const CameraModel& camera, const FrameSettings& settings,
                               const PixelDestination& destination, std::string& error) {
    if (!myContext->MakeCurrent()) {
        error = "cannot make the offscreen GL context current";
        return false;
    }
    // This is checked before the size arithmetic, because a zero height would divide by zero in
    // the overflow check below.
    if (settings.width == 0 || settings.height == 0) {
        error = "the view size " + std::to_string(settings.width) + " x " +
                std::to_string(settings.height) + " is empty";
        return false;
    }
    PixelLayout layout;
    // An opaque background gives 3-byte pixels, and any alpha below 1 keeps an alpha channel. For
    // example, width 5 in Rgb needs 15 bytes, padded to 16 per row.
    layout.format =
        settings.background[3] >= 1.0f ? PixelImage::Format::Rgb : PixelImage::Format::Rgba;
    layout.width = settings.width;
    layout.height = settings.height;
    layout.rowBytes =
        PaddedRowBytes(settings.width, layout.format == PixelImage::Format::Rgb ? 3 : 4);
    // The largest block a vector (the picture's storage) may hold.
    constexpr auto theLargestPicture =
        static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max());
    // Dividing instead of multiplying keeps the product itself from overflowing; height is nonzero
    // by this point.
    if (layout.rowBytes > theLargestPicture / layout.height) {
        error = "a picture of " + std::to_string(settings.width) + " x " +
                std::to_string(settings.height) + " pixels is too large to address";
        return false;
    }
    // The picture first: when memory runs short, it is the part that fails.
    std::uint8_t* pixels = destination(layout);
    // For example, mode 2 asks for 4 samples. A GL whose maxSamples is 2 gets 2, and one reporting
    // 0 draws single-sampled.
    const int samples = std::min(SamplesFor(settings.antialiasingMode), myGl->maxSamples);
    std::uint32_t tileSize = 0;
    // tileSize comes back no larger than the frame side the GL takes, and it may have been halved.
    // On failure, error holds the reason the target could not be prepared.
    if (!PrepareTiles(settings, samples, tileSize, error)) {
        return false;
    }

    // Drawn premultiplied, so that resolving samples averages correctly;
    // the picture is turned to straight alpha at the end.
    const float alpha = std::clamp(settings.background[3], 0.0f, 1.0f);
    // A null or empty list still clears and reads back the background, and the previous upload
    // stays on the GPU.
    const bool drawsList = list && !list->IsEmpty();
    if (drawsList && !Upload(list, error)) {
        return false;
    }
    // The aspect of the whole picture is used, so every tile shares one camera projection.
    const double aspect = static_cast<double>(settings.width) / settings.height;
    // Where the GL takes a viewport of the whole picture, each tile is that
    // viewport moved by whole pixels: every sample lands where it lands in a
    // one-piece frame. Larger pictures narrow the projection to each tile.
    const bool wholeViewport =
        settings.width <= myGl->maxViewportSide && settings.height <= myGl->maxViewportSide;
    for (const FrameTile& tile :
         SplitIntoTiles(settings.width, settings.height, tileSize, tileSize)) {
        // The viewport has the size of the whole picture with its origin at minus the tile's
        // corner, so the tile's pixels fall at (0,0) of the smaller framebuffer. For example, a
        // tile at x 4096 draws with a viewport origin of -4096.
        if (wholeViewport) {
            myGl->target.BindForDrawing(-static_cast<GLint>(tile.x), -static_cast<GLint>(tile.y),
                                        static_cast<GLsizei>(settings.width),
                                        static_cast<GLsizei>(settings.height));
        } else {
            myGl->target.BindForDrawing(0, 0, static_cast<GLsizei>(tile.width),
                                        static_cast<GLsizei>(tile.height));
        }
        // The clear colour is premultiplied. A background of (1, 0, 0, 0.5) clears to (0.5, 0, 0,
        // 0.5), while an opaque one clears unchanged.
        Gl().ClearColor(std::clamp(settings.background[0], 0.0f, 1.0f) * alpha,
                        std::clamp(settings.background[1], 0.0f, 1.0f) * alpha,
                        std::clamp(settings.background[2], 0.0f, 1.0f) * alpha, alpha);
        Gl().ClearDepth(1.0);
        Gl().Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (drawsList) {
            // Mat4() leaves the projection unchanged when the viewport already places the tile.
            Draw(*list, camera, aspect,
                 wholeViewport ? Mat4() : TileProjection(tile, settings.width, settings.height));
        }
        // Pixels are read back after each tile, because the frame target is prepared only at the
        // tile's size.
        ReadTile(tile, layout, pixels);
    }
    // Unbinds the frame target so that later calls on this context do not draw into it.
    Gl().BindFramebuffer(GL_FRAMEBUFFER, 0);
    // Only Rgba pictures can hold alpha below 1. Rgb ones were cleared opaque, and blending keeps
    // their alpha at 1.
    if (layout.format == PixelImage::Format::Rgba) {
        Unpremultiply(layout, settings.background, pixels);
    }
    // Running out of memory while drawing shows only in the GL error flag, which is checked once
    // after all tiles. Other error codes are not treated as a failure.
    if (Gl().GetError() == GL_OUT_OF_MEMORY) {
        error = "the GL ran out of memory while drawing";
        return false;
    }
    return true;
}

bool OffscreenRenderer::PrepareTiles(const FrameSettings& settings, int samples,
                                     std::uint32_t& tileSize, std::string& error) {
    // A maxTileSize of 0 means DefaultTileSize, and either one is capped by maxFrameSide. For
    // example, a 3000 x 1000 frame with tile 4096 prepares 3000 x 1000, and after one refusal it
    // tries 2048 x 1000.
    tileSize = std::min(settings.maxTileSize > 0 ? settings.maxTileSize : DefaultTileSize,
                        myGl->maxFrameSide);
    // Smaller tiles need less memory: halve them while the GL refuses.
    constexpr std::uint32_t theSmallestTile = 256;
    // Halves down to 256 (4096, 2048, 1024, 512, 256) and then gives up. A starting size at or
    // below 256 is tried only once.
    for (;;) {
        const std::uint32_t width = std::min(settings.width, tileSize);
        const std::uint32_t height = std::min(settings.height, tileSize);
        if (myGl->target.Prepare(width, height, samples, error)) {
            // A refused size earlier in the loop may have left its reason in error; success clears
            // it.
            error.clear();
            return true;
        }
        if (tileSize <= theSmallestTile) {
            return false;
        }
        tileSize /= 2;
    }
}

// Renders a 16 x 16 frame of one grey triangle and one line through the full path: upload, target
// preparation, drawing and read-back.
bool OffscreenRenderer::WarmUp(std::uint32_t frameWidth, std::uint32_t frameHeight,
                               std::string& error) {
    auto list = std::make_shared<RenderList>();
    for (const auto& p : {std::array<float, 3>{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) {
        list->triangleVertices.push_back({{p[0], p[1], p[2]}, {0, 0, 1}, {128, 128, 128, 255}});
        list->lineVertices.push_back({{p[0], p[1], p[2]}, {0, 0, 0, 255}});
        list->bounds.Add(Vec3{p[0], p[1], p[2]});
    }
    // Three line vertices were pushed, and dropping the last leaves the two that make one line.
    list->lineVertices.pop_back();
    list->triangleIndices = {0, 1, 2};
    list->triangleRanges.push_back({0, 3, 0, 0, DrawRange::NoTexture});
    list->lineRanges.push_back({0, 2, 0, 0, DrawRange::NoTexture});
    FrameSettings settings;
    settings.width = 16;
    settings.height = 16;
    // Mode 3 asks for 4 samples, the most SamplesFor returns.
    settings.antialiasingMode = 3;
    CameraModel camera;
    camera.FitAll(list->bounds, 1.0);
    PixelImage scratch;
    const bool drawn = Render(list, camera, settings, scratch, error);
    // Releases the scratch list. With uploaded null, the next Upload always copies its list,
    // whatever that list's address.
    myGl->uploaded.reset();
    if (!drawn || frameWidth == 0 || frameHeight == 0) {
        return drawn;
    }
    // A frame that cannot have its buffers says why when it is drawn.
    settings.width = frameWidth;
    settings.height = frameHeight;
    const int samples = std::min(SamplesFor(settings.antialiasingMode), myGl->maxSamples);
    std::uint32_t tileSize = 0;
    std::string frameError;
    // Only allocates the frame target at the real frame's size. Its result and error are
    // discarded, and WarmUp returns true once the scratch frame has drawn.
    PrepareTiles(settings, samples, tileSize, frameError);
    return true;
}

bool OffscreenRenderer::Detach() {
    // A context bound on another thread is not touched from here, and the renderer stays attached.
    if (myContext->IsBoundElsewhere()) {
        return false;
    }
    // This runs only when a list is uploaded and the context can be bound. The empty list replaces
    // every vertex and index store with a zero-size one and clears the textures.
    if (myGl->uploaded && myContext->MakeCurrent()) {
        // An idle renderer keeps no model's vertices.
        std::string ignored;
        Upload(std::make_shared<RenderList>(), ignored);
    }
    // uploaded is left null even after the empty upload, so the next Render uploads its list
    // afresh.
    myGl->uploaded.reset();
    return myContext->Release();
}

bool OffscreenRenderer::Upload(const std::shared_ptr<const RenderList>& list, std::string& error) {
    // The comparison is by object, not by contents: only the very list uploaded last is skipped.
    if (myGl->uploaded == list) {
        return true;
    }
    // The textured program is asked for only when the list has textures. On failure, nothing of
    // the previous upload has been replaced yet.
    if (!list->textures.empty() && !myGl->programs.BuildTextured(error)) {
        return false;
    }
    // Array-buffer bindings are not vertex array state, so these stores are filled with no array
    // bound.
    Gl().BindVertexArray(0);
    Gl().BindBuffer(GL_ARRAY_BUFFER, myGl->triangleVertices.Get());
    UploadArray(GL_ARRAY_BUFFER, list->triangleVertices);
    Gl().BindBuffer(GL_ARRAY_BUFFER, myGl->texCoords.Get());
    UploadArray(GL_ARRAY_BUFFER, list->texCoords);
    Gl().BindBuffer(GL_ARRAY_BUFFER, myGl->lineVertices.Get());
    UploadArray(GL_ARRAY_BUFFER, list->lineVertices);
    Gl().BindBuffer(GL_ARRAY_BUFFER, myGl->pointVertices.Get());
    UploadArray(GL_ARRAY_BUFFER, list->pointVertices);
    Gl().BindBuffer(GL_ARRAY_BUFFER, myGl->instances.Get());
    UploadArray(GL_ARRAY_BUFFER, list->instances);
    // Whether the texture-coordinate attribute is read is part of each vertex array's state, so
    // both arrays are switched to match the list.
    for (GlVertexArray* array : {&myGl->triangleArray, &myGl->translucentArray}) {
        Gl().BindVertexArray(array->Get());
        if (list->texCoords.empty()) {
            Gl().DisableVertexAttribArray(AttributeTexCoord);
        } else {
            Gl().EnableVertexAttribArray(AttributeTexCoord);
        }
    }
    // The element-buffer binding belongs to the vertex array, so binding triangleArray makes this
    // call fill triangleIndices.
    Gl().BindVertexArray(myGl->triangleArray.Get());
    UploadArray(GL_ELEMENT_ARRAY_BUFFER, list->triangleIndices);
    Gl().BindVertexArray(0);
    // Rebuilt in the list's order so that DrawShaded can index it by DrawRange::texture.
    myGl->textures.clear();
    for (const std::shared_ptr<const TextureImage>& texture : list->textures) {
        myGl->textures.push_back(UploadTexture(*texture, myGl->maxTextureSize));
    }
    myGl->uploaded = list;
    myGl->translucentCenters.clear();
    // translucentIndices holds three indices per triangle, and one centre per triangle is stored
    // in the same order. For example, vertices at (0,0,0), (3,0,0) and (0,3,0) give (1,1,0). A
    // trailing incomplete triple is skipped.
    const std::vector<std::uint32_t>& translucent = list->translucentIndices;
    myGl->translucentCenters.reserve(translucent.size() / 3);
    for (std::size_t i = 0; i + 2 < translucent.size(); i += 3) {
        Vec3 center{0, 0, 0};
        for (std::size_t k = 0; k < 3; ++k) {
            const float* p = list->triangleVertices[translucent[i + k]].position;
            center = center + Vec3{p[0], p[1], p[2]} * (1.0 / 3.0);
        }
        myGl->translucentCenters.push_back(center);
    }
    return true;
}

void OffscreenRenderer::UploadTranslucentFarthestFirst(const RenderList& list,
                                                       const Vec3& viewDirection) {
    // This runs on every Draw, so the order follows the camera for each tile and frame.
    const std::vector<Vec3>& centers = myGl->translucentCenters;
    std::vector<std::uint32_t> indices;
    indices.reserve(list.translucentIndices.size());
    std::vector<std::pair<double, std::uint32_t>> order;
    // Each range (one texture) sorted on its own: ranges are drawn one after
    // the other.
    for (const DrawRange& range : list.translucentRanges) {
        // range.first and range.count count indices, and dividing by 3 turns them into the
        // triangle numbers that index centers. For example, first 6 with count 9 gives triangles
        // 2, 3 and 4.
        const std::uint32_t firstTriangle = range.first / 3;
        order.resize(range.count / 3);
        for (std::uint32_t t = 0; t < order.size(); ++t) {
            order[t] = {centers[firstTriangle + t].Dot(viewDirection), firstTriangle + t};
        }
        // Sorts by descending dot product with the view direction, so a centre at 5 along it comes
        // before one at 2.
        std::sort(order.begin(), order.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [depth, t] : order) {
            for (std::size_t k = 0; k < 3; ++k) {
                indices.push_back(list.translucentIndices[std::size_t(t) * 3 + k]);
            }
        }
    }
    Gl().BindVertexArray(myGl->translucentArray.Get());
    // The element buffer bound through translucentArray is translucentIndices, so this call
    // replaces its contents with the sorted order.
    Gl().BufferData(GL_ELEMENT_ARRAY_BUFFER,
                    static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)), indices.data(),
                    GL_STREAM_DRAW);
    Gl().BindVertexArray(0);
}

void OffscreenRenderer::DrawShaded(unsigned int vertexArray, const std::vector<DrawRange>& ranges,
                                   const Mat4& viewProjection, const Mat4& view) {
    // Pushed back a little so edges on the faces win the depth test.
    Gl().Enable(GL_POLYGON_OFFSET_FILL);
    Gl().PolygonOffset(1.0f, 1.0f);
    Gl().BindVertexArray(vertexArray);
    // The program and its matrices are set only when a range switches between textured and plain,
    // so runs of like ranges share one UseProgram.
    const ShadedProgram* current = nullptr;
    for (const DrawRange& range : ranges) {
        const bool textured = range.texture != DrawRange::NoTexture;
        const ShadedProgram& program = textured ? myGl->programs.textured : myGl->programs.shaded;
        if (current != &program) {
            current = &program;
            Gl().UseProgram(program.program.Get());
            Gl().UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m.data());
            Gl().UniformMatrix4fv(program.view, 1, GL_FALSE, view.m.data());
        }
        if (textured) {
            // range.texture indexes both the list's texture images and the GL textures Upload made
            // from them in the same order.
            const TextureSampling& sampling = myGl->uploaded->textures[range.texture]->sampling;
            // Column-major 3 x 3 of the 2 x 3 transform.
            const auto& t = sampling.transform;
            // t is read as t[row][column]. The columns are (t00, t10, 0), (t01, t11, 0) and (t02,
            // t12, 1), so the third column carries the translation.
            const float transform[9] = {t[0][0], t[1][0], 0.0f,    t[0][1], t[1][1],
                                        0.0f,    t[0][2], t[1][2], 1.0f};
            Gl().UniformMatrix3fv(program.texTransform, 1, GL_FALSE, transform);
            Gl().Uniform1i(program.alphaMode, static_cast<GLint>(sampling.alpha));
            Gl().Uniform1f(program.alphaCutoff, sampling.alphaCutoff);
            Gl().Uniform1i(program.srgb, sampling.srgb ? 1 : 0);
            Gl().Uniform1i(program.texture, 0);
            Gl().ActiveTexture(GL_TEXTURE0);
            Gl().BindTexture(GL_TEXTURE_2D, myGl->textures[range.texture].Get());
        }
        // Called for every range, instanced or not, before that range's draw.
        DescribeInstances(range, myGl->instances.Get());
        // range.first counts indices, while the element-buffer offset is in bytes, 4 per GLuint.
        // For example, first 6 gives byte 24.
        const void* first = BufferOffset(std::size_t(range.first) * sizeof(GLuint));
        if (range.instanceCount == 0) {
            Gl().DrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                              first);
        } else {
            Gl().DrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(range.count),
                                       GL_UNSIGNED_INT, first,
                                       static_cast<GLsizei>(range.instanceCount));
        }
    }
    // Leaves unit 0 without a texture and turns the depth offset off, so the lines drawn next are
    // not pushed back.
    Gl().BindTexture(GL_TEXTURE_2D, 0);
    Gl().Disable(GL_POLYGON_OFFSET_FILL);
}

void OffscreenRenderer::Draw(const RenderList& list, const CameraModel& camera, double aspect,
                             const Mat4& tileProjection) {
    // Drawn upside down: GL reads rows from the bottom, so the picture then
    // comes back top row first without another pass over the pixels.
    Mat4 flip;
    flip.At(1, 1) = -1.0f;
    // The matrices apply right to left: camera, then flip, then the tile's narrowing, which
    // therefore works in the flipped, top-row-first frame.
    const Mat4 viewProjection = tileProjection * flip * camera.ViewProjection(list.bounds, aspect);
    const Mat4 view = camera.ViewMatrix();
    Gl().Enable(GL_DEPTH_TEST);
    // LEQUAL lets lines and points drawn later at the same depth as a face pass the test.
    Gl().DepthFunc(GL_LEQUAL);
    // Culling stays off because the flip reverses the winding of every triangle; faces are drawn
    // from both sides.
    Gl().Disable(GL_CULL_FACE);
    Gl().Disable(GL_BLEND);
    SetWorldInstance();

    if (!list.triangleRanges.empty()) {
        DrawShaded(myGl->triangleArray.Get(), list.triangleRanges, viewProjection, view);
    }
    // Points are drawn inside this block because they use the lines program. A list with points
    // but no line ranges still enters it.
    if (!list.lineRanges.empty() || !list.pointVertices.empty()) {
        Gl().UseProgram(myGl->programs.lines.Get());
        Gl().UniformMatrix4fv(myGl->programs.linesViewProjection, 1, GL_FALSE,
                              viewProjection.m.data());
        Gl().BindVertexArray(myGl->lineArray.Get());
        for (const DrawRange& range : list.lineRanges) {
            DescribeInstances(range, myGl->instances.Get());
            if (range.instanceCount == 0) {
                Gl().DrawArrays(GL_LINES, static_cast<GLint>(range.first),
                                static_cast<GLsizei>(range.count));
            } else {
                Gl().DrawArraysInstanced(GL_LINES, static_cast<GLint>(range.first),
                                         static_cast<GLsizei>(range.count),
                                         static_cast<GLsizei>(range.instanceCount));
            }
        }
        if (!list.pointVertices.empty()) {
            Gl().BindVertexArray(myGl->pointArray.Get());
            // Every point gets the same side, thePointSize pixels.
            Gl().PointSize(thePointSize);
            Gl().DrawArrays(GL_POINTS, 0, static_cast<GLsizei>(list.pointVertices.size()));
        }
    }
    // Drawn after all opaque geometry, so blending sees its final colours.
    if (!list.translucentIndices.empty()) {
        // Blended over everything opaque, farthest first, without hiding
        // one another; the picture stays premultiplied.
        UploadTranslucentFarthestFirst(list, camera.Direction());
        Gl().Enable(GL_BLEND);
        // Colour becomes src * a + dst * (1 - a), and alpha becomes a + dst_a * (1 - a). Over a
        // cleared (0,0,0,0), a red triangle with alpha 0.5 leaves (0.5, 0, 0, 0.5), which is
        // already premultiplied.
        Gl().BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                               GL_ONE_MINUS_SRC_ALPHA);
        // With depth writes off and the depth test still on, opaque geometry hides the translucent
        // triangles, but they cannot hide one another.
        Gl().DepthMask(GL_FALSE);
        DrawShaded(myGl->translucentArray.Get(), list.translucentRanges, viewProjection, view);
        // Restored before the next tile's Clear, which writes depth only while the mask is on.
        Gl().DepthMask(GL_TRUE);
        Gl().Disable(GL_BLEND);
    }
    Gl().BindVertexArray(0);
    Gl().UseProgram(0);
}

void OffscreenRenderer::ReadTile(const FrameTile& tile, const PixelLayout& layout,
                                 std::uint8_t* pixels) {
    myGl->target.BindForReading(tile.width, tile.height);
    const bool rgb = layout.format == PixelImage::Format::Rgb;
    // The tile's rows land in the picture's rows: same alignment, the whole
    // picture's row length.
    Gl().PixelStorei(GL_PACK_ALIGNMENT, 4);
    Gl().PixelStorei(GL_PACK_ROW_LENGTH, static_cast<GLint>(layout.width));
    // The destination starts at the tile's corner: tile.y picture rows down and tile.x pixels
    // across. For example, Rgba at width 100 (400-byte rows) with a tile at (64, 32) starts at
    // byte 32 * 400 + 64 * 4 = 13056.
    Gl().ReadPixels(0, 0, static_cast<GLsizei>(tile.width), static_cast<GLsizei>(tile.height),
                    rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels + static_cast<std::size_t>(tile.y) * layout.rowBytes +
                        static_cast<std::size_t>(tile.x) * (rgb ? 3u : 4u));
    // Back to the default, so later reads on this context use their own width.
    Gl().PixelStorei(GL_PACK_ROW_LENGTH, 0);
}

} // namespace velmor::internal
