#!/usr/bin/python3
"""The tray under a real tray host.

Boots one private desktop (Xvfb, a session bus of its own, the AT-SPI bus, openbox and trayer, an
XEmbed tray host), then starts the window hidden in the tray on a virtual keyboard and checks, as
a person meets it: the icon sits in the tray host and the window stays hidden; its menu opens the
dialog of automatic switching; after `solvane-cli profile activate` over the bus, the icon's
tooltip names the active profile.

    tray_host.py SOLVANE SOLVANE_CLI

Exit status 77 (skipped, with the reason) where the display, the tray host or the AT-SPI bus
cannot run.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))
import screen_reader_walk as desktop  # noqa: E402  the private desktop and the screen reader's reading


def visible_windows(*search):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", *search], capture_output=True, text=True)
    return found.stdout.split()


def geometry(window_id):
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window_id], capture_output=True, text=True,
                           check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split() if "=" in line)
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def tree_of(window_id):
    return subprocess.run(["xwininfo", "-tree", "-id", window_id], capture_output=True, text=True).stdout


def tooltip_of(app):
    for index in range(app.childCount):
        window = app.getChildAtIndex(index)
        if window is not None and window.getRoleName() == "tool tip":
            return window.name or ""
    return None


def inner(argv):
    solvane, cli = argv[0], argv[1]
    launcher = desktop.start_accessibility_bus()
    failures = desktop.Failures()
    helpers = []
    program = None
    try:
        with tempfile.TemporaryDirectory(prefix="solvane-tray-") as folder:
            helpers.append(subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            helpers.append(subprocess.Popen(["trayer", "--edge", "top", "--align", "right", "--height", "32",
                                             "--widthtype", "request", "--SetDockType", "true"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            tray_host = desktop.wait_for(lambda: visible_windows("--class", "trayer"), "the tray host")[0]

            data = os.path.join(folder, "data")
            state = os.path.join(folder, "keyboard.state")
            run_cli = [cli, f"--simulate={state}", "--data-dir", data]
            os.makedirs(data)
            steps = [["read"]]
            for name, effect in (("Game", "breathing"), ("Desk", "wave")):
                steps += [["light", "--effect", effect], ["profile", "new"], ["profile", "save", "Profile001"],
                          ["profile", "rename", "Profile001", name]]
            for step in steps + [["read"]]:
                subprocess.run(run_cli + step, check=True, capture_output=True)

            env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
            env.pop("LANGUAGE", None)
            program = subprocess.Popen([solvane, f"--simulate={state}", "--data-dir", data, "--no-splash",
                                        "--minimized"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            app = desktop.wait_for(lambda: desktop.application("Solvane"), "Solvane on the AT-SPI bus")

            # The icon: the program's one shown window, small, embedded in the tray host; the
            # window itself waits hidden, as it does only where a tray can bring it back.
            icon = desktop.wait_for(lambda: (lambda ids: ids[0] if len(ids) == 1 else None)(
                visible_windows("--class", "solvane")), "the tray icon")
            x, y, width, height = geometry(icon)
            failures.check(0 < width <= 64 and 0 < height <= 64, f"the icon is icon-sized ({width}x{height})")
            failures.check(f"{int(icon):#x}" in tree_of(tray_host), "the icon is embedded in the tray host")
            failures.check(not visible_windows("--name", "^Solvane$"), "the window waits hidden in the tray")

            # The tooltip names the profile solvane-cli put on the keyboard through the window.
            # Asked again while the window's read-back at start-up still holds the keyboard.
            activated = desktop.wait_for(lambda: (lambda r: r if "busy" not in r.stderr else None)(
                subprocess.run(run_cli + ["profile", "activate", "Game"], capture_output=True, text=True)),
                "the keyboard free of the window's start-up")
            failures.check(activated.stdout == "activated Game (through the running window)\n",
                           f"profile activate goes through the window ({activated.stdout.strip()} {activated.stderr.strip()})")
            centre = (x + width // 2, y + height // 2)

            def hover_tooltip():
                # A tooltip comes after the pointer rests; a small move restarts the wait.
                desktop.xdotool("mousemove", str(centre[0]), str(centre[1] + hover_tooltip.step % 2))
                hover_tooltip.step += 1
                return desktop.wait_for(lambda: tooltip_of(app), "a tooltip", patience=3)
            hover_tooltip.step = 0
            tip = desktop.wait_for(lambda: (lambda t: t if t and "Game" in t else None)(hover_tooltip()),
                                   "the tooltip naming Game")
            failures.check("当前配置：Game" in tip, f"the tooltip names the active profile ({tip!r})")

            # The menu's item before "退出" opens the dialog of automatic switching.
            # The menu is a window of its own on the display (the tooltip may go as it comes).
            shown_before = set(visible_windows("--class", "solvane"))
            desktop.xdotool("mousemove", str(centre[0]), str(centre[1]), "click", "3")
            desktop.wait_for(lambda: set(visible_windows("--class", "solvane")) - shown_before, "the tray menu")
            desktop.xdotool("key", "Up", "Up", "Return")
            dialog = desktop.wait_for(lambda: desktop.window_of(app, "自动切换"), "the dialog from the tray menu")
            parts = desktop.wait_for(lambda: (lambda o: o if desktop.find(o, "check box") else None)(desktop.walk(dialog)),
                                     "the dialog's parts")
            failures.check(any(o["name"].startswith("前台程序：") and "x11" in o["name"] for o in parts),
                           "the dialog says what is in front and that X11 tells it")
            dialog_id = desktop.wait_for(lambda: visible_windows("--name", "^自动切换$"), "the dialog on the display")[0]
            desktop.type_keys(dialog_id, dialog, "Escape")
            failures.check(bool(desktop.wait_for(lambda: desktop.window_of(app, "自动切换") is None, "the dialog closed")),
                           "Escape closes the dialog")
    except Exception as failure:  # anything unforeseen fails the test with what it was
        failures.check(False, f"{type(failure).__name__}: {failure}")
    finally:
        for started in ([program] if program is not None else []) + list(reversed(helpers)):
            desktop.stop(started)
        launcher.terminate()
        launcher.wait()
    return failures.status()


if __name__ == "__main__":
    # The same private desktop as the screen reader's walk, running this file inside it.
    desktop.main(inner, os.path.abspath(__file__), __doc__, ("openbox", "trayer", "xwininfo"))
