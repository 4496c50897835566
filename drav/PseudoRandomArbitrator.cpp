/*
 * Draws one case per call after recomputing the weights from the tally of past picks, so with a
 * positive pseudoM a case picked too often becomes less likely. A successful Arbitrate updates
 * occurances and totalOccurances, which the next Recompute reads.
 */
#include "drav/PseudoRandomArbitrator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace DRAV {

PseudoRandomArbitrator::PseudoRandomArbitrator(const std::map<char16_t, float>& baseListing, float pseudoMultiplier)
    : pseudoM(pseudoMultiplier) {
    for (const auto& [id, chance] : baseListing) data.push_back({id, chance, chance, 0.0f});
}

void PseudoRandomArbitrator::Recompute() {
    if (totalOccurances == 0.0f) {
        for (ProbabilityCase& c : data) c.currentProbability = c.baseProbability;
        return;
    }
    float sum = 0.0f;
    for (ProbabilityCase& c : data) {
        // With two cases at 0.5 and pseudoM 1, one pick of the first gives it 1 * (0.5 - 1) + 0.5
        // = 0 and the other 1.
        c.currentProbability = std::clamp(
            pseudoM * (c.baseProbability - c.occurances / totalOccurances) + c.baseProbability, 0.0f, 1.0f);
        sum += c.currentProbability;
    }
    if (sum > 0.0f)
        for (ProbabilityCase& c : data) c.currentProbability /= sum;
}

char16_t PseudoRandomArbitrator::Arbitrate() {
    Recompute();
    const float number = engine::Random::Range(0.0f, 1.0f);
    float running = 0.0f;
    for (ProbabilityCase& c : data) {
        running += c.currentProbability;
        if (number <= running) {
            c.occurances += 1.0f;
            totalOccurances += 1.0f;
            return c.id;
        }
    }
    engine::Log::Error("We are in trouble here!!");
    return u'?';
}

} // namespace DRAV
