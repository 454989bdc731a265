#pragma once
// Soft round billboards simulated on the CPU in world space: emitted at a rate while playing
// or in bursts by Emit, from a sphere (or an upward cone) around the object, falling with
// gravity and fading out over their lifetime. Its own random stream keeps the game's
// random sequence independent of how many particles are on screen.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/Renderer.h"

namespace Rz {

class ParticleSystem : public Renderer {
    RZ_COMPONENT(ParticleSystem)
    enum class Shape { Sphere = 0, Cone = 1 };

    float startSize = 0.3f;
    Color startColor{1, 1, 1, 1};
    float startLifetime = 1.0f;
    float startSpeed = 2.0f;
    float emissionRate = 10.f;  // particles a second while playing
    float shapeRadius = 0.5f;
    Shape shape = Shape::Sphere;
    float gravityModifier = 0.f;  // multiples of 9.81 m/s^2 downward
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.f;  // seconds of emission when not looping
    int maxParticles = 1000;

    template <class V>
    void Fields(V& v) {
        v("startSize", startSize);
        v("startColor", startColor);
        v("startLifetime", startLifetime);
        v("startSpeed", startSpeed);
        v("emissionRate", emissionRate);
        v("shapeRadius", shapeRadius);
        v("shape", shape);
        v("gravityModifier", gravityModifier);
        v("playOnAwake", playOnAwake);
        v("looping", looping);
        v("duration", duration);
        v("maxParticles", maxParticles);
    }

    void Awake() override;
    void Update() override;

    void Play();
    // Stops emitting; live particles run out their lifetime.
    void Stop();
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool IsPlaying() const { return playing_; }
    int ParticleCount() const { return static_cast<int>(particles_.size()); }
    // Advances the simulation by `dt` seconds (Update does this with the frame's game time).
    void Simulate(float dt);

    bool WorldBounds(Vec3& min, Vec3& max) const override;
    void Collect(FrameContext& context) override;

  private:
    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size;
        Color color;
    };
    float Next01();
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0;
    float playTime_ = 0;
    std::minstd_rand rng_{12345};
};

}  // namespace Rz
