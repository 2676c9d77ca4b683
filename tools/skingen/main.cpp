// Draws every skin image of Solvane into a png folder, once as the windows' pixels and once twice
// as dense beside it ("main@2x.png", the name Qt gives a HiDPI picture), the desktop icon into a
// folder of hicolor sizes, and for each translation the images whose texts it changes into
// png/<language>/:
// skingen PNG_FOLDER [ICON_FOLDER [solvane_<language>.qm...]]
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QTranslator>
#include <QtGui/QGuiApplication>

#include <cstdio>

#include "SkinFiles.h"
#include "common/Language.h"

namespace {

bool Write(const QString& root, const skingen::SkinFile& file) {
    QString path = root + QLatin1Char('/') + file.path;
    if (const int scale = qRound(file.image.devicePixelRatio()); scale != 1) {
        const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
        path.insert(dot, QStringLiteral("@%1x").arg(scale));
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        std::fprintf(stderr, "skingen: cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    // Written whole or not at all, so an interrupted build never leaves a broken image.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || !file.image.save(&out, "PNG") || !out.commit()) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Every picture of the windows at 1x and 2x, in the language of the translator installed.
skingen::SkinFiles DrawSkin() {
    skingen::SkinFiles files;
    for (const int scale : {1, 2}) {
        skingen::AddMainWindow(files, scale);
        skingen::AddPanel(files, scale);
        skingen::AddKeyAssignment(files, scale);
        skingen::AddMacroManager(files, scale);
        skingen::AddProfileManager(files, scale);
        skingen::AddAutoSwitch(files, scale);
        skingen::AddBitmaps(files, scale);
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: skingen PNG_FOLDER [ICON_FOLDER [solvane_<language>.qm...]]\n");
        return 2;
    }
    bool ok = true;
    const auto writeAll = [&ok](const skingen::SkinFiles& all, const QString& root) {
        for (const skingen::SkinFile& file : all) {
            ok = Write(root, file) && ok;
        }
    };
    const QString root = arguments[1];
    const skingen::SkinFiles source = DrawSkin();
    writeAll(source, root);
    if (arguments.size() >= 3) {
        skingen::SkinFiles icons;
        skingen::AddAppIcons(icons);
        writeAll(icons, arguments[2]);
    }
    // A language's folder holds only the pictures its texts change; the program takes every
    // other one from png/ itself.
    for (qsizetype i = 3; i < arguments.size(); ++i) {
        const QString language = QFileInfo(arguments[i]).completeBaseName().section(QLatin1Char('_'), 1);
        QTranslator translator;
        // The folder is named by the language's code and nothing else (it is emptied first).
        if (language.isEmpty() || solvane::NormaliseLanguage(language.toStdString()) != language.toStdString() ||
            !translator.load(arguments[i])) {
            std::fprintf(stderr, "skingen: cannot read the translation %s\n", qPrintable(arguments[i]));
            ok = false;
            continue;
        }
        QCoreApplication::installTranslator(&translator);
        const skingen::SkinFiles translated = DrawSkin();
        QCoreApplication::removeTranslator(&translator);
        const QString folder = root + QLatin1Char('/') + language;
        QDir(folder).removeRecursively();
        for (std::size_t k = 0; k < translated.size(); ++k) {
            if (translated[k].image != source[k].image) {
                ok = Write(folder, translated[k]) && ok;
            }
        }
    }
    return ok ? 0 : 1;
}
