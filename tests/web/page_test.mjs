// What a family meets around the game, in Debian's headless Chromium, on the packed build served
// by the build's own server:
//
//     node page_test.mjs SITE OUT_DIR
//
// - each failed download (aborted, 404) of each file, and two at once, no WebGL, no IndexedDB
//   and a lost WebGL context show their message (one for all failed downloads), and "Try again"
//   fetches each failed file once more and starts the game;
// - the rest of the content failing after the start: the game waits on its loading screen under
//   the message, and "Try again" brings it on to the spa;
// - a hidden page's audio is suspended at once and comes back when shown;
// - "Yes" on the exit question silences every sound, and the back button then leaves the page;
// - the drawing buffer of a 390 x 844 phone at 3x keeps to its budget, and the start tap asks
//   the phone for full screen; the spa's median frame at 3x against 1x is printed;
// - a second click on start runs nothing twice.
// Screenshots of every message go to OUT_DIR. Exits 1 on a fault, 77 when SITE holds no build.

import {existsSync, mkdirSync, readFileSync} from "node:fs";
import {join} from "node:path";

import {chromium} from "playwright-core";

import {serve} from "./site_server.mjs";

const [site, outDir] = process.argv.slice(2);
if (!site || !outDir) {
  console.error("usage: node page_test.mjs SITE OUT_DIR");
  process.exit(2);
}
const kSkip = 77;
if (!existsSync(join(site, "build.json"))) {
  console.log("page_test: no packed browser build in " + site + " (scripts/web --build-only builds it), skipped");
  process.exit(kSkip);
}
// The build's files by the names the loader reports them under, and the names they are served by.
const kServed = JSON.parse(readFileSync(join(site, "build.json"), "utf8")).files;
const kTimeoutMs = 60000;
const kFrame = {width: 640, height: 960};
const kPhone = {width: 390, height: 844};
// Frame pixels of a 640 x 960 page: "Yes" of the exit question.
const kYes = {x: 210, y: 600};
// Frame pixels of a 640 x 960 page: the girl in front on the home screen, and play.
const kGirl = {x: 320, y: 510};
const kPlay = {x: 320, y: 875};
// CSS pixels of the 390 x 844 phone: the girl in front, then play.
const kPhoneGirl = {x: 195, y: 435};
const kPhonePlay = {x: 195, y: 792};
// The drawing buffer's budget the page keeps (README: the browser build).
const kMostPixelsPerCssPixel = 2;
const kMostPixels = 640 * 960;
// A page of the same host that is not the game, to come back to.
const kElsewhere = "<!doctype html><title>elsewhere</title><p>another page";

const faults = [];
function check(condition, fault) {
  if (!condition) faults.push(fault);
  return condition;
}

// A page that notes its errors and console lines. The service worker is kept out (web.offline
// tests it): the page's own requests then reach the routes that fail them.
async function openPage(browser, options, base, path = "salon.html") {
  const context = await browser.newContext({...options, serviceWorkers: "block"});
  const page = await context.newPage();
  page.notes = {errors: [], warnings: []};
  page.on("pageerror", (error) => page.notes.errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") page.notes.errors.push(message.text());
    if (message.type() === "warning") page.notes.warnings.push(message.text());
  });
  return {context, page, url: base + path};
}

const messageShown = (page) => page.evaluate(() => salonPage.messageShown && salonPage.messageShown());

async function waitForMessage(page, kind) {
  try {
    await page.waitForFunction((kind) => window.salonPage && salonPage.messageShown &&
                                         salonPage.messageShown() === kind,
                               kind, {timeout: 15000, polling: 50});
    return true;
  } catch {
    return false;
  }
}

const startReady = (page) =>
  page.waitForSelector("#start:not([disabled])", {timeout: kTimeoutMs}).then(() => true, () => false);

async function sceneReached(page, scene, timeout = kTimeoutMs) {
  try {
    await page.waitForFunction(
        (scene) => window.Module && Module._salon_scene &&
                   Module.UTF8ToString(Module._salon_scene()) === scene,
        scene, {timeout, polling: 20});
    return true;
  } catch {
    return false;
  }
}

async function startToHome(page) {
  if (!check(await startReady(page), "the start button never became ready")) return false;
  await page.click("#start");
  return check(await sceneReached(page, "HomeScene"), "the home screen was never reached");
}

// How often the page asked for each served file.
function countRequests(page) {
  const counts = new Map();
  page.on("request", (request) => {
    const name = new URL(request.url()).pathname.split("/").pop();
    counts.set(name, (counts.get(name) || 0) + 1);
  });
  return counts;
}

const messagesOnScreen = (page) => page.evaluate(() => document.querySelectorAll("[role=alert]").length);

// The download message naming every one of `files` on screen, alone, and its screenshot as
// `shot`.
async function downloadMessage(page, name, files, shot) {
  if (!check(await waitForMessage(page, "download"), name + ": no download message")) return false;
  const named = await page.waitForFunction((files) => {
    const message = document.getElementById("message");
    return message && files.every((file) => message.textContent.includes(file));
  }, files, {timeout: 15000, polling: 50}).then(() => true, () => false);
  const text = await page.textContent("#message");
  check(named && text.includes("Try again"),
        name + ": the message offers no retry or does not name " + files.join(" and ") + ": " + text);
  check(await messagesOnScreen(page) === 1, name + ": " + await messagesOnScreen(page) + " messages on screen");
  await page.screenshot({path: join(outDir, shot + ".png")});
  return true;
}

// "Try again" fetches each failed file once more, and the message goes; the returned check
// counts the requests once the game has gone on.
async function tryAgain(page, name, files, requests) {
  const served = files.map((file) => kServed[file]);
  const before = served.map((file) => requests.get(file) || 0);
  await page.click("#message button");
  check(await messageShown(page) === "", name + ": the message stayed after the retry");
  return () => served.forEach((file, i) => {
    const asked = (requests.get(file) || 0) - before[i];
    check(asked === 1, name + ": the retry asked for " + files[i] + " " + asked + " times");
  });
}

// Each file, aborted and missing, before the start, and two files missing at once: one message,
// then "Try again" with the files back.
async function downloadFailures(browser, base) {
  const cases = [];
  for (const file of ["salon.js", "salon.wasm", "first.data", "rest.data"])
    for (const failure of ["aborted", "404"]) cases.push({files: [file], failure});
  cases.push({files: ["salon.wasm", "first.data"], failure: "404"});
  for (const {files, failure} of cases) {
    const name = files.join(" and ") + " " + failure;
    const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
    const requests = countRequests(page);
    const patterns = files.map((file) => "**/" + kServed[file]);
    for (const pattern of patterns)
      await page.route(pattern, (route) =>
          failure === "aborted" ? route.abort("connectionreset") : route.fulfill({status: 404}));
    await page.goto(url);
    const shot = "download_" + files.map((file) => file.replace(".", "_")).join("_") + "_" + failure;
    if (await downloadMessage(page, name, files, shot)) {
      for (const pattern of patterns) await page.unroute(pattern);
      const retriedOnce = await tryAgain(page, name, files, requests);
      check(await startToHome(page), name + ": the retry did not start the game");
      retriedOnce();
    }
    await context.close();
  }
}

// The rest of the content breaking off once the game plays: the loading screen waits under the
// message, and "Try again" brings the game on to the spa.
async function restFailsAfterStart(browser, base) {
  const name = "rest.data after the start";
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
  const requests = countRequests(page);
  const pattern = "**/" + kServed["rest.data"];
  let fail;
  const failing = new Promise((resolve) => { fail = resolve; });
  await page.route(pattern, (route) => failing.then(() => route.abort("connectionreset")));
  await page.goto(url);
  if (!await startToHome(page)) return context.close();
  await page.waitForTimeout(1000);  // the home screen's fade-in takes no touches
  await page.mouse.click(kGirl.x, kGirl.y);
  await page.waitForTimeout(600);
  await page.mouse.click(kPlay.x, kPlay.y);
  if (check(await sceneReached(page, "LoadingScene", 10000), name + ": play led to no loading screen")) {
    fail();
    if (await downloadMessage(page, name, ["rest.data"], "download_rest_data_after_start")) {
      await page.waitForTimeout(6000);  // past the loading screen's own 5 s
      const held = await page.evaluate(() => Module.UTF8ToString(Module._salon_scene()));
      check(held === "LoadingScene", name + ": without the content the game went on to " + held);
      await page.unroute(pattern);
      const retriedOnce = await tryAgain(page, name, ["rest.data"], requests);
      check(await sceneReached(page, "Spa", 20000), name + ": the retry did not bring on the spa");
      retriedOnce();
    }
  }
  await context.close();
}

async function noWebGL(base) {
  const browser = await chromium.launch({executablePath: chromiumPath(),
                                         args: ["--no-sandbox", "--disable-webgl", "--disable-3d-apis"]});
  try {
    const {page, url} = await openPage(browser, {viewport: kFrame}, base);
    await page.goto(url);
    if (check(await waitForMessage(page, "noWebGL"), "no WebGL: no message")) {
      const text = await page.textContent("#message");
      check(text.includes("The game cannot be shown in this browser"), "no WebGL: the message says " + text);
      await page.screenshot({path: join(outDir, "no_webgl.png")});
    }
  } finally {
    await browser.close();
  }
}

// Without IndexedDB the game plays, with one warning about its settings.
async function noIndexedDB(browser, base) {
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
  await page.addInitScript(() => { delete window.indexedDB; });
  await page.goto(url);
  if (await startToHome(page)) {
    const stored = page.notes.warnings.filter((line) => /stored data/.test(line));
    check(stored.length === 1, "no IndexedDB: " + stored.length + " warnings about storage");
  }
  check(page.notes.errors.length === 0, "no IndexedDB: errors " + page.notes.errors.join(" | "));
  await context.close();
}

async function contextLost(browser, base) {
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
  await page.goto(url);
  if (await startToHome(page)) {
    await page.evaluate(() => document.getElementById("canvas").getContext("webgl")
                                  .getExtension("WEBGL_lose_context").loseContext());
    if (check(await waitForMessage(page, "contextLost"), "lost context: no message"))
      await page.screenshot({path: join(outDir, "context_lost.png")});
  }
  await context.close();
}

// The page made hidden the way a browser hides a tab: the state reads "hidden", the event is
// sent, and no animation frame comes until it is shown again.
const setHidden = (page, hidden) => page.evaluate((hidden) => {
  if (!window.heldFrames) {
    window.heldFrames = [];
    window.realFrame = window.requestAnimationFrame;
    window.requestAnimationFrame = (callback) =>
        window.pageHidden ? window.heldFrames.push(callback) : window.realFrame.call(window, callback);
  }
  window.pageHidden = hidden;
  Object.defineProperty(document, "hidden", {configurable: true, get: () => hidden});
  Object.defineProperty(document, "visibilityState", {configurable: true,
                                                      get: () => hidden ? "hidden" : "visible"});
  document.dispatchEvent(new Event("visibilitychange"));
  if (!hidden) window.heldFrames.splice(0).forEach((callback) => window.realFrame.call(window, callback));
}, hidden);

const audioState = (page) => page.evaluate(() => {
  const music = Module.salonSound && Module.salonSound.playing.get("music");
  return {context: Module.audioContext ? Module.audioContext.state : "none",
          music: Boolean(music && !music.paused), sounds: Module.salonSound ? Module.salonSound.playing.size : 0};
});

async function hiddenPage(browser, base) {
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
  await page.goto(url);
  if (await startToHome(page)) {
    await page.waitForFunction(() => Module.salonSound.playing.has("music") &&
                                     Module.audioContext.state === "running", null, {timeout: 10000});
    await setHidden(page, true);
    await page.waitForTimeout(300);
    const hidden = await audioState(page);
    check(hidden.context === "suspended", "hidden page: the audio is " + hidden.context);
    await setHidden(page, false);
    await page.waitForTimeout(500);
    const shown = await audioState(page);
    check(shown.context === "running" && shown.music, "shown again: " + JSON.stringify(shown));
  }
  await context.close();
}

// "Yes" on the exit question: silence behind the end cover, and back then leaves the page.
async function quitting(browser, base) {
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base, "elsewhere.html");
  await page.route(base + "elsewhere.html", (route) =>
      route.fulfill({status: 200, contentType: "text/html", body: kElsewhere}));
  await page.goto(url);
  await page.goto(base + "salon.html");
  if (await startToHome(page)) {
    await page.waitForTimeout(1000);  // the home screen's fade-in takes no touches
    await page.goBack();              // the back button while the game plays: the exit question
    await page.waitForTimeout(600);
    check(page.url().endsWith("/salon.html"), "back while playing left the page for " + page.url());
    await page.mouse.click(kYes.x, kYes.y);
    const ended = await page.waitForSelector("#ended:not([hidden])", {timeout: 10000}).then(() => true, () => false);
    if (check(ended, "Yes on the exit question showed no end cover")) {
      await page.waitForTimeout(500);
      const after = await audioState(page);
      check(after.context !== "running" && after.sounds === 0, "after quitting: " + JSON.stringify(after));
      await page.screenshot({path: join(outDir, "ended.png")});
      await page.goBack({timeout: 5000}).catch(() => null);
      await page.waitForTimeout(500);
      check(page.url().endsWith("/elsewhere.html"), "back after the end cover stayed on " + page.url());
    }
  }
  await context.close();
}

// The spa's frame costs in ms over `frames` frames: from the frame's start until the GPU has
// drawn it (a one-pixel read waits for that), so the display's refresh does not cap them.
const spaFrameCosts = (page, frames) => page.evaluate((frames) => new Promise((resolve) => {
  const gl = document.getElementById("canvas").getContext("webgl");
  const pixel = new Uint8Array(4);
  const realFrame = window.requestAnimationFrame;
  const times = [];
  window.requestAnimationFrame = (callback) => realFrame.call(window, (now) => {
    const started = performance.now();
    callback(now);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    times.push(performance.now() - started);
    if (times.length === frames) {
      window.requestAnimationFrame = realFrame;
      resolve(times);
    }
  });
}), frames);

const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)];

// A 390 x 844 phone at `scale` taken into the spa: its page, and what its start showed.
async function phoneInSpa(browser, base, scale) {
  const name = scale + "x phone";
  const {context, page, url} = await openPage(
      browser, {viewport: kPhone, deviceScaleFactor: scale, isMobile: true, hasTouch: true}, base);
  await page.goto(url);
  if (!check(await startReady(page), name + ": the start button never became ready"))
    return {context};
  await page.tap("#start");
  if (!check(await sceneReached(page, "HomeScene"), name + ": no home screen"))
    return {context};
  const fullScreen = await page.evaluate(() => document.fullscreenElement !== null);
  const buffer = await page.evaluate(() => {
    const canvas = document.getElementById("canvas"), box = canvas.getBoundingClientRect();
    return {width: canvas.width, height: canvas.height, cssWidth: box.width, cssHeight: box.height};
  });
  await page.waitForTimeout(1000);
  await page.screenshot({path: join(outDir, "phone_" + scale + "x_home.png")});
  await page.touchscreen.tap(kPhoneGirl.x, kPhoneGirl.y);
  await page.waitForTimeout(600);
  await page.touchscreen.tap(kPhonePlay.x, kPhonePlay.y);
  if (!check(await sceneReached(page, "Spa", 20000), name + ": no spa"))
    return {context, fullScreen, buffer};
  await page.waitForTimeout(2500);  // the loading fade and the shelf's slide
  return {context, page, fullScreen, buffer};
}

function bufferFaults(phone) {
  const {width, height, cssWidth, cssHeight} = phone.buffer;
  const size = width + " x " + height + " for " + cssWidth + " x " + cssHeight + " CSS pixels";
  check(width <= kMostPixelsPerCssPixel * cssWidth && height <= kMostPixelsPerCssPixel * cssHeight &&
        width * height <= kMostPixels, "3x phone: drawing buffer " + size);
  check(Math.abs(width / height - cssWidth / cssHeight) < 0.01, "3x phone: the buffer's shape differs: " + size);
  check(phone.fullScreen, "3x phone: the start tap asked for no full screen");
}

const setBuffer = (page, size) => page.evaluate((size) => {
  const canvas = document.getElementById("canvas");
  canvas.width = size.width;
  canvas.height = size.height;
}, size);

// The budget at 3x, and the spa's frames at 3x against the same page at 1x (its buffer set to
// the frame's CSS pixels), measured in turns so that the machine's load weighs on both alike.
async function pixelBudget(browser, base) {
  const sharp = await phoneInSpa(browser, base, 3);
  if (sharp.buffer) bufferFaults(sharp);
  if (sharp.page) {
    const budget = {width: sharp.buffer.width, height: sharp.buffer.height};
    const plain = {width: sharp.buffer.cssWidth, height: sharp.buffer.cssHeight};
    const costs = {sharp: [], plain: []};
    for (let turn = 0; turn < 4; ++turn) {
      await setBuffer(sharp.page, budget);
      costs.sharp.push(...await spaFrameCosts(sharp.page, 30));
      await setBuffer(sharp.page, plain);
      costs.plain.push(...await spaFrameCosts(sharp.page, 30));
    }
    const [sharpMs, plainMs] = [median(costs.sharp), median(costs.plain)];
    console.log("page_test: spa median frame %s ms at 3x (buffer %d x %d), %s ms at 1x: ratio %s",
                sharpMs.toFixed(1), budget.width, budget.height, plainMs.toFixed(1),
                (sharpMs / plainMs).toFixed(2));
  }
  await sharp.context.close();
}

// Two clicks on start in one script: one program.
async function secondStart(browser, base) {
  const {context, page, url} = await openPage(browser, {viewport: kFrame}, base);
  await page.goto(url);
  if (check(await startReady(page), "second start: the start button never became ready")) {
    await page.evaluate(() => {
      const start = document.getElementById("start");
      start.click();
      start.click();
    });
    check(await sceneReached(page, "HomeScene"), "second start: no home screen");
    await page.waitForTimeout(500);
    check(page.notes.errors.length === 0, "second start: " + page.notes.errors.join(" | "));
  }
  await context.close();
}

function chromiumPath() {
  return process.env.SALON_CHROMIUM || "/usr/bin/chromium";
}

mkdirSync(outDir, {recursive: true});
const server = await serve(site);
const base = server.base;
const browser = await chromium.launch({
  executablePath: chromiumPath(),
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=user-gesture-required"],
});
try {
  for (const group of [downloadFailures, restFailsAfterStart, noIndexedDB, contextLost, hiddenPage, quitting, pixelBudget, secondStart]) {
    const before = faults.length;
    const started = Date.now();
    await group(browser, base);
    console.log("page_test: %s %s (%d s)", group.name, faults.length === before ? "ok" : "FAILED",
                Math.round((Date.now() - started) / 1000));
  }
  await noWebGL(base);
} catch (error) {
  faults.push("page_test: " + error.message);
} finally {
  await browser.close();
  server.stop();
}
for (const fault of faults) console.log("page_test: " + fault);
process.exit(faults.length ? 1 : 0);
