#!/usr/bin/env python3
"""Serves a packed browser build on this machine, the way a static host should serve it.

    serve.py DIR [--port PORT]

Binds 127.0.0.1 only. Port 0 picks a free port; the first line printed names the address. For a
file NAME it sends NAME.br (Content-Encoding: br) or NAME.gz (gzip) when the request accepts
that encoding and the copy exists, with Vary: Accept-Encoding. Files named by their content
(salon.<hash>.wasm) may be cached for ever; the page, the service worker and the manifest must
be asked again on every visit (Cache-Control: no-cache).
"""

import argparse
import functools
import http.server
import os
import re
import sys

CONTENT_NAMED = re.compile(r"\.[0-9a-f]{12}\.[a-z]+$")
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".wasm": "application/wasm", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".png": "image/png",
         ".json": "application/json", ".txt": "text/plain; charset=utf-8"}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


def accepted(header):
    """The encodings an Accept-Encoding header allows (a q of 0 refuses one)."""
    allowed = set()
    for part in header.split(","):
        fields = [field.strip() for field in part.split(";")]
        if not fields[0]:
            continue
        quality = next((f[2:] for f in fields[1:] if f.startswith("q=")), "1")
        try:
            if float(quality) > 0:
                allowed.add(fields[0].lower())
        except ValueError:
            continue
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding", ""))
        for encoding, suffix in ENCODINGS:
            if encoding in allowed and os.path.isfile(path + suffix):
                return self.send_file(path, path + suffix, encoding)
        if not os.path.isfile(path):
            self.send_error(404, "File not found")
            return None
        return self.send_file(path, path, None)

    def send_file(self, path, sent, encoding):
        file = open(sent, "rb")
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(os.fstat(file.fileno()).st_size))
        self.send_header("Vary", "Accept-Encoding")
        if encoding:
            self.send_header("Content-Encoding", encoding)
        immutable = CONTENT_NAMED.search(os.path.basename(path))
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if immutable else "no-cache")
        self.end_headers()
        return file

    def log_message(self, format, *args):
        pass


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("dir")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args(argv[1:])
    handler = functools.partial(Handler, directory=args.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print("serving http://127.0.0.1:%d/" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
