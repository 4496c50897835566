// PseudoChancedList<T>: a weighted picker that corrects its weights after every pick, so that
// the frequencies over the last `pseudoSize` picks follow the configured weights more closely
// than independent draws would. A negative `tightnessFactor` instead adds its size to the weight
// of the last pick (clustering). Draws as ChancedList does.
#pragma once

#include "drav/ChancedList.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

namespace DRAV {

template <class T>
class PseudoChancedList {
public:
    std::int32_t pseudoSize = 20;
    // The most recent picks, oldest first.
    std::deque<std::int32_t> pseudoList;
    float tightnessFactor = 1.0f;
    std::vector<T> items;
    std::vector<float> chances;
    std::vector<float> chancesOriginal;
    std::int32_t count = 0;
    T dummy{};

    void Refresh(std::int32_t size, float strength) {
        items.clear();
        chances.clear();
        chancesOriginal.clear();
        pseudoList.clear();
        count = 0;
        pseudoSize = size;
        tightnessFactor = strength;
    }
    void Add(T item, float chance) {
        items.push_back(std::move(item));
        chances.push_back(chance);
        chancesOriginal.push_back(chance);
        ++count;
    }
    // Divides every weight by the sum of the configured ones (a zero sum changes nothing).
    void Normalize() {
        float sum = 0.0f;
        for (float c : chancesOriginal) sum += c;
        if (sum == 0.0f) return;
        for (float& c : chances) c /= sum;
        for (float& c : chancesOriginal) c /= sum;
    }
    T Roll() {
        const int picked = detail::DrawWeightedIndex(chances);
        if (picked < 0) return dummy;
        Correct(picked);
        return items[std::size_t(picked)];
    }

private:
    void Correct(int picked) {
        // A window of size 0 or less keeps no history: the weights stay as configured.
        const std::size_t window = std::size_t(std::max<std::int32_t>(pseudoSize, 0));
        while (!pseudoList.empty() && pseudoList.size() >= window) pseudoList.pop_front();
        if (window > 0) pseudoList.push_back(picked);
        const float entries = float(pseudoList.size());
        const float strength =
            tightnessFactor < 0.0f || window == 0
                ? 0.0f
                : tightnessFactor * (1.0f - (float(pseudoSize) - entries) / float(pseudoSize));
        for (std::size_t i = 0; i < chances.size(); ++i) {
            const float seen = entries > 0.0f ? float(std::count(pseudoList.begin(), pseudoList.end(), int(i))) / entries : 0.0f;
            chances[i] = std::clamp(chancesOriginal[i] + strength * (chancesOriginal[i] - seen), 0.0f, 1.0f);
        }
        const float cluster = tightnessFactor <= 0.0f ? -tightnessFactor : 0.0f;
        chances[std::size_t(picked)] += cluster;
    }
};

} // namespace DRAV
