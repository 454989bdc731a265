#pragma once
// One entry of the Rampage objective panel: its picture, name and counts.

#include <string>

struct Objective {
    std::string ObjectiveImg;  // name of its drawn icon under the objective image
    std::string objectiveName;
    int currentCount = 0;
    int totalCount = 0;

    template <class V>
    void Fields(V& v) {
        v("ObjectiveImg", ObjectiveImg);
        v("objectiveName", objectiveName);
        v("currentCount", currentCount);
        v("totalCount", totalCount);
    }
};
