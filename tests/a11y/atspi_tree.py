#!/usr/bin/python3
# What a screen reader is told, read from outside over the accessibility bus
# (AT-SPI): the program started on an X server with its accessibility always
# on, its records screen's controls read by their roles and names; then by
# the keyboard (XTest) a record's number, Enter, Enter to the menu, a unit
# opened, a question started, and the question read in words with its
# answer cell named by its part.
#
#   atspi_tree.py PROGRAM WORKDIR
#
# Run inside an X server and a session bus of its own (atspi_tree.sh does
# that: xvfb-run, dbus-run-session). Exit 77 (skipped) when the bus, the
# libraries or XTest are not there; 1 with the fault otherwise.
import os
import shutil
import subprocess
import sys
import time

SKIP = 77


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


def fail(why):
    print("FAIL: " + why)
    # what the bus showed of the program, to see why
    for n in nodes(globals().get("app")):
        try:
            print("  %s %r showing=%s" % (n.get_role_name(), n.get_name(), showing(n)))
        except Exception:
            pass
    sys.exit(1)


try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
    from Xlib import X, XK, display
    from Xlib.ext import xtest
except (ImportError, ValueError) as e:
    skip("no AT-SPI or Xlib for Python: %s" % e)

if len(sys.argv) != 3:
    print(__doc__)
    sys.exit(2)
program, workdir = sys.argv[1], sys.argv[2]

if Atspi.init() not in (0, 1):
    skip("AT-SPI does not start")
try:
    desktop = Atspi.get_desktop(0)
    desktop.get_child_count()
except Exception as e:  # no accessibility bus
    skip("the accessibility bus does not start: %s" % e)
try:
    x = display.Display()
    if not x.has_extension("XTEST"):
        skip("the X server has no XTest")
except Exception as e:
    skip("no X display: %s" % e)

shutil.rmtree(workdir, ignore_errors=True)
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb",
           JACK_NO_START_SERVER="1")
proc = subprocess.Popen([program, "--workdir", workdir], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)


def nodes(acc, depth=0):
    """Every node under acc, depth first (a bounded depth and count)."""
    if acc is None or depth > 12:
        return
    yield acc
    try:
        n = acc.get_child_count()
    except Exception:
        return
    for i in range(min(n, 400)):
        try:
            child = acc.get_child_at_index(i)
        except Exception:
            continue
        yield from nodes(child, depth + 1)


def showing(acc):
    try:
        return acc.get_state_set().contains(Atspi.StateType.SHOWING)
    except Exception:
        return False


def app_of_program():
    for i in range(desktop.get_child_count()):
        a = desktop.get_child_at_index(i)
        if a is not None and a.get_name() == "kaperon6":
            return a
    return None


def wait_for(what, test, seconds=10.0):
    end = time.time() + seconds
    while time.time() < end:
        if proc.poll() is not None:
            fail("the program ended while waiting for " + what + ":\n" + proc.stdout.read().decode(errors="replace"))
        got = test()
        if got:
            return got
        time.sleep(0.2)
    fail("never seen: " + what)


def shown_controls(app):
    """(role, name, node) of every showing node."""
    out = []
    for n in nodes(app):
        if showing(n):
            out.append((n.get_role_name(), n.get_name() or "", n))
    return out


def find(app, role, name):
    for r, nm, n in shown_controls(app):
        if r == role and nm == name:
            return n
    return None


def key(name):
    code = x.keysym_to_keycode(XK.string_to_keysym(name))
    xtest.fake_input(x, X.KeyPress, code)
    xtest.fake_input(x, X.KeyRelease, code)
    x.sync()
    time.sleep(0.15)


def focus(app, role, name):
    n = wait_for(name, lambda: find(app, role, name))
    if not n.get_component_iface().grab_focus():
        fail("the keyboard could not be put on " + name)
    wait_for(name + " focused", lambda: n.get_state_set().contains(Atspi.StateType.FOCUSED))


try:
    app = wait_for("the program on the accessibility bus", app_of_program, 15.0)
    # the records screen: its window and buttons by their names and roles
    frame = wait_for("the records screen's window",
                     lambda: [n for r, nm, n in shown_controls(app) if r == "frame" and nm])
    buttons = wait_for("the records screen's buttons", lambda: find(app, "push button", "成績データを利用して学習"))
    names = {nm for r, nm, n in shown_controls(app) if r == "push button"}
    for wanted in ("成績データを利用して学習", "成績データなしで学習", "説明", "終了"):
        if wanted not in names:
            fail("no button named %s on the records screen: %s" % (wanted, sorted(names)))
    # the pointer on the window, so the keys go to it whatever has the X focus
    ext = frame[0].get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    xtest.fake_input(x, X.MotionNotify, x=ext.x + ext.width // 2, y=ext.y + 10)
    x.sync()

    # by keys: the record's number, Enter, Enter reach the menu
    focus(app, "push button", "成績データを利用して学習")
    key("space")
    box = wait_for("the number box", lambda: [n for r, nm, n in shown_controls(app) if r == "text"])
    for d in "123":
        key(d)
    key("Return")
    key("Return")
    wait_for("the menu's unit button", lambda: find(app, "push button", "分数のたし算・ひき算"))

    # a unit by the keyboard, a question by Enter
    focus(app, "push button", "分数のたし算・ひき算")
    key("Return")
    wait_for("the unit's window", lambda: [n for r, nm, n in shown_controls(app)
                                             if r == "frame" and nm.startswith("分数のたし算・ひき算")])
    key("Return")

    def question_read():
        for r, nm, n in shown_controls(app):
            d = n.get_description() or ""
            if "分の" in d and d.endswith("は 空欄の分数"):
                return d
        return None

    said = wait_for("the question read in words", question_read)
    cell = wait_for("the denominator cell", lambda: find(app, "push button", "分母　空欄"))
    if not cell.get_state_set().contains(Atspi.StateType.FOCUSABLE):
        fail("the denominator cell cannot take the keyboard")
    print("question read: " + said)
    print("ok: records screen, menu and a question read over AT-SPI")
finally:
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
    shutil.rmtree(workdir, ignore_errors=True)
