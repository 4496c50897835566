// PseudoRandomArbitrator: picks one of a set of cases named by characters, correcting the
// weights over the whole history so that each case's share follows its base weight.
#pragma once

#include <map>
#include <vector>

namespace DRAV {

class PseudoRandomArbitrator {
public:
    struct ProbabilityCase {
        char16_t id = u'?';
        float baseProbability = 0.0f;
        float currentProbability = 0.0f;
        float occurances = 0.0f;
    };

    std::vector<ProbabilityCase> data;
    float totalOccurances = 0.0f;
    float pseudoM = 0.0f;

    // One case per entry, in the map's order.
    PseudoRandomArbitrator(const std::map<char16_t, float>& baseListing, float pseudoMultiplier);

    // The picked case's id; '?' (and "We are in trouble here!!") when the draw passes every
    // case, as it can on the first call when the base weights sum to less than 1.
    char16_t Arbitrate();

private:
    void Recompute();
};

} // namespace DRAV
