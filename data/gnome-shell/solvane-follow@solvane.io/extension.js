// Tells the running Solvane window which application is in front, at every focus change, so
// the keyboard's profile follows it (GNOME on Wayland, where no other program may see it).
// GNOME 43 loads extensions as this script with init(); it calls no API that changed since.
const { Gio, GLib } = imports.gi;

class SolvaneFollow {
    enable() {
        this._handler = global.display.connect('notify::focus-window', () => this._tell());
        // Solvane started (or restarted) while an application is in front learns it at once.
        this._watch = Gio.bus_watch_name(Gio.BusType.SESSION, 'io.solvane.Solvane', Gio.BusNameWatcherFlags.NONE,
            () => this._tell(), null);
    }

    disable() {
        if (this._handler) {
            global.display.disconnect(this._handler);
            this._handler = null;
        }
        if (this._watch) {
            Gio.bus_unwatch_name(this._watch);
            this._watch = null;
        }
    }

    _tell() {
        const window = global.display.focus_window;
        if (!window) {
            return;
        }
        const name = window.get_wm_class() || window.get_gtk_application_id() || '';
        if (name === '') {
            return;
        }
        // Asynchronous, and quiet when Solvane is not running.
        Gio.DBus.session.call('io.solvane.Solvane', '/io/solvane/Solvane', 'io.solvane.Solvane1',
            'SetActiveApplication', new GLib.Variant('(s)', [name]), null, Gio.DBusCallFlags.NO_AUTO_START, -1,
            null, null);
    }
}

function init() {
    return new SolvaneFollow();
}
