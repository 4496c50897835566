// ChancedList<T>: a weighted list. A pick draws a uniform number in [0, total] (both ends
// included, engine::Random) and walks the items accumulating weights; the first item whose
// running sum reaches the number is picked. After a pick the weight can be scaled, or the
// item removed.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

namespace DRAV {

namespace detail {
// The index picked by a draw in [0, sum of weights], or -1 when the draw passes every item
// (an empty list, or weights that fall short of the draw); the latter logs "Fallen Through!!".
inline int DrawWeightedIndex(const std::vector<float>& weights) {
    const float total = std::accumulate(weights.begin(), weights.end(), 0.0f);
    const float number = engine::Random::Range(0.0f, total);
    float running = 0.0f;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        running += weights[i];
        if (number <= running) return int(i);
    }
    engine::Log::Error("Fallen Through!!");
    return -1;
}
} // namespace detail

template <class T>
class ChancedList {
public:
    std::vector<T> items;
    std::vector<float> chances;
    T dummy{};

    int Count() const { return int(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    void Clear() {
        items.clear();
        chances.clear();
    }
    void Add(T item, float chance) {
        items.push_back(std::move(item));
        chances.push_back(chance);
    }
    // Sets the weight of the first equal item; "Item not found" when there is none.
    void ResetChanceFor(const T& item, float chance) {
        const int i = IndexOf(item);
        if (i < 0) {
            engine::Log::Error("Item not found");
            return;
        }
        chances[std::size_t(i)] = chance;
    }
    // The weight of the first equal item; 0 (and "Item not found") when there is none.
    float GetChanceFor(const T& item) const {
        const int i = IndexOf(item);
        if (i < 0) {
            engine::Log::Error("Item not found");
            return 0.0f;
        }
        return chances[std::size_t(i)];
    }
    // Picks; a multiplier >= 0 then scales the picked weight, a negative one leaves it.
    T Roll(float chanceReformMultiplier) {
        const int i = detail::DrawWeightedIndex(chances);
        if (i < 0) return dummy;
        if (chanceReformMultiplier >= 0.0f) chances[std::size_t(i)] *= chanceReformMultiplier;
        return items[std::size_t(i)];
    }
    // Picks and removes the picked item with its weight.
    T RollOneShot() {
        const int i = detail::DrawWeightedIndex(chances);
        if (i < 0) return dummy;
        T picked = std::move(items[std::size_t(i)]);
        items.erase(items.begin() + i);
        chances.erase(chances.begin() + i);
        return picked;
    }

private:
    int IndexOf(const T& item) const {
        const auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : int(it - items.begin());
    }
};

} // namespace DRAV
