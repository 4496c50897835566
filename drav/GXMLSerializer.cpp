/*
 * Stores reflected records as XML files and reads them back. Saving goes from the record through a
 * Json object to XML text and then to a durable write; loading runs the same path backwards. The
 * public templates in the header check the type and pass it on as a TypeInfo, so the code here
 * handles untyped record pointers. Names given to Save, Load and the existence check pass through
 * PathInRoot, while Save_FullPath takes its path as given. The cached folder is the one piece of
 * shared state.
 */
#include "drav/GXMLSerializer.h"

#include "drav/XmlJson.h"

#include "engine/core/Application.h"
#include "engine/prefs/DurableFile.h"

#include <tinyxml2.h>

#include <system_error>

namespace DRAV {

namespace fs = std::filesystem;

namespace {

// The folder, kept once computed so that worker threads need not ask the application.
std::string& SubRoot() {
    static std::string subRoot;
    return subRoot;
}

// Records in XML storage hold plain data: no objects, assets or templates.
class PlainWriteContext final : public engine::WriteContext {
public:
    // Each reference is answered with an empty string, so no scene id or asset path is handed to
    // the field writer.
    std::string IdOf(const engine::GameObject*) override { return {}; }
    std::string AssetPath(std::type_index, const void*) override { return {}; }
    std::string TemplatePath(const engine::GameObject*) override { return {}; }
};

class PlainReadContext final : public engine::ReadContext {
public:
    explicit PlainReadContext(std::string_view label) { location = std::string(label); }
    engine::GameObject* FindObject(std::string_view) override { return nullptr; }
    std::shared_ptr<void> LoadAsset(std::type_index, const std::string& path, std::string& error) override {
        error = "\"" + path + "\": stored records hold no assets";
        return nullptr;
    }
    engine::GameObject* LoadTemplate(const std::string& path, std::string& error) override {
        error = "\"" + path + "\": stored records hold no templates";
        return nullptr;
    }
};

} // namespace

fs::path GXMLSerializer::root() {
    // An empty string means the folder is not computed yet. A worker thread arriving here first
    // would query the application itself, hence the earlier call on the main thread.
    if (SubRoot().empty()) InitializeRootForThreading();
    const fs::path folder(SubRoot());
    std::error_code ec;
    // The path is returned even when creation fails, so callers learn of that from the log or from
    // their own file access.
    if (!fs::is_directory(folder, ec)) fs::create_directories(folder, ec);
    if (ec) engine::Log::Error("Cannot create the storage folder {0}: {1}", folder.string(), ec.message());
    return folder;
}

void GXMLSerializer::InitializeRootForThreading() {
    SubRoot() = (engine::Application::persistentDataPath() / "SerializedStorage").string();
}

void GXMLSerializer::ResetForTests() { SubRoot().clear(); }

std::optional<fs::path> GXMLSerializer::PathInRoot(const std::string& filename) {
    const bool separator = filename.find_first_of("/\\") != std::string::npos;
    // Both slashes are refused on every platform. An embedded null is refused because system calls
    // would end the name there.
    if (filename.empty() || filename == "." || filename == ".." || separator || fs::path(filename).is_absolute() ||
        filename.find('\0') != std::string::npos) {
        engine::Log::Error("Refused the file name \"{0}\": it must name a file in the storage folder", filename);
        return std::nullopt;
    }
    // root() runs for lookups too, so even an existence check creates a missing storage folder.
    return root() / filename;
}

bool GXMLSerializer::FileExistsInGXMLRoot(const std::string& filename) {
    const std::optional<fs::path> file = PathInRoot(filename);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::optional<std::string> GXMLSerializer::ToXml(const engine::TypeInfo& type, const void* record) {
    engine::Json fields = engine::Json::object();
    PlainWriteContext ctx;
    engine::WriteFields(type, record, fields, ctx);
    return JsonToXmlDocument(fields, type.name);
}

bool GXMLSerializer::FromXml(const engine::TypeInfo& type, std::string_view xml, void* record, std::string_view label) {
    std::string error;
    const std::optional<engine::Json> fields = XmlDocumentToJson(xml, label, error);
    if (!fields) {
        engine::Log::Error(error);
        return false;
    }
    // The record may be partly filled when an exception arrives; GetObjectFromXML discards it on
    // false, so its caller gets none.
    try {
        PlainReadContext ctx(label);
        engine::ReadFields(type, *fields, record, ctx);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return false;
    }
    return true;
}

bool GXMLSerializer::WriteXml(const std::string& xml, const fs::path& file, bool overwrite) {
    std::error_code ec;
    // Save passes true for `overwrite`, so this refusal concerns direct callers of Save_FullPath.
    if (fs::exists(file, ec) && !overwrite) {
        engine::Log::Error("File already exists");
        return false;
    }
    // The old file is replaced in one rename, never deleted first: a crash keeps one of them.
    const engine::FileStatus status = engine::WriteFileDurably(file, xml);
    if (!status.ok()) {
        engine::Log::Error(status.error);
        return false;
    }
    return true;
}

bool GXMLSerializer::ReadStored(const std::string& filename, std::string& text) {
    const std::optional<fs::path> file = PathInRoot(filename);
    if (!file) return false;
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        engine::Log::Error("File wasn't found!!");
        return false;
    }
    engine::FileContent content = engine::ReadWholeFile(*file);
    if (!content.status.ok()) {
        engine::Log::Error(content.status.error);
        return false;
    }
    // `text` is assigned only after a complete read; each failure above leaves it untouched.
    text = std::move(content.bytes);
    return true;
}

} // namespace DRAV
