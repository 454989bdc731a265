#pragma once
// The server's network priority: a JSON array, carried as a string, of `Networks` member names
// or numbers, in the order in which the networks are tried.

#include <string>
#include <string_view>
#include <vector>

#include "project/ProjectEnums.h"

namespace NetworkPriority {

// The list `text` names; false, with `error` ready for the log (the server's text quoted and
// cut), when it is not such a list. Numbers that name no member are kept: the walk reports them.
bool Parse(std::string_view text, std::vector<VornikGames::Shared::Networks>& out,
           std::string& error);

}  // namespace NetworkPriority
