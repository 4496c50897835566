// Reading the deployment settings, with a warning and a default for every fault.
#include "tobrinsdk/AppConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

namespace TobrinSDK {
namespace {

using Json = nlohmann::json;

// What a text setting must look like.
struct Format {
    std::string_view description;
    std::size_t length; // 0: any non-empty text
};

constexpr Format TEXT{"a non-empty text", 0};
constexpr Format APP_TOKEN{"12 lower-case letters and digits", AppConfig::APP_TOKEN_LENGTH};
constexpr Format EVENT_TOKEN{"6 lower-case letters and digits", AppConfig::EVENT_TOKEN_LENGTH};

// A length of 0 turns off the character check and asks only for some text. Otherwise both length
// and alphabet must match: for APP_TOKEN, "abc123def456" passes, while "ABC123def456" fails on its
// capitals and "abc123" on its length of 6.
bool Accepts(const Format& format, const std::string& value) {
    if (format.length == 0) return !value.empty();
    const auto tokenChar = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    return value.size() == format.length && std::all_of(value.begin(), value.end(), tokenChar);
}

// Builds the dotted path used in warnings: "attribution" and "appToken" give
// "attribution.appToken", while an empty prefix gives the bare key with no leading dot.
std::string Join(std::string_view prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : fmt::format("{0}.{1}", prefix, key);
}

// Walks the document; each fault is one warning, and the setting keeps its default.
class Reader {
public:
    // Both arguments are borrowed: the file name's characters and the problem list must outlive
    // the reader. With a list, faults are collected there and nothing is logged.
    explicit Reader(std::string_view file, std::vector<std::string>* problems = nullptr)
        : file_(file), problems_(problems) {}

    void Text(const Json& object, std::string_view prefix, std::string_view key,
              const Format& format, std::string& out) const {
        const std::string field = Join(prefix, key);
        const Json* value = Member(object, field, key);
        if (!value) return;
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string. out is written only after both tests pass, so a fault leaves its default
        // untouched.
        if (!value->is_string() || !Accepts(format, value->get<std::string>())) {
            Warn(field, fmt::format("expected {0}, got {1}", format.description, Describe(*value)));
            return;
        }
        out = value->get<std::string>();
    }

    void Pair(const Json& object, std::string_view prefix, std::string_view key,
              const Format& format, IDKeeper& out) const {
        const std::string field = Join(prefix, key);
        const Json* pair = Object(object, field, key);
        if (!pair) return;
        // The two halves are read independently, so a malformed iosID keeps its default while a
        // good androidID is still taken. The nested path makes the warning name, for example,
        // "attribution.appToken.iosID".
        Known(*pair, field, {"androidID", "iosID"});
        Text(*pair, field, "androidID", format, out.androidID);
        Text(*pair, field, "iosID", format, out.iosID);
    }

    // A list of texts; a member that is not a list is warned about and ignored, and so is
    // each entry that is not a text.
    void TextList(const Json& value, std::string_view field, std::vector<std::string>& out) const {
        if (!value.is_array()) {
            Warn(field, fmt::format("expected a list of texts, got {0}", Describe(value)));
            return;
        }
        // Cleared only once the value is known to be a list, so a mistyped member keeps the
        // previous contents, while an empty list really empties it.
        out.clear();
        for (std::size_t i = 0; i < value.size(); ++i) {
            // A bad entry is left out without ending the loop, and its warning gives the position
            // in the document: ["a", 5, "b"] yields "a" and "b" and a warning about
            // partnerLinks[1].
            if (value[i].is_string())
                out.push_back(value[i].get<std::string>());
            else
                Warn(fmt::format("{0}[{1}]", field, i), fmt::format("expected a text, got {0}", Describe(value[i])));
        }
    }

    // The member `key` when it is an object, else null with a warning.
    const Json* Object(const Json& object, std::string_view field, std::string_view key) const {
        const Json* value = Member(object, field, key);
        // A missing member has already been warned about by Member(), so only a member of the
        // wrong type is reported here.
        if (value && !value->is_object()) {
            Warn(field, fmt::format("expected an object, got {0}", Describe(*value)));
            return nullptr;
        }
        return value;
    }

    // Warns about keys of `object` that are not settings.
    void Known(const Json& object, std::string_view prefix,
               std::initializer_list<std::string_view> keys) const {
        for (auto it = object.begin(); it != object.end(); ++it)
            if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
                Warn(Join(prefix, it.key()), "not a setting; ignored");
    }

    void WarnFile(std::string_view problem) const {
        if (problems_)
            problems_->push_back(fmt::format("{0}: {1}", file_, problem));
        else
            engine::Log::Warning("{0}: {1}; using the default settings", file_, problem);
    }

private:
    // The result points into the document and is valid only while that document lives unchanged. A
    // member set to JSON null counts as present, so it is reported by the caller's type check and
    // not as missing.
    const Json* Member(const Json& object, std::string_view field, std::string_view key) const {
        const auto it = object.find(std::string(key));
        if (it == object.end()) {
            Warn(field, "missing");
            return nullptr;
        }
        return &*it;
    }

    void Warn(std::string_view field, std::string_view problem) const {
        if (problems_)
            problems_->push_back(fmt::format("{0}: field \"{1}\": {2}", file_, field, problem));
        else
            engine::Log::Warning("{0}: field \"{1}\": {2}; using the default", file_, field, problem);
    }

    static std::string Describe(const Json& value) {
        if (value.is_object()) return "an object";
        if (value.is_array()) return "a list";
        // Scalars appear as JSON text, so a string keeps its quotes and "5" can be told from 5 in
        // a warning. The replace handler keeps dump() from throwing on invalid UTF-8.
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    std::string_view file_;
    std::vector<std::string>* problems_;
};

// A function-local static is constructed on first call, so code that asks before Install() gets
// the defaults whatever the order of static initialisation.
AppConfig& InForce() {
    static AppConfig config;
    return config;
}

} // namespace

std::filesystem::path AppConfig::DefaultFile() {
    return engine::Application::contentPath() / "config" / "app.json";
}

AppConfig AppConfig::Read(const std::filesystem::path& file, std::vector<std::string>* problems) {
    std::error_code ec;
    // A named pipe or a device would block the start.
    if (std::filesystem::exists(file, ec) && !std::filesystem::is_regular_file(file, ec)) {
        Reader(file.string(), problems).WarnFile("not a regular file");
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Reader(file.string(), problems).WarnFile("cannot be read");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        Reader(file.string(), problems).WarnFile("cannot be read");
        return {};
    }
    // An empty file arrives here as empty text, which the parser rejects, so it ends in a file
    // warning and the defaults.
    return Parse(text.str(), file.string(), problems);
}

AppConfig AppConfig::Parse(std::string_view text, std::string_view fileName, std::vector<std::string>* problems) {
    const Reader reader(fileName, problems);
    AppConfig config;
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& e) {
        // Syntax, and numbers beyond double range (1e400), which are out_of_range errors.
        reader.WarnFile(e.what());
        return config;
    }
    // Valid JSON such as a list or a bare number gets past the parser, but Known() calls it.key(),
    // which throws on anything but an object.
    if (!document.is_object()) {
        reader.WarnFile("expected an object at the top");
        return config;
    }
    reader.Known(document, "", {"identifier", "productName", "attribution", "partnerLinks"});
    reader.Text(document, "", "identifier", TEXT, config.identifier);
    reader.Text(document, "", "productName", TEXT, config.productName);
    // Without a usable attribution object there is one warning for the whole group, and all three
    // token pairs stay at their defaults.
    if (const Json* attribution = reader.Object(document, "attribution", "attribution")) {
        reader.Known(*attribution, "attribution", {"appToken", "testAppToken", "startEventToken"});
        reader.Pair(*attribution, "attribution", "appToken", APP_TOKEN, config.appToken);
        reader.Pair(*attribution, "attribution", "testAppToken", APP_TOKEN, config.testAppToken);
        reader.Pair(*attribution, "attribution", "startEventToken", EVENT_TOKEN,
                    config.startEventToken);
    }
    // Optional: a deployment without partners has no list.
    if (const auto links = document.find("partnerLinks"); links != document.end())
        reader.TextList(*links, "partnerLinks", config.partnerLinks);
    return config;
}

void AppConfig::Install(AppConfig config, std::string_view identifierOverride) {
    // The override goes into config itself, so Current().identifier and the identifier of
    // engine::Application agree. It is not checked here beyond being non-empty.
    if (!identifierOverride.empty()) config.identifier = std::string(identifierOverride);
    engine::Application::SetIdentifier(config.identifier);
    engine::Application::SetProductName(config.productName);
    // The move comes last because the calls above still read from config.
    InForce() = std::move(config);
}

const AppConfig& AppConfig::Current() {
    return InForce();
}

void AppConfig::ResetForTests() {
    // Only the stored settings go back to the defaults; the identifier and product name already
    // handed to engine::Application stay as they are.
    InForce() = AppConfig{};
}

} // namespace TobrinSDK
