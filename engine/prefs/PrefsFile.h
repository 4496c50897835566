// The text of the stored-settings file: JSON, one entry per line, sorted by key.
//
//   {
//     "version": 1,
//     "entries": [
//       {"key": "level", "kind": "int", "value": 3},
//       {"key": "volume", "kind": "float", "value": 0.8}
//     ]
//   }
//
// Floats are written as the shortest decimal that reads back as the same float; infinities as
// "inf" / "-inf" and NaNs as "nan:0x<bits>", so every float round-trips bit-exactly. Keys and
// string values that are not valid UTF-8 are written as {"hex": "<bytes>"}. Anything else is
// corrupt: the file is accepted as a whole or not at all.
#pragma once

#include "engine/prefs/Prefs.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using PrefValue = decltype(PrefEntry::value);
using PrefMap = std::map<std::string, PrefValue>;

inline constexpr int PREFS_FILE_VERSION = 1;

std::string FormatPrefsFile(const PrefMap& entries);

struct PrefsFileParse {
    std::optional<PrefMap> entries; // empty when the text is corrupt
    std::string error;              // why it is corrupt
};

PrefsFileParse ParsePrefsFile(std::string_view text);

} // namespace engine
