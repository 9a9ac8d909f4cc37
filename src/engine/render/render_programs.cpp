/*
 * Builds the renderer's GLSL ES programs on demand and keeps them for reuse. Library::Get maps a
 * kind and a set of feature bits to a program: Header turns the bits into defines, these go in
 * front of the kind's vertex and fragment text, and CompileAndLink makes a program of both or
 * throws GraphicsError. Program then remembers each uniform location it has looked up. A current
 * GL context is needed throughout, also when the Library is destroyed.
 */
#include "engine/render/render_programs.h"

#include "engine/render/render_error.h"

#include <GLES3/gl3.h>
#include <fmt/core.h>
#include <vector>

namespace Engine::RenderPrograms {

namespace render_programs {

// Each bone is sent as the three upper rows of its matrix, which saves a vec4 per bone; Bone turns
// them back into columns, so bone 2 reads u_bones[6] to u_bones[8]. Skinned vertices skip u_model
// and u_normalMatrix, so the bone matrices must lead all the way to world space, and the weights
// must add up to 1 for v_worldPos to be right. u_mainTexST scales the uv by xy, then shifts it by
// zw.
const char* const SurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProj;
uniform vec4 u_mainTexST;
#ifdef SKINNED
uniform vec4 u_bones[MAX_BONES * 3];
mat4 Bone(float index)
{
    int i = int(index) * 3;
    vec4 r0 = u_bones[i], r1 = u_bones[i + 1], r2 = u_bones[i + 2];
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0), vec4(r0.z, r1.z, r2.z, 0.0),
                vec4(r0.w, r1.w, r2.w, 1.0));
}
#endif
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main()
{
#ifdef SKINNED
    mat4 skin = Bone(a_joints.x) * a_weights.x + Bone(a_joints.y) * a_weights.y + Bone(a_joints.z) * a_weights.z +
                Bone(a_joints.w) * a_weights.w;
    vec4 world = skin * vec4(a_position, 1.0);
    v_normal = mat3(skin) * a_normal;
#else
    vec4 world = u_model * vec4(a_position, 1.0);
    v_normal = u_normalMatrix * a_normal;
#endif
    v_worldPos = world.xyz;
    v_uv = a_uv * u_mainTexST.xy + u_mainTexST.zw;
    v_color = a_color;
    gl_Position = u_viewProj * world;
}
)";

// Unless UNLIT, ambient, sun and up to MAX_LIGHTS lights colour the base; rim, emission and fog
// follow in that order. A light fades by the square of 1 - d*d/(r*r): 0.5625 at half its range, 0
// at the range. u_lightDir.w above 0.5 marks a spot. Both shadow tests count points outside their
// tile as lit, and inset the tile so that filtering stays off its neighbours. With two cascades
// ending at 10 and 40, depth 25 uses cascade 1 and depth 50 gets no shadow. u_fogParams.x picks
// linear, exponential or squared exponential fog.
const char* const SurfaceFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform vec3 u_sunDir;
uniform vec3 u_sunColor;
uniform float u_glossiness;
uniform int u_lightCount;
uniform vec4 u_lightPos[MAX_LIGHTS];
uniform vec4 u_lightColor[MAX_LIGHTS];
uniform vec4 u_lightDir[MAX_LIGHTS];
uniform vec2 u_lightCone[MAX_LIGHTS];
uniform vec4 u_fogColor;
uniform vec4 u_fogParams;
uniform float u_cutoff;
uniform vec3 u_emission;
uniform vec4 u_rimColor;
uniform float u_rimPower;
uniform sampler2D u_reflectionTex;
uniform vec2 u_reflectionOffset;
uniform mat4 u_view;
#ifdef SPOT_SHADOWS
uniform highp sampler2DShadow u_spotShadowMap;
uniform mat4 u_spotShadowMatrix[2];
uniform vec4 u_spotShadowTile[2];
uniform vec4 u_lightShadow;
uniform vec2 u_spotShadowTexel;
float SpotShadow(int index, vec3 n, float dist)
{
    vec4 s = u_spotShadowMatrix[index] * vec4(v_worldPos + n * (0.02 + dist * 0.01), 1.0);
    if (s.w <= 0.0)
        return 1.0;
    vec3 p = s.xyz / s.w;
    p.z -= 0.0005;
    vec4 tile = u_spotShadowTile[index] + vec4(u_spotShadowTexel, -u_spotShadowTexel);
    if (p.x <= tile.x || p.x >= tile.z || p.y <= tile.y || p.y >= tile.w || p.z >= 1.0)
        return 1.0;
    return texture(u_spotShadowMap, p);
}
#endif
#ifdef SOFT_PARTICLES
uniform highp sampler2D u_sceneDepth;
uniform vec4 u_depthParams;
uniform vec2 u_targetSize;
float LinearDepth(float d)
{
    float n = u_depthParams.x, f = u_depthParams.y;
    if (u_depthParams.z > 0.5)
        return n + d * (f - n);
    float z = d * 2.0 - 1.0;
    return 2.0 * n * f / (f + n - z * (f - n));
}
#endif
#ifdef SHADOWS
uniform highp sampler2DShadow u_shadowMap;
uniform mat4 u_shadowMatrix[4];
uniform vec4 u_shadowTile[4];
uniform vec2 u_shadowBias[4];
uniform float u_cascadeEnd[4];
uniform int u_cascadeCount;
uniform vec3 u_cameraForward;
uniform float u_shadowStrength;
uniform float u_shadowTexel;
float Shadow(vec3 n)
{
    float depth = dot(v_worldPos - u_cameraPos, u_cameraForward);
    int c = 0;
    for (int i = 0; i < 4; ++i)
        if (i < u_cascadeCount && depth > u_cascadeEnd[i])
            c = i + 1;
    if (c >= u_cascadeCount)
        return 1.0;
    // Pushed out along the normal and towards the light, so that lit surfaces do not shadow themselves.
    vec4 s = u_shadowMatrix[c] * vec4(v_worldPos + n * u_shadowBias[c].x, 1.0);
    vec3 p = s.xyz / s.w;
    p.z -= u_shadowBias[c].y;
    vec4 tile = u_shadowTile[c] + vec4(2.0, 2.0, -2.0, -2.0) * u_shadowTexel;
    if (p.x <= tile.x || p.x >= tile.z || p.y <= tile.y || p.y >= tile.w || p.z >= 1.0)
        return 1.0;
#ifdef SOFT_SHADOWS
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(u_shadowMap, vec3(clamp(p.xy + vec2(x, y) * u_shadowTexel * 1.5, tile.xy, tile.zw), p.z));
    float lit = sum / 9.0;
#else
    float lit = texture(u_shadowMap, p);
#endif
    return mix(1.0, lit, u_shadowStrength);
}
#endif
out vec4 o_color;
void main()
{
    vec4 base = texture(u_mainTex, v_uv) * u_color;
#ifdef VERTEX_COLOR
    base *= v_color;
#endif
#ifdef SOFT_PARTICLES
    float behind = LinearDepth(texture(u_sceneDepth, gl_FragCoord.xy / u_targetSize).r);
    base.a *= clamp((behind - LinearDepth(gl_FragCoord.z)) * u_depthParams.w, 0.0, 1.0);
#endif
#ifdef ALPHA_TEST
    if (base.a < u_cutoff)
        discard;
#endif
    vec3 color;
#ifdef UNLIT
    color = base.rgb;
#else
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing)
        n = -n;
    vec3 v = normalize(u_cameraPos - v_worldPos);
    float shininess = exp2(10.0 * u_glossiness + 1.0);
    float sunLambert = max(dot(n, -u_sunDir), 0.0);
    float sunShine = pow(max(dot(n, normalize(v - u_sunDir)), 0.0), shininess) * u_glossiness * step(1e-5, sunLambert);
#ifdef SHADOWS
    float shadow = Shadow(n);
#else
    float shadow = 1.0;
#endif
    vec3 light = u_ambient + u_sunColor * (sunLambert * shadow);
    vec3 specular = u_sunColor * (sunShine * shadow);
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= u_lightCount)
            break;
        vec3 toLight = u_lightPos[i].xyz - v_worldPos;
        float dist = length(toLight);
        vec3 l = toLight / max(dist, 1e-4);
        float range = u_lightPos[i].w;
        float fade = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
        fade *= fade;
        if (u_lightDir[i].w > 0.5) {
            float c = dot(-l, u_lightDir[i].xyz);
            fade *= smoothstep(u_lightCone[i].x, u_lightCone[i].y, c);
#ifdef SPOT_SHADOWS
            int slot = int(u_lightShadow[i]);
            if (slot >= 0 && fade > 0.0)
                fade *= SpotShadow(slot, n, dist);
#endif
        }
        float lambert = max(dot(n, l), 0.0);
        light += u_lightColor[i].rgb * (lambert * fade);
        specular += u_lightColor[i].rgb * (pow(max(dot(n, normalize(v + l)), 0.0), shininess) * u_glossiness * fade *
                                       step(1e-5, lambert));
    }
    color = base.rgb * light + specular;
#ifdef RIM
    float rim = pow(1.0 - clamp(dot(n, v), 0.0, 1.0), max(u_rimPower, 0.01));
    vec2 matcap = (mat3(u_view) * n).xy * 0.5 + 0.5;
    vec3 reflection = texture(u_reflectionTex, matcap + u_reflectionOffset).rgb;
    color += u_rimColor.rgb * u_rimColor.a * rim * reflection;
#endif
#endif
#ifdef EMISSION
    color += u_emission;
#endif
#ifdef FOG
    float d = length(v_worldPos - u_cameraPos);
    float f;
    if (u_fogParams.x < 0.5)
        f = clamp((u_fogParams.w - d) / max(u_fogParams.w - u_fogParams.z, 1e-4), 0.0, 1.0);
    else if (u_fogParams.x < 1.5)
        f = exp(-u_fogParams.y * d);
    else
        f = exp(-(u_fogParams.y * d) * (u_fogParams.y * d));
    color = mix(u_fogColor.rgb, color, f);
#endif
    o_color = vec4(color, base.a);
}
)";

// Computes the same position as SurfaceVertex and uses the same attribute locations, so the same
// vertex arrays serve both. A change to the skinning there must be repeated here, or the depth
// drawn would no longer fit the surface.
const char* const DepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_joints;
layout(location = 5) in vec4 a_weights;
uniform mat4 u_model;
uniform mat4 u_viewProj;
#ifdef SKINNED
uniform vec4 u_bones[MAX_BONES * 3];
mat4 Bone(float index)
{
    int i = int(index) * 3;
    vec4 r0 = u_bones[i], r1 = u_bones[i + 1], r2 = u_bones[i + 2];
    return mat4(vec4(r0.x, r1.x, r2.x, 0.0), vec4(r0.y, r1.y, r2.y, 0.0), vec4(r0.z, r1.z, r2.z, 0.0),
                vec4(r0.w, r1.w, r2.w, 1.0));
}
#endif
void main()
{
#ifdef SKINNED
    mat4 skin = Bone(a_joints.x) * a_weights.x + Bone(a_joints.y) * a_weights.y + Bone(a_joints.z) * a_weights.z +
                Bone(a_joints.w) * a_weights.w;
    gl_Position = u_viewProj * (skin * vec4(a_position, 1.0));
#else
    gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0));
#endif
}
)";

// The colour is a constant, as the depth comes from rasterising. Nothing is discarded, so
// ALPHA_TEST has no effect on this kind.
const char* const DepthFragment = R"(
out vec4 o_color;
void main() { o_color = vec4(1.0); }
)";

// Makes one triangle from gl_VertexID without any vertex attributes, so it is drawn with three
// vertices. Ids 0, 1 and 2 give uv (0,0), (2,0) and (0,2), and clip corners (-1,-1), (3,-1) and
// (-1,3), which cover the whole view. With z equal to w it lies on the far plane, so against depth
// cleared to 1 a depth test must let equal values pass.
const char* const FullScreenVertex = R"(
out vec2 v_uv;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Gets the view direction by taking the pixel's near and far points back to world space and
// subtracting them, which holds for orthographic projections too. With CUBEMAPS u_transition fades
// from u_sky1 to u_sky2; otherwise a gradient follows the direction's height. Its square root
// makes the colour change fastest at the horizon: height 0.25 is already half way to the sky
// colour.
const char* const SkyFragment = R"(
in vec2 v_uv;
uniform mat4 u_inverseViewProj;
uniform vec4 u_tint;
uniform float u_exposure;
uniform float u_transition;
uniform vec4 u_skyColor;
uniform vec4 u_horizonColor;
uniform vec4 u_groundColor;
#ifdef CUBEMAPS
uniform samplerCube u_sky1;
uniform samplerCube u_sky2;
#endif
out vec4 o_color;
void main()
{
    vec4 nearPoint = u_inverseViewProj * vec4(v_uv * 2.0 - 1.0, -1.0, 1.0);
    vec4 farPoint = u_inverseViewProj * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
#ifdef CUBEMAPS
    vec3 c = mix(texture(u_sky1, dir).rgb, texture(u_sky2, dir).rgb, clamp(u_transition, 0.0, 1.0));
#else
    float h = dir.y;
    vec3 c = h >= 0.0 ? mix(u_horizonColor.rgb, u_skyColor.rgb, sqrt(h)) : mix(u_horizonColor.rgb, u_groundColor.rgb, sqrt(-h));
#endif
    o_color = vec4(c * u_tint.rgb * u_exposure, 1.0);
}
)";

// Order matters: exposure, contrast around 0.5, saturation, filter, overlay and last the vignette,
// which therefore covers the overlay too. Exposure, contrast and saturation are factors here, with
// 1 for no change, whereas in PostLook 0 means no change. Distance from the vignette's centre is
// scaled so that a corner is at 1 for a centre of 0.5, 0.5. With u_vignette.z 0.4 and w 0.2, the
// vignette sets in at 0.4 and reaches its greatest mix, 0.8, at about 0.8. The added 1e-3 keeps
// the two smoothstep edges apart when w is 0.
const char* const PostFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
uniform sampler2D u_overlay;
uniform float u_exposure;
uniform float u_contrast;
uniform float u_saturation;
uniform vec4 u_filter;
uniform vec4 u_vignetteColor;
uniform vec4 u_vignette;
uniform vec4 u_overlayColor;
uniform vec4 u_overlayParams;
out vec4 o_color;
void main()
{
    vec3 c = texture(u_scene, v_uv).rgb * u_exposure;
    c = (c - 0.5) * u_contrast + 0.5;
    float lum = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(lum), c, u_saturation) * u_filter.rgb;
    if (u_overlayParams.x > 0.0) {
        vec4 o = texture(u_overlay, v_uv + u_overlayParams.yz) * u_overlayColor;
        c = mix(c, o.rgb, clamp(u_overlayParams.x * o.a, 0.0, 1.0));
    }
    if (u_vignette.z > 0.0) {
        float r = length(v_uv - u_vignette.xy) * 1.41421356;
        float start = 1.0 - u_vignette.z;
        float amount = smoothstep(start - u_vignette.w, start + u_vignette.w + 1e-3, r) * min(u_vignette.z * 2.0, 1.0);
        c = mix(c, u_vignetteColor.rgb, amount);
    }
    o_color = vec4(max(c, vec3(0.0)), 1.0);
}
)";

// Alpha is written as 1 whatever the source holds.
const char* const BlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_scene;
out vec4 o_color;
void main() { o_color = vec4(texture(u_scene, v_uv).rgb, 1.0); }
)";

// The caller owns the returned shader and must delete it; on failure it is deleted here before the
// throw.
GLuint Compile(GLenum stage, const std::string& source)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Holds at least one zeroed char, so log.data() is a terminated string even when the
        // driver reports an empty log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw GraphicsError(fmt::format("shader does not compile: {}", log.data()));
    }
    return shader;
}

// GLSL ES wants the version line at the very start of the source, so this text goes before the
// shader's own. The array limits come from the C++ constants, which keeps the uniform arrays in
// step with them.
std::string Header(std::uint32_t features)
{
    std::string h = fmt::format(
        "#version 300 es\nprecision highp float;\nprecision highp int;\n"
        "#define MAX_BONES {}\n#define MAX_LIGHTS {}\n",
        MaxBones, MaxLights);
    // Each name must match the #ifdef in the shader text exactly; a misspelt one leaves the
    // feature off without an error. A bit with no entry here would change the key in Library::Get
    // but not the program.
    const std::pair<std::uint32_t, const char*> names[] = {{Skinned, "SKINNED"},
                                                           {Unlit, "UNLIT"},
                                                           {ShadowsOn, "SHADOWS"},
                                                           {SoftShadows, "SOFT_SHADOWS"},
                                                           {AlphaTest, "ALPHA_TEST"},
                                                           {Emission, "EMISSION"},
                                                           {Rim, "RIM"},
                                                           {VertexColor, "VERTEX_COLOR"},
                                                           {FogOn, "FOG"},
                                                           {Cubemaps, "CUBEMAPS"},
                                                           {SoftParticles, "SOFT_PARTICLES"},
                                                           {SpotShadows, "SPOT_SHADOWS"}};
    for (const auto& [bit, name] : names)
        if (features & bit)
            h += fmt::format("#define {}\n", name);
    return h;
}

}  // namespace render_programs

// Asks GL once per name and then answers from the map. A result of -1, for a uniform the program
// does not use, is remembered as well; GL ignores writes to that location.
int Program::Location(const char* name)
{
    auto it = _locations.find(std::string_view(name));
    if (it != _locations.end())
        return it->second;
    const int location = glGetUniformLocation(_id, name);
    _locations.emplace(name, location);
    return location;
}

// The caller owns the returned program. Each way out by exception first deletes the GL objects
// made so far.
std::uint32_t CompileAndLink(const std::string& vertex, const std::string& fragment)
{
    const GLuint vs = render_programs::Compile(GL_VERTEX_SHADER, vertex);
    GLuint fs = 0;
    // Without the catch, a fragment shader that fails to compile would leak the finished vertex
    // shader.
    try {
        fs = render_programs::Compile(GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // GL keeps attached shaders until their program goes, so they can be given up now, and the
    // failure path below has only the program to delete.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Zeroed, so it reads as an empty string if GL writes nothing; longer logs are cut to fit.
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        glDeleteProgram(id);
        throw GraphicsError(fmt::format("shader does not link: {}", log));
    }
    return id;
}

// References handed out by Get end here, and the context that holds the programs must still be
// current.
Library::~Library()
{
    for (auto& [key, program] : _programs)
        glDeleteProgram(program->Id());
}

// The first request for a combination compiles, which is slow, and leaves the new program in use;
// a later one only returns it without binding, so callers must call glUseProgram themselves. The
// reference stays good as the map grows, since the map holds pointers. If compiling throws,
// nothing is stored and the next request tries again.
Program& Library::Get(Kind kind, std::uint32_t features)
{
    // The kind fills the upper 32 bits and the features the lower, so the two cannot overlap: kind
    // value 2 with features 5 gives 0x200000005.
    const std::uint64_t key = (static_cast<std::uint64_t>(kind) << 32) | features;
    if (auto it = _programs.find(key); it != _programs.end())
        return *it->second;
    // Defaults shared by the kinds that fill the view; Sky and Post replace only the fragment
    // text, and Blit keeps both.
    const char* vertex = render_programs::FullScreenVertex;
    const char* fragment = render_programs::BlitFragment;
    switch (kind) {
        case Surface:
            vertex = render_programs::SurfaceVertex;
            fragment = render_programs::SurfaceFragment;
            break;
        case Depth:
            vertex = render_programs::DepthVertex;
            fragment = render_programs::DepthFragment;
            break;
        case Sky:
            fragment = render_programs::SkyFragment;
            break;
        case Post:
            fragment = render_programs::PostFragment;
            break;
        case Blit:
            break;
    }
    const std::string header = render_programs::Header(features);
    // Both stages get the same header, so they agree on defines and array sizes.
    const GLuint id = CompileAndLink(header + vertex, header + fragment);
    auto program = std::make_unique<Program>(id);
    // glUniform1i writes to the program in use, so the new one must be bound before its units are
    // set.
    glUseProgram(id);
    // Sampler units are fixed per name.
    const std::pair<const char*, int> units[] = {{"u_mainTex", 0}, {"u_shadowMap", 1},  {"u_reflectionTex", 2},
                                                 {"u_sky1", 3},    {"u_sky2", 4},       {"u_scene", 0},
                                                 {"u_overlay", 1}, {"u_sceneDepth", 5}, {"u_spotShadowMap", 6}};
    // Units are stored in the program, so setting them once is enough. Samplers that a variant
    // lacks give -1 and are skipped. Names sharing a unit, such as u_shadowMap and u_overlay on 1,
    // do not occur in the same shader; two samplers of different types on one unit would make
    // draws fail.
    for (const auto& [name, unit] : units)
        if (const int location = program->Location(name); location >= 0)
            glUniform1i(location, unit);
    return *_programs.emplace(key, std::move(program)).first->second;
}

}  // namespace Engine::RenderPrograms
