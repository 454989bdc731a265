/*
 * Each level keeps what lower ones allowed: level 2 breaks fences, huts and cars, but not
 * windmills.
 */
#include "gameplay/PropIndex.h"

bool PropIndex::CanDestroyProp(PropType prop, int playerLvl) {
    switch (prop) {
        case PropType::Fence:
            return true;
        case PropType::Huts:
            return playerLvl >= 1;
        case PropType::Cars:
            return playerLvl >= 2;
        case PropType::Windmills:
            return playerLvl >= 3;
    }
    return false;
}
