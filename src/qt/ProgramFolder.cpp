/*
 * Finds the program folder by handing Qt's folder of the running executable, read as UTF-16, to
 * ProgramFolderOf.
 */
#include "qt/ProgramFolder.h"

#include <QtCore/QCoreApplication>

#include "common/ProgramFolder.h"

namespace solvane {

std::filesystem::path ProgramFolderOfThisProcess() {
    const std::filesystem::path executableFolder(
        QCoreApplication::applicationDirPath().toStdU16String());
    return ProgramFolderOf(executableFolder);
}

}  // namespace solvane
