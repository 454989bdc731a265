/*
 * Makes a coin above the spot in Awake, then waits for a trigger or a solid contact, which both
 * end in Collect. Collect pays and starts the flight that Update carries out. Timed steps follow:
 * the sound after 0.5 seconds, the coin's destruction after 1 and this component's after 2.
 */
#include "gameplay/CoinReward.h"

#include "core/SaveData.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/Text.h"

void CoinReward::Awake() {
    auto* prefab = coinPrefab.Get();
    if (!prefab) return;
    Rz::Transform& spot = GetTransform();
    Rz::GameObject& coin = Rz::Instantiate(*prefab, spot.Position() + Rz::Vec3(0, kHeight, 0),
                                           Rz::Math::Euler({90, 0, 0}), &spot);
    coin.SetActive(true);
    _temp = &coin;
}

void CoinReward::OnTriggerEnter(Rz::Collider& other) {
    Collect(other.GetGameObject());
}

void CoinReward::OnCollisionEnter(const Rz::Collision& collision) {
    if (collision.gameObject) Collect(*collision.gameObject);
}

void CoinReward::Collect(Rz::GameObject& collector) {
    // One touch can report several contacts, so the flag is tested here and set before paying.
    if (collected_ || !collector.CompareTag("Player")) return;
    collected_ = true;
    SaveData::AddCoins(1);
    _temp2 = &collector;
    _isToMove = true;
    // Sfx plays the source on the coin itself, so its delay has to stay shorter than the coin's 1
    // second.
    Invoke("Sfx", 0.5f);
    if (auto* coin = _temp.Get()) {
        // The mark has to be set before the coin is destroyed, because RotateCoin::OnDestroy reads
        // it to decide on the burst.
        if (auto* spin = coin->GetComponent<RotateCoin>()) spin->Collected();
        Rz::Destroy(*coin, 1.f);
    }
    Rz::Destroy(*this, 2.f);
}

void CoinReward::Update() {
    if (!_isToMove) return;
    auto* coin = _temp.Get();
    auto* collector = _temp2.Get();
    if (!coin || !collector) return;
    Rz::Transform& t = coin->GetTransform();
    const Rz::Vec3 to = collector->GetTransform().Position() - t.Position();
    const float step = kFlySpeed * Rz::Time::DeltaTime();
    const float dist = glm::length(to);
    // A last step shorter than a full one lands exactly on the collector. This also keeps a
    // distance of 0 away from the division.
    t.SetPosition(dist <= step ? t.Position() + to : t.Position() + to / dist * step);
}

void CoinReward::Sfx() {
    if (auto* coin = _temp.Get())
        if (auto* audio = coin->GetComponent<Rz::AudioSource>()) audio->Play();
}

void RotateCoin::Update() {
    GetTransform().Rotate(Rz::Math::Forward, rotateSpeed);
}

void RotateCoin::OnDestroy() {
    auto* particles = rewardParticles.Get();
    if (!burst_ || !particles) return;
    Rz::Instantiate(*particles, GetTransform().Position(), Rz::Quat{1, 0, 0, 0}).SetActive(true);
}

void CashEqaul::FixedUpdate() {
    if (auto* label = coins.Get(); label && SaveData::Instance)
        label->SetText(std::to_string(SaveData::Instance->Coins));
}
