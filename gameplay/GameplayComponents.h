#pragma once
// Makes the tornado gameplay's component types known to scene and prefab files.

void RegisterGameplayComponents();
