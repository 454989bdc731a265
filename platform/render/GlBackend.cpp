/*
 * Draws a FrameData with OpenGL: opaque batches first, then transparent ones, world triangles and
 * the UI on top. Init builds the programs, one set of buffers per mesh kind and the dot texture,
 * then has WarmUp draw a throwaway frame. Draw and Capture both go through DrawScene; Draw then
 * swaps the window, while Capture reads the pixels back. Geometry that changes is uploaded again
 * for each draw, but the atlas and pictures are uploaded only when their source, version or size
 * differs from what the texture holds.
 */
#include "platform/render/GlBackend.h"

#include <epoxy/gl.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/engine/Log.h"
#include "platform/render/DriverAllocations.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/Window.h"

namespace Rz {

namespace {

// Locations 2 to 5 take the four columns of the instance matrix and 6 its colour, matching the
// pointers set in Init. The inverse transpose keeps normals at right angles to stretched surfaces:
// with scale (2,1,1), normal (1,1,0) becomes (0.5,1,0), still square to the edge (1,-1,0), which
// becomes (2,-1,0).
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iM0;
layout(location = 3) in vec4 iM1;
layout(location = 4) in vec4 iM2;
layout(location = 5) in vec4 iM3;
layout(location = 6) in vec4 iColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec4 vColor;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = transpose(inverse(mat3(m))) * aNormal;
    vColor = iColor;
    gl_Position = uViewProj * w;
})";

// Ambient light blends from ground colour for normals facing down to sky colour for those facing
// up. Fog grows with the square of density times distance: density 0.01 at 100 units gives 1 -
// e^-1, about 63% fog, and density 0 gives none. Unlit batches skip the lighting but still take
// fog.
const char* kLitFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
uniform int uUnlit;
out vec4 outColor;
void main() {
    vec3 c = vColor.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float sun = max(dot(n, -uSunDir), 0.0);
        vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
        c *= ambient + uSunColor * sun;
    }
    float f = uFogDensity * length(vWorld - uEye);
    c = mix(c, uFogColor, clamp(1.0 - exp(-f * f), 0.0, 1.0));
    outColor = vec4(c, vColor.a);
})";

const char* kWorldVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPos;
    gl_Position = uViewProj * vec4(aPos, 1.0);
})";

// The dot texture supplies opacity through its red channel and the vertex supplies the colour. Fog
// tints the colour and leaves alpha alone, so a distant particle fades into the fog colour without
// becoming more solid.
const char* kWorldFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uDot;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 outColor;
void main() {
    float a = texture(uDot, vUv).r * vColor.a;
    if (a <= 0.002) discard;
    float f = uFogDensity * length(vWorld - uEye);
    vec3 c = mix(vColor.rgb, uFogColor, clamp(1.0 - exp(-f * f), 0.0, 1.0));
    outColor = vec4(c, a);
})";

// Maps pixels to clip space: on a screen 1280 wide, x 0 becomes -1 and x 640 becomes 0. No flip of
// y is needed because both spaces start at the bottom. Both UI programs use this shader; the
// picture one leaves the outline outputs unread.
const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in float aOutlineWidth;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out float vOutlineWidth;
void main() {
    vUv = aUv;
    vColor = aColor;
    vOutline = aOutline;
    vOutlineWidth = aOutlineWidth;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
})";

const char* kUiImageFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uImage;
out vec4 outColor;
void main() {
    outColor = texture(uImage, vUv) * vColor;
})";

// A sampled distance of 0.5 is the shape's edge, and fwidth keeps the softened band about a pixel
// wide at any scale. The sign of the outline width picks the mode: 0.1 adds an outline where the
// distance is between 0.4 and 0.5, outside the shape, while -0.1 puts a border between 0.5 and
// 0.6, inside it.
const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in float vOutlineWidth;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.0001);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    vec4 c = vColor;
    if (vOutlineWidth > 0.0) {
        // Outline outside the edge (text).
        float o = smoothstep(0.5 - vOutlineWidth - w, 0.5 - vOutlineWidth + w, d);
        c = mix(vec4(vOutline.rgb, vOutline.a * o), c, fill);
    } else if (vOutlineWidth < 0.0) {
        // Border inside the edge (shapes keep their size).
        float inner = smoothstep(0.5 - vOutlineWidth - w, 0.5 - vOutlineWidth + w, d);
        c = mix(vOutline, c, inner);
        c.a *= fill;
    } else {
        c.a *= fill;
    }
    if (c.a <= 0.002) discard;
    outColor = c;
})";

// Returns 0 after logging the driver's message when compilation fails. GL does not use 0 as a
// shader name, so Link can test for it.
unsigned Compile(GLenum type, const char* source, const char* name) {
    unsigned s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("Render: shader '") + name + "' failed: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

unsigned Link(const char* vs, const char* fs, const char* name) {
    unsigned v = Compile(GL_VERTEX_SHADER, vs, name), f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (!v || !f) return 0;
    unsigned p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes away together with the program,
    // so the program is the one name left to keep.
    glDeleteShader(v);
    glDeleteShader(f);
    int ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        Log::Error(std::string("Render: program '") + name + "' failed: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// Gives -1 for a name the linked program does not use, and GL silently ignores a uniform set at
// -1. A misspelt name therefore shows up as a wrong picture, not as an error.
int U(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// Alpha is dropped, and scale lets DrawBatches fold the sun's intensity into its colour so the
// shader needs no separate uniform.
void SetColor3(unsigned program, const char* name, const Color& c, float scale = 1.f) {
    glUniform3f(U(program, name), c.r * scale, c.g * scale, c.b * scale);
}

}  // namespace

GlBackend::GlBackend(Window& window) : window_(window) {
    Init();
}

GlBackend::~GlBackend() {
    if (!window_.IsOpen()) return;  // the context went with the window
    for (auto& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
        glDeleteBuffers(1, &m.instances);
    }
    glDeleteVertexArrays(1, &worldVao_);
    glDeleteBuffers(1, &worldVbo_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiIbo_);
    glDeleteTextures(1, &dotTexture_);
    glDeleteTextures(1, &atlasTexture_);
    glDeleteProgram(litProgram_);
    glDeleteProgram(worldProgram_);
    glDeleteProgram(uiProgram_);
    glDeleteProgram(uiImageProgram_);
    for (auto& [image, texture] : imageTextures_)
        glDeleteTextures(1, &texture.id);
}

int GlBackend::Width() const {
    return window_.DrawableWidth();
}

int GlBackend::Height() const {
    return window_.DrawableHeight();
}

void GlBackend::Init() {
    DriverAllocationsIgnored driverAllocations;  // shader variants compiled on first use
    if (!window_.IsOpen()) {
        Log::Error("Render: the OpenGL backend needs an open window");
        return;
    }
    litProgram_ = Link(kLitVs, kLitFs, "lit");
    worldProgram_ = Link(kWorldVs, kWorldFs, "world");
    uiProgram_ = Link(kUiVs, kUiFs, "ui");
    uiImageProgram_ = Link(kUiVs, kUiImageFs, "ui image");
    // Leaving here skips the line that sets ok_, the flag Draw, Finish and Capture test before
    // touching GL. Link has already logged which program failed.
    if (!litProgram_ || !worldProgram_ || !uiProgram_ || !uiImageProgram_) return;

    // Buffers are stored by the numeric value of MeshKind, since DrawBatches finds them by casting
    // the batch's kind to an index.
    for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
        const MeshData& data = MeshLibrary::Get(static_cast<MeshKind>(k));
        MeshBuffers& m = meshes_[static_cast<size_t>(k)];
        glGenVertexArrays(1, &m.vao);
        // The vertex array must be bound first: it records the attribute pointers and the index
        // buffer binding made below. Each pointer also captures the array buffer bound at that
        // moment, so vertex attributes are set while vbo is bound and instance attributes while
        // the instance buffer is.
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<int>(data.indices.size());
        glGenBuffers(1, &m.instances);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        // A matrix attribute takes four slots, one per column, at byte offsets 0, 16, 32 and 48.
        // This relies on model being the first member of InstanceData.
        for (int col = 0; col < 4; ++col) {
            glEnableVertexAttribArray(static_cast<unsigned>(2 + col));
            glVertexAttribPointer(static_cast<unsigned>(2 + col), 4, GL_FLOAT, GL_FALSE,
                                  sizeof(InstanceData),
                                  reinterpret_cast<void*>(sizeof(Vec4) * static_cast<size_t>(col)));
            // Divisor 1 moves to the next matrix once per instance instead of once per vertex.
            glVertexAttribDivisor(static_cast<unsigned>(2 + col), 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(offsetof(InstanceData, color)));
        glVertexAttribDivisor(6, 1);
    }

    glGenVertexArrays(1, &worldVao_);
    glBindVertexArray(worldVao_);
    glGenBuffers(1, &worldVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(WorldVertex),
                          reinterpret_cast<void*>(offsetof(WorldVertex, color)));

    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glGenBuffers(1, &uiIbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales bytes 0 to 255 into 0 to 1. PackColor puts red in the lowest byte, which
    // comes first in memory on a little-endian machine and so arrives as the shader's r.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, outline)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, outlineWidth)));
    // Unbinding keeps later index buffer bindings from changing the UI vertex array by accident.
    glBindVertexArray(0);

    // A soft round dot for particles; its centre is fully opaque so lines can sample it.
    const int n = 64;
    std::vector<uint8_t> dot(static_cast<size_t>(n * n));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / n * 2 - 1;
            float dy = (static_cast<float>(y) + 0.5f) / n * 2 - 1;
            // Distance from the centre, where 1 touches the middle of each side. Opacity is full
            // up to 0.65, about half at 0.825 and zero from 1 outwards, so the corners of the
            // square stay clear.
            float r = std::sqrt(dx * dx + dy * dy);
            float a = Math::Clamp01((1.f - r) / 0.35f);
            dot[static_cast<size_t>(y * n + x)] = static_cast<uint8_t>(a * 255.f);
        }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &dotTexture_);
    glBindTexture(GL_TEXTURE_2D, dotTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, n, n, 0, GL_RED, GL_UNSIGNED_BYTE, dot.data());
    // The default minifying filter expects mipmaps, which are not made here; without this setting
    // the texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only the name is made here. Storage comes in DrawUi, once the atlas size is known.
    glGenTextures(1, &atlasTexture_);
    ok_ = true;
    WarmUp();
}

void GlBackend::WarmUp() {
    // The driver builds the code of each program for each set of draw states the first time
    // it draws with them, which stalls that frame by tens of milliseconds (software drivers
    // most). One small frame with every kind of draw, never shown, pays that here instead.
    FrameData frame;
    // A drawable of size zero would give an empty viewport and make the UI shader divide by zero.
    frame.width = std::max(1, Width());
    frame.height = std::max(1, Height());
    frame.hasCamera = true;
    // View and projection stay identity in this frame, so positions are already clip coordinates.
    // Small shapes near the origin are inside the clip volume and still reach the rasteriser.
    const Mat4 tiny = glm::scale(Mat4(1), Vec3(0.01f));
    for (bool transparent : {false, true})
        for (bool mirrored : {false, true})
            for (bool unlit : {false, true}) {
                MeshBatch b;
                b.transparent = transparent;
                b.mirrored = mirrored;
                b.unlit = unlit;
                b.instances.push_back({tiny, Color{1, 1, 1, transparent ? 0.5f : 1.f}});
                frame.batches.push_back(std::move(b));
            }
    for (Vec3 p : {Vec3(0, 0, 0), Vec3(0.01f, 0, 0), Vec3(0, 0.01f, 0)})
        frame.worldTriangles.push_back({p, Vec2(0.5f), Color{1, 1, 1, 0.5f}});
    AtlasImage atlas;
    atlas.width = atlas.height = 1;
    atlas.pixels = {255};
    RgbaImage image;
    image.width = image.height = 1;
    image.pixels = {255, 255, 255, 255};
    // The first quad fills indices 0 to 5 and is drawn from the atlas; the second fills 6 to 11
    // and is claimed by the picture entry below. Together they exercise both UI programs.
    for (int quad = 0; quad < 2; ++quad) {
        const auto first = static_cast<uint32_t>(frame.uiVertices.size());
        for (Vec2 p : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)})
            frame.uiVertices.push_back({p, p, 0xffffffff, 0xff000000, 0.1f});
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            frame.uiIndices.push_back(first + i);
    }
    frame.uiAtlas = &atlas;
    frame.uiImages.push_back({&image, 6, 6});
    DrawScene(frame);
    // Waits for the driver to finish, so the cost is paid here and does not spill into the first
    // real frame.
    glFinish();
    // Forget the stand-ins: the real atlas and pictures are uploaded on their first frame.
    atlasSource_ = nullptr;
    // Entries are keyed by address, and image is a local about to go away. A later picture at the
    // same address with the same version and size would otherwise be taken as already uploaded.
    for (auto& [picture, texture] : imageTextures_)
        glDeleteTextures(1, &texture.id);
    imageTextures_.clear();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    window_.Swap();  // the display's first buffers are made now too
}

// Draws the batches whose transparency matches the flag, in the order the frame lists them;
// nothing is sorted here. Blending and depth writes are left to DrawScene, which calls this once
// for each kind.
void GlBackend::DrawBatches(const FrameData& frame, bool transparent) {
    glUseProgram(litProgram_);
    Mat4 vp = frame.projection * frame.view;
    glUniformMatrix4fv(U(litProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    const LightData& l = frame.light;
    glUniform3f(U(litProgram_, "uSunDir"), l.direction.x, l.direction.y, l.direction.z);
    SetColor3(litProgram_, "uSunColor", l.color, l.intensity);
    SetColor3(litProgram_, "uSky", l.ambientSky);
    SetColor3(litProgram_, "uGround", l.ambientGround);
    SetColor3(litProgram_, "uFogColor", l.fogColor);
    glUniform1f(U(litProgram_, "uFogDensity"), l.fogDensity);
    glUniform3f(U(litProgram_, "uEye"), frame.cameraPosition.x, frame.cameraPosition.y,
                frame.cameraPosition.z);
    for (const MeshBatch& b : frame.batches) {
        if (b.transparent != transparent || b.instances.empty()) continue;
        const MeshBuffers& m = meshes_[static_cast<size_t>(b.mesh)];
        glUniform1i(U(litProgram_, "uUnlit"), b.unlit ? 1 : 0);
        // A mirrored scale reverses the winding once more, turning outward faces from clockwise to
        // counter-clockwise. With the wrong setting, culling would remove the outside and show the
        // inside.
        glFrontFace(b.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        auto bytes = static_cast<GLsizeiptr>(b.instances.size() * sizeof(InstanceData));
        // Batches of the same mesh kind share one instance buffer, even within a frame. Asking for
        // new storage first lets the driver keep the old contents for draws still in progress
        // instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, b.instances.data());
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instances.size()));
    }
}

void GlBackend::DrawWorldTriangles(const FrameData& frame) {
    if (frame.worldTriangles.empty()) return;
    glUseProgram(worldProgram_);
    Mat4 vp = frame.projection * frame.view;
    glUniformMatrix4fv(U(worldProgram_, "uViewProj"), 1, GL_FALSE, glm::value_ptr(vp));
    SetColor3(worldProgram_, "uFogColor", frame.light.fogColor);
    glUniform1f(U(worldProgram_, "uFogDensity"), frame.light.fogDensity);
    glUniform3f(U(worldProgram_, "uEye"), frame.cameraPosition.x, frame.cameraPosition.y,
                frame.cameraPosition.z);
    // The sampler uniform holds a texture unit number, not a texture name, so the dot is bound to
    // unit 0 and uDot is set to 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, dotTexture_);
    glUniform1i(U(worldProgram_, "uDot"), 0);
    glBindVertexArray(worldVao_);
    glBindBuffer(GL_ARRAY_BUFFER, worldVbo_);
    auto bytes = static_cast<GLsizeiptr>(frame.worldTriangles.size() * sizeof(WorldVertex));
    glBufferData(GL_ARRAY_BUFFER, bytes, frame.worldTriangles.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(frame.worldTriangles.size()));
}

void GlBackend::DrawUi(const FrameData& frame) {
    if (frame.uiIndices.empty() || !frame.uiAtlas) return;
    const AtlasImage& atlas = *frame.uiAtlas;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTexture_);
    // Address and version are both compared, because two different atlases can carry the same
    // version number.
    if (atlasSource_ != &atlas || atlasVersion_ != atlas.version) {
        // Rows of one-byte texels are packed without padding. With the default alignment of 4, an
        // atlas 30 texels wide would be read as if its rows were 32 bytes long, which slants the
        // image.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new size needs new storage; the same size overwrites the existing storage in place.
        if (atlasWidth_ != atlas.width || atlasHeight_ != atlas.height) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED,
                         GL_UNSIGNED_BYTE, atlas.pixels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            atlasWidth_ = atlas.width;
            atlasHeight_ = atlas.height;
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.width, atlas.height, GL_RED,
                            GL_UNSIGNED_BYTE, atlas.pixels.data());
        }
        atlasSource_ = &atlas;
        atlasVersion_ = atlas.version;
    }
    glUseProgram(uiProgram_);
    // Uses the frame's size, as the viewport does, so one UI unit is one pixel of the target.
    glUniform2f(U(uiProgram_, "uScreen"), static_cast<float>(frame.width),
                static_cast<float>(frame.height));
    glUniform1i(U(uiProgram_, "uAtlas"), 0);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.uiVertices.size() * sizeof(UiVertex)),
                 frame.uiVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(frame.uiIndices.size() * sizeof(uint32_t)),
                 frame.uiIndices.data(), GL_STREAM_DRAW);
    // Atlas runs between the pictures, in index order, so later elements stay on top.
    auto drawRange = [](uint32_t first, uint32_t count) {
        if (count == 0) return;
        // With an index buffer bound, the pointer argument is a byte offset into it: first index 6
        // becomes offset 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
    };
    uint32_t next = 0;
    // Needs pictures sorted by firstIndex with no overlap, since the subtraction is unsigned and
    // would wrap to a huge count. With 30 indices and a picture at 12 of length 6, the atlas draws
    // 0 to 11, the picture 12 to 17 and the atlas 18 to 29.
    for (const UiImageDraw& draw : frame.uiImages) {
        drawRange(next, draw.firstIndex - next);
        glUseProgram(uiImageProgram_);
        glUniform2f(U(uiImageProgram_, "uScreen"), static_cast<float>(frame.width),
                    static_cast<float>(frame.height));
        glUniform1i(U(uiImageProgram_, "uImage"), 1);
        // BindImage binds to whichever unit is active, so this must come first. Using unit 1
        // leaves the atlas bound on unit 0, and going back to it takes just the unit and program
        // switches below.
        glActiveTexture(GL_TEXTURE1);
        BindImage(*draw.image);
        drawRange(draw.firstIndex, draw.indexCount);
        glActiveTexture(GL_TEXTURE0);
        glUseProgram(uiProgram_);
        next = draw.firstIndex + draw.indexCount;
    }
    drawRange(next, static_cast<uint32_t>(frame.uiIndices.size()) - next);
    // Forget the textures of pictures no longer drawn.
    for (auto it = imageTextures_.begin(); it != imageTextures_.end();) {
        bool used = false;
        for (const UiImageDraw& draw : frame.uiImages)
            used = used || draw.image == it->first;
        if (used) {
            ++it;
        } else {
            glDeleteTextures(1, &it->second.id);
            it = imageTextures_.erase(it);
        }
    }
}

// Keeps one texture per picture, keyed by its address, and leaves it bound to the active unit. The
// first row of pixels lands at v = 0, so for rows stored from the top, v = 0 is the top of the
// picture.
void GlBackend::BindImage(const RgbaImage& image) {
    // A picture seen for the first time gets a new entry here, and id 0 marks that it has no
    // texture yet.
    ImageTexture& t = imageTextures_[&image];
    if (t.id == 0) {
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, t.id);
    }
    // The texture is already bound by now, so an unchanged picture can leave early. The uploaded
    // flag stops a new entry from passing as current just because its starting values match the
    // picture's.
    if (t.version == image.version && t.width == image.width && t.height == image.height &&
        t.uploaded)
        return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.width != image.width || t.height != image.height || !t.uploaded)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.pixels.data());
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, image.width, image.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, image.pixels.data());
    t.width = image.width;
    t.height = image.height;
    t.version = image.version;
    t.uploaded = true;
}

void GlBackend::DrawScene(const FrameData& frame) {
    DriverAllocationsIgnored driverAllocations;  // shader variants compiled on first use
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, frame.width, frame.height);
    glClearColor(frame.clearColor.r, frame.clearColor.g, frame.clearColor.b, 1.f);
    // glClear obeys the depth mask, so with depth writes off the old depth values would survive
    // into this frame.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // The camera keeps the object's right to the right, which mirrors GL's convention,
        // so outward faces arrive clockwise.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        // Opaque batches go first and fill the depth buffer, so that what is drawn later can be
        // hidden behind them.
        DrawBatches(frame, false);
        glEnable(GL_BLEND);
        // Alpha has its own factors so the target's coverage is kept: 0.5 over 1 stays 1, where
        // the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth but do not write it, so one drawn
        // earlier cannot hide another behind it.
        glDepthMask(GL_FALSE);
        DrawBatches(frame, true);
        // World triangles are drawn whichever way they wind, so ribbons and billboards need no
        // consistent order of corners.
        glDisable(GL_CULL_FACE);
        DrawWorldTriangles(frame);
        glDepthMask(GL_TRUE);
    }
    // The UI ignores depth and covers the scene; among its own elements, later indices win.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawUi(frame);
    glBindVertexArray(0);
}

void GlBackend::Draw(const FrameData& frame) {
    if (!ok_) return;
    DrawScene(frame);
    window_.Swap();
}

void GlBackend::Finish() {
    if (ok_) glFinish();
}

// Renders the frame without swapping, so the window keeps showing its last picture, and returns
// tightly packed RGBA rows from the top. On failure rgba is left as it was, though width and
// height may already have been set.
bool GlBackend::Capture(const FrameData& frame, std::vector<uint8_t>& rgba, int& width,
                        int& height) {
    if (!ok_) return false;
    DrawScene(frame);
    glFinish();
    width = frame.width;
    height = frame.height;
    if (width <= 0 || height <= 0) return false;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with height 3, output row 0
    // comes from raw row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<size_t>(height - 1 - y) * row, row,
                    rgba.data() + static_cast<size_t>(y) * row);
    // Blending can leave partial alpha in the framebuffer, so alpha is set to opaque to make the
    // capture look as it does on screen.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

}  // namespace Rz
