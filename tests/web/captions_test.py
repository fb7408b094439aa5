"""The page for a player who does not read Czech or does not see the screen,
in a real headless Chromium: the canvas's text alternative and an accessible
name for every control (the DevTools accessibility tree), the live region's
English after an event dug into and at the prompt with the captions off, the
"English captions" toggle kept across a reload, and the blinking invitation
held still for a player who asks for reduced motion.

    captions_test.py SITE_DIRECTORY TOOLS_DIRECTORY
"""

import os
import re

import web_test
from web_test import check, load_and_escape, nameless_controls, wait_calibration, wait_field

EVENTS = re.compile(r"Gold nugget: [123] oz\.|Underground spring: .*|Landslide! .*|Sandstone: .*|Rock: .*")
PROMPT = "Game over. Another game? A = yes, N = no."


def live_message(page):
    return page.js("document.getElementById('caption-message').textContent")


def captions_seen(page):
    return page.js("!document.getElementById('captions').classList.contains('unseen')")


def walkable(rows, row, column):
    return 5 <= row <= 22 and 3 <= column <= 33 and rows[row - 1][column - 1] == " "


def path_to(rows, start, target):
    """The keys along one line and then the other from start to the deposit at
    target through earth and open cells, or None when both ways are blocked."""
    for vertical_first in (True, False):
        (row, column), keys = start, []
        while (row, column) != target:
            if (vertical_first and row != target[0]) or column == target[1]:
                step = 1 if target[0] > row else -1
                row += step
                keys.append("ArrowDown" if step > 0 else "ArrowUp")
            else:
                step = 1 if target[1] > column else -1
                column += step
                keys.append("ArrowRight" if step > 0 else "ArrowLeft")
            if (row, column) != target and not walkable(rows, row, column):
                break
        else:
            return keys
    return None


def nearest_deposit(rows, miner):
    paths = []
    for row in range(5, 23):
        for column in range(3, 34):
            if rows[row - 1][column - 1] == ".":
                keys = path_to(rows, miner, (row, column))
                if keys is not None and len(keys) <= 16:
                    paths.append(keys)
    return min(paths, key=len) if paths else None


def into_the_field(page):
    """Out of the bank and down the lift to a row with earth beside the shaft; the miner's place."""
    rows = page.rows()
    exit_row = next((row for row in [*range(13, 23), *range(12, 4, -1)] if walkable(rows, row, 33)), None)
    check(exit_row is not None, "no earth beside the shaft")
    for key in ["ArrowRight"] * 8 + ["ArrowDown"] * (exit_row - 3) + ["ArrowLeft"]:
        page.press(key)
    page.until("the miner out of the cage", lambda: page.row(exit_row)[32] == "\x04")
    return exit_row, 33


def run(page, tools, work):
    browser = page.browser
    browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1, mobile=False)
    browser.call("Accessibility.enable")
    page.open()
    wait_calibration(page)
    # The help the first visit shows.
    page.close_help()
    check(not captions_seen(page), "captions in sight before the player asked for them")
    check(page.js("document.getElementById('caption-message').getAttribute('aria-live')") == "polite",
          "the message line is no polite live region")
    page.until("the calibration's caption", lambda: page.js("document.getElementById('caption-status').textContent")
               == "Measuring this machine's speed, please wait.")
    # The touch buttons too, which a touch screen brings into sight.
    page.js("document.getElementById('touch').hidden = false")
    nameless, canvas = nameless_controls(page)
    page.js("document.getElementById('touch').hidden = true")
    check(not nameless, f"controls without an accessible name: {nameless}")
    check(canvas and all(key in canvas for key in ("arrows", "Esc", "Enter")), f"the canvas's text alternative: {canvas!r}")
    print(f"ok: every control has an accessible name; the canvas reads {canvas!r}")

    # With the captions off the live region still tells what a deposit did.
    wait_field(page)
    miner = into_the_field(page)
    keys = nearest_deposit(page.rows(), miner)
    check(keys, "no deposit within reach")
    for key in keys:
        page.press(key)
    page.until("an event's English in the live region", lambda: EVENTS.fullmatch(live_message(page)))
    print(f"ok: after {len(keys)} steps the live region says {live_message(page)!r}, the captions out of sight")
    page.press("Escape")
    page.until("the prompt in the live region", lambda: live_message(page) == PROMPT)
    print("ok: the prompt in the live region")

    # The toggle, in the help, shows the captions and is kept across a reload.
    page.click("#help-button")
    page.until("the help", page.help_shown)
    page.click("#captions-toggle")
    page.until("captions in sight", lambda: captions_seen(page))
    page.close_help()
    check(page.js("localStorage.getItem('morvidan/captions')") == "on", "the choice is not stored")
    page.open()
    wait_calibration(page)
    check(captions_seen(page) and page.js("document.getElementById('captions-toggle').checked"),
          "the captions are not back after a reload")
    print("ok: English captions on, and still on after a reload")

    # Reduced motion: the name entry's blinking invitation holds still, no frame drawn for it.
    browser.call("Emulation.setEmulatedMedia", features=[{"name": "prefers-reduced-motion", "value": "reduce"}])
    load_and_escape(page, tools, os.path.join(work, "beatable"),
                    [(40, "AAA"), (30, "BBB"), (20, "CCC"), (10, "DDD"), (5, "EEE")])
    page.until("the name entry's caption", lambda: live_message(page).startswith("Well done! Type your name"))
    drawn, _ = page.watch_idle(2)
    check(drawn == 0, f"{drawn} frames drawn for a blink with reduced motion")
    check(page.shows("Gratuluji"), "no invitation on the screen")
    help_text = page.js("document.getElementById('help').textContent")
    check("reduce motion" in help_text and "hold" in help_text, "the help does not say what reduced motion holds still")
    print("ok: with reduced motion the invitation holds still at the name entry, as the help says")
    check(not page.errors, f"the console has errors: {page.errors}")
    print("PASS")


if __name__ == "__main__":
    web_test.main(run)
