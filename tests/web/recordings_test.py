"""Recordings in the page, in a real headless Chromium: every recording of
tests/recordings/ verified by the page's own replay, which tells the same
games, ends and turns as the desktop's `morvidan --verify`, and a changed end's
money reported as a mismatch with the money the game computed; files that are
no recording refused with the file and the line named, the game going on; a
short game played in the page, its recording downloaded by a date-and-time name
and verified by the desktop's `morvidan --verify`; a recording of the terminal
opened with the file button and one dropped on the page replayed in the canvas
at their pace, the status beside the picture and in the live region, Space
pausing, Right and + doubling the speed, Left and - halving it, the buttons
beside the picture pausing and stopping, the winners' table untouched, and a
game offered after the replay.

    recordings_test.py SITE_DIRECTORY TOOLS_DIRECTORY
"""

import json
import os
import re
import subprocess

import web_test
from web_test import check, wait_calibration, wait_field

CORPUS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "recordings"))
RECORDING_NAME = re.compile(r"\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.mvr")


def verify_in_page(page, text):
    return page.js(f"Module.page.verify({json.dumps(text)})")


def desktop_verify(tools, path):
    return subprocess.run([os.path.join(tools, "morvidan"), "--verify", path], capture_output=True, text=True)


def claimed_ends(text):
    return [(how, int(money)) for how, money in re.findall(r"^end (\S+) (-?\d+)$", text, re.MULTILINE)]


def status_line(page):
    return page.js("document.getElementById('replay').hidden ? '' : document.getElementById('replay-status').textContent")


def live_message(page):
    return page.js("document.getElementById('caption-message').textContent")


def ended_text(page):
    return page.js("document.getElementById('ended').hidden ? '' : document.getElementById('ended').textContent")


def open_file(page, path):
    document = page.browser.call("DOM.getDocument")
    node = page.browser.call("DOM.querySelector", nodeId=document["root"]["nodeId"], selector="#recording")
    page.browser.call("DOM.setFileInputFiles", files=[path], nodeId=node["nodeId"])


def drop_file(page, name, text):
    page.js(f"""(() => {{ const data = new DataTransfer();
                         data.items.add(new File([{json.dumps(text)}], {json.dumps(name)}));
                         document.getElementById('screen').dispatchEvent(
                             new DragEvent('drop', {{ dataTransfer: data, bubbles: true, cancelable: true }})); }})()""")


def replay_program_fetched(page):
    return page.js("performance.getEntriesByType('resource').some((entry) => entry.name.endsWith('morvidan-replay.wasm'))")


def check_corpus(page, tools):
    """Each recording's games end in the page as its end lines claim, with the desktop's turns and verdict."""
    names = sorted(name for name in os.listdir(CORPUS) if name.endswith(".mvr"))
    check(len(names) >= 10, f"the corpus holds {names}")
    for name in names:
        path = os.path.join(CORPUS, name)
        with open(path) as file:
            text = file.read()
        result = verify_in_page(page, text)
        computed = [(game["how"], game["money"]) for game in result["games"]]
        check(computed == claimed_ends(text), f"{name}: the page's replay ends {computed}, the file claims {claimed_ends(text)}")
        desktop = desktop_verify(tools, path)
        check(desktop.returncode == 0 and result["status"] == 0, f"{name}: statuses {desktop.returncode}, {result}")
        check(result["text"] == desktop.stdout, f"{name}: the page says {result['text']!r}, the desktop {desktop.stdout!r}")
        # The last game's money changed: the page tells the money the game came to, and the mismatch.
        how, money = claimed_ends(text)[-1]
        changed = text[::-1].replace(f"end {how} {money}"[::-1], f"end {how} {money + 5}"[::-1], 1)[::-1]
        altered = verify_in_page(page, changed)
        last = altered["games"][-1]
        check(altered["status"] == 1 and (last["how"], last["money"]) == (how, money) and last["recordedMoney"] == money + 5
              and f"the recording says {how} {money + 5}" in altered["text"],
              f"{name} with the end's money changed: {altered}")
        print(f"ok: {name}: the page's replay ends {computed} as the desktop's verify; the money changed to {money + 5} "
              "is a mismatch")


def check_refusals(page, work):
    """A file that is no recording is refused naming it and its line; the game goes on as it was."""
    rows = page.rows()
    cases = [("notes.txt", "shopping list\n", "notes.txt: line 1: not a morvidan recording"),
             ("broken.mvr", "morvidan-recording 1 test\nclock 5\nfrobnicate 3\n", "broken.mvr: line 3: not an event"),
             ("empty.mvr", "", "empty.mvr: an empty file"),
             ("nothing.mvr", "morvidan-recording 1 test\nclock 5 2\n", "nothing.mvr: no game in it")]
    for name, text, said in cases:
        path = os.path.join(work, name)
        with open(path, "w") as file:
            file.write(text)
        page.js("document.getElementById('message').textContent = ''")
        open_file(page, path)
        page.until(f"the refusal of {name}", lambda: page.message().startswith("Refused"))
        check(said in page.message(), f"{name}: the page says {page.message()!r}")
        check(page.rows() == rows and status_line(page) == "", f"{name}: the game did not go on as it was")
        print(f"ok: {page.message()!r}")
    result = verify_in_page(page, "morvidan-recording 1 test\nkey x up\n")
    check(result["status"] == 2 and "line 2" in result["text"], f"verify of a bad line: {result}")


def play_and_download(page, tools, work):
    """Esc at the first turn, then n: the recording of the run downloaded, verified by the desktop."""
    page.press("Escape")
    page.until("the play-again prompt", lambda: page.shows("Dalsi hra") or page.shows("Gratuluji"))
    if page.shows("Gratuluji"):
        for key in "WEB":
            page.press(key)
        page.press("Enter")
        page.until("the play-again prompt", lambda: page.shows("Dalsi hra"))
    page.press("n")
    page.until("the end page", lambda: "The game has ended" in ended_text(page))
    downloads = os.path.join(work, "downloads")
    os.makedirs(downloads)
    page.browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    # From the keyboard: Tab from the end page's button to the download button, Enter.
    for _ in range(16):
        if page.focused() == "download-recording":
            break
        page.press("Tab")
    check(page.focused() == "download-recording", f"Tab did not reach the recording's button, but {page.focused()}")
    page.press("Enter")
    page.until("the downloaded recording", lambda: [name for name in os.listdir(downloads)
                                                      if RECORDING_NAME.fullmatch(name)])
    name = next(name for name in os.listdir(downloads) if RECORDING_NAME.fullmatch(name))
    path = os.path.join(downloads, name)
    with open(path) as file:
        text = file.read()
    check(text == page.js("Module.page.recordingText()"), "the download differs from the page's recording")
    check(text.startswith("morvidan-recording 1 morvidan-web "), f"the header: {text.splitlines()[0]!r}")
    desktop = desktop_verify(tools, path)
    check(desktop.returncode == 0 and desktop.stdout.startswith("game 1: escape 500, 0 turns\n")
          and desktop.stdout.endswith("verified\n"), f"morvidan --verify {name}: {desktop.returncode} {desktop.stdout!r} "
                                                     f"{desktop.stderr!r}")
    print(f"ok: a game in the page downloaded as {name} ({len(text)} bytes); morvidan --verify: "
          f"{desktop.stdout.strip()!r}, exit 0")
    return path


def check_replay(page, path):
    """The terminal's run at its pace in the canvas, steered by the desktop's keys; the table untouched."""
    name = os.path.basename(path)
    table = page.stored()
    open_file(page, path)
    page.until("the replay's status", lambda: status_line(page).startswith(f"REPLAY {name}  x1"))
    check(page.js("document.getElementById('ended').hidden"), "the end page stays over the replay")
    check(live_message(page).startswith("REPLAY"), f"the live region says {live_message(page)!r}")
    wait_calibration(page)
    page.js("document.getElementById('screen').focus()")
    page.press(" ")
    page.until("paused", lambda: "paused" in status_line(page))
    check(live_message(page).startswith("REPLAY") and "paused" in live_message(page),
          f"the live region says {live_message(page)!r}")
    page.press(" ")
    page.until("going again", lambda: "x1 " in status_line(page))
    for key, speed in (("ArrowRight", "x2"), ("+", "x4"), ("ArrowLeft", "x2"), ("-", "x1"), ("+", "x2"), ("+", "x4"),
                       ("+", "x8"), ("+", "x16"), ("+", "x32"), ("+", "x64")):
        page.press(key)
        page.until(f"{speed} after {key}", lambda: f"  {speed}  " in status_line(page))
    page.until("the replay's end", lambda: "The replay has ended" in ended_text(page))
    check("game 1: escape 455, 26 turns" in ended_text(page) and "verified" in ended_text(page),
          f"the end of the replay says {ended_text(page)!r}")
    check(status_line(page) == "", "the replay's status stays after its end")
    check(page.stored() == table, "the replay changed the stored winners' table")
    check(page.focused() == "again" and page.js("document.getElementById('again').textContent") == "Play a game",
          "no game offered after the replay")
    print(f"ok: {name} replayed in the canvas: Space paused it, Right, Left, + and - changed its speed up to x64; "
          f"it ended saying {ended_text(page).split('.', 1)[1].strip()!r}; the table untouched")
    page.press("Enter")
    wait_calibration(page)
    wait_field(page)
    print("ok: Play a game after the replay starts a game")


def check_corpus_in_canvas(page, tools):
    """Every recording of the corpus replayed in the canvas at x64, each opened from the end of the one before: the
    game's waits suspend for real there (the lock's wait for another game's save among them), and each ends as the
    desktop's verify says; then a game."""
    names = sorted(name for name in os.listdir(CORPUS) if name.endswith(".mvr") and name != "real-play-two-games.mvr")
    for name in names:
        path = os.path.join(CORPUS, name)
        open_file(page, path)
        page.until(f"the replay of {name}", lambda: status_line(page).startswith(f"REPLAY {name}  "))
        page.js("document.getElementById('screen').focus()")
        for _ in range(6):
            page.press("+")
        page.until(f"the end of {name}", lambda: status_line(page) == "" and "The replay has ended" in ended_text(page))
        desktop = desktop_verify(tools, path)
        check(desktop.stdout.strip() in ended_text(page), f"{name} in the canvas ended saying {ended_text(page)!r}, "
              f"the desktop's verify {desktop.stdout!r}")
    check(not page.errors, f"the console has errors: {page.errors}")
    print(f"ok: {len(names)} recordings replayed in the canvas one after another at x64, each ending as the desktop's "
          "verify says")
    page.press("Enter")
    wait_calibration(page)
    wait_field(page)


def check_dropped(page, path):
    """A recording dropped on the page replays; its buttons pause and stop it; a game follows."""
    with open(path) as file:
        text = file.read()
    drop_file(page, "dropped.mvr", text)
    page.until("the dropped recording's replay", lambda: status_line(page).startswith("REPLAY dropped.mvr"))
    # The buttons beside the picture, for a touch screen: Pause, then Stop.
    page.click("#replay-keys button[data-key=' ']")
    page.until("paused by its button", lambda: "paused" in status_line(page))
    page.click("#replay-keys button[data-key='Escape']")
    page.until("the stopped replay", lambda: "The replay has ended" in ended_text(page))
    check("stopped" in ended_text(page), f"the stopped replay says {ended_text(page)!r}")
    print("ok: a recording dropped on the page replays; its Pause and Stop buttons pause and stop it; a game follows")
    page.press("Enter")
    wait_field(page)
    page.js("document.getElementById('screen').focus()")
    page.press("Escape")
    page.until("the play-again prompt", lambda: page.shows("Dalsi hra") or page.shows("Gratuluji"))


def run(page, tools, work):
    page.browser.call("Emulation.setDeviceMetricsOverride", width=1024, height=800, deviceScaleFactor=1, mobile=False)
    page.open()
    wait_field(page)
    page.close_help()
    check(not replay_program_fetched(page), "the page fetched the replay's program before a recording came")
    check_corpus(page, tools)
    check(replay_program_fetched(page), "a verify ran without fetching the replay's program")
    print("ok: the replay's program (morvidan-replay.wasm) is fetched only once a recording is verified")
    check_refusals(page, work)
    downloaded = play_and_download(page, tools, work)
    check_replay(page, os.path.join(CORPUS, "real-play-two-games.mvr"))
    check_corpus_in_canvas(page, tools)
    check_dropped(page, downloaded)
    check(not page.errors, f"the console has errors: {page.errors}")
    print("PASS")


if __name__ == "__main__":
    web_test.main(run)
