/*
 * Translates a key's description and fills in its %1, then joins it under the key's name for the
 * tooltip.
 */
#include "app/KeyActionTranslation.h"

#include "qt/Translation.h"

namespace solvane {
namespace {

QString FromUtf16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QString TranslatedKeyAction(const KeyActionDescription& description) {
    // Empty text only comes from a slot out of range, and it stays empty.
    if (description.text.empty()) {
        return {};
    }
    const QString text = Translated(kKeyActionContext, description.text);
    // Texts without %1 (disabled, missing macro, unknown) are returned as they are.
    if (!text.contains(QStringLiteral("%1"))) {
        return text;
    }
    // A set functionName is translated in the key assignment dialog's context. Otherwise the
    // detail is shown verbatim.
    return text.arg(description.functionName.empty() ? FromUtf16(description.detail)
                                                     : Translated("solvane::CKeyMap", description.functionName));
}

QString KeyTooltip(const Configuration& configuration, const MacroStore& macros, std::size_t slot) {
    return FromUtf16(KeySlotName(slot)) + QStringLiteral("\n") +
           TranslatedKeyAction(DescribeKeyAction(configuration, macros, slot));
}

}  // namespace solvane
