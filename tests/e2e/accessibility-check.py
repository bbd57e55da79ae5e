#!/usr/bin/python3
"""What a screen reader finds of the program, read by a real AT-SPI client (pyatspi) while the
program runs: the splash and the about window as dialogs with their texts, links and buttons,
and the device window's description following the LCD: the clock's time, the game with its
score and misses, game over with the best score.

    dbus-run-session -- desktop.sh bare accessibility-check.py   (from the program's folder)

The session bus is the run's own; the accessibility bus and its registry are started on it by
D-Bus activation. Every wait is bounded; the program is stopped however the check ends."""
import os
import re
import subprocess
import sys
import tempfile
import time

import pyatspi

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what, flush=True)
    return condition


def wait_for(find, seconds, what):
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = find()
        except Exception:  # the tree changes under the client while windows come and go
            found = None
        if found:
            return found
        if time.monotonic() > deadline:
            check(False, what)
            return None
        time.sleep(0.05)


def children(acc):
    return [acc.getChildAtIndex(i) for i in range(acc.childCount)]


def descendants(acc, depth=6):
    out = []
    for child in children(acc):
        if child is None:
            continue
        out.append(child)
        if depth > 0:
            out.extend(descendants(child, depth - 1))
    return out


def program(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.get_process_id() == pid and app.childCount > 0:
            return app
    return None


def window(app, role, name):
    roles = role if isinstance(role, tuple) else (role,)
    for w in children(app):
        if w is not None and w.getRole() in roles and w.name == name and w.getState().contains(pyatspi.STATE_SHOWING):
            return w
    return None


def texts(acc, role):
    return [d.name for d in descendants(acc) if d.getRole() == role]


def description_matches(acc, pattern):
    return acc if re.fullmatch(pattern, acc.description or "") else None


def key(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=10)


def main():
    config = tempfile.mkdtemp(prefix="quillfin-a11y-")
    env = dict(os.environ, XDG_CONFIG_HOME=config, SDL_AUDIODRIVER="dummy", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    proc = subprocess.Popen(["./quillfin"], env=env)
    try:
        app = wait_for(lambda: program(proc.pid), 30, "the program never showed on the accessibility bus")
        if not app:
            return
        splash = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "About Quillfin..."), 15,
                          "the splash is not read as a dialog named by its caption")
        if not splash:
            return
        labels = texts(splash, pyatspi.ROLE_LABEL)
        check("Quillfin (Horvik) Simulator" in labels, "the splash's title is not read: %r" % labels)
        check(any(t.startswith("Version ") for t in labels), "the splash's version is not read: %r" % labels)
        links = texts(splash, pyatspi.ROLE_LINK)
        check(len(links) == 2 and any(l.startswith("mailto:") for l in links), "the two links are not read: %r" % links)
        buttons = [d for d in descendants(splash) if d.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        play = [b for b in buttons if b.name == "- PLAY -"]
        if not check(len(play) == 1, "no PLAY button: %r" % [b.name for b in buttons]):
            return
        # PLAY, pressed the way a screen reader's user does it: the button's own action.
        play[0].queryAction().doAction(0)

        device = wait_for(lambda: window(app, (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW), "Quillfin Simulator"), 15,
                          "the device window is not read as a window")
        if not device:
            return
        check(wait_for(lambda: description_matches(device, "All segments shown"), 10,
                       "the start-up pattern is not told: %r" % device.description), "start-up pattern")
        win = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(proc.pid), "--name", "^Quillfin Simulator$"],
                             capture_output=True, text=True, timeout=10).stdout.split()
        if not check(len(win) >= 1, "no X window for the device"):
            return
        key("windowfocus", "--sync", win[0])
        # TIME held shows the alarm time, then the clock runs: both are read as times.
        key("keydown", "t")
        check(wait_for(lambda: description_matches(device, r"Alarm time 12:00 P\.M\."), 10,
                       "the alarm time is not told: %r" % device.description), "alarm time")
        key("keyup", "t")
        check(wait_for(lambda: description_matches(device, r"Time 1?\d:\d\d [AP]\.M\."), 10,
                       "the clock is not told: %r" % device.description), "clock")
        # Game A, left to itself (the fisherman may still catch a fish or two at his place): the
        # score and each miss, then game over with the best score.
        key("key", "Left")
        check(wait_for(lambda: description_matches(device, r"Game A, score 0, misses 0, best score 0"), 10,
                       "the game is not told: %r" % device.description), "game")
        check(wait_for(lambda: description_matches(device, r"Game A, score \d+, misses 1, best score 0"), 60,
                       "the first miss is not told: %r" % device.description), "miss")
        check(wait_for(lambda: description_matches(device, r"Game over, Game A, score (\d+), best score \1"), 120,
                       "game over is not told: %r" % device.description), "game over")

        # The about window, from F1: a dialog with its captions and values.
        key("key", "F1")
        about = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG, "About the author..."), 15,
                         "the about window is not read as a dialog named by its caption")
        if about:
            labels = texts(about, pyatspi.ROLE_LABEL)
            for caption in ("My real name:", "My birthplace:", "My birth date:", "My current occupation:", "My hobby:"):
                check(caption in labels, "the about window does not read %r: %r" % (caption, labels))
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


main()
if failures:
    print("%d accessibility check(s) failed" % len(failures))
    sys.exit(1)
print("accessibility checks passed")
