#!/usr/bin/env python3
"""Serves the reader's site (build/web/ by default) on 127.0.0.1 and prints where.

  scripts/web_serve.py [--port N] [--quiet] [FOLDER]

Port 0, the default, takes any free port. Any static web server does as well; this one only makes
sure that .wasm goes out as application/wasm, which browsers want for compiling it as it loads.
"""
import argparse
import functools
import http.server
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}
    quiet = False

    def log_message(self, format, *args):
        if not self.quiet:
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", nargs="?", default=str(ROOT / "build" / "web"))
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--quiet", action="store_true")
    options = parser.parse_args()
    if not (Path(options.folder) / "index.html").exists():
        sys.exit(f"web_serve: no site in {options.folder}: build it with scripts/web_build.sh")
    Handler.quiet = options.quiet
    handler = functools.partial(Handler, directory=options.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", options.port), handler) as server:
        print(f"Serving the reader at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
