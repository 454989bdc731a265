#pragma once
// Makes the mediation's components known to scene files and plugs the mediation into the
// framework's optional-service slots (start, app-open events, settings setters).

void RegisterMediationComponents();
