/*
 * Keeps one process-wide registry of callbacks; collecting runs them in the order they were added,
 * then sorts the lists they appended by sortOrder.
 */
#include "engine/render/UiDraw.h"

#include <utility>

namespace engine {
namespace {
struct SourceEntry {
    std::uint32_t id;
    UiDrawSources::Source source;
};
struct SourceState {
    std::vector<SourceEntry> sources;
    std::uint32_t nextId = 1;
};
SourceState& State() {
    static SourceState s;
    return s;
}
} // namespace

std::uint32_t UiDrawSources::Add(Source source) {
    SourceState& s = State();
    s.sources.push_back({s.nextId, std::move(source)});
    return s.nextId++;
}

void UiDrawSources::Remove(std::uint32_t id) {
    std::erase_if(State().sources, [id](const SourceEntry& e) { return e.id == id; });
}

void UiDrawSources::Collect(std::vector<const UiDrawList*>& out) {
    out.clear();
    // A source must not add or remove sources while it runs: that would change the vector being
    // walked.
    for (const SourceEntry& e : State().sources) e.source(out);
    // Insertion keeps equal orders as collected, without stable_sort's buffer (a frame
    // allocates nothing).
    for (std::size_t i = 1; i < out.size(); ++i)
        for (std::size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j) std::swap(out[j], out[j - 1]);
}

// nextId keeps counting, so a stale id cannot remove a later source: after ids 1 and 2, the next
// is 3.
void UiDrawSources::Reset() { State().sources.clear(); }

} // namespace engine
