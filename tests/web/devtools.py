"""A small client of the DevTools protocol: starts a headless Chromium of its
own and drives one page of it over a WebSocket."""

import json
import os
import subprocess
import time
import urllib.request

import websocket


class ProtocolError(RuntimeError):
    pass


class Browser:
    def __init__(self, chromium, profile, log):
        flags = [
            "--headless",
            "--disable-gpu",
            "--disable-quic",
            "--no-first-run",
            "--disable-background-networking",
            "--disable-component-update",
            "--disable-sync",
            "--user-data-dir=" + profile,
            "--remote-debugging-port=0",
        ]
        # Chromium's sandbox refuses to run as root.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        self.process = subprocess.Popen([chromium, *flags, "about:blank"], stdout=log, stderr=log)
        port = self._port(os.path.join(profile, "DevToolsActivePort"))
        url = None
        for _ in range(300):
            with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as reply:
                pages = [target for target in json.load(reply) if target["type"] == "page"]
            if pages:
                url = pages[0]["webSocketDebuggerUrl"]
                self.target = pages[0]["id"]
                break
            time.sleep(0.1)
        if url is None:
            raise ProtocolError("Chromium opened no page")
        self.socket = websocket.create_connection(url, timeout=120, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.listeners = []

    def _port(self, path):
        for _ in range(600):
            if self.process.poll() is not None:
                raise ProtocolError(f"Chromium ended with status {self.process.returncode}")
            try:
                with open(path) as file:
                    first = file.readline().strip()
                if first:
                    return int(first)
            except FileNotFoundError:
                pass
            time.sleep(0.1)
        raise ProtocolError("Chromium did not open its DevTools port within 60 s")

    def call(self, method, **params):
        self.next_id += 1
        asked = self.next_id
        self.socket.send(json.dumps({"id": asked, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if "method" in message:
                for listener in self.listeners:
                    listener(message["method"], message.get("params", {}))
                continue
            if message.get("id") != asked:
                continue
            if "error" in message:
                raise ProtocolError(f"{method}: {message['error']}")
            return message.get("result", {})

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression[:80]}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.socket.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
