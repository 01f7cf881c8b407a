#!/usr/bin/env python3
"""Serves the reader's site (build/web/ by default) on 127.0.0.1 and prints where.

  web/tools/web_serve.py [--port N] [--verbose] [FOLDER]

Port 0, the default, takes any free port. It speaks HTTP/1.1 with keep-alive, sends .wasm as
application/wasm (which browsers want for compiling it as it loads), and sends a file's .br or .gz
beside it (made by the build) with its Content-Encoding when the browser says it takes that
encoding. Every answer says Cache-Control: no-cache: the names of the site's files stay the same
from build to build, so the browser asks again each time (with the file's ETag) and gets 304 Not
Modified when nothing changed (the service worker keeps the site for offline use). Any static web server does as well.
"""
import argparse
import functools
import http.server
import os
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]

# The encodings the build makes, in the order they are preferred.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The codings an Accept-Encoding header takes (a q of 0 refuses one)."""
    taken = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = 1.0
        for param in params.split(";"):
            key, _, value = param.strip().partition("=")
            if key == "q":
                try:
                    quality = float(value)
                except ValueError:
                    quality = 0.0
        if name and quality > 0:
            taken.add(name.strip().lower())
    return taken


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".LBM": "application/octet-stream",
                      ".lbm": "application/octet-stream", ".WAV": "audio/wav", ".TXT": "text/plain; charset=cp437"}
    quiet = False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) or not os.path.isfile(path):
            return super().send_head()
        taken = accepted_encodings(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            if coding in taken and os.path.isfile(path + suffix):
                return self.send_file(path, path + suffix, coding)
        return self.send_file(path, path, None)

    def send_file(self, path, sent, coding):
        """Sends `sent` (the file at `path`, or its copy in `coding`), or 304 when the browser's copy
        is current. The ETag is made from the time of the last change to the nanosecond and the
        size, since a file can change twice within the second a Last-Modified tells."""
        stat = os.stat(sent)
        tag = f'"{stat.st_mtime_ns:x}-{stat.st_size:x}{"-" + coding if coding else ""}"'
        if tag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        body = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if coding:
            self.send_header("Content-Encoding", coding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("ETag", tag)
        self.end_headers()
        return body


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # A browser drops kept-alive connections when it likes; that is no fault of the site.
        if not isinstance(sys.exc_info()[1], ConnectionError):
            super().handle_error(request, client_address)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", default=str(ROOT / "build" / "web"))
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--verbose", action="store_true", help="log every request it answers")
    # Requests are logged only with --verbose; --quiet, which asked for silence before that was the
    # rule, is still taken.
    parser.add_argument("--quiet", action="store_true", help=argparse.SUPPRESS)
    options = parser.parse_args()
    if not (Path(options.folder) / "index.html").exists():
        sys.exit(f"web_serve: no site in {options.folder}: build it with web/tools/web_build.sh")
    Handler.quiet = not options.verbose
    handler = functools.partial(Handler, directory=options.folder)
    with Server(("127.0.0.1", options.port), handler) as server:
        print(f"Serving the reader at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
