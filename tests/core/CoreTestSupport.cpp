/*
 * Gives the shared test components their out-of-class parts: storage for the recorder's static
 * hooks, the type definitions, and the field lists that bind a name to each authored member. The
 * fixtures call RegisterTestTypes in SetUp, ahead of the first object they build.
 */
#include "CoreTestSupport.h"

#include "engine/core/FieldCodec.h"

namespace coretest {

// Both statics are shared by every Recorder and outlive a test, so whoever points them at locals
// must reset them before those go away.
std::vector<std::string>* Recorder::journal = nullptr;
std::function<void(Recorder&)> Recorder::onAnyAwake;

PP_DEFINE_TYPE(Recorder)
PP_DEFINE_TYPE(Everything)

void Stats::Reflect(TypeBuilder<Stats>& t) {
    t.Field<&Stats::hp>("hp").Field<&Stats::speed>("speed").Field<&Stats::buddy>("buddy");
}

void Everything::Reflect(TypeBuilder<Everything>& t) {
    t.Field<&Everything::flag>("flag")
        .Field<&Everything::count>("count")
        .Field<&Everything::ratio>("ratio")
        .Field<&Everything::label>("label")
        .Field<&Everything::offset>("offset")
        .Field<&Everything::turn>("turn")
        .Field<&Everything::tint>("tint")
        .Field<&Everything::curve>("curve")
        .Field<&Everything::mood>("mood")
        .Field<&Everything::numbers>("numbers")
        .Field<&Everything::stats>("stats")
        .Field<&Everything::team>("team")
        .Field<&Everything::target>("target")
        .Field<&Everything::anchor>("anchor")
        .Field<&Everything::peer>("peer");
}

void RegisterTestTypes() {
    Recorder::StaticType();
    Everything::StaticType();
}

} // namespace coretest
