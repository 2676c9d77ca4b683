/*
 * Makes one blocking D-Bus call to the running window over a private session-bus connection, using
 * libdbus directly. It connects, checks that the service name has an owner, and builds either a
 * method call or a Properties.Get. It appends the string arguments and waits for the reply. Bus
 * error names become ErrorCode values, and a property reply is unpacked from its variant.
 * std::nullopt means nobody is there to answer; a Result means the window answered or the call
 * itself failed.
 */
#include "platform/WindowBusClient.h"

#include <dbus/dbus.h>

#include <memory>

namespace solvane {
namespace {

constexpr const char* kService = "io.solvane.Solvane";
constexpr const char* kObjectPath = "/io/solvane/Solvane";
constexpr const char* kInterface = "io.solvane.Solvane1";

// Pairs dbus_error_init with dbus_error_free, so every return path frees the error's texts.
struct ErrorHolder {
    DBusError error;
    ErrorHolder() { dbus_error_init(&error); }
    ~ErrorHolder() { dbus_error_free(&error); }
    bool set() const { return dbus_error_is_set(&error); }
};

struct MessageUnref {
    void operator()(DBusMessage* message) const { dbus_message_unref(message); }
};
using Message = std::unique_ptr<DBusMessage, MessageUnref>;

struct ConnectionUnref {
    void operator()(DBusConnection* connection) const { dbus_connection_unref(connection); }
};

// For example, "io.solvane.Solvane1.Error.Busy" gives Busy. A name without that prefix, or with an
// unknown suffix, gives Failed.
ErrorCode CodeOfBusError(const std::string& name) {
    const std::string prefix = std::string(kInterface) + ".Error.";
    if (!name.starts_with(prefix)) {
        return ErrorCode::Failed;
    }
    const std::string kind = name.substr(prefix.size());
    if (kind == "NotFound") return ErrorCode::NotFound;
    if (kind == "NoKeyboard") return ErrorCode::NoKeyboard;
    if (kind == "Busy") return ErrorCode::Busy;
    if (kind == "InvalidArgument") return ErrorCode::InvalidArgument;
    if (kind == "VerificationMismatch") return ErrorCode::VerificationMismatch;
    return ErrorCode::Failed;
}

}  // namespace

std::optional<Result<std::string>> CallRunningWindow(const std::string& member,
                                                     const std::vector<std::string>& arguments, bool property,
                                                     int timeoutMs) {
    ErrorHolder error;
    // A private connection: this program's own, closed when the call is done.
    std::unique_ptr<DBusConnection, ConnectionUnref> connection(dbus_bus_get_private(DBUS_BUS_SESSION, &error.error));
    if (!connection) {
        return std::nullopt;  // no session bus: no window to reach
    }
    // Without this, libdbus would end the whole process if the bus disconnected.
    dbus_connection_set_exit_on_disconnect(connection.get(), false);
    // A private connection must be closed before its last unref. Closer is declared after the
    // unique_ptr, so it is destroyed first and closes before the unref.
    struct Closer {
        DBusConnection* connection;
        ~Closer() { dbus_connection_close(connection); }
    } closer{connection.get()};
    // With no owner, the function returns nothing at once instead of sending a call that could
    // only fail.
    if (!dbus_bus_name_has_owner(connection.get(), kService, &error.error) || error.set()) {
        return std::nullopt;
    }

    Message call(property ? dbus_message_new_method_call(kService, kObjectPath, "org.freedesktop.DBus.Properties", "Get")
                          : dbus_message_new_method_call(kService, kObjectPath, kInterface, member.c_str()));
    if (!call) {
        return Result<std::string>(Status(ErrorCode::Failed, "out of memory"));
    }
    // Properties.Get takes the interface name and then the property name; the caller's arguments
    // are ignored for a property.
    std::vector<std::string> texts = property ? std::vector<std::string>{kInterface, member} : arguments;
    for (const auto& text : texts) {
        const char* value = text.c_str();
        // Each text is checked first, so invalid UTF-8 becomes an InvalidArgument result instead
        // of being handed to libdbus.
        if (!dbus_validate_utf8(value, nullptr) ||
            !dbus_message_append_args(call.get(), DBUS_TYPE_STRING, &value, DBUS_TYPE_INVALID)) {
            return Result<std::string>(Status(ErrorCode::InvalidArgument, "not valid UTF-8: " + text));
        }
    }
    Message reply(dbus_connection_send_with_reply_and_block(connection.get(), call.get(), timeoutMs, &error.error));
    if (!reply) {
        const std::string name = error.error.name ? error.error.name : "";
        const std::string message = error.error.message ? error.error.message : "the window did not answer";
        // These errors mean the owner left between the owner check and the call, which counts as
        // no window.
        if (name == DBUS_ERROR_SERVICE_UNKNOWN || name == DBUS_ERROR_NAME_HAS_NO_OWNER) {
            return std::nullopt;  // it ended meanwhile
        }
        return Result<std::string>(Status(CodeOfBusError(name), message));
    }
    // A method's reply contents are not read; success is reported as empty text.
    if (!property) {
        return Result<std::string>(std::string());
    }
    // A property comes as a variant holding a string.
    DBusMessageIter iter;
    DBusMessageIter variant;
    const char* value = nullptr;
    if (!dbus_message_iter_init(reply.get(), &iter) || dbus_message_iter_get_arg_type(&iter) != DBUS_TYPE_VARIANT) {
        return Result<std::string>(Status(ErrorCode::Failed, "the window's reply is not a property"));
    }
    dbus_message_iter_recurse(&iter, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_STRING) {
        return Result<std::string>(Status(ErrorCode::Failed, "the window's property is not a text"));
    }
    // value points into the reply, so it is copied into a std::string before the reply is freed.
    dbus_message_iter_get_basic(&variant, &value);
    return Result<std::string>(std::string(value ? value : ""));
}

}  // namespace solvane
