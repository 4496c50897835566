/*
 * Finds the content files a JSON document refers to by gathering its string values and following
 * some of them into further JSON files. References works through a growing list: a string that
 * IsFollowed accepts is opened with ReadJson and its strings join the list, while other candidates
 * are returned in the order met. ReadJson takes its location from Resolve, whose empty path means
 * refusal.
 */
#include "engine/content/SceneScan.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {

bool IsFollowed(const std::string& path) {
    return path.ends_with(".json") && (path.starts_with("templates/") || path.starts_with("materials/"));
}

// Strings that cannot name a content file are left out: the lists stay short.
bool MayNameAsset(const std::string& s) { return s.find('/') != std::string::npos && s.find('.') != std::string::npos; }

// Stores pointers into the document, which must therefore outlive the list. Object keys are not
// collected, only values.
void CollectStrings(const nlohmann::json& value, std::vector<const std::string*>& out) {
    if (value.is_string()) {
        out.push_back(&value.get_ref<const std::string&>());
    } else if (value.is_object() || value.is_array()) {
        for (const auto& item : value) CollectStrings(item, out);
    }
}

} // namespace

std::filesystem::path SceneScan::Resolve(const std::filesystem::path& contentRoot, const std::string& path) {
    const std::filesystem::path relative(path);
    if (path.empty() || relative.is_absolute()) return {};
    for (const auto& part : relative)
        if (part == "..") return {};
    return contentRoot / relative;
}

std::shared_ptr<nlohmann::json> SceneScan::ReadJson(const std::filesystem::path& contentRoot, const std::string& path,
                                                    std::string& error) {
    const std::filesystem::path file = Resolve(contentRoot, path);
    std::error_code ec;
    // A named pipe or a device would block the read or never end.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
        error = fmt::format("{}: not a readable file", path);
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, tested below; the last
    // argument lets the parser skip comments.
    auto document = std::make_shared<nlohmann::json>(nlohmann::json::parse(text.str(), nullptr, false, true));
    if (document->is_discarded()) {
        error = fmt::format("{}: not valid JSON", path);
        return nullptr;
    }
    return document;
}

std::vector<std::string> SceneScan::References(const std::filesystem::path& contentRoot,
                                               const nlohmann::json& document) {
    std::vector<std::string> found;
    std::set<std::string> seen;
    std::vector<std::shared_ptr<nlohmann::json>> followed; // keeps the strings below alive
    std::vector<const std::string*> pending;
    CollectStrings(document, pending);
    // Indexed because CollectStrings appends to the list during the loop, which would invalidate
    // iterators.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const std::string& s = *pending[next];
        // Marking a string as seen before opening it ends cycles: two templates naming each other
        // are read once each.
        if (!MayNameAsset(s) || !seen.insert(s).second) continue;
        if (!IsFollowed(s)) {
            found.push_back(s);
            continue;
        }
        // A followed file that cannot be read is skipped silently and is not in the result.
        std::string ignored;
        if (auto inner = ReadJson(contentRoot, s, ignored)) {
            CollectStrings(*inner, pending);
            followed.push_back(std::move(inner));
        }
    }
    return found;
}

} // namespace engine
