#!/usr/bin/env python3
"""Clicks through the game's overlays in a real window, as a person would.

For each window size it starts Xvfb, starts the game in a window on it with --log-buttons,
opens each overlay (flag chooser, options, the key-capture panel, the quit dialog, the
congratulation, the messages of a locked game type and of Drift, the crash alert, the pause
screen) and clicks every button of the overlay with xdotool, one at a time (a message
without buttons where it shows), with a screenshot before and after each click. After each click the game's log must name the clicked button, and no press
or click of a button outside the overlay. Enter and Escape are pressed over each overlay too.

    scripts/click_through.py [--game build/throttle-rush] [--out click-through]
                             [--sizes 1280x720,800x600,540x960] [--overlay NAME ...]

Needs Xvfb, xdotool and ImageMagick's import (Debian: xvfb, xdotool, imagemagick). Prints a
line per click and a summary; exits 1 when anything behind an overlay answered. The
screenshots and each run's log are kept under --out.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUTTON_AT = re.compile(r"^Button at (-?\d+),(-?\d+) (\d+)x(\d+): (.*)$")
ANSWERED = re.compile(r"^Button (pressed|clicked): (.*)$")

# How long the game gets to show a screen, and to answer a click.
START_SECONDS = 20
SETTLE_SECONDS = 0.8


class Game:
    """One run of the game in a window on the display, read through its log."""

    def __init__(self, binary, display, size, store, log, extra):
        self.log = log
        self.size = size
        self.display = display
        env = dict(os.environ, DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        args = [binary, "--window", size, "--store", store, "--log", log, "--log-buttons",
                "--seed", "1", "--ads", "off", "--fps-cap", "60"] + extra
        self.proc = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.window = None

    def lines(self):
        try:
            with open(self.log, encoding="utf-8", errors="replace") as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []

    def alive(self):
        return self.proc.poll() is None

    def layout(self):
        """The buttons the game last said were shown: path -> (x, y) in window pixels."""
        lines = self.lines()
        start = max((i for i, l in enumerate(lines) if l.startswith("Buttons shown:")),
                    default=None)
        if start is None:
            return {}
        shown = {}
        for line in lines[start + 1:]:
            m = BUTTON_AT.match(line)
            if m:
                shown[m.group(5)] = tuple(int(m.group(i)) for i in range(1, 5))
            elif line.startswith("Buttons shown:"):
                break
        return shown

    def wait_for(self, predicate, seconds=START_SECONDS):
        end = time.time() + seconds
        while time.time() < end:
            if not self.alive():
                return None
            found = predicate(self.layout())
            if found:
                return found
            time.sleep(0.1)
        return None

    def find_window(self):
        if self.window:
            return self.window
        for _ in range(100):
            out = subprocess.run(["xdotool", "search", "--pid", str(self.proc.pid)],
                                 env=dict(os.environ, DISPLAY=self.display),
                                 capture_output=True, text=True).stdout.split()
            if out:
                self.window = out[-1]
                return self.window
            time.sleep(0.1)
        raise RuntimeError("the game's window never showed")

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=dict(os.environ, DISPLAY=self.display),
                       check=True)

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        time.sleep(0.1)
        self.xdotool("mousedown", "1")
        time.sleep(0.12)
        self.xdotool("mouseup", "1")

    def key(self, name):
        self.xdotool("windowfocus", "--sync", self.find_window())
        self.xdotool("key", name)

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path],
                       env=dict(os.environ, DISPLAY=self.display), check=True)

    def stop(self):
        if self.alive():
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def ends_with(suffix):
    return lambda shown: next((p for p in shown if p.endswith(suffix)), None)


def within(root):
    return lambda shown: [p for p in shown if ("/" + root + "/") in ("/" + p + "/")]


# Each overlay: how to reach it (store settings and arguments, then steps), and its root.
# A step is ("click", path suffix), ("key", X key name) or ("wait", seconds).
OVERLAYS = {
    "flag": {"root": "FlagCanvasArea", "steps": [("click", "/FlagButton")]},
    "options": {"root": "OptionsCanvasArea", "steps": [("click", "/Options")]},
    "key-capture": {"root": "KeyPrompt",
                    "steps": [("click", "/Options"), ("click", "/KeyLivery2")]},
    "quit": {"root": "QuitCanvasArea", "steps": [("wait", 0.5), ("key", "Escape")]},
    "congratulation": {
        "root": "LevelLockAlert",
        # Six lap-race levels open: the smash mode's unlock is announced.
        "prepare": ["--set", "LevelRank_2=0", "--set", "LevelRank_3=0", "--set",
                    "LevelRank_4=0", "--set", "LevelRank_5=0", "--set", "LevelRank_6=0"],
        "steps": [("wait", 1.5)]},
    # A short message without buttons, over the button above the one that asked for it: it
    # is clicked where it shows (a point beside a button, in that button's heights), in the
    # 3 s it stays.
    "locked-mode": {"root": "LevelLockAlert", "steps": [("click", "/SmashMode")],
                    "points": [("/SmashMode", 0, -1.25), ("/SmashMode", -0.4, -1.1)]},
    "drift": {"root": "LevelLockAlert", "steps": [("click", "/Drift")],
              "points": [("/Drift", 0, -1.25)]},
    "crash": {
        "root": "CrashAlert",
        "args": ["--scene", "GamePlay", "--set", "GameType=1", "--set", "SelectedLevel=1"],
        # Full throttle into the right-hand barrier.
        "script": "1 press Up\n240 press Right\n",
        "steps": [("wait", 8)]},
    "pause": {
        "root": "PauseScreen",
        "args": ["--scene", "GamePlay", "--set", "GameType=1", "--set", "SelectedLevel=1"],
        "steps": [("wait", 6), ("key", "Escape")]},
}


class Run:
    def __init__(self, args, size, display, out):
        self.args = args
        self.size = size
        self.display = display
        self.out = out
        self.failures = []
        self.clicks = 0
        self.count = 0

    def start(self, overlay, recipe):
        self.count += 1
        store = os.path.join(self.out, f"{overlay}-{self.count}.db")
        log = os.path.join(self.out, f"{overlay}-{self.count}.log")
        for p in (store, log):
            if os.path.exists(p):
                os.remove(p)
        extra = list(recipe.get("args", []))
        if recipe.get("prepare"):
            # A first start writes the first run's set-up, which the settings then change.
            subprocess.run([self.args.game, "--headless", "--store", store, "--frames", "3",
                            "--log", os.devnull], check=True)
            extra += recipe["prepare"]
        if recipe.get("script"):
            script = os.path.join(self.out, f"{overlay}.input")
            with open(script, "w") as f:
                f.write(recipe["script"])
            extra += ["--input-script", script]
        game = Game(self.args.game, self.display, self.size, store, log, extra)
        if not game.wait_for(lambda shown: bool(shown)):
            game.stop()
            raise RuntimeError(f"{overlay}: the game showed no buttons ({log})")
        game.find_window()
        return game

    def open(self, game, overlay, recipe):
        for kind, what in recipe["steps"]:
            if kind == "wait":
                time.sleep(what)
            elif kind == "key":
                game.key(what)
            else:
                path = game.wait_for(ends_with(what))
                if not path:
                    return []
                x, y = game.layout()[path][:2]
                game.click(x, y)
            time.sleep(SETTLE_SECONDS)
        if recipe.get("points"):
            return ["point:" + str(i) for i in range(len(recipe["points"]))]
        return game.wait_for(within(recipe["root"]), seconds=10) or []

    def behind(self, game, since, root):
        """Presses and clicks the log names since line `since` of buttons outside `root`."""
        bad = []
        for line in game.lines()[since:]:
            m = ANSWERED.match(line)
            if m and ("/" + root + "/") not in ("/" + m.group(2) + "/"):
                bad.append(f"{m.group(1)} {m.group(2)}")
        return bad

    def act(self, game, overlay, recipe, label, action, target=None):
        """Screenshots, the action, screenshots; records what answered behind the overlay and
        a click its `target` did not take."""
        self.clicks += 1
        stem = os.path.join(self.out, f"{overlay}-{self.clicks:03d}-{label}")
        game.screenshot(stem + "-before.png")
        since = len(game.lines())
        action()
        time.sleep(SETTLE_SECONDS)
        if game.alive():
            game.screenshot(stem + "-after.png")
        bad = self.behind(game, since, recipe["root"])
        if target and f"Button clicked: {target}" not in game.lines()[since:]:
            bad.append(f"the click missed {target}")
        verdict = "BEHIND FIRED: " + "; ".join(bad) if bad else "ok"
        print(f"  {self.size} {overlay}: {label}: {verdict}", flush=True)
        if bad:
            self.failures.append(f"{self.size} {overlay} {label}: {'; '.join(bad)}")

    def point(self, game, overlay, recipe, index):
        """A click on a button-less overlay, at a point beside a button of the screen."""
        name, dx, dy = recipe["points"][index]
        path = ends_with(name)(game.layout())
        if not path:
            self.failures.append(f"{self.size} {overlay}: no {name} to click beside")
            return
        x, y, w, h = game.layout()[path]
        at = (round(x + dx * w), round(y + dy * h))
        self.act(game, overlay, recipe, f"point{index}", lambda: game.click(*at))

    def overlay(self, overlay):
        recipe = OVERLAYS[overlay]
        game = self.start(overlay, recipe)
        try:
            buttons = self.open(game, overlay, recipe)
            if not buttons:
                self.failures.append(f"{self.size} {overlay}: the overlay did not open")
                print(f"  {self.size} {overlay}: DID NOT OPEN", flush=True)
                return
            opened = set(buttons)
            # A message without buttons takes no keys: they stay the screen's.
            keys = [] if recipe.get("points") else ["key:Return", "key:Escape"]
            todo = sorted(buttons) + keys
            for item in todo:
                if item.startswith("point:"):
                    self.point(game, overlay, recipe, int(item[6:]))
                    game.stop()
                    game = self.start(overlay, recipe)
                    self.open(game, overlay, recipe)
                    continue
                shown = within(recipe["root"])(game.layout()) if game.alive() else []
                # Each click starts from the overlay as it opened: one that closed it, or
                # opened a prompt over it, or changed what it offers, starts the game again.
                if set(shown) != opened:
                    game.stop()
                    game = self.start(overlay, recipe)
                    shown = self.open(game, overlay, recipe)
                if set(shown) != opened:
                    self.failures.append(f"{self.size} {overlay}: did not open as before")
                    return
                label = re.sub(r"[^A-Za-z0-9]+", "_", item.split("/")[-1])
                if item.startswith("key:"):
                    self.act(game, overlay, recipe, label, lambda: game.key(item[4:]))
                    continue
                if item not in game.layout():
                    continue  # gone with the overlay's state (a prompt that closed)
                x, y = game.layout()[item][:2]
                self.act(game, overlay, recipe, label, lambda: game.click(x, y), target=item)
        finally:
            game.stop()


def start_display(size):
    for number in range(90, 140):
        if os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        display = f":{number}"
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", f"{size}x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(1)
        if xvfb.poll() is None:
            return xvfb, display
    raise RuntimeError("no free X display number")


def main():
    # A terminated run still closes its game and its display (the finally blocks).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(2))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "throttle-rush"))
    parser.add_argument("--out", default="click-through")
    parser.add_argument("--sizes", default="1280x720,800x600,540x960")
    parser.add_argument("--overlay", action="append", choices=sorted(OVERLAYS))
    args = parser.parse_args()
    for tool in ("Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            sys.exit(f"click_through: {tool} is missing (apt-get install xvfb xdotool imagemagick)")
    failures = []
    clicks = 0
    for size in args.sizes.split(","):
        out = os.path.join(args.out, size)
        os.makedirs(out, exist_ok=True)
        xvfb, display = start_display(size)
        try:
            run = Run(args, size, display, out)
            for overlay in args.overlay or list(OVERLAYS):
                try:
                    run.overlay(overlay)
                except RuntimeError as e:
                    run.failures.append(str(e))
                    print(f"  {size} {overlay}: {e}", flush=True)
            failures += run.failures
            clicks += run.clicks
        finally:
            xvfb.terminate()
            xvfb.wait()
    print(f"click_through: {clicks} clicks and keys, {len(failures)} problems")
    for f in failures:
        print("  " + f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
