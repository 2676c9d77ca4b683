// For tests only: GNOME Shell lets no other program move the focus (its Eval is closed), so
// this extension offers it on the session bus as io.solvane.tests.Focus.
const { Gio } = imports.gi;

const FocusInterface = `<node>
  <interface name="io.solvane.tests.Focus">
    <method name="Focus">
      <arg name="wm_class" type="s" direction="in"/>
      <arg name="found" type="b" direction="out"/>
    </method>
    <method name="Focused">
      <arg name="wm_class" type="s" direction="out"/>
    </method>
  </interface>
</node>`;

class FocusForTests {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(FocusInterface, this);
        this._object.export(Gio.DBus.session, '/io/solvane/tests/Focus');
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, 'io.solvane.tests.Focus',
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        this._object.unexport();
    }

    // Activates the first window of WM class (Wayland app id) `wmClass`; whether there was one.
    Focus(wmClass) {
        for (const actor of global.get_window_actors()) {
            const window = actor.meta_window;
            if (window.get_wm_class() === wmClass) {
                window.activate(global.get_current_time());
                return true;
            }
        }
        return false;
    }

    Focused() {
        const window = global.display.focus_window;
        return window ? window.get_wm_class() || '' : '';
    }
}

function init() {
    return new FocusForTests();
}
