#!/usr/bin/env python3
"""Serves the game's page from one folder on 127.0.0.1 until Ctrl+C.

  serve.py FOLDER PORT   serve FOLDER; prints the address listened on
  serve.py --free PORT   exit 0 when PORT can be listened on, else 1 with the reason

A connection that says nothing for a while is closed, so that idle browsers
do not keep a thread each for ever.
"""
import errno
import functools
import http.server
import signal
import sys

HOST = "127.0.0.1"
IDLE_SECONDS = 30


class Handler(http.server.SimpleHTTPRequestHandler):
    timeout = IDLE_SECONDS
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".json": "application/json",
        ".svg": "image/svg+xml",
    }

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True


def refusal(port, error):
    if error.errno == errno.EADDRINUSE:
        return f"./play --web: port {port} is already in use; choose another with --port N"
    return f"./play --web: cannot listen on port {port}: {error.strerror}"


def main(arguments):
    # Ctrl+C stops the server even where the shell started it with SIGINT ignored.
    signal.signal(signal.SIGINT, signal.default_int_handler)
    if len(arguments) != 2 or not arguments[1].isdigit():
        print("usage: serve.py FOLDER PORT | --free PORT", file=sys.stderr)
        return 2
    folder, port = arguments[0], int(arguments[1])
    try:
        server = Server((HOST, port), functools.partial(Handler, directory=folder))
    except OSError as error:
        print(refusal(port, error), file=sys.stderr)
        return 1
    with server:
        if folder == "--free":
            return 0
        print(f"morvidan is served at http://{HOST}:{server.server_address[1]}/ (Ctrl+C stops the server)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
