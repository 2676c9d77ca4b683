/*
 * Looks up the program's texts in Qt's installed translators, and picks and installs the
 * interface's language. AvailableTranslations lists the codes in the translations folder.
 * ChooseInterfaceLanguage picks one, from an asked code or from DesktopLanguages.
 * InterfaceTranslation::Install then installs that translation and Qt's own, where Translated and
 * TranslatedMessage find them, after removing whatever pair was installed before.
 */
#include "qt/Translation.h"

#include <QtCore/QByteArray>
#include <QtCore/QCoreApplication>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QTranslator>

#include <algorithm>
#include <system_error>

#include "common/Language.h"

namespace solvane {
namespace {

constexpr std::string_view kFilePrefix = "solvane_";
constexpr std::string_view kFileSuffix = ".qm";

// The QByteArray copy gives translate the zero-terminated UTF-8 it needs; a string_view need not
// end in a zero.
QString Lookup(const char* context, const QByteArray& source) {
    return QCoreApplication::translate(context, source.constData());
}

QString FromPath(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

}  // namespace

QString Translated(const char* context, std::string_view source) {
    return Lookup(context, QByteArray(source.data(), static_cast<qsizetype>(source.size())));
}

QString Translated(const char* context, std::u16string_view source) {
    // UTF-16 sources are turned into UTF-8 first, since the lookup keys are UTF-8.
    return Lookup(context, QString::fromUtf16(source.data(), static_cast<qsizetype>(source.size())).toUtf8());
}

QString TranslatedMessage(const char* context, std::string_view message) {
    const QString whole = Translated(context, message);
    // A whole message whose lookup differs from its source has a translation, and that translation
    // is used as it is.
    if (whole != QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()))) {
        return whole;
    }
    // Each line with its line feed, as the program's texts end in one; else without it, for a
    // text that is one line by itself and has a reason put after it.
    QString translated;
    // Example: take the lines "Cannot save." and "Disk full", each ending in a line feed, with
    // only "Cannot save." translated. The first line misses with its feed, hits without it and
    // gets its feed back. "Disk full" matches neither way and stays as it was.
    for (std::size_t from = 0; from < message.size();) {
        const std::size_t feed = message.find('\n', from);
        const std::size_t end = feed == std::string_view::npos ? message.size() : feed + 1;
        const std::string_view line = message.substr(from, end - from);
        const QString source = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        QString shown = Translated(context, line);
        if (shown == source && line.ends_with('\n')) {
            shown = Translated(context, line.substr(0, line.size() - 1)) + u'\n';
        }
        translated += shown;
        from = end;
    }
    return translated;
}

std::filesystem::path TranslationFolder(const std::filesystem::path& programFolder) {
    return programFolder / "translations";
}

std::vector<std::string> AvailableTranslations(const std::filesystem::path& programFolder) {
    std::vector<std::string> codes;
    std::error_code error;
    // With the error_code overload, a folder that cannot be opened gives an empty list instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(TranslationFolder(programFolder), error)) {
        const std::string name = entry.path().filename().string();
        // The name must be longer than prefix and suffix together, so a code is never empty:
        // solvane_de.qm gives de, and solvane_.qm is skipped.
        if (name.size() > kFilePrefix.size() + kFileSuffix.size() && name.starts_with(kFilePrefix) &&
            name.ends_with(kFileSuffix)) {
            codes.push_back(name.substr(kFilePrefix.size(), name.size() - kFilePrefix.size() - kFileSuffix.size()));
        }
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

std::vector<std::string> DesktopLanguages() {
    // As gettext has it: under the C locale of messages (the first of LC_ALL, LC_MESSAGES and
    // LANG that is set) the program shows its own texts, whatever LANGUAGE says. Qt would take
    // LANGUAGE under "C.UTF-8".
    QByteArray messages;
    // Keeps the first of these variables that is set and not empty.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (messages.isEmpty()) {
            messages = qgetenv(variable);
        }
    }
    const QLocale desktop = QLocale::system();
    // No languages come back when none of the variables is set, when the one found normalises to
    // C, or when Qt itself sees the C locale.
    if (messages.isEmpty() || NormaliseLanguage(messages.toStdString()) == "C" || desktop.language() == QLocale::C) {
        return {};
    }
    std::vector<std::string> languages;
    for (const QString& language : desktop.uiLanguages()) {
        languages.push_back(language.toStdString());
    }
    return languages;
}

std::optional<std::string> ChooseInterfaceLanguage(const std::optional<std::string>& asked,
                                                   const std::vector<std::string>& translations) {
    if (asked) {
        return MatchLanguage(*asked, translations);
    }
    return ChooseLanguage(DesktopLanguages(), translations);
}

InterfaceTranslation::InterfaceTranslation() = default;

InterfaceTranslation::~InterfaceTranslation() { Remove(); }

// Each translator is removed from the application before it is destroyed, so the application never
// holds a deleted translator.
void InterfaceTranslation::Remove() {
    for (auto* translator : {&m_own, &m_qt}) {
        if (*translator) {
            QCoreApplication::removeTranslator(translator->get());
            translator->reset();
        }
    }
    m_code.clear();
}

Status InterfaceTranslation::Install(const std::filesystem::path& programFolder, const std::string& code) {
    Remove();
    // An empty code keeps the source texts: both translators are already removed and m_code is
    // empty.
    if (code.empty()) {
        return Status::Ok();
    }
    const QString file = QString::fromUtf8(kFilePrefix.data(), kFilePrefix.size()) + QString::fromStdString(code);
    auto own = std::make_unique<QTranslator>();
    // On failure nothing is installed, and code() stays empty because Remove has cleared it.
    if (!own->load(file, FromPath(TranslationFolder(programFolder)))) {
        return {ErrorCode::NotFound, "no " + code + " translation in " + TranslationFolder(programFolder).string()};
    }
    // Installed before ownership moves to m_own, which keeps the translator alive until Remove
    // takes it out again.
    QCoreApplication::installTranslator(own.get());
    m_own = std::move(own);
    // Qt's own dialogs (the file dialog's buttons and labels) in the same language, where the
    // system has them; English needs none.
    auto qt = std::make_unique<QTranslator>();
    // A missing Qt translation is no error; the program's own translation stays installed.
    if (qt->load(QStringLiteral("qtbase_") + QString::fromStdString(code),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        m_qt = std::move(qt);
    }
    m_code = code;
    return Status::Ok();
}

}  // namespace solvane
