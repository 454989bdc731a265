#pragma once
// Places the player's row among the opponents' rows of a results board by score.

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"

class PlacementManager : public Rz::Behaviour {
    RZ_COMPONENT(PlacementManager)
    std::vector<Rz::Ref<Rz::GameObject>> opponentScores;  // top to bottom
    Rz::Ref<Rz::GameObject> player;

    void OnEnable() override;
    // The first integer ("-?\d+") in `input`, or 0 when there is none or it does not fit 32 bits.
    static int ExtractInt(const std::string& input);
    // One pass of the walk: moves the player's row above the first opponent scoring lower.
    void PlacePlayer(int playerScore);

    template <class V>
    void Fields(V& v) {
        v("opponentScores", opponentScores);
        v("player", player);
    }

  private:
    Rz::Routine Placement();
};
