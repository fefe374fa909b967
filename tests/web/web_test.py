#!/usr/bin/env python3
"""The browser build in a real browser: headless Chromium with software WebGL 2 loads the page
from a local server. Each case names itself on the command line (ctest runs them one by one):

  web_test.py --web BUILD_WEB --desktop THROTTLE_EXE [CASE ...]

Exits 77 (skipped) when the browser build, chromium or python3-websocket is missing, unless
THROTTLE_BROWSER_TESTS=required, as CI sets it."""
import argparse
import os
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SKIPPED = 77

try:
    import websocket  # noqa: F401  (Debian's python3-websocket)
except ImportError:
    # A python3 of its own (pyenv, a venv) comes first on some PATHs; Debian's has the module.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3"] + sys.argv)
    websocket = None

sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))

ARGS = None


def required():
    return os.environ.get("THROTTLE_BROWSER_TESTS") == "required"


class Server:
    """The page's server (scripts/web_server.py) on a free port of 127.0.0.1."""

    def __init__(self, root):
        script = os.path.join(HERE, "..", "..", "scripts", "web_server.py")
        self.process = subprocess.Popen([sys.executable, script, "--root", root, "--port", "0",
                                         "--quiet"], stdout=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if "http://" not in line:
            raise RuntimeError("the page server did not start: " + line)
        self.address = line.split(" at ")[1].strip()
        threading.Thread(target=self.process.stdout.read, daemon=True).start()

    def close(self):
        self.process.terminate()
        self.process.wait(10)


def orange(pixel):
    r, g, b = pixel
    return r > 190 and 90 < g < 215 and b < 110


class BrowserTest(unittest.TestCase):
    # Software WebGL on a busy machine is slow: waits are long, and they end as soon as met.
    LOAD_SECONDS = 90
    RACE_SECONDS = 420

    @classmethod
    def setUpClass(cls):
        from browser import Browser  # noqa: F401
        cls.server = Server(ARGS.web)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def browser(self, width=1280, height=720, mobile=False):
        from browser import Browser
        b = Browser(width, height, mobile)
        self.addCleanup(b.close)
        return b

    def open(self, b, query=""):
        b.open(self.server.address + query)
        started = b.wait_for("window.gameProblem || (window.Module && Module.sceneName)",
                             self.LOAD_SECONDS)
        self.assertTrue(started, "the game did not start; console: %s" % b.console[-20:])
        self.assertFalse(b.evaluate("window.gameProblem || ''"))

    def wait_scene(self, b, name, seconds):
        found = b.wait_for("window.Module && Module.sceneName === %r" % name, seconds)
        self.assertTrue(found, "no %s scene; it is %s; console: %s" % (
            name, b.evaluate("Module.sceneName"), b.console[-15:]))

    def wait_end(self, b, seconds):
        status = b.wait_for("window.gameEnded !== undefined && String(window.gameEnded)", seconds)
        self.assertIsNotNone(status, "the run did not end; console: %s" % b.console[-15:])
        return int(status)

    def assertNoErrors(self, b):
        self.assertEqual(b.errors, [], "console errors")

    def test_the_main_menu_draws_its_title(self):
        from png import decode
        b = self.browser()
        self.open(b)
        self.wait_scene(b, "MainMenu", self.LOAD_SECONDS)
        b.pump(3)
        # The title's letters are orange over the dark backdrop; left of them is backdrop only.
        _, _, title = decode(b.screenshot(clip=(340, 30, 600, 60)))
        lit = sum(orange(p) for row in title for p in row)
        self.assertGreater(lit, 600 * 60 // 5, "too little of the title is orange")
        _, _, margin = decode(b.screenshot(clip=(40, 30, 200, 60)))
        self.assertFalse(any(orange(p) for row in margin for p in row))
        # The Lap Race button, orange too, sits below the title.
        _, _, button = decode(b.screenshot(clip=(320, 250, 60, 40)))
        self.assertTrue(all(orange(p) for row in button for p in row[:10]))
        self.assertNoErrors(b)

    def test_a_click_on_lap_race_opens_the_level_selection(self):
        b = self.browser()
        self.open(b)
        self.wait_scene(b, "MainMenu", self.LOAD_SECONDS)
        b.click(468, 270)
        self.wait_scene(b, "LevelSelection", 30)
        self.assertNoErrors(b)

    def test_a_phone_browser_plays_as_a_phone_steered_by_its_tilt(self):
        b = self.browser(390, 844, mobile=True)
        self.open(b)
        self.wait_scene(b, "MainMenu", self.LOAD_SECONDS)
        self.assertTrue(b.evaluate("Module.phone"))
        # Browsers that ask leave it to a touch: one on the margin above the game.
        b.touch("touchStart", [(195, 20, 1)])
        b.touch("touchEnd", [])
        b.pump(1)
        # Turned 30 degrees to the right, upright and then on its side (the screen turned too).
        cases = [(0, 0, 30, 0.5), (0, 0, -30, -0.5), (90, 30, 0, 0.5), (270, 30, 0, -0.5)]
        for angle, beta, gamma, tilt in cases:
            x = b.evaluate(
                "Object.defineProperty(screen, 'orientation', {configurable: true, value: {angle: %d}});"
                "window.dispatchEvent(new DeviceOrientationEvent('deviceorientation', "
                "{alpha: 0, beta: %d, gamma: %d})); Module.tilt[0]" % (angle, beta, gamma))
            self.assertAlmostEqual(x, tilt, places=3, msg="screen at %d degrees" % angle)
        # A finger on Lap Race (the page shows the game at 9:16, 75 pixels down) opens the
        # level selection, while a second finger rests on the menu's backdrop.
        b.touch("touchStart", [(30, 700, 2)])
        b.touch("touchStart", [(30, 700, 2), (101, 372, 3)])
        b.pump(0.3)
        b.touch("touchEnd", [(30, 700, 2)])
        b.touch("touchEnd", [])
        self.wait_scene(b, "LevelSelection", 30)
        self.assertNoErrors(b)

    def test_an_autopilot_race_ends_and_its_progress_survives_a_reload(self):
        b = self.browser(640, 360)
        self.open(b, "?autopilot=1&seed=7&render-scale=0.5&log=-")
        self.assertTrue(b.wait_for_console('Autopilot presses "NextLevel"', self.RACE_SECONDS),
                        "no end screen; console: %s" % b.console[-15:])
        self.assertTrue(b.wait_for_console("Replay: the race was kept", 30))
        # A fresh page of the same browser profile prints what its store holds.
        b.console.clear()
        b.open(self.server.address + "?dump-store")
        self.assertEqual(self.wait_end(b, self.LOAD_SECONDS), 0)
        dump = [text for kind, text in b.console if kind == "log"]
        self.assertTrue(any(line.startswith("RecordTime_1_1\tfloat\t") for line in dump), dump)
        self.assertIn("LevelRank_2\tint\t0", dump, "level 2 is not open after the win")
        self.assertNoErrors(b)

    def test_a_seeded_headless_race_gives_the_desktops_telemetry(self):
        run = ["--headless", "--autopilot", "--seed", "7", "--frames", "2400",
               "--telemetry-every", "10"]
        with tempfile.TemporaryDirectory() as folder:
            desktop_csv = os.path.join(folder, "telemetry.csv")
            subprocess.run([ARGS.desktop] + run + ["--telemetry", desktop_csv, "--store",
                                                   os.path.join(folder, "store.db")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            with open(desktop_csv) as f:
                desktop = f.read()
        b = self.browser()
        query = "?headless&autopilot=1&seed=7&frames=2400&telemetry-every=10" \
                "&telemetry=/tmp/telemetry.csv&store=/tmp/store.db"
        b.open(self.server.address + query)
        self.assertEqual(self.wait_end(b, self.RACE_SECONDS), 0)
        browser = b.evaluate("FS.readFile('/tmp/telemetry.csv', {encoding: 'utf8'})")
        self.assertGreater(len(desktop.splitlines()), 100)
        for number, (ours, theirs) in enumerate(zip(browser.splitlines(), desktop.splitlines())):
            self.assertEqual(ours, theirs, "line %d differs" % (number + 1))
        self.assertEqual(len(browser.splitlines()), len(desktop.splitlines()))
        self.assertNoErrors(b)


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--web", required=True, help="the browser build's folder")
    parser.add_argument("--desktop", required=True, help="the desktop game's executable")
    parser.add_argument("cases", nargs="*")
    ARGS, rest = parser.parse_known_args()
    missing = None
    if not os.path.exists(os.path.join(ARGS.web, "throttle-rush.wasm")):
        missing = "no browser build in %s (scripts/build-web.sh makes it)" % ARGS.web
    elif websocket is None:
        missing = "no python3-websocket"
    else:
        from browser import BrowserMissing, find_chromium
        try:
            find_chromium()
        except BrowserMissing as e:
            missing = str(e)
    if missing:
        print(("FAILED: " if required() else "skipped: ") + missing)
        return 1 if required() else SKIPPED
    names = ["BrowserTest." + c for c in ARGS.cases] or None
    suite = (unittest.defaultTestLoader.loadTestsFromNames(names, sys.modules[__name__]) if names
             else unittest.defaultTestLoader.loadTestsFromTestCase(BrowserTest))
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
