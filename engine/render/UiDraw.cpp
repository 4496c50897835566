#include "engine/render/UiDraw.h"

#include <algorithm>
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
    for (const SourceEntry& e : State().sources) e.source(out);
    std::stable_sort(out.begin(), out.end(),
                     [](const UiDrawList* a, const UiDrawList* b) { return a->sortOrder < b->sortOrder; });
}

void UiDrawSources::Reset() { State().sources.clear(); }

} // namespace engine
