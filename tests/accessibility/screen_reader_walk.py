#!/usr/bin/python3
"""Solvane as a screen reader meets it.

Boots one private desktop (Xvfb, a session bus of its own, the AT-SPI bus), then runs the window
on a virtual keyboard, once in English and once in Chinese: walks each window's accessible tree
as a screen reader does and checks names, roles, states and actions; then, by accessibility
actions and key presses alone, makes Esc send A, F2 run a function and F3 send a combination
(the last two by keys alone), saves, and reads the keyboard's state back with solvane-cli. Prints per window how many objects are exposed and how many are named.

    screen_reader_walk.py SOLVANE SOLVANE_CLI
    screen_reader_walk.py --figures SOLVANE SOLVANE_CLI [FIGURES.json]

With --figures it only opens each window (main window, key assignment dialog, macro manager,
profile manager, the factory reset's question) in both languages, prints the figures and, given
a file, records them there as JSON.

Exit status 77 (skipped, with the reason) where the display or the AT-SPI bus cannot run.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
INNER = "--inside-session"
FIGURES = "--figures"
# How long any awaited condition may take on a busy two-core machine.
PATIENCE_S = 60


def skip(reason):
    print(f"SKIPPED: {reason}", flush=True)
    sys.exit(SKIPPED)


def pump_events():
    """Hands the events the screen reader's bus brought to their listeners."""
    try:
        from gi.repository import GLib
    except ImportError:
        return
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, patience=PATIENCE_S):
    """Polls `condition` until it gives something true; fails with `what` after `patience`."""
    deadline = time.monotonic() + patience
    while True:
        pump_events()
        try:
            value = condition()
        except Exception:  # the tree changes under a walk while the window works
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"waited in vain for {what}")
        time.sleep(0.1)


def start_display():
    """Xvfb on a free display; its number once it takes clients."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        skip("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def outer(argv, script=__file__):
    """Boots the private desktop and runs `script` with INNER and `argv` inside its session."""
    for tool in ("Xvfb", "dbus-run-session", "xdotool"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed")
    if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
        skip("at-spi2-core is not installed")
    try:
        import gi  # noqa: F401
        gi.require_version("Atspi", "2.0")
        import pyatspi  # noqa: F401
    except (ImportError, ValueError) as missing:
        skip(f"pyatspi cannot be used: {missing}")
    xvfb, display = start_display()
    # The program's single-instance lock lives there: a private one lets it start beside any
    # other copy running on the machine.
    runtime = tempfile.mkdtemp(prefix="solvane-runtime-")
    try:
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        env.pop("AT_SPI_BUS_ADDRESS", None)
        return subprocess.call(["dbus-run-session", "--", sys.executable, script, INNER] + argv, env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)


# ---- inside the private session ------------------------------------------------------------

class Failures:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failed.append(what)
            print(f"FAILED: {what}", flush=True)
        return ok

    def status(self):
        """Says how many checks passed and failed; the exit status."""
        print(f"{self.passed} passed, {len(self.failed)} failed", flush=True)
        return 1 if self.failed else 0


def start_accessibility_bus():
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def bus_address():
        reply = subprocess.run(["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
                                "/org/a11y/bus", "--method", "org.a11y.Bus.GetAddress"],
                               capture_output=True, text=True, timeout=10)
        return reply.returncode == 0 and "unix:" in reply.stdout

    if shutil.which("gdbus") is None:
        skip("gdbus is not installed")
    try:
        wait_for(bus_address, "the AT-SPI bus", patience=20)
    except AssertionError:
        launcher.kill()
        skip("the AT-SPI bus does not start here")
    return launcher


def info(node):
    """What a screen reader reads of one object."""
    import pyatspi
    states = node.getState()
    actions = []
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        bindings = [action.getKeyBinding(i) for i in range(action.nActions)]
    except NotImplementedError:
        bindings = []
    value = None
    try:
        value = node.queryValue().currentValue
    except NotImplementedError:
        pass
    return {
        "node": node,
        "role": node.getRoleName(),
        "name": node.name or "",
        "description": node.description or "",
        "focused": states.contains(pyatspi.STATE_FOCUSED),
        "checked": states.contains(pyatspi.STATE_CHECKED),
        "expanded": states.contains(pyatspi.STATE_EXPANDED),
        "selected": states.contains(pyatspi.STATE_SELECTED),
        "enabled": states.contains(pyatspi.STATE_ENABLED),
        "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
        "actions": [a.lower() for a in actions],
        "bindings": bindings,
        "value": value,
    }


def walk(node):
    """Every object under `node`, read afresh."""
    found = []
    try:
        node.clearCache()
    except Exception:
        pass
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        found.append(info(child))
        found.extend(walk(child))
    return found


def application(name):
    import pyatspi
    desktop = pyatspi.Registry.getDesktop(0)
    try:
        desktop.clearCache()
    except Exception:
        pass
    for index in range(desktop.childCount):
        app = desktop.getChildAtIndex(index)
        if app is not None and app.name == name:
            return app
    return None


def window_of(app, starts_with):
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        if window is not None and (window.name or "").startswith(starts_with):
            return window
    return None


def find(objects, role=None, name=None, description=None):
    for o in objects:
        if (role is None or o["role"] == role) and (name is None or o["name"] == name) and \
                (description is None or o["description"] == description):
            return o
    return None


def press(obj, action="press"):
    node = obj["node"]
    act = node.queryAction()
    for index in range(act.nActions):
        if act.getName(index).lower() == action:
            act.doAction(index)
            return
    raise AssertionError(f"{obj['name']} has no action {action}")


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, stdout=subprocess.DEVNULL)


def focus_window(window_id, accessible):
    """Gives the window the keyboard; keys go to it once the program has made it active."""
    import pyatspi
    xdotool("windowfocus", "--sync", window_id)
    wait_for(lambda: accessible.getState().contains(pyatspi.STATE_ACTIVE), f"window {window_id} active")


def type_keys(window_id, accessible, *keys):
    """Keys typed as on the keyboard, into the window once it is active."""
    focus_window(window_id, accessible)
    xdotool("key", *keys)


def report(window, objects, figures=None):
    """The objects a screen reader meets in a window, counted with the application and the window
    itself (both named), as the window was first measured; kept in `figures` when given."""
    named = sum(1 for o in objects if o["name"].strip())
    print(f"FIGURES {window}: {len(objects) + 2} exposed, {named + 2} named", flush=True)
    if figures is not None:
        figures[window] = {"exposed": len(objects) + 2, "named": named + 2}


class Heard:
    """The events a screen reader listens to: focus moves, opened and closed parts, names, what
    appears."""

    KINDS = ("object:state-changed:focused", "object:state-changed:expanded", "object:state-changed:checked",
             "object:property-change:accessible-name", "object:state-changed:showing")

    def __init__(self):
        import pyatspi
        self.events = []
        self.listener = self.heard
        pyatspi.Registry.registerEventListener(self.listener, *self.KINDS)

    def heard(self, event):
        try:
            name = event.source.name or ""
        except Exception:
            name = ""
        self.events.append((event.type, name, event.detail1))

    def saw(self, kind, name, detail=1):
        return any(e[0].startswith(kind) and e[1] == name and e[2] == detail for e in self.events)

    def close(self):
        import pyatspi
        pyatspi.Registry.deregisterEventListener(self.listener, *self.KINDS)


class Texts:
    """The texts each language should show."""

    def __init__(self, lang):
        english = lang == "en"
        self.save = "Save" if english else "保存"
        self.reset = "Reset" if english else "恢复"
        self.lighting = "Lighting" if english else "灯光"
        self.brightness = "Brightness" if english else "亮度"
        self.macros = "Macros" if english else "宏管理器"
        self.profiles = "Profiles" if english else "配置"
        self.close = "Close" if english else "关闭"
        self.game_mode = "Game mode Win Lock" if english else "游戏模式 Win Lock模式"
        self.game_mode_on = "Game mode on" if english else "游戏模式开启"
        self.game_mode_off = "Game mode off" if english else "游戏模式关闭"
        self.esc_as_shipped = "Esc, sends Esc" if english else "Esc，发送 Esc"
        self.esc_sends_a = "Esc, sends A (changed)" if english else "Esc，发送 A（已更改）"
        self.key_dialog = "Current key: Esc" if english else "当前按键：Esc"
        self.single_key = "Single key" if english else "单键"
        self.dialog_save = self.save
        self.captured = "Captured: A" if english else "已捕获：A"
        self.saved = "Saved to the keyboard" if english else "已保存到键盘"
        self.cancel = "Cancel" if english else "取消"
        self.factory_reset = "Factory Reset" if english else "出厂设置"
        self.macro_manager = "Macro Manager" if english else "宏管理器"
        self.new = "New" if english else "新建"
        self.ok = "OK" if english else "确定"
        self.record = "Record" if english else "开始录制"
        self.stop = "Stop" if english else "停止录制"
        self.macro_list = "Select macro" if english else "选择宏"
        self.profile_manager = "Profile Manager" if english else "配置管理"
        self.q_sends_b = "Q, sends B (changed)" if english else "Q，发送 B（已更改）"
        self.key_dialog_f1 = "Current key: F1" if english else "当前按键：F1"
        self.key_dialog_f2 = "Current key: F2" if english else "当前按键：F2"
        self.key_dialog_f3 = "Current key: F3" if english else "当前按键：F3"
        self.keys_tab = "Key/Combo" if english else "单键/组合键"
        self.functions_tab = "Functions" if english else "基本功能"
        self.combination = "Combination" if english else "组合键"
        self.listening = "Press the key or combination to assign" if english else "请按下要指定的键或组合键"
        self.captured_combination = "Captured: LCtrl + C" if english else "已捕获：LCtrl + C"
        self.autoswitch = "Automatic Switching" if english else "自动切换"
        self.switching_on = "Switch profiles by the application in front" if english else "按前台程序自动切换配置"
        self.notify = "Notify when switching" if english else "切换时发送通知"
        self.rules = "Rules" if english else "规则"
        self.app_name = "Application name" if english else "程序名称"
        self.add_by_name = "Add by name" if english else "按名称添加"
        self.change_default = "Change default" if english else "更改默认配置"
        self.autoswitch_buttons = (("Add running app", "Change profile", "Remove rule", self.add_by_name,
                                    self.change_default, self.close) if english else
                                   ("添加运行中的程序", "更改配置", "删除规则", self.add_by_name, self.change_default, self.close))
        self.in_front = "In front: " if english else "前台程序："
        self.other_apps = "Other applications: " if english else "其他程序："
        self.macro_tab = "Macro" if english else "宏"
        self.runs_macro = (lambda name: f"F1, runs macro {name} (changed)") if english else \
            (lambda name: f"F1，运行宏 {name}（已更改）")


def start_program(lang, solvane, folder, tag=""):
    """The window on a virtual keyboard of its own, read by screen readers: (program, data, state)."""
    data = os.path.join(folder, f"data-{lang}{tag}")
    state = os.path.join(folder, f"keyboard-{lang}{tag}.state")
    os.makedirs(data, exist_ok=True)
    # A runtime folder of its own: a Solvane running elsewhere on the machine holds the lock of
    # the shared one, and this one would only hand over to it.
    runtime = os.path.join(folder, f"runtime-{lang}{tag}")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8",
               XDG_RUNTIME_DIR=runtime)
    env.pop("LANGUAGE", None)
    program = subprocess.Popen([solvane, f"--simulate={state}", "--data-dir", data, "--lang", lang, "--no-splash"],
                               env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return program, data, state


def stop(program):
    """Ends a program started by the test, by force if it does not end by itself."""
    program.terminate()
    try:
        program.wait(timeout=30)
    except subprocess.TimeoutExpired:
        program.kill()
        program.wait()


def shown_windows():
    """How many of the program's windows (menus included) are shown."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "solvane"], capture_output=True, text=True)
    return len(found.stdout.split())


def open_autoswitch(app, profiles, profiles_id, t):
    """The dialog of automatic switching, opened by keys from the profile manager's menu (its five
    commands, then the dialog): (dialog, its parts once drawn)."""
    before = shown_windows()
    type_keys(profiles_id, profiles, "Menu")
    wait_for(lambda: shown_windows() > before, "the profile menu")
    xdotool("key", "Down", "Down", "Down", "Down", "Down", "Down", "Return")
    dialog = wait_for(lambda: window_of(app, t.autoswitch), "the dialog of automatic switching")
    parts = wait_for(lambda: (lambda o: o if find(o, "push button", t.add_by_name) else None)(walk(dialog)),
                     "the dialog's parts")
    return dialog, parts


def window_id_of(title):
    """The X window whose name matches `title`, once it is shown."""
    return subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", title],
                          capture_output=True, text=True, check=True).stdout.split()[0]


def measure_windows(lang, solvane, folder, figures):
    """Opens each window by a screen reader's actions and counts what it exposes."""
    t = Texts(lang)
    program, _, _ = start_program(lang, solvane, folder, "-figures")
    try:
        app = wait_for(lambda: application("Solvane"), "Solvane on the AT-SPI bus")
        main = wait_for(lambda: window_of(app, "Solvane"), "the main window")
        objects = wait_for(lambda: (lambda o: o if find(o, "push button", "Esc", t.esc_as_shipped) else None)(walk(main)),
                           "the keys of the main window")
        report(f"main window ({lang})", objects, figures)

        # Each window: the main window's button that opens it, its title, a button that shows it is
        # drawn (any, for None) and how it is closed (a button pressed, or a key typed).
        windows = (("key assignment dialog", "Esc", t.key_dialog, t.cancel, ("press", t.cancel)),
                   ("macro manager", t.macros, t.macro_manager, t.record, ("press", t.cancel)),
                   ("profile manager", t.profiles, t.profile_manager, t.new, ("key", "Escape")),
                   ("factory reset question", t.reset, t.factory_reset, None, ("key", "Escape")))
        for label, opener, title, drawn, (how, closer) in windows:
            press(find(walk(main), "push button", opener))
            window = wait_for(lambda: window_of(app, title), f"the {label}")
            parts = wait_for(lambda: (lambda o: o if find(o, "push button", drawn) else None)(walk(window)),
                             f"the {label}'s parts")
            report(f"{label} ({lang})", parts, figures)
            if how == "press":
                press(find(parts, "push button", closer))
            else:
                type_keys(window_id_of("^" + title + "$"), window, closer)
            wait_for(lambda: window_of(app, title) is None, f"the {label} closed")

        # The dialog of automatic switching, from the profile manager's menu (its sixth item).
        press(find(walk(main), "push button", t.profiles))
        profiles = wait_for(lambda: window_of(app, t.profile_manager), "the profile manager")
        profiles_id = window_id_of("^" + t.profile_manager + "$")
        dialog, parts = open_autoswitch(app, profiles, profiles_id, t)
        report(f"automatic switching ({lang})", parts, figures)
        type_keys(window_id_of("^" + t.autoswitch + "$"), dialog, "Escape")
        wait_for(lambda: window_of(app, t.autoswitch) is None, "the dialog of automatic switching closed")
        type_keys(profiles_id, profiles, "Escape")
        wait_for(lambda: window_of(app, t.profile_manager) is None, "the profile manager closed")
    finally:
        stop(program)


def save_and_list_keys(window_id, main, cli_run, t, what):
    """Ctrl+S in the window; once the keyboard holds what was saved and the window takes keys again
    (its buttons are enabled again), each key's line of `solvane-cli keys` in words, by key name."""
    type_keys(window_id, main, "ctrl+s")
    wait_for(lambda: subprocess.run(cli_run + ["status"], capture_output=True).returncode == 0, what)
    wait_for(lambda: find(walk(main), "push button", t.save)["enabled"], "the window taking keys again")
    lines = subprocess.run(cli_run + ["keys"], capture_output=True, text=True).stdout.splitlines()
    return {words[1]: words for words in (line.split() for line in lines) if len(words) > 1 and words[0].isdigit()}


def run_window(lang, solvane, cli, folder, failures, do_task):
    t = Texts(lang)
    heard = Heard()
    program, data, state = start_program(lang, solvane, folder)
    try:
        app = wait_for(lambda: application("Solvane"), "Solvane on the AT-SPI bus")
        main = wait_for(lambda: window_of(app, "Solvane"), "the main window")
        # The read-back at start-up is over once the keys say what the keyboard holds.
        objects = wait_for(lambda: (lambda o: o if find(o, "push button", "Esc", t.esc_as_shipped) else None)(walk(main)),
                           "the keys of the main window")
        report(f"main window ({lang})", objects)
        keys = [o for o in objects if o["role"] == "push button" and o["description"].startswith(
            tuple(f"{n}," if lang == "en" else f"{n}，" for n in ("Esc", "F1", "A", "Q", "Space", "LCtrl", "LWin")))]
        failures.check(len([o for o in objects if o["role"] == "push button" and o["node"].getIndexInParent() >= 0
                            and ("," in o["description"] or "，" in o["description"])]) == 87,
                       f"{lang}: 87 keys described")
        failures.check(len(keys) >= 6, f"{lang}: keys are named by their labels")
        esc = find(objects, "push button", "Esc")
        failures.check(esc is not None and "press" in esc["actions"] and esc["focusable"],
                       f"{lang}: Esc can be pressed and focused")
        lwin = find(objects, "push button", "LWin")
        failures.check(lwin is not None and not lwin["enabled"], f"{lang}: the left Windows key cannot be chosen")
        save = find(objects, "push button", t.save)
        failures.check(save is not None and "press" in save["actions"] and any("S" in b for b in save["bindings"]),
                       f"{lang}: {t.save} with its action and Ctrl+S")
        for name in (t.reset, t.macros, t.profiles, t.close):
            failures.check(find(objects, "push button", name) is not None, f"{lang}: button {name}")
        lighting = find(objects, "push button", t.lighting)
        failures.check(lighting is not None and not lighting["expanded"], f"{lang}: section {t.lighting}, closed")

        # Opening a section by its action shows its slider, named, with a value.
        press(lighting)
        opened = wait_for(lambda: (lambda o: o if find(o, "slider", t.brightness) else None)(walk(main)),
                          f"{t.brightness} once {t.lighting} opened")
        failures.check(find(opened, "push button", t.lighting)["expanded"], f"{lang}: {t.lighting} says it is open")
        slider = find(opened, "slider", t.brightness)
        failures.check(slider["value"] is not None, f"{lang}: {t.brightness} has a value")
        press(find(opened, "push button", t.lighting))
        wait_for(lambda: not find(walk(main), "slider", t.brightness), f"{t.lighting} closed again")

        # A radio set by its action says so, and the change is heard.
        press(find(walk(main), "push button", t.game_mode))
        wait_for(lambda: find(walk(main), "radio button", t.game_mode_on), t.game_mode_on)
        radios = walk(main)
        unset = next(o for o in (find(radios, "radio button", t.game_mode_on), find(radios, "radio button", t.game_mode_off))
                     if not o["checked"])
        failures.check("press" in unset["actions"], f"{lang}: {unset['name']} can be pressed")
        press(unset)
        wait_for(lambda: find(walk(main), "radio button", unset["name"])["checked"], f"{unset['name']} set")
        failures.check(bool(wait_for(lambda: heard.saw("object:state-changed:checked", unset["name"]),
                                     f"{unset['name']} heard")), f"{lang}: setting {unset['name']} is heard")

        if not do_task:
            return
        # A pressed part took the focus; a screen reader puts it on Esc, and from there the arrows
        # move across the keyboard picture.
        window_id = window_id_of("^Solvane$")
        focus_window(window_id, main)
        failures.check(bool(wait_for(lambda: find(walk(main), "radio button", unset["name"])["focused"],
                                     "the focus on the pressed radio")), f"{lang}: a pressed part takes the focus")
        press(find(walk(main), "push button", "Esc"), "setfocus")
        wait_for(lambda: find(walk(main), "push button", "Esc")["focused"], "the focus on Esc")
        type_keys(window_id, main, "Right")
        failures.check(bool(wait_for(lambda: find(walk(main), "push button", "F1")["focused"], "the focus on F1")),
                       f"{lang}: Right goes from Esc to F1")
        failures.check(bool(wait_for(lambda: heard.saw("object:state-changed:focused", "F1"), "F1 heard focused")),
                       f"{lang}: the focus move onto F1 is heard")
        type_keys(window_id, main, "Down")
        wait_for(lambda: find(walk(main), "push button", "1")["focused"] or find(walk(main), "push button", "2")["focused"],
                 "the focus a row down")
        type_keys(window_id, main, "Up", "Left")
        wait_for(lambda: find(walk(main), "push button", "Esc")["focused"], "the focus back on Esc")
        type_keys(window_id, main, "Tab")
        failures.check(bool(wait_for(lambda: find(walk(main), "push button", t.profiles)["focused"],
                                     "Tab from the keyboard")), f"{lang}: Tab leaves the keyboard in reading order")
        type_keys(window_id, main, "shift+Tab")
        wait_for(lambda: find(walk(main), "push button", "Esc")["focused"], "Shift+Tab back onto Esc")

        # Enter opens Esc's dialog; its single-key edit, armed by Enter, takes A; its save is pressed by
        # its action.
        type_keys(window_id, main, "Return")
        dialog = wait_for(lambda: window_of(app, t.key_dialog), "the key assignment dialog")
        parts = walk(dialog)
        report(f"key assignment dialog ({lang})", parts)
        edit = wait_for(lambda: find(walk(dialog), None, t.single_key), "the single-key edit")
        failures.check(edit["role"] in ("text", "entry"), f"{lang}: the single-key edit is a text")
        press(edit, "setfocus")
        wait_for(lambda: find(walk(dialog), None, t.single_key)["focused"], "the single-key edit focused")
        dialog_id = window_id_of("^" + t.key_dialog)
        type_keys(dialog_id, dialog, "Return")
        wait_for(lambda: (find(walk(dialog), "notification") or {}).get("name") == t.listening, "the armed edit told")
        type_keys(dialog_id, dialog, "a")
        captured = wait_for(lambda: (lambda n: n if n and n["name"] != t.listening else None)(
            find(walk(dialog), "notification")), "the capture told")
        failures.check(captured["name"] == t.captured, f"{lang}: the capture is told ({captured['name']})")
        press(find(walk(dialog), "push button", t.dialog_save))
        wait_for(lambda: window_of(app, t.key_dialog) is None, "the dialog closed")
        failures.check(bool(wait_for(lambda: find(walk(main), "push button", "Esc", t.esc_sends_a), "Esc described anew")),
                       f"{lang}: Esc now sends A")

        # Ctrl+S saves; the outcome is told; the keyboard holds it.
        type_keys(window_id, main, "ctrl+s")
        told = wait_for(lambda: find(walk(main), "notification"), "the save told")
        failures.check(told["name"] == t.saved, f"{lang}: the save is told ({told['name']})")
        failures.check(bool(wait_for(lambda: heard.saw("object:state-changed:showing", t.saved), "the save heard")),
                       f"{lang}: the save's message is heard")

        # The keyboard holds what the window's keymap.bin says, and that is Esc sending A.
        cli_run = [cli, f"--simulate={state}", "--data-dir", data]
        status = subprocess.run(cli_run + ["status"], capture_output=True, text=True)
        failures.check(status.returncode == 0, f"{lang}: the keyboard holds what was saved ({status.stdout.strip()})")
        keys = subprocess.run(cli_run + ["keys"], capture_output=True, text=True).stdout.splitlines()
        esc_line = next((line for line in keys if line.split()[:2] == ["0", "Esc"]), "")
        failures.check(esc_line.split()[2:4] == ["key", "A"], f"{lang}: Esc sends A ({esc_line.strip()})")

        # The key dialog by keys alone. Enter on F2 opens it with the focus on its first tab; Tab
        # reaches the functions' tab, Enter shows them, Tab goes on past the last tab into the tree,
        # which takes the arrows, and on to the dialog's save, which Enter presses.
        focus_window(window_id, main)
        wait_for(lambda: find(walk(main), "push button", "Esc")["focused"], "the focus on Esc after the dialog")
        type_keys(window_id, main, "Right", "Right")
        wait_for(lambda: find(walk(main), "push button", "F2")["focused"], "the focus on F2")
        type_keys(window_id, main, "Return")
        f2_dialog = wait_for(lambda: window_of(app, t.key_dialog_f2), "F2's key assignment dialog")
        f2_id = window_id_of("^" + t.key_dialog_f2)
        failures.check(bool(wait_for(lambda: find(walk(f2_dialog), "page tab", t.keys_tab)["focused"],
                                     "the focus on the dialog's first tab")),
                       f"{lang}: the key dialog opens with the focus on its tab")
        type_keys(f2_id, f2_dialog, "Tab", "Tab")
        wait_for(lambda: find(walk(f2_dialog), "page tab", t.functions_tab)["focused"], "the functions' tab focused")
        type_keys(f2_id, f2_dialog, "Return")
        wait_for(lambda: find(walk(f2_dialog), "page tab", t.functions_tab)["selected"], "the functions shown")
        type_keys(f2_id, f2_dialog, "Tab", "Tab")
        wait_for(lambda: any(o["focused"] and o["role"].startswith("tree") for o in walk(f2_dialog)),
                 "the function tree focused")
        type_keys(f2_id, f2_dialog, "Down", "Tab", "Tab", "Tab", "Tab")
        wait_for(lambda: find(walk(f2_dialog), "push button", t.dialog_save)["focused"], "the dialog's save focused")
        type_keys(f2_id, f2_dialog, "Return")
        wait_for(lambda: window_of(app, t.key_dialog_f2) is None, "F2's dialog closed")

        # Enter on F3; Tab to the combination edit; Enter arms it, Ctrl+C is captured (Tab would
        # be too), and Tab goes on to the save once the keys are up.
        focus_window(window_id, main)  # without a window manager nothing gives it back the keyboard
        wait_for(lambda: find(walk(main), "push button", "F2")["focused"], "the focus back on F2")
        type_keys(window_id, main, "Right")
        wait_for(lambda: find(walk(main), "push button", "F3")["focused"], "the focus on F3")
        type_keys(window_id, main, "Return")
        f3_dialog = wait_for(lambda: window_of(app, t.key_dialog_f3), "F3's key assignment dialog")
        f3_id = window_id_of("^" + t.key_dialog_f3)
        wait_for(lambda: find(walk(f3_dialog), "page tab", t.keys_tab)["focused"], "F3's dialog focused on its tab")
        type_keys(f3_id, f3_dialog, "Tab", "Tab", "Tab", "Tab", "Tab")
        wait_for(lambda: find(walk(f3_dialog), None, t.combination)["focused"], "the combination edit focused")
        type_keys(f3_id, f3_dialog, "Return")
        failures.check(bool(wait_for(lambda: (find(walk(f3_dialog), "notification") or {}).get("name") == t.listening,
                                     "the armed edit told")), f"{lang}: an armed edit is told")
        type_keys(f3_id, f3_dialog, "ctrl+c")
        told = wait_for(lambda: (lambda n: n if n and n["name"] == t.captured_combination else None)(
            find(walk(f3_dialog), "notification")), "the combination told")
        failures.check(bool(told), f"{lang}: the captured combination is told")
        type_keys(f3_id, f3_dialog, "Tab", "Tab", "Tab", "Tab")
        wait_for(lambda: find(walk(f3_dialog), "push button", t.dialog_save)["focused"], "F3's dialog's save focused")
        type_keys(f3_id, f3_dialog, "Return")
        wait_for(lambda: window_of(app, t.key_dialog_f3) is None, "F3's dialog closed")
        keys = save_and_list_keys(window_id, main, cli_run, t, "the keyboard holding F2 and F3")
        failures.check(keys.get("F2", [])[2:4] == ["function", "运行"], f"{lang}: F2 runs a function ({keys.get('F2')})")
        failures.check(keys.get("F3", [])[2:6] == ["combination", "LCtrl", "+", "C"],
                       f"{lang}: F3 sends LCtrl + C ({keys.get('F3')})")

        # The macro manager from the keyboard: a macro recorded without the keys that drive it.
        type_keys(window_id, main, "ctrl+m")
        macros = wait_for(lambda: window_of(app, t.macro_manager), "the macro manager")
        parts = wait_for(lambda: (lambda o: o if find(o, "push button", t.record) else None)(walk(macros)),
                         "the macro manager's parts")
        report(f"macro manager ({lang})", parts)
        for name in (t.new, t.ok, t.record):
            failures.check("press" in (find(parts, "push button", name) or {"actions": []})["actions"],
                           f"{lang}: the macro manager's {name} can be pressed")
        macros_id = window_id_of("^" + t.macro_manager + "$")
        focus_window(macros_id, macros)
        press(find(parts, "push button", t.new), "setfocus")
        wait_for(lambda: find(walk(macros), "push button", t.new)["focused"], f"{t.new} focused")
        type_keys(macros_id, macros, "space")
        press(find(walk(macros), "push button", t.record), "setfocus")
        wait_for(lambda: find(walk(macros), "push button", t.record)["focused"], f"{t.record} focused")
        type_keys(macros_id, macros, "Return")
        wait_for(lambda: find(walk(macros), "push button", t.stop), "recording")
        type_keys(macros_id, macros, "b")
        recorded = wait_for(lambda: (lambda n: n if n and n["name"] == "B  up" else None)(find(walk(macros), "notification")),
                            "the recorded key told")
        failures.check(bool(recorded), f"{lang}: a recorded key is told")
        type_keys(macros_id, macros, "Escape")
        wait_for(lambda: find(walk(macros), "push button", t.record), "recording stopped by Escape")
        press(find(walk(macros), "push button", t.ok), "setfocus")
        wait_for(lambda: find(walk(macros), "push button", t.ok)["focused"], f"{t.ok} focused")
        type_keys(macros_id, macros, "Return")
        wait_for(lambda: window_of(app, t.macro_manager) is None, "the macro manager closed")
        listing = subprocess.run(cli_run + ["macro", "show", "0"], capture_output=True, text=True).stdout.split("\n")
        failures.check([line.strip() for line in listing if line.strip()] == ["B  dn", "B  up"],
                       f"{lang}: the macro holds B and nothing of the keys that drove it ({listing})")

        # The recorded macro assigned to F1 through the key dialog's macro tab, by a screen reader's
        # actions and selection.
        press(find(walk(main), "push button", "F1"))
        f1_dialog = wait_for(lambda: window_of(app, t.key_dialog_f1), "F1's key assignment dialog")
        press(wait_for(lambda: find(walk(f1_dialog), "page tab", t.macro_tab), "the macro tab"))
        macro_list = wait_for(lambda: find(walk(f1_dialog), "list", t.macro_tab), "the macro list")
        first = wait_for(lambda: find(walk(macro_list["node"]), "list item"), "the recorded macro in the list")
        macro_list["node"].queryTable().addRowSelection(0)
        press(find(walk(f1_dialog), "push button", t.dialog_save))
        wait_for(lambda: window_of(app, t.key_dialog_f1) is None, "F1's dialog closed")
        said = wait_for(lambda: find(walk(main), "push button", "F1", t.runs_macro(first["name"])), "F1 described anew")
        failures.check(bool(said), f"{lang}: F1 runs the recorded macro")
        keys = save_and_list_keys(window_id, main, cli_run, t, "the keyboard holding what was saved")
        failures.check(keys.get("F1", [])[2:4] == ["macro", "0"], f"{lang}: F1 runs macro 0 ({keys.get('F1')})")

        # The profile manager opens from the keyboard and is read; Escape closes it.
        type_keys(window_id, main, "ctrl+p")
        profiles = wait_for(lambda: window_of(app, t.profile_manager), "the profile manager")
        parts = wait_for(lambda: (lambda o: o if find(o, "push button", t.new) else None)(walk(profiles)),
                         "the profile manager's parts")
        report(f"profile manager ({lang})", parts)
        profiles_id = window_id_of("^" + t.profile_manager + "$")
        focus_window(profiles_id, profiles)
        # A profile loaded from a file by keys alone: New, the menu key, its "load", the file's name.
        other = os.path.join(folder, f"other-{lang}")
        exported = os.path.join(folder, f"q-sends-b-{lang}.bin")
        other_run = [cli, f"--simulate={os.path.join(folder, f'other-{lang}.state')}", "--data-dir", other]
        os.makedirs(other, exist_ok=True)
        for step in (["read"], ["assign", "Q", "key", "B"], ["profile", "new"],
                     ["profile", "save", "Profile001", "--export", exported]):
            subprocess.run(other_run + step, check=True, capture_output=True)
        type_keys(profiles_id, profiles, "Tab", "space")
        wait_for(lambda: find(walk(profiles), "list item"), "a new profile in the list")
        windows_before = app.childCount
        shown_before = shown_windows()
        type_keys(profiles_id, profiles, "shift+Tab", "space", "Menu")
        # The menu is a window of its own on the display, not a window of the accessible tree.
        wait_for(lambda: shown_windows() > shown_before, "the profile menu")
        xdotool("key", "Down", "Down", "Down", "Down", "Return")
        chooser = wait_for(lambda: next((app.getChildAtIndex(i) for i in range(app.childCount)
                                         if app.getChildAtIndex(i).getRoleName() == "dialog"
                                         and app.getChildAtIndex(i).name not in (t.profile_manager, "Solvane")), None),
                           "the file chooser")
        failures.check(app.childCount >= windows_before, f"{lang}: the file chooser opened")
        wait_for(lambda: chooser.getState().contains(__import__("pyatspi").STATE_ACTIVE), "the file chooser active")
        xdotool("type", "--delay", "20", exported)
        xdotool("key", "Return")
        wait_for(lambda: find(walk(profiles), "push button", t.new) and not any(
            app.getChildAtIndex(i).getRoleName() == "dialog" and app.getChildAtIndex(i).name not in
            (t.profile_manager, "Solvane") for i in range(app.childCount)), "the file chooser closed")
        walk_autoswitch(lang, t, app, profiles, profiles_id, cli_run, data, failures)
        type_keys(profiles_id, profiles, "Escape")
        failures.check(bool(wait_for(lambda: window_of(app, t.profile_manager) is None, "the profile manager closed")),
                       f"{lang}: Escape closes the profile manager")
        failures.check(bool(wait_for(lambda: find(walk(main), "push button", "Q", t.q_sends_b), "Q described anew")),
                       f"{lang}: the loaded profile makes Q send B")

        # Saved, the window's close button ends the program, whose windows go cleanly.
        type_keys(window_id, main, "ctrl+s")
        wait_for(lambda: subprocess.run(cli_run + ["status"], capture_output=True).returncode == 0,
                 "the loaded profile on the keyboard")
        wait_for(lambda: find(walk(main), "push button", t.save)["enabled"], "the save over")
        press(find(walk(main), "push button", t.close))
        failures.check(wait_for(lambda: program.poll() is not None, "the program ending") and program.returncode == 0,
                       f"{lang}: the close button ends the program cleanly (status {program.returncode})")
    finally:
        heard.close()
        stop(program)


def walk_autoswitch(lang, t, app, profiles, profiles_id, cli_run, data, failures):
    """The dialog of automatic switching, opened from the profile manager's menu by keys, read as a
    screen reader reads it; then a rule added and the default set by actions and keys alone, and
    solvane-cli shows both."""
    import pyatspi
    dialog, parts = open_autoswitch(app, profiles, profiles_id, t)
    report(f"automatic switching ({lang})", parts)
    switching = find(parts, "check box", t.switching_on)
    failures.check(switching is not None and switching["checked"] and "press" in switching["actions"],
                   f"{lang}: {t.switching_on} is a check box, checked, that can be pressed")
    failures.check(find(parts, "check box", t.notify) is not None, f"{lang}: check box {t.notify}")
    for name in t.autoswitch_buttons:
        button = find(parts, "push button", name)
        failures.check(button is not None and "press" in button["actions"] and button["focusable"],
                       f"{lang}: the dialog's {name} can be pressed and focused")
    failures.check(find(parts, "list", t.rules) is not None, f"{lang}: the rule list is named")
    failures.check(any(o["name"].startswith(t.in_front) for o in parts), f"{lang}: what is in front is read")
    failures.check(any(o["name"].startswith(t.other_apps) for o in parts), f"{lang}: the default is read")

    # Notifications off by the check box's action; the state is read back.
    press(find(parts, "check box", t.notify))
    failures.check(bool(wait_for(lambda: not find(walk(dialog), "check box", t.notify)["checked"],
                                 f"{t.notify} cleared")), f"{lang}: pressing {t.notify} clears it")

    dialog_id = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + t.autoswitch + "$"],
                               capture_output=True, text=True, check=True).stdout.split()[0]
    profile_names = sorted(name[:-4] for name in os.listdir(os.path.join(data, "Configure")) if name.endswith(".bin"))
    # A rule by name: the edit focused by its action, the name typed, Enter, the first profile.
    edit = find(walk(dialog), None, t.app_name)
    failures.check(edit is not None and edit["role"] in ("text", "entry"), f"{lang}: the name edit is a text")
    press(edit, "setfocus")
    wait_for(lambda: find(walk(dialog), None, t.app_name)["focused"], "the name edit focused")
    focus_window(dialog_id, dialog)
    xdotool("type", "--delay", "20", "barsgame")
    before = shown_windows()
    xdotool("key", "Return")
    wait_for(lambda: shown_windows() > before, "the profile menu of the new rule")
    xdotool("key", "Return")
    wait_for(lambda: find(walk(dialog), "list item"), "the new rule in the list")
    # The default: its button focused by its action, Space, the menu's second item (the first
    # keeps the keyboard's profile).
    press(find(walk(dialog), "push button", t.change_default), "setfocus")
    wait_for(lambda: find(walk(dialog), "push button", t.change_default)["focused"], f"{t.change_default} focused")
    before = shown_windows()
    type_keys(dialog_id, dialog, "space")
    wait_for(lambda: shown_windows() > before, "the default's menu")
    xdotool("key", "Down", "Return")
    wait_for(lambda: any(o["name"] == t.other_apps + profile_names[0] for o in walk(dialog)), "the default read anew")
    shown = subprocess.run(cli_run + ["auto", "--json"], capture_output=True, text=True)
    try:
        rules = json.loads(shown.stdout)
    except ValueError:
        rules = {}
    failures.check(rules.get("default") == profile_names[0] and rules.get("notify") is False and
                   [(r.get("application"), r.get("profile")) for r in rules.get("rules", [])] ==
                   [("barsgame", profile_names[0])],
                   f"{lang}: solvane-cli auto --json shows the rule and the default ({shown.stdout.strip()})")
    type_keys(dialog_id, dialog, "Escape")
    failures.check(bool(wait_for(lambda: window_of(app, t.autoswitch) is None, "the dialog closed")),
                   f"{lang}: Escape closes the dialog of automatic switching")
    wait_for(lambda: profiles.getState().contains(pyatspi.STATE_SHOWING), "the profile manager again")


def inner_figures(argv):
    solvane = argv[0]
    launcher = start_accessibility_bus()
    figures = {}
    try:
        with tempfile.TemporaryDirectory(prefix="solvane-a11y-") as folder:
            for lang in ("en", "zh"):
                measure_windows(lang, solvane, folder, figures)
    finally:
        launcher.terminate()
        launcher.wait()
    if len(argv) > 2:
        with open(argv[2], "w", encoding="utf-8") as out:
            json.dump(figures, out, ensure_ascii=False, indent=2)
            out.write("\n")
        print(f"figures written to {argv[2]}", flush=True)
    return 0


def inner(argv):
    if argv and argv[0] == FIGURES:
        return inner_figures(argv[1:])
    solvane, cli = argv[0], argv[1]
    launcher = start_accessibility_bus()
    failures = Failures()
    try:
        with tempfile.TemporaryDirectory(prefix="solvane-a11y-") as folder:
            run_window("en", solvane, cli, folder, failures, do_task=True)
            run_window("zh", solvane, cli, folder, failures, do_task=True)
    except Exception as failure:  # anything unforeseen fails the test with what it was
        failures.check(False, f"{type(failure).__name__}: {failure}")
    finally:
        launcher.terminate()
        launcher.wait()
    return failures.status()


def main(inner_part, script, usage, tools=()):
    """A desktop test's command line: inside the private session, `inner_part`; else the session
    booted with `script` run inside it, skipped where one of `tools` is missing."""
    if len(sys.argv) > 1 and sys.argv[1] == INNER:
        sys.exit(inner_part(sys.argv[2:]))
    figures_run = len(sys.argv) > 1 and sys.argv[1] == FIGURES
    if not (len(sys.argv) == 3 or (figures_run and len(sys.argv) in (4, 5))):
        print(usage)
        sys.exit(2)
    for tool in tools:
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed")
    sys.exit(outer(sys.argv[1:], script))


if __name__ == "__main__":
    main(inner, __file__, __doc__)
