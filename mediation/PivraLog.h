#pragma once
// The mediation's log lines live with the shared log: see project/PivraLog.h.
#include "project/PivraLog.h"
