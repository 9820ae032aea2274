"""The site packer and its server on a small made-up build: names that follow the content, the
two content packages and their index, the earlier build's files removed on a second run, an
error for a first-screen pattern that names nothing, and the encoding the server picks."""

import http.client
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
APP_WEB = os.path.join(HERE, "..", "..", "app", "web")
sys.path.insert(0, APP_WEB)
import serve  # noqa: E402

from PIL import Image  # noqa: E402

PAGE = '<script src="loader.js"></script><link rel="icon" href="icon-192.png">'
LOADER = "// the loader\n"


def write(path, body):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as file:
        file.write(body)


class PackTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.program = os.path.join(self.dir, "program")
        self.content = os.path.join(self.dir, "content")
        self.out = os.path.join(self.dir, "site")
        write(os.path.join(self.program, "salon.js"), b"var Module;\n" * 200)
        write(os.path.join(self.program, "salon.wasm"), b"\0asm" + bytes(4000))
        Image.new("RGBA", (312, 672), (250, 200, 220, 255)).save(os.path.join(self.dir, "girl.png"))
        os.makedirs(os.path.join(self.content, "content/home"))
        shutil.copy(os.path.join(self.dir, "girl.png"), os.path.join(self.content, "content/home/model1_1.png"))
        write(os.path.join(self.content, "studio/ui/Home.json"), b'{"home": 1}')
        write(os.path.join(self.content, "studio/ui/Spa.json"), b'{"spa": 2}')
        self.first = os.path.join(self.dir, "first.txt")
        self.patterns("# first screens\ncontent/home/*\nstudio/ui/Home.json\n")
        for name, body in [("salon.html", PAGE), ("loader.js", LOADER), ("sw.js", "// worker\n")]:
            write(os.path.join(self.dir, "page", name), body.encode())

    def patterns(self, text):
        write(self.first, text.encode())

    def pack(self):
        pages = sum((["--page", os.path.join(self.dir, "page", n)] for n in ["salon.html", "loader.js", "sw.js"]), [])
        return subprocess.run([sys.executable, "-B", os.path.join(APP_WEB, "package.py"), "--program", self.program,
                               "--content", self.content, "--first", self.first, *pages, "--out", self.out],
                              capture_output=True, text=True)

    def table(self):
        with open(os.path.join(self.out, "build.json")) as file:
            return json.load(file)

    def read(self, name):
        with open(os.path.join(self.out, name), "rb") as file:
            return file.read()

    def loader_table(self):
        loader = self.read(self.table()["files"]["loader.js"]).decode()
        prefix = "const salonBuild = "
        self.assertTrue(loader.startswith(prefix) and loader.endswith(LOADER))
        return json.loads(loader[len(prefix):loader.index(";\n")])

    def test_packages_split_and_index_the_content(self):
        self.assertEqual(self.pack().returncode, 0)
        build = self.loader_table()
        first = self.read(build["files"]["first.data"])
        rest = self.read(build["files"]["rest.data"])
        found = {}
        for package, body in [("first.data", first), ("rest.data", rest)]:
            for path, start, end in build["packages"][package]:
                found[path] = (package, body[start:end])
        self.assertEqual(found["studio/ui/Home.json"], ("first.data", b'{"home": 1}'))
        self.assertEqual(found["studio/ui/Spa.json"], ("rest.data", b'{"spa": 2}'))
        self.assertEqual(found["content/home/model1_1.png"][0], "first.data")
        self.assertEqual(build["sizes"]["rest.data"], len(rest))

    def test_names_follow_the_content_and_the_page_names_them(self):
        self.assertEqual(self.pack().returncode, 0)
        before = self.table()
        write(os.path.join(self.content, "studio/ui/Spa.json"), b'{"spa": 3}')
        self.assertEqual(self.pack().returncode, 0)
        after = self.table()
        changed = {name for name in before["files"] if before["files"][name] != after["files"][name]}
        # The rest package changed, and the loader, which holds its name and index.
        self.assertEqual(changed, {"rest.data", "loader.js"})
        self.assertNotEqual(before["build"], after["build"])
        page = self.read("salon.html").decode()
        self.assertIn('"%s"' % after["files"]["loader.js"], page)
        self.assertIn('"%s"' % after["files"]["icon-192.png"], page)
        worker = self.read("sw.js").decode()
        self.assertIn(json.dumps(after["build"]), worker)
        self.assertIn(after["files"]["rest.data"], worker)
        # The earlier build's files are gone, compressed copies too; nothing else was touched.
        left = set(os.listdir(self.out))
        self.assertNotIn(before["files"]["rest.data"], left)
        self.assertNotIn(before["files"]["loader.js"] + ".br", left)
        self.assertIn(after["files"]["salon.wasm"] + ".br", left)

    def test_a_pattern_that_names_no_file_stops_the_packing(self):
        self.patterns("content/home/*\nstudio/ui/Gone.json\n")
        packed = self.pack()
        self.assertNotEqual(packed.returncode, 0)
        self.assertIn("no content file matches studio/ui/Gone.json", packed.stderr)
        self.assertFalse(os.path.exists(self.out))


class ServeTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        write(os.path.join(self.dir, "salon.0123456789ab.wasm"), b"plain")
        write(os.path.join(self.dir, "salon.0123456789ab.wasm.br"), b"brotli")
        write(os.path.join(self.dir, "salon.0123456789ab.wasm.gz"), b"gzip")
        write(os.path.join(self.dir, "salon.html"), b"page")
        handler = lambda *args: serve.Handler(*args, directory=self.dir)  # noqa: E731
        self.server = serve.http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        thread.start()
        self.addCleanup(self.server.server_close)
        self.addCleanup(self.server.shutdown)

    def get(self, path, accept):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1])
        connection.request("GET", path, headers={"Accept-Encoding": accept} if accept is not None else {})
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    def test_the_best_accepted_copy_is_sent(self):
        # Accept-Encoding -> body, Content-Encoding
        cases = [("gzip, deflate, br", b"brotli", "br"), ("gzip", b"gzip", "gzip"), (None, b"plain", None),
                 ("br;q=0, gzip;q=0.5", b"gzip", "gzip"), ("identity", b"plain", None)]
        for accept, body, encoding in cases:
            with self.subTest(accept=accept):
                response, got = self.get("/salon.0123456789ab.wasm", accept)
                self.assertEqual((response.status, got), (200, body))
                self.assertEqual(response.getheader("Content-Encoding"), encoding)
                self.assertEqual(response.getheader("Content-Type"), "application/wasm")
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                self.assertIn("immutable", response.getheader("Cache-Control"))

    def test_the_page_is_asked_again_and_a_missing_file_is_404(self):
        response, body = self.get("/salon.html", "br")
        self.assertEqual((response.status, body, response.getheader("Cache-Control")), (200, b"page", "no-cache"))
        response, _ = self.get("/salon.ffffffffffff.wasm", "br")
        self.assertEqual(response.status, 404)


if __name__ == "__main__":
    unittest.main()
