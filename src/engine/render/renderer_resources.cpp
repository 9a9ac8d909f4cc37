/*
 * Keeps the GPU side of textures, render textures and meshes in step with their engine objects,
 * and builds the framebuffers that the scene and its shadows are drawn into. Each lookup finds a
 * cache entry by id or address, returns it when the recorded version, size or weights still match,
 * and otherwise rebuilds it under the same GL names. Entries hold their owner weakly, so Sweep can
 * free those whose owner is gone. Texture work happens on unit 7, which leaves what is bound on
 * the other units alone. Rebuilding a target leaves its framebuffer bound, so the framebuffer
 * wanted for drawing has to be bound after these calls. Everything here needs the GL context to be
 * current.
 */
#include "engine/base/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_error.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
// The extension header needs the core one first.
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cmath>

namespace Engine {

namespace renderer_resources {

// Position 3, normal 3, uv 2, colour 4, joints 4 and weights 4 make 20 floats, or 80 bytes a
// vertex. Fill's array and its attribute layout must both add up to this number.
constexpr int FloatsPerVertex = 20;

GLint WrapOf(WrapMode mode)
{
    switch (mode) {
        case WrapMode::Clamp:
            return GL_CLAMP_TO_EDGE;
        case WrapMode::Mirror:
            return GL_MIRRORED_REPEAT;
        default:
            return GL_REPEAT;
    }
}

// Sends one image to level 0 of the texture bound for the target. Here compressed means 16 bits a
// pixel rather than a block format, and opaque counts only along with it: it chooses 5-6-5 without
// alpha over 4-4-4-4 with it.
void UploadFace(GLenum target, const Image& image, bool compressed, bool opaque)
{
    // Rows go up top first for cube faces, as their sampling expects; flat textures keep the GPU's
    // bottom-first order, so uv (0, 0) is the bottom left.
    std::vector<std::uint8_t> rows;
    const std::uint8_t* data = image.rgba.data();
    if (target != GL_TEXTURE_2D) {
        rows.resize(image.rgba.size());
        // Bytes in a row of four-byte pixels. In an image 4 rows high, source row 0 lands in row 3
        // and source row 3 in row 0.
        const size_t row = static_cast<size_t>(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            std::memcpy(&rows[static_cast<size_t>(image.height - 1 - y) * row], &image.rgba[y * row], row);
        data = rows.data();
    }
    if (!compressed) {
        glTexImage2D(target, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        return;
    }
    const size_t count = static_cast<size_t>(image.width) * image.height;
    std::vector<std::uint16_t> packed(count);
    for (size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * 4;
        // Each channel keeps only its top bits. Red 255, green 128, blue 0 packs as 31, 32, 0 into
        // 0xFC00 when opaque; the same colour with alpha 128 packs as 15, 8, 0, 8 into 0xF808.
        packed[i] = opaque ? static_cast<std::uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3))
                           : static_cast<std::uint16_t>(((p[0] >> 4) << 12) | ((p[1] >> 4) << 8) | ((p[2] >> 4) << 4) |
                                                        (p[3] >> 4));
    }
    // Rows of two-byte pixels need not end on a multiple of four. At width 3 a row is 6 bytes, and
    // under the default alignment of 4 GL would expect 8 and read every later row shifted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    if (opaque)
        glTexImage2D(target, 0, GL_RGB565, image.width, image.height, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5,
                     packed.data());
    else
        glTexImage2D(target, 0, GL_RGBA4, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4,
                     packed.data());
    // Back to GL's default, which the four-byte upload above relies on without setting it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

}  // namespace renderer_resources

Renderer::Gpu::Gpu()
{
    glGenVertexArrays(1, &dynamicVao);
    glGenBuffers(1, &dynamicVertices);
    glGenBuffers(1, &dynamicIndices);
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVertices);
    // The index buffer binding is stored in the bound vertex array, so it has to be made while
    // dynamicVao is bound. The vertex buffer is captured by each glVertexAttribPointer call
    // instead.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices);
    // Streamed vertices are position 3, uv 2 and colour 4, at float offsets 0, 3 and 5. There is
    // no normal among them; StreamGeometry supplies a constant one.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(RenderPrograms::Position);
    glVertexAttribPointer(RenderPrograms::Position, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(RenderPrograms::TexCoord);
    glVertexAttribPointer(RenderPrograms::TexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(RenderPrograms::Color);
    glVertexAttribPointer(RenderPrograms::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &emptyVao);

    // Starts at 1 and is held to at least 1, so that the clamp in PrepareScene always has a valid
    // range.
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    maxSamples = std::max(samples, 1);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSide);
    // A picture of more pixels than the largest texture holds is refused from its header, before it is decoded.
    Image::BoundPixelsByDevice(maxTextureSide);
    glGetIntegerv(GL_MAX_CUBE_MAP_TEXTURE_SIZE, &maxCubeSide);
    // Without the extension maxAnisotropy is left as it was, and TextureHandle sets anisotropy
    // only when it is above zero.
    const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (ext && std::string(ext).find("GL_EXT_texture_filter_anisotropic") != std::string::npos)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);

    // The last resort of every texture lookup. At one pixel a side it fits any device limit, which
    // is what ends the recursion in Drawable.
    white = std::make_shared<Texture>(1, 1, glm::vec4(1.0f), false);
    white->SetName("white");
    Image disc(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance of the pixel's centre from the middle of the disc, 0 at the centre and 1 at
            // the rim. Corner pixels come out near 1.37, and the clamp makes them fully
            // transparent.
            const float r = glm::length(glm::vec2(x + 0.5f, y + 0.5f) / 16.0f - 1.0f);
            const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
            // A smoothstep fade, flat at both ends so neither the centre nor the rim shows a
            // crease. At r 0.5 alpha is 0.5; at r 0.75, a is 0.25 and alpha about 0.16.
            disc.Set(x, y, glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    particleDisc = std::make_shared<Texture>(std::move(disc), true);
    particleDisc->SetWrap(WrapMode::Clamp);
    defaultSurface = std::make_shared<Material>(Shaders::Standard);
    defaultSprite = std::make_shared<Material>(Shaders::Sprite);
    defaultParticle = std::make_shared<Material>(Shaders::Particle);
    defaultParticle->SetMainTexture(particleDisc);
    defaultLine = std::make_shared<Material>(Shaders::Line);
}

// Frees every GL object still held, whether or not its owner lives. GL ignores the name 0, so
// entries that never got a texture, depth buffer or target need no test. The context must still be
// current.
Renderer::Gpu::~Gpu()
{
    for (auto& [id, t] : textures)
        glDeleteTextures(1, &t.id);
    for (auto& [id, t] : targets) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    const auto freeMesh = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertexBuffer);
        glDeleteBuffers(1, &m.indexBuffer);
    };
    for (auto& [id, m] : meshes)
        freeMesh(m);
    for (auto& [id, m] : deformed)
        freeMesh(m);
    glDeleteVertexArrays(1, &dynamicVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteBuffers(1, &dynamicVertices);
    glDeleteBuffers(1, &dynamicIndices);
    // Without multisampling this is the same name as resolveFramebuffer; GL ignores the second
    // delete of a name already freed.
    glDeleteFramebuffers(1, &scene.framebuffer);
    glDeleteFramebuffers(1, &scene.resolveFramebuffer);
    glDeleteRenderbuffers(1, &scene.msColor);
    glDeleteRenderbuffers(1, &scene.msDepth);
    glDeleteRenderbuffers(1, &scene.resolveDepth);
    glDeleteTextures(1, &scene.resolveColor);
    glDeleteFramebuffers(1, &scene.depthCopyFramebuffer);
    glDeleteTextures(1, &scene.depthCopy);
    glDeleteFramebuffers(1, &shadow.framebuffer);
    glDeleteTextures(1, &shadow.depth);
    glDeleteFramebuffers(1, &spotShadow.framebuffer);
    glDeleteTextures(1, &spotShadow.depth);
}

// Frees the GL objects of entries whose owner has been destroyed. The owner pointers are weak, so
// the cache itself never keeps a texture or mesh alive. Erasing returns the next iterator, which
// is why the loops advance only when they keep an entry.
void Renderer::Gpu::Sweep()
{
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = targets.begin(); it != targets.end();) {
        if (it->second.owner.expired()) {
            glDeleteFramebuffers(1, &it->second.framebuffer);
            glDeleteTextures(1, &it->second.color);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets.erase(it);
        } else {
            ++it;
        }
    }
    // Generic because the two maps have different keys: a mesh id in one, an instance address in
    // the other.
    const auto sweepMeshes = [](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vertexBuffer);
                glDeleteBuffers(1, &it->second.indexBuffer);
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweepMeshes(meshes);
    sweepMeshes(deformed);
}

// Returns the texture itself when it fits the device, otherwise the fallback, and white when there
// is no other fallback. With a limit of 4096, an 8192 wide texture gives its fallback, and if that
// is too large as well, white.
const std::shared_ptr<Texture>& Renderer::Gpu::Drawable(const std::shared_ptr<Texture>& texture,
                                                        const std::shared_ptr<Texture>& fallback)
{
    const int limit = texture->Shape() == TextureShape::Cube ? maxCubeSide : maxTextureSide;
    if (texture->Width() <= limit && texture->Height() <= limit)
        return texture;
    // Given to the device it would only fail, and draw as nothing; it is told once and drawn as its stand-in.
    GpuTexture& gpu = textures[texture->Id()];
    // The entry may exist only to remember the refusal. It still needs an owner, or the next Sweep
    // would drop it and the error would be logged again.
    gpu.owner = texture;
    // Logged once for each version of the texture, so a picture drawn every frame does not flood
    // the log, while a changed one that is still too large is reported again.
    if (gpu.refusedVersion != texture->Version()) {
        gpu.refusedVersion = texture->Version();
        Log::Error("render",
                   "The texture '{}' is {} by {} pixels, larger than the {} a side that this device takes; "
                   "it is drawn as {}",
                   texture->Name(), texture->Width(), texture->Height(), limit,
                   fallback && fallback != texture ? "its fallback" : "white");
    }
    // Counts every refused lookup, unlike the log line above.
    if (stats != nullptr)
        ++stats->texturesRefused;
    // The second call gets no fallback, so it can only end in its own texture or in white. The
    // reference returned therefore never points at the temporary made from nullptr.
    return Drawable(fallback && fallback != texture ? fallback : white, nullptr);
}

// Returns the GL name to sample, uploading pixels or refreshing sampler settings only where they
// are out of date. It makes no size check; BindTexture runs Drawable first for that.
std::uint32_t Renderer::Gpu::TextureHandle(const std::shared_ptr<Texture>& given,
                                           const std::shared_ptr<Texture>& fallback)
{
    const std::shared_ptr<Texture>& texture = given ? given : (fallback ? fallback : white);
    // A render texture has no pixels to upload: its picture is the colour attachment of its own
    // target, which is built here if it does not exist yet.
    if (dynamic_cast<RenderTexture*>(texture.get()))
        return TargetFor(std::static_pointer_cast<RenderTexture>(texture)).color;
    GpuTexture& gpu = textures[texture->Id()];
    const GLenum kind = texture->Shape() == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    // Two versions are compared because quality settings affect the sampler parameters too. A
    // change of settings alone redoes the parameters below without sending the pixels again.
    if (gpu.id != 0 && gpu.version == texture->Version() && gpu.settingsVersion == settings->Version())
        return gpu.id;
    // Has to be worked out before a name is generated, since afterwards the id is no longer 0 and
    // a new texture would look uploaded.
    const bool upload = gpu.id == 0 || gpu.version != texture->Version();
    if (gpu.id == 0)
        glGenTextures(1, &gpu.id);
    gpu.owner = texture;
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(kind, gpu.id);
    if (upload) {
        const bool compressed = texture->IsCompressed();
        // Decided for the whole texture, not for each face, so all six sides of a cube get the
        // same format, as GL demands of a complete cube map.
        const bool opaque = compressed && texture->IsOpaque();
        if (kind == GL_TEXTURE_2D) {
            renderer_resources::UploadFace(GL_TEXTURE_2D, texture->Face(0), compressed, opaque);
        } else {
            // The six face targets are consecutive values starting at positive X, so face 3 is
            // negative Y.
            for (int face = 0; face < 6; ++face)
                renderer_resources::UploadFace(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, texture->Face(face), compressed,
                                               opaque);
        }
        // Only after all faces are in place: GL refuses to build mipmaps for a cube map whose
        // faces are not all defined.
        if (texture->HasMipmaps())
            glGenerateMipmap(kind);
    }
    const bool mips = texture->HasMipmaps();
    GLint minFilter = GL_NEAREST, magFilter = GL_NEAREST;
    if (texture->Filter() != FilterMode::Point) {
        magFilter = GL_LINEAR;
        // A mipmap filter on a texture without mipmaps would make it incomplete and unusable for
        // sampling, so trilinear drops to plain linear there.
        minFilter = !mips                                        ? GL_LINEAR
                    : texture->Filter() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR
                                                                 : GL_LINEAR_MIPMAP_NEAREST;
    } else if (mips) {
        minFilter = GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(kind, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(kind, GL_TEXTURE_MAG_FILTER, magFilter);
    glTexParameteri(kind, GL_TEXTURE_WRAP_S, renderer_resources::WrapOf(texture->Wrap()));
    glTexParameteri(kind, GL_TEXTURE_WRAP_T, renderer_resources::WrapOf(texture->Wrap()));
    if (kind == GL_TEXTURE_CUBE_MAP)
        glTexParameteri(kind, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    if (mips) {
        const int largest = std::max(texture->Width(), texture->Height());
        // A 300 by 200 picture has floor(8.23) + 1 = 9 levels, numbered 0 to 8. A mip limit of 10
        // is held to 8, so the base level always names one that exists.
        const int levels = static_cast<int>(std::floor(std::log2(static_cast<float>(largest)))) + 1;
        glTexParameteri(kind, GL_TEXTURE_BASE_LEVEL, std::clamp(settings->TextureMipLimit(), 0, levels - 1));
    }
    // Anisotropy only refines mipmapped, filtered lookups; on point-sampled pictures it would blur them.
    if (maxAnisotropy > 0.0f && mips && texture->Filter() != FilterMode::Point) {
        // For a texture level of 4 on a device that allows 16, setting 0 gives 1, setting 1 gives
        // 4 and setting 2 gives 9. The value 1 is written as well, since it has to undo a higher
        // one from earlier settings.
        float aniso = 1.0f;
        if (settings->AnisotropicFiltering() == 1)
            aniso = static_cast<float>(std::max(texture->AnisoLevel(), 1));
        else if (settings->AnisotropicFiltering() >= 2)
            aniso = std::max(static_cast<float>(texture->AnisoLevel()), 9.0f);
        glTexParameterf(kind, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(aniso, maxAnisotropy));
    }
    gpu.version = texture->Version();
    gpu.settingsVersion = settings->Version();
    return gpu.id;
}

// Puts a texture on a sampler unit, with the fallback and then white standing in for a null one,
// and again for one too large for the device.
void Renderer::Gpu::BindTexture(const std::shared_ptr<Texture>& texture, int unit,
                                const std::shared_ptr<Texture>& fallback)
{
    const std::shared_ptr<Texture>& chosen = Drawable(texture ? texture : (fallback ? fallback : white), fallback);
    // Comes before the unit is selected, because TextureHandle may switch to unit 7 while it
    // uploads.
    const GLuint id = TextureHandle(chosen, white);
    glActiveTexture(GL_TEXTURE0 + unit);
    // The bind target follows the texture actually chosen, which may differ in shape from the one
    // asked for.
    glBindTexture(chosen->Shape() == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D, id);
}

// Finds or builds the framebuffer behind a render texture. Size alone decides whether the existing
// one is kept; a new size gives the same GL names new storage, so names held elsewhere stay good
// but the old picture is lost. A build leaves this framebuffer bound, while the early return
// changes no binding.
GpuTarget& Renderer::Gpu::TargetFor(const std::shared_ptr<RenderTexture>& texture)
{
    GpuTarget& t = targets[texture->Id()];
    const glm::ivec2 size(texture->Width(), texture->Height());
    if (t.framebuffer != 0 && t.size == size)
        return t;
    if (t.framebuffer == 0) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenTextures(1, &t.color);
        if (texture->HasDepth())
            glGenRenderbuffers(1, &t.depth);
    }
    t.owner = texture;
    t.size = size;
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // GL's default minifying filter expects mipmaps, and this texture has none, so it must be set
    // for the texture to be sampled at all.
    const GLint filter = texture->Filter() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, renderer_resources::WrapOf(texture->Wrap()));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, renderer_resources::WrapOf(texture->Wrap()));
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    // The depth name is 0 for a texture made without depth, and the target then has colour only.
    if (t.depth) {
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("a render texture target is incomplete");
    // Fresh storage has undefined contents, so a texture sampled before anything is drawn into it
    // reads as transparent black.
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | (t.depth ? GL_DEPTH_BUFFER_BIT : 0));
    t.version = texture->Version();
    return t;
}

namespace renderer_resources {

// Interleaves a mesh into one vertex buffer and joins its submeshes into one index buffer.
// Positions and normals come in separately so that deformed ones can be combined with the mesh's
// own uvs, colours, bones and triangles. The number of positions sets the vertex count.
void Fill(GpuMesh& gpu, const Mesh& mesh, const std::vector<glm::vec3>& positions,
          const std::vector<glm::vec3>& normals)
{
    const size_t count = positions.size();
    std::vector<float> data(count * FloatsPerVertex);
    const auto& uvs = mesh.Uvs();
    const auto& colors = mesh.Colors();
    const auto& joints = mesh.BoneIndices();
    const auto& weights = mesh.BoneWeights();
    for (size_t i = 0; i < count; ++i) {
        float* v = &data[i * FloatsPerVertex];
        // Any list may be shorter than the positions or empty. Missing entries become an upward
        // normal, uv (0, 0), white, and full weight on joint 0, so the weights still add up to 1.
        const glm::vec3 n = i < normals.size() ? normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        const glm::vec4 c = i < colors.size() ? colors[i] : glm::vec4(1.0f);
        const glm::vec4 j = i < joints.size() ? glm::vec4(joints[i]) : glm::vec4(0.0f);
        const glm::vec4 w = i < weights.size() ? weights[i] : glm::vec4(1, 0, 0, 0);
        const float all[FloatsPerVertex] = {positions[i].x,
                                            positions[i].y,
                                            positions[i].z,
                                            n.x,
                                            n.y,
                                            n.z,
                                            uv.x,
                                            uv.y,
                                            c.x,
                                            c.y,
                                            c.z,
                                            c.w,
                                            j.x,
                                            j.y,
                                            j.z,
                                            j.w,
                                            w.x,
                                            w.y,
                                            w.z,
                                            w.w};
        std::memcpy(v, all, sizeof all);
    }
    std::vector<std::uint32_t> indices;
    gpu.ranges.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& tri = mesh.Triangles(s);
        // Start and count in indices, not bytes. Submeshes of 6 and 3 indices give (0, 6) and (6,
        // 3); the start must be read before the insert below moves the end.
        gpu.ranges.emplace_back(static_cast<std::uint32_t>(indices.size()), static_cast<std::uint32_t>(tri.size()));
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    // Names are made once. A later fill replaces the buffers' contents and keeps the names.
    if (gpu.vao == 0) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    // The order must match the array filled above, as each offset is the sum of the sizes before
    // it: 0, 3, 6, 8, 12 and 16 floats.
    const std::pair<GLuint, int> layout[] = {{RenderPrograms::Position, 3}, {RenderPrograms::Normal, 3},
                                             {RenderPrograms::TexCoord, 2}, {RenderPrograms::Color, 4},
                                             {RenderPrograms::Joints, 4},   {RenderPrograms::Weights, 4}};
    size_t offset = 0;
    for (const auto& [slot, size] : layout) {
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(size);
    }
    // Unbound so that a later index buffer binding does not end up stored in this mesh's vertex
    // array.
    glBindVertexArray(0);
}

}  // namespace renderer_resources

// The undeformed mesh, shared by all who draw it and refilled only when its version changes.
GpuMesh& Renderer::Gpu::MeshFor(const std::shared_ptr<Mesh>& mesh)
{
    GpuMesh& gpu = meshes[mesh->Id()];
    if (gpu.vao != 0 && gpu.version == mesh->Version())
        return gpu;
    gpu.owner = mesh;
    renderer_resources::Fill(gpu, *mesh, mesh->Vertices(), mesh->Normals());
    gpu.version = mesh->Version();
    return gpu;
}

// A separate copy for one instance, with its blend shapes applied on the CPU. It is refilled when
// either the mesh or the instance's weights change, so an instance whose weights stand still costs
// nothing more.
GpuMesh& Renderer::Gpu::DeformedMeshFor(const std::shared_ptr<MeshInstance>& instance)
{
    GpuMesh& gpu = deformed[instance.get()];
    const Mesh& mesh = *instance->mesh;
    // The key is an address, which a new instance can take over after an old one is destroyed and
    // before Sweep runs. The expired owner gives that away, and the entry is filled anew.
    if (gpu.vao != 0 && gpu.version == mesh.Version() && gpu.weightsVersion == instance->WeightsVersion() &&
        !gpu.owner.expired())
        return gpu;
    gpu.owner = instance;
    std::vector<glm::vec3> positions, normals;
    mesh.Deform(instance->BlendShapeWeights(), positions, normals);
    renderer_resources::Fill(gpu, mesh, positions, normals);
    gpu.version = mesh.Version();
    gpu.weightsVersion = instance->WeightsVersion();
    return gpu;
}

// Sizes the scene's targets: a single-sampled one whose colour can be sampled, a depth copy, and a
// multisampled one when asked for. A rebuild ends with scene.framebuffer bound; the early return
// binds nothing.
void Renderer::Gpu::PrepareScene(glm::ivec2 size, int samples)
{
    // One sample is the same as none and is stored as 0. With a device maximum of 4, a request for
    // 8 becomes 4 and a request for 1 becomes 0. This comes before the comparison below, which
    // would otherwise rebuild on every call.
    samples = std::clamp(samples, 1, maxSamples);
    if (samples < 2)
        samples = 0;
    if (scene.resolveFramebuffer != 0 && scene.size == size && scene.samples == samples)
        return;
    if (scene.resolveFramebuffer == 0) {
        glGenFramebuffers(1, &scene.resolveFramebuffer);
        glGenTextures(1, &scene.resolveColor);
        glGenRenderbuffers(1, &scene.resolveDepth);
    }
    scene.size = size;
    scene.samples = samples;
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, scene.resolveColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, scene.resolveDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.resolveFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene.resolveColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene.resolveDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("the scene target is incomplete");
    if (scene.depthCopyFramebuffer == 0) {
        glGenFramebuffers(1, &scene.depthCopyFramebuffer);
        glGenTextures(1, &scene.depthCopy);
    }
    glBindTexture(GL_TEXTURE_2D, scene.depthCopy);
    // The same format as the scene's depth buffers, because GL copies depth between framebuffers
    // only when their formats match.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, size.x, size.y, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                 nullptr);
    // GL ES does not filter plain depth values, so anything but nearest would leave this texture
    // unusable for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.depthCopyFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, scene.depthCopy, 0);
    // There is no colour attachment here, so drawing and reading colour are turned off. The
    // setting belongs to this framebuffer and does not affect the others.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("the scene depth copy is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, scene.resolveFramebuffer);
    if (samples == 0) {
        // Without multisampling the scene is drawn straight into the resolve target, and both
        // fields hold the same name.
        scene.framebuffer = scene.resolveFramebuffer;
        return;
    }
    // A name equal to resolveFramebuffer is left from a single-sampled setup. Attaching the
    // multisampled buffers to it would push out the resolve target's own, so a separate
    // framebuffer is made.
    if (scene.framebuffer == 0 || scene.framebuffer == scene.resolveFramebuffer) {
        glGenFramebuffers(1, &scene.framebuffer);
        glGenRenderbuffers(1, &scene.msColor);
        glGenRenderbuffers(1, &scene.msDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, scene.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, scene.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, scene.msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("the multisampled scene target is incomplete");
}

// Takes a snapshot of the scene's depth that shaders can sample; the original sits in a
// renderbuffer, which they cannot read. Whatever is drawn afterwards is missing from it until the
// next call. PrepareScene must have run first, and the scene framebuffer is bound again at the
// end.
void Renderer::Gpu::CopySceneDepth()
{
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene.depthCopyFramebuffer);
    // Equal rectangles and nearest filtering are required: GL allows no scaling when it resolves a
    // multisampled source and no linear filter for depth or stencil.
    glBlitFramebuffer(0, 0, scene.size.x, scene.size.y, 0, 0, scene.size.x, scene.size.y,
                      GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, scene.framebuffer);
}

// Builds a square depth-only target, kept as it is while the size stays the same.
void Renderer::Gpu::PrepareShadowMap(int size)
{
    if (shadow.framebuffer != 0 && shadow.size == size)
        return;
    if (shadow.framebuffer == 0) {
        glGenFramebuffers(1, &shadow.framebuffer);
        glGenTextures(1, &shadow.depth);
    }
    shadow.size = size;
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, shadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Lookups compare a reference depth with the stored one and return the result: 0.4 against a
    // stored 0.5 passes as 1, 0.6 gives 0. Comparison is also what permits the linear filter on a
    // depth texture, which blends neighbouring results into a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow.depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("the shadow map target is incomplete");
}

// As PrepareShadowMap, but with room for MaxLights square tiles in one row. A tile of 512 gives a
// texture 512 high and 512 times MaxLights wide.
void Renderer::Gpu::PrepareSpotShadowMap(int tile)
{
    if (spotShadow.framebuffer != 0 && spotShadow.tile == tile)
        return;
    if (spotShadow.framebuffer == 0) {
        glGenFramebuffers(1, &spotShadow.framebuffer);
        glGenTextures(1, &spotShadow.depth);
    }
    spotShadow.tile = tile;
    glActiveTexture(GL_TEXTURE7);
    glBindTexture(GL_TEXTURE_2D, spotShadow.depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, tile * SpotShadowMap::MaxLights, tile, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping works at the border of the whole row, not between tiles, so a lookup has to stay
    // within its own tile by its coordinates.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, spotShadow.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, spotShadow.depth, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw GraphicsError("the spot light shadow map is incomplete");
}

// Replaces the contents of the shared dynamic buffers and leaves dynamicVao bound for the draw
// that follows. That draw has to be issued before the next call, which overwrites the data.
// Vertices hold 9 floats each in the layout set up by the constructor, and indices are 32 bits
// wide.
void Renderer::Gpu::StreamGeometry(const std::vector<float>& vertices, const std::vector<std::uint32_t>& indices)
{
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    // The dynamic layout has no normal array, so shaders read this constant for every vertex. It
    // is state of the context, not of the vertex array, and is therefore set again on each call.
    glVertexAttrib3f(RenderPrograms::Normal, 0.0f, 0.0f, -1.0f);
}

}  // namespace Engine
