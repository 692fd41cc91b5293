# The desktop program's controls as its accessibility tree reports them, one JSON line per request.
# usage (inside a D-Bus session, on an X display): desktop_state.py PROGRAM SCALE
# Starts the accessibility bus and PROGRAM at Qt scale SCALE; each line read on stdin is answered
# with the window's controls; the end of stdin ends the program.
import json
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

STATES = {"enabled": Atspi.StateType.ENABLED, "checked": Atspi.StateType.CHECKED,
          "focused": Atspi.StateType.FOCUSED}


def describe(node):
    ext = node.get_extents(Atspi.CoordType.SCREEN)
    states = node.get_state_set()
    out = {"role": node.get_role_name(), "name": node.get_name(),
           "box": [ext.x, ext.y, ext.width, ext.height]}
    out.update({k: states.contains(v) for k, v in STATES.items()})
    if node.get_role_name() == "text":
        out["text"] = Atspi.Text.get_text(node, 0, -1)
    return out


def controls(node, out):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        out.append(describe(child))
        controls(child, out)
    return out


def window(app_pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == app_pid and app.get_child_count():
            return app.get_child_at_index(0)
    return None


def written(log):
    """What the program wrote to its error output."""
    log.seek(0)
    return log.read().decode(errors="replace")


def last_words(log):
    """The end of what the program wrote to its error output."""
    return " | ".join([line for line in written(log).splitlines() if line.strip()][-5:])


def snapshot(win, app, log):
    """The window and its controls, or why they cannot be read."""
    for _ in range(40):
        if app.poll() is not None:
            return {"error": f"the desktop program exited with status {app.returncode}: {last_words(log)}"}
        if win is None:
            return {"error": "the desktop program's window never appeared"}
        try:
            ext = win.get_extents(Atspi.CoordType.SCREEN)
            return {"window": [ext.x, ext.y, ext.width, ext.height], "controls": controls(win, [])}
        except Exception:  # noqa: BLE001 - the tree changed under the walk: walk it again
            time.sleep(0.05)
    return {"error": "the desktop program's accessibility tree never settled"}


def start(program, env):
    """The program, its error output and its window. Now and then on a loaded machine the
    program finds no display at its start although the server is up: it is started again."""
    for attempt in range(3):
        log = tempfile.TemporaryFile()
        app = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL, stderr=log)
        for _ in range(600):
            win = window(app.pid)
            if win is not None and win.get_child_count():
                return app, log, win
            if app.poll() is not None:
                break
            time.sleep(0.05)
        if app.poll() is None or "could not connect to display" not in written(log):
            return app, log, win
        others = subprocess.run(["xdotool", "getdisplaygeometry"], env=env, capture_output=True,
                                check=False).returncode == 0
        print(f"# the desktop program could not reach the display at attempt {attempt + 1}; "
              f"other clients {'can' if others else 'cannot either'}", flush=True)
        time.sleep(0.5)
    return app, log, win


def main():
    program, scale = sys.argv[1], sys.argv[2]
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
    time.sleep(0.3)
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               QT_SCALE_FACTOR=scale)
    app, log, win = start(program, env)
    try:
        for _ in sys.stdin:
            print(json.dumps(snapshot(win, app, log)), flush=True)
    finally:
        app.terminate()
        bus.terminate()


main()
