/*
 * Ages and moves live particles each update, drops the expired ones, then emits new ones while
 * playing. Collecting turns each survivor into a camera-facing square in the frame's shared
 * triangle list. Emission works from a running debt, so the rate does not depend on the frame
 * rate.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/FrameContext.h"

namespace Rz {

void ParticleSystem::Awake() {
    rng_.seed(static_cast<uint32_t>(InstanceId() * 2654435761u + 1));
    if (playOnAwake) Play();
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

// Restarts the emission clock but leaves live particles and any leftover emission debt alone.
void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitDebt_ = 0;
}

float ParticleSystem::Next01() {
    return static_cast<float>(rng_() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}

void ParticleSystem::Emit(int count) {
    const Transform& t = GetTransform();
    Vec3 origin = t.Position();
    Vec3 up = t.Up();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Vec3 dir;
        // Draws points in a cube until one falls inside the unit sphere, which favours no
        // direction. Points very near the centre are rejected too, as they are too short to
        // normalise well.
        do {
            dir = Vec3{Next01() * 2 - 1, Next01() * 2 - 1, Next01() * 2 - 1};
        } while (glm::dot(dir, dir) > 1.f || glm::dot(dir, dir) < 1e-4f);
        dir = Math::Normalized(dir);
        Vec3 offset = dir * shapeRadius * Next01();
        // The offset is already fixed, so both shapes start within the same sphere. Adding 2.5
        // times the up axis to a unit vector keeps the direction within about 24 degrees of up.
        if (shape == Shape::Cone) dir = Math::Normalized(up * 2.5f + dir);
        Particle p;
        p.position = origin + offset;
        p.velocity = dir * startSpeed;
        p.age = 0;
        // The minimum keeps the division by lifetime in Collect from meeting zero.
        p.lifetime = std::max(0.01f, startLifetime);
        p.size = startSize;
        p.color = startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const Vec3 g{0, -9.81f * gravityModifier, 0};
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    if (!looping && playTime_ >= duration) {
        Stop();
        return;
    }
    // At 10 particles a second and steps of 0.016 s the debt grows by 0.16, so the seventh step
    // reaches 1.12, emits one particle and carries 0.12 over.
    emitDebt_ += std::max(0.f, emissionRate) * dt;
    // No more than the system can hold, however large the rate.
    emitDebt_ = std::min(emitDebt_, static_cast<float>(std::max(0, maxParticles)));
    int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    if (n > 0) Emit(n);
}

bool ParticleSystem::WorldBounds(Vec3& min, Vec3& max) const {
    if (particles_.empty()) return false;
    min = Vec3(1e30f);
    max = Vec3(-1e30f);
    for (auto& p : particles_) {
        // Half a square's diagonal is about 0.71 of its size, so padding by the full size holds it
        // at whatever angle the camera has.
        min = glm::min(min, p.position - Vec3(p.size));
        max = glm::max(max, p.position + Vec3(p.size));
    }
    return true;
}

void ParticleSystem::Collect(FrameContext& context) {
    auto& out = context.frame.worldTriangles;
    for (auto& p : particles_) {
        float life = p.age / p.lifetime;
        Color c = p.color;
        // Halfway through its life a particle still has 1 - 0.25 = 0.75 of its alpha.
        c.a *= 1.f - life * life;  // fade late, not early
        if (c.a <= 0.f) continue;
        Vec3 r = context.cameraRight * (p.size * 0.5f), u = context.cameraUp * (p.size * 0.5f);
        Vec3 a = p.position - r - u, b = p.position + r - u, d = p.position + r + u,
             e = p.position - r + u;
        out.push_back({a, {0, 0}, c});
        out.push_back({b, {1, 0}, c});
        out.push_back({d, {1, 1}, c});
        out.push_back({a, {0, 0}, c});
        out.push_back({d, {1, 1}, c});
        out.push_back({e, {0, 1}, c});
    }
}

}  // namespace Rz
