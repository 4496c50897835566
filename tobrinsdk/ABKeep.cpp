// The authored fields of an A/B setting.
#include "tobrinsdk/ABKeep.h"

#include "engine/core/FieldCodec.h"

namespace TobrinSDK {

// Registers the authored fields of an A/B entry and of its panel values with the reflection
// system, each under its member name. hardAB is left out on purpose, since ABMan makes it at run
// time from these fields.
void ABDisplayDefinitions::Reflect(engine::TypeBuilder<ABDisplayDefinitions>& t) {
    t.Field<&ABDisplayDefinitions::value>("value").Field<&ABDisplayDefinitions::significance>("significance");
}

void ABKeep::Reflect(engine::TypeBuilder<ABKeep>& t) {
    t.Field<&ABKeep::title>("title")
        .Field<&ABKeep::ab_type>("ab_type")
        .Field<&ABKeep::disable_iOS>("disable_iOS")
        .Field<&ABKeep::disable_Android>("disable_Android")
        .Field<&ABKeep::isVolatile>("isVolatile")
        .Field<&ABKeep::editorDefaultValue>("editorDefaultValue")
        .Field<&ABKeep::displayDefinitions>("displayDefinitions");
}

} // namespace TobrinSDK
