#!/usr/bin/python3
"""Reads a lamp of the loop status controller as a screen reader does.

Run on a display and a session bus of its own:
    lamp_atspi.py PROBE DVXSIM FOLDER
Starts dvxsim with its link in FOLDER, the probe with port 1 on that link,
finds the lamp of Blue B1 through AT-SPI, switches Blue B2 until a change
of its lamp is heard (the program then knows of the listener), waits until
the controller knows B1's state ("off"), switches B1 on from dvxsim's
console and waits for the lamp's state change event. Prints "ok" and exits 0 when the event came
within 2 s of the switch, prints what went wrong and exits 1 otherwise.
"""

import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

LAMP = "Blue B1 Blue_Chl_B1"
# Bringing up the bus, the program and the first report takes what a busy
# machine gives it; only the switch itself is bound to 2 s.
START_SECONDS = 60
SWITCH_SECONDS = 2
# The lamp's state in words is its description.
EVENT = "object:property-change:accessible-description"


def find_lamp(app_name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == app_name:
            return pyatspi.findDescendant(app, lambda node: node is not None and node.name == LAMP)
    return None


def run_loop(seconds, step=None, period=100):
    """Runs the event loop until something stops it or the time is up;
    `step`, when given, is called every `period` milliseconds meanwhile."""
    sources = [GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop() or True)]
    if step is not None:
        sources.append(GLib.timeout_add(period, lambda: step() or True))
    pyatspi.Registry.start()
    for source_id in sources:
        source = GLib.main_context_default().find_source_by_id(source_id)
        if source is not None:
            source.destroy()


class LampWatch:
    """Listens for the lamps' state changes from before the program starts:
    a program hears of a new listener only a little later, and an event it
    sends before then is lost."""

    def __init__(self):
        self.check = None
        self.heard = False
        pyatspi.Registry.registerEventListener(self.on_event, EVENT)

    def on_event(self, event):
        self.heard = True
        if self.check is not None and event.source is not None and event.source.name == LAMP:
            self.check()

    def wait_until_heard(self, sim):
        """Switches another input on and off every second until one of its
        changes is heard: then the program knows of the listener."""
        state = {"on": False}

        def step():
            if self.heard:
                pyatspi.Registry.stop()
                return
            state["on"] = not state["on"]
            sim.stdin.write("set blue B 2 %d\n" % state["on"])
            sim.stdin.flush()

        step()
        if not self.heard:
            run_loop(START_SECONDS, step, period=1000)
        if state["on"]:
            sim.stdin.write("set blue B 2 0\n")
            sim.stdin.flush()
        return self.heard

    def wait_for(self, lamp, wanted, seconds, poll=False, action=None):
        """Runs `action`, if any, then the event loop until the lamp's state
        reads `wanted`, told by a state change event of the lamp (or, with
        `poll`, also found by looking now and then). Returns whether it did
        within the time."""
        result = {"done": False}

        def check():
            if lamp.description == wanted:
                result["done"] = True
                pyatspi.Registry.stop()

        self.check = check
        if action is not None:
            action()
        elif lamp.description == wanted:
            result["done"] = True
        if not result["done"]:
            run_loop(seconds, check if poll else None)
        self.check = None
        return result["done"]


def wait_for_lamp(probe):
    found = {"lamp": None}

    def look():
        if probe.poll() is None:
            found["lamp"] = find_lamp("corvel-lamp-probe")
        if found["lamp"] is not None or probe.poll() is not None:
            pyatspi.Registry.stop()

    run_loop(START_SECONDS, look)
    return found["lamp"]


def main():
    probe_path, dvxsim_path, folder = sys.argv[1:4]
    link = os.path.join(folder, "link")
    sim = subprocess.Popen([dvxsim_path, "--link", link], stdin=subprocess.PIPE,
                           stdout=subprocess.PIPE, text=True)
    probe = None
    try:
        if not sim.stdout.readline().startswith("/dev/"):
            print("dvxsim did not start")
            return 1
        # Listening before the program starts: it asks for the listeners
        # there are as it comes up, and may miss one registered just then.
        watch = LampWatch()
        probe = subprocess.Popen([probe_path], env=dict(os.environ, CORVEL_COM1=link),
                                 stdout=subprocess.PIPE, text=True)
        if probe.stdout.readline().strip() != "ready":
            print("the probe did not show the controller")
            return 1
        lamp = wait_for_lamp(probe)
        if lamp is None:
            print("no lamp named %r reached the accessibility bus" % LAMP)
            return 1
        if not watch.wait_until_heard(sim):
            print("no lamp's change reached the accessibility bus")
            return 1
        if not watch.wait_for(lamp, "off", START_SECONDS, poll=True):
            print("the lamp never read off: %r" % lamp.description)
            return 1
        def switch():
            sim.stdin.write("set blue B 1 1\n")
            sim.stdin.flush()

        if not watch.wait_for(lamp, "on", SWITCH_SECONDS, action=switch):
            print("no state change to on within %d s: %r" % (SWITCH_SECONDS, lamp.description))
            return 1
        print("ok")
        return 0
    finally:
        for process in (probe, sim):
            if process is not None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    sys.exit(main())
