/*
 * Defines Probe's type once, outside the header the tests share.
 */
#include "TweenTestSupport.h"

#include "engine/core/FieldCodec.h"

namespace tweentest {

PP_DEFINE_TYPE(Probe)

} // namespace tweentest
