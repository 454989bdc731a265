#pragma once
// The mediation's lines in the shared log (source Pivra), and the True/False text its lines use.

#include <string>
#include <string_view>

#include "project/SharedUtils.h"

namespace PivraLog {

inline void Info(std::string_view message) {
    using VornikGames::Shared::SharedUtils;
    SharedUtils::Log(message, SharedUtils::MessageSource::Pivra, SharedUtils::MessageTypes::Info);
}
inline void Warning(std::string_view message) {
    using VornikGames::Shared::SharedUtils;
    SharedUtils::Log(message, SharedUtils::MessageSource::Pivra,
                     SharedUtils::MessageTypes::Warning);
}
inline void Error(std::string_view message) {
    using VornikGames::Shared::SharedUtils;
    SharedUtils::Log(message, SharedUtils::MessageSource::Pivra, SharedUtils::MessageTypes::Error);
}
inline const char* Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace PivraLog
