/*
 * The switch has no default, so a stored value such as 7 falls through to the last line and
 * returns "7".
 */
#include "gameplay/PropType.h"

std::string PropTypeName(PropType type) {
    switch (type) {
        case PropType::Cars:
            return "Cars";
        case PropType::Windmills:
            return "Windmills";
        case PropType::Huts:
            return "Huts";
        case PropType::Fence:
            return "Fence";
    }
    return std::to_string(static_cast<int>(type));
}
