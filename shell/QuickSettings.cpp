// The quick-settings asset: its fields and its loader.
#include "shell/QuickSettings.h"

#include "engine/anim/AssetFile.h"
#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"

void QuickSettings::Reflect(engine::TypeBuilder<QuickSettings>& t) {
    // These names are the keys looked up in the JSON document, so renaming one detaches existing
    // files from its field.
    t.Field<&QuickSettings::_decorationSharedMaterial>("_decorationSharedMaterial")
        .Field<&QuickSettings::_paintModeEnabled>("_paintModeEnabled")
        .Field<&QuickSettings::enableSampleInMain>("enableSampleInMain")
        .Field<&QuickSettings::showEjectLog>("showEjectLog")
        .Field<&QuickSettings::drawDebugRays>("drawDebugRays");
}

std::shared_ptr<QuickSettings> QuickSettings::FromJson(const engine::Json& document, const std::string& label,
                                                       std::string& error) {
    // Starts from a default-built object and lets ReadFields write over it, which is how absent
    // keys keep their defaults.
    auto settings = std::make_shared<QuickSettings>();
    const bool ok = engine::ReadAssetFile(label, error, [&](engine::AssetFileContext& ctx) {
        engine::ReadFields(engine::RecordType<QuickSettings>(), document, settings.get(), ctx);
    });
    // When reading fails the partly filled object is dropped, so a caller never receives half an
    // asset.
    return ok ? settings : nullptr;
}

void QuickSettings::RegisterAssetKind() {
    // Both registrations carry the same type: this one says how to load it, the next ties it to
    // its folder and file suffix.
    engine::Assets::RegisterLoader(typeid(QuickSettings), engine::JsonAssetLoader(&QuickSettings::FromJson));
    engine::Assets::RegisterCheckedKind("settings", ".quicksettings.json", typeid(QuickSettings));
}
