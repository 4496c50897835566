// The stored-settings file: whatever parses must write back to a file that parses to the same
// entries (a round trip that loses or changes a value would lose the player's data).
#include "fuzz/FuzzSupport.h"

#include "engine/prefs/PrefsFile.h"

#include <bit>
#include <cstdlib>

namespace {

bool SameEntries(const engine::PrefMap& a, const engine::PrefMap& b) {
    if (a.size() != b.size()) return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i->first != j->first || i->second.index() != j->second.index()) return false;
        const float* fa = std::get_if<float>(&i->second);
        const float* fb = std::get_if<float>(&j->second);
        if (fa ? std::bit_cast<std::uint32_t>(*fa) != std::bit_cast<std::uint32_t>(*fb) : i->second != j->second)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return fuzz::Initialize(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const engine::PrefsFileParse parsed = engine::ParsePrefsFile(fuzz::Text(data, size));
    if (!parsed.entries) return 0;
    const engine::PrefsFileParse again = engine::ParsePrefsFile(engine::FormatPrefsFile(*parsed.entries));
    if (!again.entries || !SameEntries(*parsed.entries, *again.entries)) std::abort();
    return 0;
}
