/*
 * Reads a JSON list of spreadsheets into a CSVDownloadBox and makes that asset kind known to the
 * engine. The Reflect functions tie JSON names to members, FromJson fills a new box through those
 * ties, and RegisterAssetKind hands FromJson to the asset system as the loader.
 */
#include "drav/CSVDownloadBox.h"

#include "engine/anim/AssetFile.h"
#include "engine/content/Assets.h"
#include "engine/core/FieldCodec.h"

namespace DRAV {

void CSVDownloadData::Reflect(engine::TypeBuilder<CSVDownloadData>& t) {
    t.Field<&CSVDownloadData::title>("title")
        .Field<&CSVDownloadData::googleID>("googleID")
        .Field<&CSVDownloadData::sheetID>("sheetID");
}

void CSVDownloadBox::Reflect(engine::TypeBuilder<CSVDownloadBox>& t) {
    t.Field<&CSVDownloadBox::baseDirectory>("baseDirectory").Field<&CSVDownloadBox::dataList>("dataList");
}

std::shared_ptr<CSVDownloadBox> CSVDownloadBox::FromJson(const engine::Json& document, const std::string& label,
                                                         std::string& error) {
    auto box = std::make_shared<CSVDownloadBox>();
    const bool ok = engine::ReadAssetFile(label, error, [&](engine::AssetFileContext& ctx) {
        engine::ReadFields(engine::RecordType<CSVDownloadBox>(), document, box.get(), ctx);
    });
    // The box is filled in place, so a failed read may leave it partly set; the caller then gets
    // null instead.
    return ok ? box : nullptr;
}

void CSVDownloadBox::RegisterAssetKind() {
    engine::Assets::RegisterLoader(typeid(CSVDownloadBox), engine::JsonAssetLoader(&CSVDownloadBox::FromJson));
    engine::Assets::RegisterCheckedKind("settings", ".csvdownloadbox.json", typeid(CSVDownloadBox));
}

} // namespace DRAV
