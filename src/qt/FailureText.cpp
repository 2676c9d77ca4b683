/*
 * Turns a Status into the text a Qt message box shows. A status carrying a FileFailure becomes a
 * translated action template, with the path in %1 and the reason in %2. The reason is either the
 * system's error text or a translated explanation. Keyboard errors get a translated heading
 * followed by the transport's own message. Every string is marked with the same context that Tr
 * passes on when it looks the string up.
 */
#include "qt/FailureText.h"

#include <cstring>
#include <string_view>

#include "common/SourceText.h"
#include "qt/Translation.h"

namespace solvane {
namespace {

// This must match the context inside every SOLVANE_TR_NOOP below, or Tr would look the texts up
// under another name.
constexpr char kTextContext[] = "solvane::FailureText";

// What a file turned out to be.
constexpr std::string_view kFifo = SOLVANE_TR_NOOP("solvane::FailureText", "命名管道（FIFO）");
constexpr std::string_view kSocket = SOLVANE_TR_NOOP("solvane::FailureText", "套接字");
constexpr std::string_view kCharacterDevice = SOLVANE_TR_NOOP("solvane::FailureText", "字符设备");
constexpr std::string_view kBlockDevice = SOLVANE_TR_NOOP("solvane::FailureText", "块设备");
constexpr std::string_view kFolder = SOLVANE_TR_NOOP("solvane::FailureText", "文件夹");
constexpr std::string_view kSpecialFile = SOLVANE_TR_NOOP("solvane::FailureText", "特殊文件");

// Why a file was left alone.
constexpr std::string_view kNotRegular = SOLVANE_TR_NOOP("solvane::FailureText", "它是%1，不是普通文件，未作改动");
constexpr std::string_view kNotOurs = SOLVANE_TR_NOOP("solvane::FailureText", "它不是本程序的文件，未作改动");
constexpr std::string_view kBusy = SOLVANE_TR_NOOP("solvane::FailureText", "另一个程序正在修改数据文件夹，请稍后再试");

// What was done to which file (%1), and why not (%2).
constexpr std::string_view kCannotRead = SOLVANE_TR_NOOP("solvane::FailureText", "无法读取 %1：%2");
constexpr std::string_view kCannotWrite = SOLVANE_TR_NOOP("solvane::FailureText", "无法写入 %1：%2");
constexpr std::string_view kCannotReplace = SOLVANE_TR_NOOP("solvane::FailureText", "无法替换 %1：%2");
constexpr std::string_view kCannotLock = SOLVANE_TR_NOOP("solvane::FailureText", "无法锁定 %1：%2");
constexpr std::string_view kCannotRename = SOLVANE_TR_NOOP("solvane::FailureText", "无法重命名为 %1：%2");
constexpr std::string_view kCannotDelete = SOLVANE_TR_NOOP("solvane::FailureText", "无法删除 %1：%2");
constexpr std::string_view kCannotCreateFolder = SOLVANE_TR_NOOP("solvane::FailureText", "无法创建文件夹 %1：%2");

// What became of the keyboard; the transport's own reason follows on a line of its own.
constexpr std::string_view kNoKeyboard = SOLVANE_TR_NOOP("solvane::FailureText", "系统没有检测到游戏键盘！");
constexpr std::string_view kDisconnected = SOLVANE_TR_NOOP("solvane::FailureText", "键盘已断开连接。\n");
constexpr std::string_view kNoAnswer = SOLVANE_TR_NOOP("solvane::FailureText", "键盘没有响应。\n");

QString Tr(std::string_view text) { return Translated(kTextContext, text); }

// Uses the view's size, so text that is not null-terminated still converts whole.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString KindText(FileFailure::Kind kind) {
    using Kind = FileFailure::Kind;
    switch (kind) {
        case Kind::Fifo: return Tr(kFifo);
        case Kind::Socket: return Tr(kSocket);
        case Kind::CharacterDevice: return Tr(kCharacterDevice);
        case Kind::BlockDevice: return Tr(kBlockDevice);
        case Kind::Folder: return Tr(kFolder);
        // Other falls through to the general "special file" word after the switch.
        case Kind::Other: break;
    }
    return Tr(kSpecialFile);
}

QString ReasonText(const FileFailure& failure) {
    using Reason = FileFailure::Reason;
    switch (failure.reason) {
        // strerror receives the value FileStatus stored from the error_code. Its text is in the
        // locale's encoding, hence fromLocal8Bit rather than UTF-8.
        case Reason::System:
            // The platform's own words, in the language the system speaks.
            return QString::fromLocal8Bit(std::strerror(failure.systemError));
        case Reason::NotRegular:
            // %1 names what the file turned out to be, e.g. a folder.
            return Tr(kNotRegular).arg(KindText(failure.kind));
        case Reason::NotOurs:
            return Tr(kNotOurs);
        case Reason::Busy:
            return Tr(kBusy);
    }
    return {};
}

QString ActionText(FileFailure::Action action) {
    using Action = FileFailure::Action;
    switch (action) {
        case Action::Read: return Tr(kCannotRead);
        case Action::Write: return Tr(kCannotWrite);
        case Action::Replace: return Tr(kCannotReplace);
        case Action::Lock: return Tr(kCannotLock);
        case Action::Rename: return Tr(kCannotRename);
        case Action::Delete: return Tr(kCannotDelete);
        case Action::CreateFolder: return Tr(kCannotCreateFolder);
    }
    // A value outside the switch yields an empty string, as in ReasonText.
    return {};
}

}  // namespace

QString FailureText(const Status& failure) {
    if (const auto& file = failure.file()) {
        // One arg call fills both placeholders, the path into %1 and the reason into %2. A failed
        // delete, for example, reads as the delete template with the file's path and the system's
        // reason.
        return ActionText(file->action).arg(FromUtf8(file->path), ReasonText(*file));
    }
    switch (failure.code()) {
        case ErrorCode::NoKeyboard:
            // No keyboard is reported without the transport's message.
            return Tr(kNoKeyboard);
        case ErrorCode::Disconnected:
            // The translated heading ends in a newline, so the transport's message follows on its
            // own line.
            return Tr(kDisconnected) + FromUtf8(failure.message());
        case ErrorCode::Timeout:
            return Tr(kNoAnswer) + FromUtf8(failure.message());
        default:
            // The transport's own reason (the HID library's message).
            return FromUtf8(failure.message());
    }
}

}  // namespace solvane
