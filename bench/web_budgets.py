#!/usr/bin/env python3
"""The browser build's budgets, measured: the transfer size (every file the page fetches,
gzip-compressed as a server would send it), the time from opening the page to its first drawn
main menu in headless Chromium with software WebGL, and the frame rate of a computer rider's
lap race at 1280x720 there, beside the desktop build's under Xvfb (Mesa's software renderer).
Prints a Markdown table; --docs writes it into docs/performance.md between its web markers.

  bench/web_budgets.py [--runs N] [--docs]     (after scripts/build-web.sh and scripts/setup.sh)
"""
import argparse
import gzip
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
from browser import Browser  # noqa: E402
from web_test import Server  # noqa: E402

WEB = os.path.join(ROOT, "build-web")
DESKTOP = os.path.join(ROOT, "build", "throttle-rush")
PAGE_FILES = ["index.html", "loader.js", "throttle-rush.js", "throttle-rush.worker.js",
              "throttle-rush.wasm", "throttle-rush.data"]
RACE = ["--autopilot", "--seed", "7", "--frames", "1800", "--log", "-"]
FPS_LINE = re.compile(r"SDL backend: (\d+) frames after the first in ([\d.]+) s: ([\d.]+) ms a frame")
BEGIN, END = "<!-- web budgets begin -->", "<!-- web budgets end -->"


def transfer_size():
    sizes = {}
    for name in PAGE_FILES:
        with open(os.path.join(WEB, name), "rb") as f:
            sizes[name] = len(gzip.compress(f.read(), 9))
    return sizes


def first_menu_seconds(server):
    with Browser(1280, 720) as b:
        b.open(server.address)
        if not b.wait_for("window.Module && Module.sceneName === 'MainMenu'", 120):
            raise RuntimeError("no main menu")
        # The menu's first frame is on screen once the browser has shown the next one.
        return b.evaluate("new Promise(r => requestAnimationFrame(() => "
                          "r(performance.now())))") / 1000


def browser_race_fps(server):
    with Browser(1280, 720) as b:
        b.open(server.address + "?autopilot=1&seed=7&frames=1800&log=-")
        if not b.wait_for("window.gameEnded !== undefined", 900):
            raise RuntimeError("the race did not end")
        for _, text in b.console:
            m = FPS_LINE.search(text)
            if m:
                return 1000 / float(m.group(3))
    raise RuntimeError("no frame-rate line in the page's log")


def desktop_race_fps():
    with tempfile.TemporaryDirectory() as folder:
        out = subprocess.run(
            ["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", DESKTOP, "--window", "1280x720",
             "--fps-cap", "0", "--store", os.path.join(folder, "store.db")] + RACE,
            capture_output=True, text=True, timeout=900,
            env={**os.environ, "XDG_CACHE_HOME": folder}).stdout
    m = FPS_LINE.search(out)
    if not m:
        raise RuntimeError("no frame-rate line in the desktop's log")
    return 1000 / float(m.group(3))


def spread(values, unit, digits=2):
    values = sorted(values)
    return " / ".join(f"{v:.{digits}f}" for v in (values[0], statistics.median(values),
                                                 values[-1])) + " " + unit


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--docs", action="store_true")
    args = parser.parse_args()
    sizes = transfer_size()
    total = sum(sizes.values())
    server = Server(WEB)
    try:
        loads = [first_menu_seconds(server) for _ in range(args.runs)]
        browser_fps = [browser_race_fps(server) for _ in range(args.runs)]
    finally:
        server.close()
    desktop_fps = [desktop_race_fps() for _ in range(args.runs)]
    detail = ", ".join(f"{n} {s / 1e6:.2f}" for n, s in sizes.items())
    rows = [
        "| figure | browser (headless Chromium, SwiftShader) | desktop (Xvfb, llvmpipe) | budget |",
        "|---|---|---|---|",
        f"| transfer size, gzip | {total / 1e6:.2f} MB ({detail}) | | under 6 MB |",
        f"| page opened to the first drawn main menu | {spread(loads, 's')} | | under 2 s |",
        f"| computer rider's lap race (menus, then level 1), 1800 frames at 1280x720, cap off | "
        f"{spread(browser_fps, 'fps', 1)} | {spread(desktop_fps, 'fps', 1)} | stated |",
    ]
    table = "\n".join(rows)
    print(table)
    if args.docs:
        path = os.path.join(ROOT, "docs", "performance.md")
        with open(path) as f:
            text = f.read()
        block = f"{BEGIN}\n{table}\n{END}"
        if BEGIN in text:
            text = text[:text.index(BEGIN)] + block + text[text.index(END) + len(END):]
        else:
            text = text.rstrip("\n") + "\n\n## Browser\n\n" + block + "\n"
        with open(path, "w") as f:
            f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
