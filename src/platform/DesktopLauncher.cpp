#include "platform/DesktopLauncher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace solvane {
namespace {

QString ToQString(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

Status DesktopLauncher::Launch(const LaunchRequest& request) {
    const QString target = ToQString(request.target);
    const QFileInfo info(target);
    // A "program" that is not executable (a script without the bit, a document) opens like a
    // file, as the desktop would do with a double-click.
    if (request.kind == KIND_LAUNCH_PROGRAM && info.isFile() && info.isExecutable()) {
        return StartProgram(request.target, request.folder);
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(target))) {
        return Status::Ok();
    }
    return {ErrorCode::FileError, "cannot open " + request.target.string()};
}

Status DesktopLauncher::StartProgram(const std::filesystem::path& program, const std::filesystem::path& folder) {
    if (QProcess::startDetached(ToQString(program), {}, ToQString(folder))) {
        return Status::Ok();
    }
    return {ErrorCode::FileError, "cannot start " + program.string()};
}

Status DesktopLauncher::OpenWebPage(const std::string& url) {
    if (QDesktopServices::openUrl(QUrl(QString::fromStdString(url)))) {
        return Status::Ok();
    }
    return {ErrorCode::Failed, "cannot open " + url};
}

}  // namespace solvane
