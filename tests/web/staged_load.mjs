// The packed browser build's loading, in Debian's headless Chromium, served by the build's own
// server (app/web/serve.py, which sends the precompressed copies):
//
//     node staged_load.mjs slow SITE OUT
//     node staged_load.mjs offline SITE OUT SCRIPT
//     node staged_load.mjs update SITE OUT PROGRAM CONTENT
//
// slow: at 1.5 Mbit/s and 300 ms latency the bar moves with the bytes, "Tap to play" comes within
// 20 s, at most 3.5 MB arrive before the game first draws, and play on the home screen leads
// to the loading screen, which keeps going (never frozen) until the rest of the content is in,
// and then to the spa.
// offline: a first visit finds the page installable and lets the service worker keep the build;
// then the browser goes offline, and a second visit plays SCRIPT (home, spa, make-up, dress-up,
// a saved photo) from the worker's copy.
// update: a visit to one build, then to a newer build packed from PROGRAM and CONTENT with one
// content file changed: the newer build's files alone are fetched and kept, the older build's
// copy is dropped, and an offline visit then runs the newer build.
// Every mode prints the page's weight, the bytes fetched before the first frame and the times.
// Exits 77 (a skip) when SITE holds no packed build.

import {spawnSync} from "node:child_process";
import {appendFileSync, cpSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync}
  from "node:fs";
import {dirname, join} from "node:path";
import {fileURLToPath} from "node:url";

import {chromium} from "playwright-core";

import {serve} from "./site_server.mjs";

const kHere = dirname(fileURLToPath(import.meta.url));
const kAppWeb = join(kHere, "..", "..", "app", "web");
const kPython = process.env.SALON_PYTHON || "/usr/bin/python3";
const kFrame = {width: 640, height: 960};
const kSlow = {offline: false, latency: 300, downloadThroughput: 1.5e6 / 8,
               uploadThroughput: 1.5e6 / 8};
const kStartWithinMs = 20000;
const kFirstFrameBytes = 3.5e6;
const kTimeoutMs = 90000;
const kSkip = 77;

const [mode, site, out, ...rest] = process.argv.slice(2);
const faults = [];

function fault(text) {
  faults.push(text);
  console.log("web: " + text);
}

const mb = (bytes) => (bytes / 1e6).toFixed(2) + " MB";

// The files of the page in SITE, without the compressed copies, and their total size.
function weight(dir) {
  let bytes = 0, compressed = 0;
  for (const name of readdirSync(dir)) {
    if (name === "build.json") continue;
    const size = statSync(join(dir, name)).size;
    if (/\.(br|gz)$/.test(name)) {
      if (name.endsWith(".br")) compressed += size;
      continue;
    }
    bytes += size;
  }
  return {bytes, compressed};
}

// Every byte each request brought over the network, as CDP counts it (compressed, headers in).
async function countBytes(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Network.enable");
  const received = new Map();
  session.on("Network.dataReceived", (event) =>
    received.set(event.requestId, (received.get(event.requestId) || 0) + event.encodedDataLength));
  session.on("Network.loadingFinished", (event) =>
    received.set(event.requestId, Math.max(received.get(event.requestId) || 0,
                                           event.encodedDataLength)));
  return {session, total: () => [...received.values()].reduce((a, b) => a + b, 0)};
}

const scene = (page) => page.evaluate(() =>
  window.Module && Module._salon_scene ? Module.UTF8ToString(Module._salon_scene()) : "");

async function sceneReached(page, name, timeout = kTimeoutMs) {
  await page.waitForFunction((name) => window.Module && Module._salon_scene &&
                                       Module.UTF8ToString(Module._salon_scene()) === name,
                             name, {timeout, polling: 50});
}

const kChromium = {
  executablePath: process.env.SALON_CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
};

// The bar's value every 200 ms until "Tap to play" can be tapped; [ms after opening, value].
async function watchBar(page, openedAt) {
  const seen = [];
  for (;;) {
    const state = await page.evaluate(() => {
      const bar = document.querySelector("[role=progressbar]");
      return {value: bar ? Number(bar.getAttribute("aria-valuenow")) : null,
              ready: !document.getElementById("start").disabled};
    });
    if (state.ready) return seen;
    seen.push([Date.now() - openedAt, state.value]);
    if (Date.now() - openedAt > kTimeoutMs) throw new Error("the start button never came");
    await page.waitForTimeout(200);
  }
}

function barFaults(seen, readyMs) {
  const values = seen.map(([, value]) => value);
  if (values.some((value) => value === null || Number.isNaN(value)))
    return fault("the cover has no progress bar");
  const distinct = new Set(values).size;
  if (distinct < 5)
    fault("the bar showed only " + distinct + " values in " + readyMs + " ms of loading");
  if (values.some((value, i) => i > 0 && value < values[i - 1]))
    fault("the bar went back: " + values.join(" "));
  const early = seen.filter(([ms]) => ms < readyMs / 3).map(([, value]) => value);
  if (!early.some((value) => value > 0))
    fault("the bar stood at 0 for the first third of the loading");
}

// A canvas picture's many colours: a loading screen drawn, not a black frame.
async function canvasShot(page) {
  return page.locator("#canvas").screenshot();
}

async function slow(browser, base) {
  const context = await browser.newContext({viewport: kFrame});
  const page = await context.newPage();
  const bytes = await countBytes(page);
  await bytes.session.send("Network.emulateNetworkConditions", kSlow);
  const openedAt = Date.now();
  await page.goto(base + "salon.html");
  const seen = await watchBar(page, openedAt);
  const readyMs = Date.now() - openedAt;
  barFaults(seen, readyMs);
  if (readyMs > kStartWithinMs)
    fault("\"Tap to play\" came " + readyMs + " ms after opening, over " + kStartWithinMs);
  await page.click("#start");
  await page.waitForFunction(() => window.salon.firstFrameAt !== null, null,
                             {timeout: kTimeoutMs, polling: 10});
  const firstFrameBytes = bytes.total();
  const firstFrameMs = Date.now() - openedAt;
  if (firstFrameBytes > kFirstFrameBytes)
    fault(mb(firstFrameBytes) + " arrived before the first frame, over " + mb(kFirstFrameBytes));
  console.log("web: at 1.5 Mbit/s and 300 ms: bar values " + seen.map(([, v]) => v).join(" "));
  console.log("web: at 1.5 Mbit/s and 300 ms: \"Tap to play\" after " + readyMs +
              " ms, first frame after " + firstFrameMs + " ms with " + mb(firstFrameBytes) +
              " fetched");
  await waitOnLoadingScreen(page, bytes);
  await context.close();
}

// Play on the home screen while the rest is still arriving: the loading screen stays past its
// 5 s and keeps drawing; once the rest is in, the spa follows.
async function waitOnLoadingScreen(page, bytes) {
  await sceneReached(page, "HomeScene");
  await page.waitForTimeout(1000);
  await page.mouse.click(320, 510);  // the girl in front
  await page.waitForTimeout(600);
  await page.mouse.click(320, 875);  // play
  await sceneReached(page, "LoadingScene", 10000);
  await page.waitForTimeout(6000);
  const complete = await page.evaluate(() => Boolean(Module.salonContentComplete));
  const held = await scene(page);
  const shots = [await canvasShot(page)];
  await page.waitForTimeout(1100);
  shots.push(await canvasShot(page));
  if (complete) {
    fault("the rest of the content was in before the loading screen's 6 s: nothing was waited for");
  } else if (held !== "LoadingScene") {
    fault("with the content still arriving, the game went on to " + held);
  } else if (shots[0].equals(shots[1])) {
    fault("the loading screen stood still while the content arrived");
  }
  await bytes.session.send("Network.emulateNetworkConditions",
                           {offline: false, latency: 0, downloadThroughput: -1,
                            uploadThroughput: -1});
  const waitStarted = Date.now();
  await page.waitForFunction(() => Module.salonContentComplete, null, {timeout: kTimeoutMs});
  await sceneReached(page, "Spa", 10000);
  console.log("web: the loading screen held until the rest was in; spa " +
              (Date.now() - waitStarted) + " ms after the network was freed");
}

// A first visit that starts the game and lets the service worker keep the build.
async function firstVisit(context, base) {
  const page = await context.newPage();
  const openedAt = Date.now();
  await page.goto(base + "salon.html");
  await page.waitForSelector("#start:not([disabled])", {timeout: kTimeoutMs});
  await page.click("#start");
  await sceneReached(page, "HomeScene");
  // The worker is registered once the rest of the content is in; ready means the build is kept.
  const kept = await page.evaluate(async () => {
    if (!("serviceWorker" in navigator)) return [];
    const ready = await Promise.race([navigator.serviceWorker.ready,
                                      new Promise((resolve) => setTimeout(resolve, 30000))]);
    return ready ? caches.keys() : [];
  });
  const ms = Date.now() - openedAt;
  const session = await context.newCDPSession(page);
  const {installabilityErrors} = await session.send("Page.getInstallabilityErrors");
  await page.close();
  return {kept, ms, installable: installabilityErrors.map((error) => error.errorId)};
}

function scriptUrl(path) {
  return "data:text/plain;charset=utf-8," + encodeURIComponent(readFileSync(path, "utf8"));
}

// Plays a script in a page of `context`; the status and the photo downloads it offered.
async function playScript(context, base, script) {
  const page = await context.newPage();
  const network = [];
  page.on("requestfinished", async (request) => {
    const response = await request.response();
    // The program is started from a blob of the fetched bytes; only http requests go out.
    if (/^https?:/.test(request.url()) && response && !response.fromServiceWorker())
      network.push(request.url());
  });
  const openedAt = Date.now();
  try {
    await page.goto(base + "salon.html?script=" + encodeURIComponent(scriptUrl(script)));
  } catch (error) {
    fault("the offline visit could not open the page: " + error.message.split("\n")[0].split(" at ")[0]);
    return null;
  }
  await page.waitForFunction(() => window.salon && window.salon.result, null,
                             {timeout: kTimeoutMs, polling: 100});
  const result = await page.evaluate(() => window.salon.result);
  await page.close();
  return {...result, network, ms: Date.now() - openedAt};
}

// In a profile of its own rather than an incognito context, where no page is installable.
async function offline(base, script) {
  rmSync(join(out, "profile"), {recursive: true, force: true});
  const context = await chromium.launchPersistentContext(
      join(out, "profile"), {...kChromium, viewport: kFrame, acceptDownloads: true});
  const first = await firstVisit(context, base);
  if (first.kept.length !== 1)
    fault("after the first visit the browser keeps " + JSON.stringify(first.kept) +
          ", not one copy of the build");
  if (first.installable.length)
    fault("the page cannot be installed: " + first.installable.join(", "));
  await context.setOffline(true);
  const played = await playScript(context, base, script);
  if (played) {
    if (played.status !== 0)
      fault("the offline play ended with status " + played.status);
    if (!played.downloads.some((name) => name.endsWith(".jpg")))
      fault("the offline play saved no photo: " + JSON.stringify(played.downloads));
    if (played.network.length)
      fault("the offline play reached the network for " + played.network.join(", "));
    console.log("web: offline replay: home, spa, make-up, dress-up and photo " +
                played.ms + " ms after opening, photo " + played.downloads.join(", "));
  }
  console.log("web: first visit to the home screen and a kept build: " + first.ms + " ms");
  await context.close();
}

// The newer build: the same program and content but the home screen's layout one byte longer,
// packed beside a copy of the older build as a second run of the packer would be.
function packNewer(older, newer, program, content) {
  const changed = join(out, "content-newer");
  rmSync(changed, {recursive: true, force: true});
  cpSync(content, changed, {recursive: true});
  appendFileSync(join(changed, "studio/ui/Home.json"), "\n");
  rmSync(newer, {recursive: true, force: true});
  cpSync(older, newer, {recursive: true});
  const pages = buildOf(older).pages.flatMap((name) => ["--page", join(kAppWeb, name)]);
  const packed = spawnSync(kPython, ["-B", join(kAppWeb, "package.py"), "--program", program,
                                     "--content", changed, "--first",
                                     join(kAppWeb, "first_content.txt"), ...pages, "--out", newer],
                           {stdio: "inherit"});
  if (packed.status !== 0) throw new Error("the newer build could not be packed");
  return statSync(join(changed, "studio/ui/Home.json")).size;
}

const buildOf = (dir) => JSON.parse(readFileSync(join(dir, "build.json"), "utf8"));

async function update(browser, program, content) {
  const served = join(out, "served"), older = join(out, "older"), newer = join(out, "newer");
  rmSync(out, {recursive: true, force: true});
  mkdirSync(out, {recursive: true});
  cpSync(site, older, {recursive: true});
  const homeSize = packNewer(older, newer, program, content);
  const names = new Set(Object.values(buildOf(newer).files));
  cpSync(older, served, {recursive: true});
  const server = await serve(served);
  try {
    const context = await browser.newContext({viewport: kFrame});
    const first = await firstVisit(context, server.base);
    const olderCache = "salon-" + buildOf(older).build;
    if (first.kept.join() !== olderCache)
      fault("after the older build's visit the browser keeps " + JSON.stringify(first.kept) +
            ", not " + olderCache);
    rmSync(served, {recursive: true});
    cpSync(newer, served, {recursive: true});
    const wanted = "salon-" + buildOf(newer).build;
    const second = await firstVisit(context, server.base);
    const page = await context.newPage();
    await page.goto(server.base + "salon.html");
    const kept = await page.evaluate(async (wanted) => {
      for (let i = 0; i < 100 && (await caches.keys()).join() !== wanted; ++i)
        await new Promise((resolve) => setTimeout(resolve, 100));
      return caches.keys();
    }, wanted);
    if (kept.join() !== wanted)
      fault("after the newer build's visit the browser keeps " + JSON.stringify(kept) +
            ", not the newer build " + wanted + " alone");
    await page.close();
    await context.setOffline(true);
    const offlinePage = await context.newPage();
    const fetched = [];
    offlinePage.on("request", (request) => fetched.push(request.url().split("/").pop()));
    await offlinePage.goto(server.base + "salon.html").catch(() => {});
    await offlinePage.waitForSelector("#start:not([disabled])", {timeout: 30000}).catch(() => {});
    const size = await offlinePage.evaluate(() => {
      try { return FS.stat("/Resources/studio/ui/Home.json").size; } catch { return -1; }
    }).catch(() => -1);
    if (size !== homeSize)
      fault("offline after the update the page read a home layout of " + size +
            " bytes, the newer build's has " + homeSize);
    const foreign = fetched.filter((name) => /\.[0-9a-f]{12}\./.test(name) && !names.has(name));
    if (foreign.length)
      fault("the updated page fetched files of another build: " + foreign.join(", "));
    console.log("web: update: first build's visit " + first.ms + " ms, newer build's " +
                second.ms + " ms; kept " + JSON.stringify(kept));
    await context.close();
  } finally {
    server.stop();
  }
}

async function main() {
  if (!mode || !site || !out) {
    console.error("usage: node staged_load.mjs slow|offline|update SITE OUT [...]");
    return 2;
  }
  if (!existsSync(join(site, "salon.html"))) {
    console.log("web: no browser build in " + site + " (scripts/web --build-only builds it), skipped");
    return kSkip;
  }
  mkdirSync(out, {recursive: true});
  const {bytes, compressed} = weight(site);
  console.log("web: the page weighs " + mb(bytes) + " (" + mb(compressed) + " as brotli copies)");
  const browser = mode === "offline" ? null : await chromium.launch(kChromium);
  const server = mode === "update" ? null : await serve(site);
  try {
    if (mode === "slow") await slow(browser, server.base);
    else if (mode === "offline") await offline(server.base, rest[0]);
    else if (mode === "update") await update(browser, rest[0], rest[1]);
    else throw new Error("no mode " + mode);
  } catch (error) {
    fault(error.message.split("\n")[0]);
  } finally {
    if (browser) await browser.close();
    if (server) server.stop();
  }
  return faults.length ? 1 : 0;
}

process.exit(await main());
