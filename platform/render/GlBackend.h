#pragma once
// OpenGL 3.3 core backend: instanced lit meshes, blended world triangles (lines, particles)
// and the UI in one draw over its distance atlas. Needs the window's context to be current.

#include <array>
#include <cstdint>
#include <map>

#include "platform/render/RenderBackend.h"

namespace Rz {

class Window;

class GlBackend : public RenderBackend {
  public:
    explicit GlBackend(Window& window);
    ~GlBackend() override;
    // False when the shaders could not be built (logged); drawing then does nothing.
    bool Ok() const { return ok_; }

    const char* Name() const override { return "OpenGL"; }
    int Width() const override;
    int Height() const override;
    void Draw(const FrameData& frame) override;
    void Finish() override;
    bool Capture(const FrameData& frame, std::vector<uint8_t>& rgba, int& width,
                 int& height) override;

  private:
    struct MeshBuffers {
        unsigned vao = 0, vbo = 0, ibo = 0, instances = 0;
        int indexCount = 0;
    };
    void Init();
    // Draws one frame with every kind of draw, clears it and swaps, so no frame of the game
    // waits for the driver to prepare its draws or the display its buffers.
    void WarmUp();
    void DrawScene(const FrameData& frame);
    void DrawBatches(const FrameData& frame, bool transparent);
    void DrawWorldTriangles(const FrameData& frame);
    void DrawUi(const FrameData& frame);
    // Binds the texture of a UI picture, uploading its pixels when they changed.
    void BindImage(const RgbaImage& image);

    Window& window_;
    bool ok_ = false;
    unsigned litProgram_ = 0, worldProgram_ = 0, uiProgram_ = 0, uiImageProgram_ = 0;
    struct ImageTexture {
        unsigned id = 0;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool uploaded = false;
    };
    std::map<const RgbaImage*, ImageTexture> imageTextures_;
    std::array<MeshBuffers, static_cast<size_t>(MeshKind::Count)> meshes_{};
    unsigned worldVao_ = 0, worldVbo_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiIbo_ = 0;
    unsigned dotTexture_ = 0, atlasTexture_ = 0;
    const void* atlasSource_ = nullptr;
    uint64_t atlasVersion_ = ~0ull;
    int atlasWidth_ = 0, atlasHeight_ = 0;
};

}  // namespace Rz
