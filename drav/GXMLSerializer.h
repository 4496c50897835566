// GXMLSerializer: XML files of records in the application's persistent storage, the folder
// "SerializedStorage" of the data folder. A record is serialisable when it describes its
// fields for the engine's reflection (a static Reflect, see engine/core/Reflect.h): ints,
// floats (bit-exact), bools, strings (any bytes), enumerations, vectors, lists and nested
// records. References and assets are not stored.
//
// Layout: the record is the root element, each field an element of its name with a `kind`
// attribute ("int", "float", "bool", "string", "hex", "list", "record", "null"); list entries
// are <item> elements. Text that XML cannot carry unchanged (bytes that are not UTF-8, control
// characters, carriage returns) is stored as kind "hex". Floats are written in their shortest
// exact decimal form, or "inf", "-inf", "nan".
//
// File names name a file directly in the storage folder: a name that is empty, ".", "..",
// absolute or holds a path separator is refused with an error and nothing is written. Files
// are replaced atomically (temporary file, sync, rename). Malformed XML logs the file and the
// line and reads as none.
//
// Main thread, or a worker thread once InitializeRootForThreading has run on the main thread
// (there is no lock: two threads must not write one file at once).
#pragma once

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace DRAV {

class GXMLSerializer {
public:
    GXMLSerializer() = delete;

    // For callers that build file names; the serializer appends nothing.
    static inline const std::string pDataFileExt = ".xml";

    // The storage folder (data folder / "SerializedStorage"), created when missing.
    static std::filesystem::path root();
    static void InitializeRootForThreading();

    template <class T>
    static bool Save(const T& dataObject, const std::string& filename) {
        const std::optional<std::filesystem::path> file = PathInRoot(filename);
        return file && Save_FullPath(dataObject, *file, true);
    }
    // With `overwrite` false an existing file is refused with "File already exists".
    template <class T>
    static bool Save_FullPath(const T& dataObject, const std::filesystem::path& fullFilePath, bool overwrite) {
        const std::optional<std::string> xml = GetXMLString(dataObject);
        return xml && WriteXml(*xml, fullFilePath, overwrite);
    }
    template <class T>
    static std::optional<std::string> GetXMLString(const T& dataObject) {
        if constexpr (engine::ReflectedRecord<T>) {
            return ToXml(engine::RecordType<T>(), &dataObject);
        } else {
            engine::Log::Error("Data Object passed on GXMLSerializer is not serializable");
            return std::nullopt;
        }
    }
    // `label` names the text in messages (a file name).
    template <class T>
    static std::optional<T> GetObjectFromXML(std::string_view xmlString, std::string_view label = "xml") {
        if constexpr (engine::ReflectedRecord<T>) {
            T value{};
            if (!FromXml(engine::RecordType<T>(), xmlString, &value, label)) return std::nullopt;
            return value;
        } else {
            engine::Log::Error("Loading Failed, cause the type is not serializble!!");
            return std::nullopt;
        }
    }
    static bool FileExistsInGXMLRoot(const std::string& filename);
    template <class T>
    static std::optional<T> Load(const std::string& filename) {
        if constexpr (!engine::ReflectedRecord<T>) {
            engine::Log::Error("Loading Failed, cause the type is not serializble!!");
            return std::nullopt;
        } else {
            std::string text;
            if (!ReadStored(filename, text)) return std::nullopt;
            return GetObjectFromXML<T>(text, filename);
        }
    }

    // Tests only: forgets the folder computed so far.
    static void ResetForTests();

private:
    // The file in the storage folder, or none (logged) for a name that would leave it.
    static std::optional<std::filesystem::path> PathInRoot(const std::string& filename);
    static std::optional<std::string> ToXml(const engine::TypeInfo& type, const void* record);
    static bool FromXml(const engine::TypeInfo& type, std::string_view xml, void* record, std::string_view label);
    static bool WriteXml(const std::string& xml, const std::filesystem::path& file, bool overwrite);
    static bool ReadStored(const std::string& filename, std::string& text);
};

} // namespace DRAV
