#!/usr/bin/env python3
"""Checks that the content generator removes and replaces only files it wrote into its resource
folder, and refuses a folder holding other files unless told to leave them alone.

    generator_test.py <assets folder>
"""

import os
import subprocess
import sys
import tempfile
import unittest

ASSETS = published = None


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as stream:
        stream.write(text)


def read(path):
    with open(path, encoding="utf-8") as stream:
        return stream.read()


def listed(out):
    with open(os.path.join(out, published.LIST), encoding="utf-8") as stream:
        return {line.strip() for line in stream if not line.startswith("#")}


class Folders(unittest.TestCase):
    """An out folder, a stage holding this run's files and a stage as an earlier run left it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = self.tmp.name
        self.out, self.stage = os.path.join(self.root, "Resources"), os.path.join(self.root, "stage")
        for relative in ("content/a.png", "content/b.png"):
            write(os.path.join(self.stage, relative), "new " + relative)

    def tearDown(self):
        self.tmp.cleanup()

    def publish(self, owned, keep_foreign=False):
        published.publish(self.stage, self.out, ["content/a.png", "content/b.png"], owned, keep_foreign)


class Publishing(Folders):
    def test_files_it_did_not_write_survive_and_its_own_old_ones_go(self):
        write(os.path.join(self.out, "notes.txt"), "mine")
        write(os.path.join(self.out, "content/old.png"), "old")
        write(os.path.join(self.root, "outside.txt"), "mine")
        write(os.path.join(self.out, published.LIST), "content/old.png\n../outside.txt\n")
        self.publish(published.claim(self.out, self.stage + ".none", keep_foreign=True), keep_foreign=True)
        self.assertEqual(read(os.path.join(self.out, "notes.txt")), "mine")
        self.assertEqual(read(os.path.join(self.root, "outside.txt")), "mine")
        self.assertFalse(os.path.exists(os.path.join(self.out, "content/old.png")))
        self.assertEqual(read(os.path.join(self.out, "content/b.png")), "new content/b.png")
        self.assertEqual(listed(self.out), {"content/a.png", "content/b.png"})

    def test_a_folder_holding_other_files_is_refused_untouched(self):
        write(os.path.join(self.out, "notes.txt"), "mine")
        with self.assertRaises(published.Refused) as refusal:
            published.claim(self.out, self.stage + ".none", keep_foreign=False)
        self.assertIn("notes.txt", str(refusal.exception))
        self.assertEqual(published.files_in(self.out), {"notes.txt"})
        self.assertFalse(os.path.exists(os.path.join(self.out, published.LIST)))

    def test_a_file_in_the_place_of_an_output_is_never_replaced(self):
        write(os.path.join(self.out, "content/a.png"), "mine")
        # The second run finds this run's files in the stage; the list still says whose it is.
        for earlier_stage in (self.stage + ".none", self.stage):
            with self.subTest(earlier_stage=earlier_stage):
                owned = published.claim(self.out, earlier_stage, keep_foreign=True)
                with self.assertRaises(published.Refused) as refusal:
                    self.publish(owned, keep_foreign=True)
                self.assertIn("content/a.png", str(refusal.exception))
                self.assertEqual(published.files_in(self.out), {"content/a.png"})
                self.assertEqual(read(os.path.join(self.out, "content/a.png")), "mine")

    def test_a_folder_filled_before_the_list_is_adopted_by_its_earlier_stage(self):
        earlier = os.path.join(self.root, "earlier-stage")
        for relative in ("content/a.png", "content/gone.png"):
            write(os.path.join(earlier, relative), "old")
            write(os.path.join(self.out, relative), "old")
        self.publish(published.claim(self.out, earlier, keep_foreign=False))
        self.assertEqual(published.files_in(self.out), {"content/a.png", "content/b.png"})
        self.assertEqual(read(os.path.join(self.out, "content/a.png")), "new content/a.png")

        # A file the earlier stage does not hold is not the generator's.
        os.remove(os.path.join(self.out, published.LIST))
        write(os.path.join(self.out, "content/notes.txt"), "mine")
        with self.assertRaises(published.Refused):
            published.claim(self.out, earlier, keep_foreign=False)


class CommandLine(Folders):
    def test_refuses_a_foreign_folder_before_making_anything(self):
        write(os.path.join(self.out, "notes.txt"), "mine")
        cache = os.path.join(self.root, "work")
        result = subprocess.run([sys.executable, "-B", os.path.join(ASSETS, "generate.py"), "--out", self.out,
                                 "--cache", cache], capture_output=True, text=True, timeout=600)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("notes.txt", result.stderr)
        self.assertIn("--keep-foreign", result.stderr)
        self.assertEqual(os.listdir(self.out), ["notes.txt"])
        self.assertFalse(os.path.exists(cache))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ASSETS = os.path.abspath(sys.argv[1])
    sys.path.insert(0, ASSETS)
    from salon import published  # noqa: E402
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[2:])
