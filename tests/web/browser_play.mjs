// Plays the browser build in Debian's headless Chromium and writes what it saw into a folder:
//
//     node browser_play.mjs WEB_DIR SCRIPT OUT_DIR MUSIC_X MUSIC_Y
//
// WEB_DIR holds the packed build (salon.html, build.json and its files); SCRIPT is a runner script.
// Two visits to the page, served from 127.0.0.1 by the build's own server:
// 1. Live: the start tap, then the home screen (timed from the page's start), what the sound
//    output plays, a tap on the music switch at MUSIC_X, MUSIC_Y (frame pixels) with the mouse, a reload (the switch must
//    come back as it was left), a tap with a finger on the switch again, and on into the spa,
//    whose music must be playing.
// 2. Scripted: the page plays SCRIPT on the virtual clock; its screenshots and state dumps are
//    copied out of the page's file system, and the downloads it offered are noted.
// OUT_DIR/result.json gets the timings, sizes, the switch before and after the reload, the
// live visit's console lines, the script's status and the downloads.

import {mkdirSync, readFileSync, statSync, writeFileSync} from "node:fs";
import {join} from "node:path";

import {chromium} from "playwright-core";

import {serve} from "./site_server.mjs";

const [webDir, scriptPath, outDir, musicX, musicY] = process.argv.slice(2);
if (!webDir || !scriptPath || !outDir || musicX === undefined || musicY === undefined) {
  console.error("usage: node browser_play.mjs WEB_DIR SCRIPT OUT_DIR MUSIC_X MUSIC_Y");
  process.exit(2);
}
const kFrame = {width: 640, height: 960};
const kTimeoutMs = 120000;

// The script, handed to the page in its address.
function scriptUrl(path) {
  return "data:text/plain;charset=utf-8," + encodeURIComponent(readFileSync(path, "utf8"));
}

async function sceneReached(page, scene) {
  await page.waitForFunction(
      (scene) => window.Module && Module._salon_scene &&
                 Module.UTF8ToString(Module._salon_scene()) === scene,
      scene, {timeout: kTimeoutMs, polling: 20});
  return page.evaluate(() => performance.now());
}

const homeReached = (page) => sceneReached(page, "HomeScene");

// The music the browser's sound output plays: its file, or "" when none plays.
const musicPlaying = (page) => page.evaluate(() => {
  const music = Module.salonSound && Module.salonSound.playing.get("music");
  return music && !music.paused ? music.path : "";
});

async function startLive(page, url) {
  await page.goto(url);
  await page.waitForSelector("#start:not([disabled])", {timeout: kTimeoutMs});
  const loadedMs = await page.evaluate(() => window.salon.loadedAt);
  await page.click("#start");
  const homeMs = await homeReached(page);
  return {loadedMs, homeMs};
}

// The music switch as stored in the browser (on until the player first turns it off).
const musicOn = (page) => page.evaluate(() => {
  try {
    return JSON.parse(FS.readFile("/persist/settings.json", {encoding: "utf8"})).values.AllAudio !==
           false;
  } catch {
    return true;
  }
});

async function live(browser, base) {
  const page = await browser.newPage({viewport: kFrame, hasTouch: true});
  page.on("pageerror", (error) => console.error("page error: " + error.message));
  const consoleLines = [];
  page.on("console", (message) => consoleLines.push(message.text()));
  const first = await startLive(page, base + "salon.html");
  const before = await musicOn(page);
  await page.waitForTimeout(1000);  // the home screen's fade-in takes no touches
  // What the browser's sound output holds: the home music playing, decoded files.
  const sound = await page.evaluate(() => ({
    context: Module.audioContext ? Module.audioContext.state : "none",
    music: Module.salonSound ? Module.salonSound.playing.has("music") : false,
    decoded: Module.salonSound ? Module.salonSound.buffers.size : 0,
  }));
  await page.mouse.click(Number(musicX), Number(musicY));
  await page.waitForTimeout(500);
  const switched = await musicOn(page);
  await page.screenshot({path: join(outDir, "live_home.png")});
  await page.reload();
  await startLive(page, base + "salon.html");
  const afterReload = await musicOn(page);
  await page.waitForTimeout(1000);
  await page.touchscreen.tap(Number(musicX), Number(musicY));
  await page.waitForTimeout(500);
  const touched = await musicOn(page);
  // On into the spa (a girl, then play): its own music takes over from the home screen's.
  await page.mouse.click(320, 510);
  await page.waitForTimeout(600);
  await page.mouse.click(320, 875);
  await sceneReached(page, "Spa");
  await page.waitForTimeout(1000);
  const spaMusic = await musicPlaying(page);
  await page.close();
  return {loadedMs: first.loadedMs, homeMs: first.homeMs, sound, musicBefore: before,
          musicSwitched: switched, musicAfterReload: afterReload, musicTouched: touched, spaMusic,
          consoleLines};
}

async function scripted(browser, base) {
  const context = await browser.newContext({viewport: kFrame, acceptDownloads: true});
  const page = await context.newPage();
  const downloads = [];
  page.on("download", (download) => downloads.push(download.suggestedFilename()));
  page.on("pageerror", (error) => console.error("page error: " + error.message));
  page.on("console", (message) => {
    if (message.type() === "error") console.error("page: " + message.text());
  });
  await page.goto(base + "salon.html?script=" + encodeURIComponent(scriptUrl(scriptPath)));
  await page.waitForFunction(() => window.salon && window.salon.result, null,
                             {timeout: kTimeoutMs, polling: 100});
  const result = await page.evaluate(() => window.salon.result);
  const files = await page.evaluate(() => {
    const copied = {};
    for (const name of FS.readdir("/out")) {
      if (name === "." || name === "..") continue;
      const bytes = FS.readFile("/out/" + name);
      let text = "";
      for (let i = 0; i < bytes.length; i += 0x8000)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      copied[name] = btoa(text);
    }
    return copied;
  });
  for (const [name, data] of Object.entries(files))
    writeFileSync(join(outDir, name), Buffer.from(data, "base64"));
  await page.waitForTimeout(300);  // the download event follows the click
  await context.close();
  return {status: result.status, pageDownloads: result.downloads, downloads,
          files: Object.keys(files).sort()};
}

mkdirSync(outDir, {recursive: true});
const server = await serve(webDir);
const base = server.base;
const browser = await chromium.launch({
  executablePath: process.env.SALON_CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=user-gesture-required"],
});
let status = 0;
try {
  const sizes = {};
  const build = JSON.parse(readFileSync(join(webDir, "build.json"), "utf8"));
  for (const name of ["salon.js", "salon.wasm", "first.data", "rest.data"])
    sizes[name] = statSync(join(webDir, build.files[name])).size;
  const result = {sizes, live: await live(browser, base), script: await scripted(browser, base)};
  writeFileSync(join(outDir, "result.json"), JSON.stringify(result, null, 2) + "\n");
  console.log(JSON.stringify(result));
} catch (error) {
  console.error("browser_play: " + error.message);
  status = 1;
} finally {
  await browser.close();
  server.stop();
}
process.exit(status);
