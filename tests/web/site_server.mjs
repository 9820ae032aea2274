// The packed browser build served for a test by the build's own server (app/web/serve.py), as
// a static host should serve it: the precompressed copies the browser accepts, content-named
// files kept for ever, the page asked again on every visit.

import {spawn} from "node:child_process";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

const kAppWeb = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "app", "web");
const kPython = process.env.SALON_PYTHON || "/usr/bin/python3";

// Serves `dir` on a free port of 127.0.0.1: {base: "http://127.0.0.1:PORT/", stop()}.
export function serve(dir) {
  const child = spawn(kPython, ["-B", join(kAppWeb, "serve.py"), dir, "--port", "0"],
                      {stdio: ["ignore", "pipe", "inherit"]});
  return new Promise((resolve, reject) => {
    child.on("error", reject);
    child.stdout.once("data", (line) => {
      const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(String(line));
      if (!match) reject(new Error("the server said " + line));
      resolve({base: match[0], stop: () => child.kill()});
    });
  });
}
