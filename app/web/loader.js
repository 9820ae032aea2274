// Fetches this build's files in two stages and hands them to the program. First the program
// (salon.js, salon.wasm) and the content of the first screens (first.data); then, while the
// player is on the splash and the home screen, the rest of the content (rest.data), after which
// the game's scenes that wait for it may be built and the service worker keeps the build for
// offline visits.
//
// `salonBuild` (put in front of this file when the build is packed) names this build's files by
// content and gives their sizes and the index of each content package.
//
// For the page:
//   salonLoader.onProgress(function(received, total, stage) {...})
//       the bytes of the download under way so far; stage is "first" (before the start) or
//       "rest" (behind the splash and the home screen)
//   salonLoader.onError(function(file, reason) {...})
//       a download failed (file is "salon.js", "salon.wasm", "first.data" or "rest.data",
//       reason says how); the download waits until
//   salonLoader.retry()
//       fetches every failed file again, without a reload
//   salonLoader.start(whole)
//       the first stage; with whole, the rest too before the program runs (script runs)
//   salonLoader.streamRest()
//       the second stage, once the program has started up
"use strict";
window.salonLoader = (function() {
  const kContentRoot = "/Resources/";
  const progressListeners = [];
  const errorListeners = [];
  const received = {};
  let stage = {name: "first", files: []};
  let retried = null;
  let wakeRetry = null;

  function reportProgress() {
    let got = 0, total = 0;
    for (const name of stage.files) {
      got += received[name] || 0;
      total += salonBuild.sizes[name];
    }
    for (const listener of progressListeners)
      listener(got, total, stage.name);
  }

  function reportError(file, reason) {
    if (errorListeners.length === 0)
      console.error("salon: " + file + " could not be downloaded: " + reason);
    for (const listener of errorListeners)
      listener(file, reason);
  }

  // Resolves at the next retry(); every failed download waits on the same one.
  function nextRetry() {
    if (!retried)
      retried = new Promise(function(resolve) { wakeRetry = resolve; });
    return retried;
  }

  // The file's bytes, read as they arrive; throws a reason a developer can act on.
  async function downloadOnce(name) {
    const size = salonBuild.sizes[name];
    received[name] = 0;
    reportProgress();
    let response;
    try {
      response = await fetch(salonBuild.files[name]);
    } catch (error) {
      throw "the connection failed";
    }
    if (!response.ok)
      throw "the server answered " + response.status + " " + response.statusText;
    const bytes = new Uint8Array(size);
    const reader = response.body.getReader();
    let at = 0;
    for (;;) {
      let chunk;
      try {
        chunk = await reader.read();
      } catch (error) {
        throw "the download broke off after " + at + " of " + size + " bytes";
      }
      if (chunk.done)
        break;
      if (at + chunk.value.length > size)
        throw "the file is larger than this build's (" + size + " bytes)";
      bytes.set(chunk.value, at);
      at += chunk.value.length;
      received[name] = at;
      reportProgress();
    }
    if (at !== size)
      throw "the download ended after " + at + " of " + size + " bytes";
    return bytes;
  }

  async function download(name) {
    for (;;) {
      try {
        return await downloadOnce(name);
      } catch (reason) {
        received[name] = 0;
        reportProgress();
        const again = nextRetry();
        reportError(name, String(reason));
        await again;
      }
    }
  }

  function downloadAll(name, files) {
    stage = {name: name, files: files};
    return Promise.all(files.map(download));
  }

  // Writes a package's files into the program's file system; they keep the downloaded bytes.
  function unpack(name, bytes) {
    for (const [path, start, end] of salonBuild.packages[name]) {
      const full = kContentRoot + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf("/")));
      FS.writeFile(full, bytes.subarray(start, end), {canOwn: true});
    }
  }


  function keepForOffline() {
    if (!("serviceWorker" in navigator) || !/^https?:$/.test(location.protocol))
      return;
    navigator.serviceWorker.register("sw.js").catch(function(error) {
      console.warn("salon: this page will not play offline: " + error);
    });
  }

  function runProgram(code) {
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([code], {type: "text/javascript"}));
    document.body.appendChild(script);
  }

  return {
    onProgress: function(listener) { progressListeners.push(listener); },
    onError: function(listener) { errorListeners.push(listener); },
    retry: function() {
      const wake = wakeRetry;
      retried = null;
      wakeRetry = null;
      if (wake)
        wake();
    },
    start: async function(whole) {
      const names = ["salon.js", "salon.wasm", "first.data"].concat(whole ? ["rest.data"] : []);
      const [code, wasm, first, rest] = await downloadAll("first", names);
      Module.wasmBinary = wasm;
      Module.preRun = Module.preRun || [];
      Module.preRun.push(function() {
        unpack("first.data", first);
        if (rest) {
          unpack("rest.data", rest);
          Module.salonContentComplete = true;
        }
      });
      runProgram(code);
      if (rest)
        keepForOffline();
    },
    streamRest: async function() {
      const [rest] = await downloadAll("rest", ["rest.data"]);
      unpack("rest.data", rest);
      Module.salonContentComplete = true;
      Module._salon_content_arrived();
      keepForOffline();
    },
  };
})();
