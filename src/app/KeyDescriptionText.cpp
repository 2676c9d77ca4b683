/*
 * Builds the spoken and tooltip sentence for a slot from DescribeKey's parts in the interface's
 * language.
 */
#include "app/KeyDescriptionText.h"

#include "keys/KeyDescription.h"
#include "qt/Translation.h"

namespace solvane {

QString KeyDescriptionText(const Configuration& configuration, const MacroStore& macros, std::size_t slot) {
    const KeyDescription key = DescribeKey(configuration, macros, slot);
    QString detail = QString::fromStdString(key.detail);
    // The detail is translated only when it comes with a context; otherwise, for example a path,
    // it is shown as it is.
    if (key.detailContext != nullptr) {
        detail = Translated(key.detailContext, key.detail);
    }
    // %1 becomes the key's label and %2 the detail, wherever the translation puts them.
    QString said = Translated(kKeyDescriptionContext, key.pattern)
                       .replace(QStringLiteral("%1"), QString::fromStdString(key.label))
                       .replace(QStringLiteral("%2"), detail);
    if (key.changed) {
        // The changed note wraps the whole sentence as its %1.
        said = Translated(kKeyDescriptionContext, kChangedKeyNote).arg(said);
    }
    return said;
}

}  // namespace solvane
