#pragma once
// What a renderer sees while it adds itself to a frame: the frame being filled, the camera's
// placement (billboards and line ribbons face it) and a batch look-up for instanced meshes.

#include <array>

#include "platform/render/FrameData.h"

namespace Rz {

struct FrameContext {
    FrameData& frame;
    Vec3 cameraPosition{0};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    std::array<int, static_cast<size_t>(MeshKind::Count) * 8> batchIndex{};

    explicit FrameContext(FrameData& f) : frame(f) { batchIndex.fill(-1); }

    MeshBatch& Batch(MeshKind mesh, bool unlit, bool transparent, bool mirrored = false) {
        size_t slot = static_cast<size_t>(mesh) * 8 + (unlit ? 1 : 0) + (transparent ? 2 : 0) +
                      (mirrored ? 4 : 0);
        if (batchIndex[slot] < 0) {
            batchIndex[slot] = static_cast<int>(frame.batches.size());
            MeshBatch b;
            b.mesh = mesh;
            b.unlit = unlit;
            b.transparent = transparent;
            b.mirrored = mirrored;
            frame.batches.push_back(std::move(b));
        }
        return frame.batches[static_cast<size_t>(batchIndex[slot])];
    }
};

}  // namespace Rz
