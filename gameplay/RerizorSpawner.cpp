/*
 * Start launches SpawnRoutine, which collects the holder's children as destinations, waits, and
 * calls SpawnRerizor a few times. Each new tornado gets its style, its player and its agent, then
 * its own Wander coroutine, which loops between travelling and resting. The same destination list
 * serves both as starting places and as targets, so it has to be filled before the first spawn.
 */
#include "gameplay/RerizorSpawner.h"

#include "gameplay/RerizorHitPlayer.h"
#include "platform/engine/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/OffScreenIndicator.h"

void RerizorSpawner::Start() {
    StartCoroutine(SpawnRoutine());
}

Rz::Routine RerizorSpawner::SpawnRoutine() {
    // Cleared first so that a second run does not list every point twice.
    destinations.clear();
    if (auto* holder = spawnRerizorPos.Get())
        for (int i = 0; i < holder->GetTransform().ChildCount(); ++i)
            destinations.emplace_back(holder->GetTransform().GetChild(i));
    // The upper bound is exclusive, so this gives 2 or 3.
    const int count = Rz::Random::Range(2, 4);
    co_await Rz::Wait::Seconds(spawnTimer);
    for (int i = 0; i < count; ++i) {
        // Comes on top of spawnTimer: with the default of 2 the tornadoes appear about 4, 6 and,
        // if there is a third, 8 seconds after the start.
        co_await Rz::Wait::Seconds(2.f);
        SpawnRerizor();
    }
}

Rz::Transform* RerizorSpawner::RandomDestination() const {
    if (destinations.empty()) return nullptr;
    return destinations[static_cast<size_t>(
                            Rz::Random::Range(0, static_cast<int>(destinations.size())))]
        .Get();
}

Rz::GameObject* RerizorSpawner::SpawnRerizor() {
    Rz::GameObject* prefab = rerizorPrefab.Get();
    Rz::Transform* at = RandomDestination();
    // An empty list and a point that has since been removed both give null here, and nothing is
    // made.
    if (!prefab || !at) return nullptr;
    Rz::GameObject& rerizor = Rz::Instantiate(*prefab, at->Position(), Rz::Quat{1, 0, 0, 0});
    rerizor.SetActive(true);
    if (auto* indicator = rerizor.GetComponentInChildren<Rz::OffScreenIndicator>(true))
        indicator->SetStyle(UIRenderer);
    if (auto* hit = rerizor.GetComponentInChildren<RerizorHitPlayer>(true))
        hit->Initialize(Rz::GameObject::FindWithTag("Player"));
    auto* agent = rerizor.AddComponent<Rz::NavMeshAgent>();
    agent->SetSpeed(25.f);
    agent->SetHeight(1.f);
    agent->SetRadius(1.f);
    spawned_.emplace_back(&rerizor);
    StartCoroutine(Wander(Rz::Ref<Rz::GameObject>(&rerizor)));
    return &rerizor;
}

Rz::Routine RerizorSpawner::Wander(Rz::Ref<Rz::GameObject> rerizor) {
    for (;;) {
        if (!rerizor) co_return;
        auto* agent = rerizor->GetComponent<Rz::NavMeshAgent>();
        Rz::Transform* next = RandomDestination();
        // Ends the wandering for good; the tornado stays in the scene where it stands.
        if (!agent || !next) co_return;
        agent->SetDestination(next->Position());
        // Travel until the path is known and what is left is within the stopping distance.
        for (;;) {
            co_await Rz::Wait::NextFrame();
            if (!rerizor) co_return;
            // The pending test comes first because the remaining distance says nothing useful
            // until the path has been computed.
            if (!agent->PathPending() && agent->RemainingDistance() <= agent->StoppingDistance())
                break;
        }
        agent->SetIsStopped(true);
        co_await Rz::Wait::Seconds(pauseDuration);
        if (!rerizor) co_return;
        // Released before the next lap sets a new target, or the agent would keep standing.
        agent->SetIsStopped(false);
    }
}
