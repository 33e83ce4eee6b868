#include "worksheets/SheetKind.h"

namespace {
// The table is indexed by the enum; each model's numbers run from 0 without a gap, in order; a sheet's answers
// are a sheet of its own model.
constexpr bool wellFormed()
{
    for (size_t i = 0; i < std::size(kSheetKinds); ++i) {
        const SheetKindInfo& sheet = kSheetKinds[i];
        if (static_cast<size_t>(sheet.kind) != i)
            return false;
        const bool sameModel = i > 0 && kSheetKinds[i - 1].model == sheet.model;
        if (sheet.number != (sameModel ? kSheetKinds[i - 1].number + 1 : 0))
            return false;
        if (sheet.answerSheet && SheetInfo(*sheet.answerSheet).model != sheet.model)
            return false;
    }
    return true;
}
static_assert(wellFormed());
} // namespace

QString SheetTitle(SheetKind kind)
{
    return QString::fromUtf16(SheetInfo(kind).title);
}
