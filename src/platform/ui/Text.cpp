#include "platform/ui/Text.h"

#include "platform/data/TypeInfo.h"

namespace arena {

void Text::Describe(TypeInfo<Text> &t) {
    DescribeGraphic(t);
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Check([](const Text &x, ValidateContext &ctx) {
            if (x.fontSize <= 0.0f) ctx.Fault("fontSize", "must be positive (canvas units, e.g. 32)");
        });
}

ARENA_DESCRIBED(Text)

}  // namespace arena
