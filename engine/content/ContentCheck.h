// Loads every scene, template and resource of the content folder without running them and
// collects every problem (one message per faulty file).
#pragma once

#include <string>
#include <vector>

namespace engine {

struct ContentReport {
    int filesChecked = 0;
    std::vector<std::string> problems;
    bool ok() const { return problems.empty(); }
};

// Needs every component type registered. Makes its own World for the duration.
ContentReport CheckContent();

} // namespace engine
