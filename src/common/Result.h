#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace solvane {

// Why an operation did not complete. The view decides what the user sees.
enum class ErrorCode {
    None,
    NoKeyboard,       // no keyboard is open
    NotFound,         // the device or file is not there
    PermissionDenied, // it is there, but this user may not open it
    Busy,             // it is there, but another program holds it
    Disconnected,     // the transport failed: the device went away
    Timeout,          // the keyboard did not answer in time
    FileError,        // a file could not be read or written
    InvalidArgument,  // the caller asked for something malformed
    VerificationMismatch,  // the keyboard holds something other than what was written
    BadReply,         // the keyboard answered something it cannot hold
    Failed,           // anything else, with the platform's reason in the message
};

// What went wrong with a file, for a view that words the failure in its own language rather
// than showing the message.
struct FileFailure {
    enum class Action { Read, Write, Replace, Lock, Rename, Delete, CreateFolder };
    enum class Reason {
        System,      // the platform's error number says why
        NotRegular,  // a FIFO, a device or a folder stands where a file should: `kind` says which
        NotOurs,     // someone else's file, left alone
        Busy,        // another program is changing the data folder
    };
    enum class Kind { Fifo, Socket, CharacterDevice, BlockDevice, Folder, Other };

    Action action = Action::Read;
    Reason reason = Reason::System;
    std::string path;     // UTF-8
    int systemError = 0;  // with Reason::System
    Kind kind = Kind::Other;  // with Reason::NotRegular
};

class [[nodiscard]] Status {
public:
    Status() = default;
    Status(ErrorCode code, std::string message) : m_code(code), m_message(std::move(message)) {}
    Status(ErrorCode code, std::string message, FileFailure file)
        : m_code(code), m_message(std::move(message)), m_file(std::move(file)) {}

    static Status Ok() { return {}; }

    bool ok() const { return m_code == ErrorCode::None; }
    explicit operator bool() const { return ok(); }
    ErrorCode code() const { return m_code; }
    const std::string& message() const { return m_message; }
    // Set when the failure concerns a file.
    const std::optional<FileFailure>& file() const { return m_file; }

    // The same failure told as part of a larger one: `prefix` before the message, the file kept,
    // the code replaced when one is given.
    Status Prefixed(std::string_view prefix, std::optional<ErrorCode> code = std::nullopt) const {
        Status status = *this;
        status.m_message = std::string(prefix) + m_message;
        status.m_code = code.value_or(m_code);
        return status;
    }

private:
    ErrorCode m_code = ErrorCode::None;
    std::string m_message;
    std::optional<FileFailure> m_file;
};

// A value or the status that explains why there is none; never neither. value() of an error
// throws std::bad_optional_access.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Status status) : m_status(std::move(status)) {
        if (m_status.ok()) {
            m_status = {ErrorCode::Failed, "no value was produced"};
        }
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const Status& status() const { return m_status; }
    T& value() { return m_value.value(); }
    const T& value() const { return m_value.value(); }
    T* operator->() { return &m_value.value(); }
    const T* operator->() const { return &m_value.value(); }

private:
    std::optional<T> m_value;
    Status m_status;
};

}  // namespace solvane
