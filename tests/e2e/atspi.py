# Shared steps of the tests that read the running program through the desktop's accessibility
# bridge (AT-SPI), as a screen reader does, and type with real keys (xdotool).
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = float(os.environ.get("ATSPI_TIMEOUT", "20"))


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def role(obj):
    return obj.getRoleName()


def describe(obj):
    try:
        return "%s %r" % (role(obj), obj.name)
    except Exception as e:  # gone meanwhile
        return "(%s)" % e


class Program:
    """The program as the bridge shows it, and what it reported since the last look."""

    def __init__(self, name="RavikPro"):
        self.events = []
        self.focused = None
        pyatspi.Registry.registerEventListener(
            self._event, "object:state-changed:focused", "object:state-changed:showing",
            "focus:")
        self.app = self.wait(lambda: self._find_app(name), "the program on the bridge")

    def _find_app(self, name):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        return None

    def _event(self, event):
        try:
            entry = (event.type, event.detail1, role(event.source), event.source.name)
        except Exception:
            return
        self.events.append(entry)
        if event.type.startswith("object:state-changed:focused") and event.detail1 == 1:
            self.focused = entry[2:]

    def pump(self, seconds=0.0):
        end = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while True:
            while context.iteration(False):
                pass
            if time.monotonic() >= end:
                return
            time.sleep(0.02)

    def wait(self, found, what, timeout=TIMEOUT):
        end = time.monotonic() + timeout
        while True:
            self.pump()
            value = found()
            if value:
                return value
            if time.monotonic() > end:
                fail("waited in vain for " + what)
            time.sleep(0.05)

    def key(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "80", *keys], check=True)

    def type(self, text):
        subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)

    def shown(self, role_name, name):
        """Whether a `role_name` named `name` appeared since the events were last taken."""
        return any(kind.startswith("object:state-changed:showing") and detail == 1 and
                   r == role_name and n == name for kind, detail, r, n in self.events)

    def take_events(self):
        self.pump(0.3)
        events, self.events = self.events, []
        return events

    def expect_focus(self, role_name, name, after=None):
        """Waits until the focus is on a `role_name` named `name` (None: any name)."""
        def ok():
            return self.focused and self.focused[0] == role_name and (
                name is None or self.focused[1] == name)
        end = time.monotonic() + TIMEOUT
        while not ok():
            self.pump()
            if time.monotonic() > end:
                fail("%sthe focus is on %s, not %s %r" % (
                    after + ": " if after else "", self.focused, role_name, name))
            time.sleep(0.05)


def walk(obj):
    yield obj
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def find(root, role_name, name=None):
    for obj in walk(root):
        if role(obj) == role_name and (name is None or obj.name == name):
            return obj
    return None


def related(obj, relation):
    for r in obj.getRelationSet():
        if r.getRelationType() == relation:
            return [r.getTarget(i) for i in range(r.getNTargets())]
    return []


def text_of(obj):
    t = obj.queryText()
    return t.getText(0, t.characterCount)
