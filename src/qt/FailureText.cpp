#include "qt/FailureText.h"

#include <QtCore/QCoreApplication>

#include <cstring>

namespace solvane {
namespace {

// The translation context of the program's own texts.
constexpr const char* kContext = "Solvane";

QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString KindText(FileFailure::Kind kind) {
    using Kind = FileFailure::Kind;
    switch (kind) {
        case Kind::Fifo: return Translated("命名管道（FIFO）");
        case Kind::Socket: return Translated("套接字");
        case Kind::CharacterDevice: return Translated("字符设备");
        case Kind::BlockDevice: return Translated("块设备");
        case Kind::Folder: return Translated("文件夹");
        case Kind::Other: break;
    }
    return Translated("特殊文件");
}

QString ReasonText(const FileFailure& failure) {
    using Reason = FileFailure::Reason;
    switch (failure.reason) {
        case Reason::System:
            // The platform's own words, in the language the system speaks.
            return QString::fromLocal8Bit(std::strerror(failure.systemError));
        case Reason::NotRegular:
            return Translated("它是%1，不是普通文件，未作改动").arg(KindText(failure.kind));
        case Reason::NotOurs:
            return Translated("它不是本程序的文件，未作改动");
        case Reason::Busy:
            return Translated("另一个程序正在修改数据文件夹，请稍后再试");
    }
    return {};
}

QString ActionText(FileFailure::Action action) {
    using Action = FileFailure::Action;
    switch (action) {
        case Action::Read: return Translated("无法读取 %1：%2");
        case Action::Write: return Translated("无法写入 %1：%2");
        case Action::Replace: return Translated("无法替换 %1：%2");
        case Action::Lock: return Translated("无法锁定 %1：%2");
        case Action::Rename: return Translated("无法重命名为 %1：%2");
        case Action::Delete: return Translated("无法删除 %1：%2");
        case Action::CreateFolder: return Translated("无法创建文件夹 %1：%2");
    }
    return {};
}

}  // namespace

QString Translated(std::string_view source) {
    return QCoreApplication::translate(kContext, std::string(source).c_str());
}

QString FailureText(const Status& failure) {
    if (const auto& file = failure.file()) {
        return ActionText(file->action).arg(FromUtf8(file->path), ReasonText(*file));
    }
    switch (failure.code()) {
        case ErrorCode::NoKeyboard:
            return Translated("系统没有检测到游戏键盘！");
        case ErrorCode::Disconnected:
            return Translated("键盘已断开连接。\n") + FromUtf8(failure.message());
        case ErrorCode::Timeout:
            return Translated("键盘没有响应。\n") + FromUtf8(failure.message());
        default:
            // The transport's own reason (the HID library's message).
            return FromUtf8(failure.message());
    }
}

}  // namespace solvane
