#pragma once
// Makes the mediation's components known to scene files. Its services are installed by
// InstallMediationServices (mediation/MediationServices.h).

void RegisterMediationComponents();
