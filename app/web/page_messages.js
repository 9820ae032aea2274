// The page's messages: when the game cannot start or go on, a cover over the frame says in plain
// words what happened and what to do, with one button where there is something to try.
"use strict";
window.salonPage = window.salonPage || {};
(function(page) {
  const kMessages = {
    download: {
      title: "The game did not finish downloading",
      text: "The connection was lost or the server did not answer. Check that this device is " +
            "online, then try again.",
      button: "Try again",
    },
    noWebGL: {
      title: "The game cannot be shown in this browser",
      text: "It needs WebGL graphics, which this browser does not offer or has turned off. Open " +
            "the page in an up-to-date Chrome, Firefox, Edge or Safari, or turn on hardware " +
            "acceleration in this browser's settings.",
      button: null,
    },
    contextLost: {
      title: "The game's picture was lost",
      text: "The device took its graphics memory back, as it may when many apps are open. " +
            "Reload the page to play again; the sound setting is kept.",
      button: "Reload",
    },
    stopped: {
      title: "The game stopped",
      text: "Something went wrong inside the game. Reload the page to play again.",
      button: "Reload",
    },
  };

  let shown = null;              // the cover on screen, or null
  let failures = [];             // the downloads failed since the last "Try again"

  function cover(kind, detail, action) {
    const message = kMessages[kind];
    const element = document.createElement("div");
    element.className = "cover";
    element.id = "message";
    element.dataset.kind = kind;
    element.setAttribute("role", "alert");
    Object.assign(element.style, {padding: "24px", boxSizing: "border-box", zIndex: 10});
    const title = document.createElement("div");
    title.className = "title";
    title.style.fontSize = "26px";
    title.textContent = message.title;
    const text = document.createElement("div");
    text.style.cssText = "font-size: 18px; line-height: 1.4; max-width: 420px";
    text.textContent = message.text;
    element.append(title, text);
    if (message.button) {
      const button = document.createElement("button");
      button.className = "action";
      button.textContent = message.button;
      button.addEventListener("click", action, {once: true});
      element.append(button);
    }
    if (detail) {
      const small = document.createElement("div");
      small.style.cssText = "font-size: 13px; opacity: 0.8";
      small.textContent = detail;
      element.append(small);
    }
    return element;
  }

  // Puts the message of `kind` over the frame, in place of any message shown before.
  function show(kind, detail, action) {
    page.hideMessage();
    shown = cover(kind, detail, action);
    document.getElementById("frame").append(shown);
  }

  page.hideMessage = function() {
    if (shown)
      shown.remove();
    shown = null;
  };

  page.messageShown = function() {
    return shown ? shown.dataset.kind : "";
  };

  // The one entry the loader reports a failed download through: `file` could not be fetched for
  // `reason`. Every failed download waits on the loader's one `retry`, so several failures share
  // one message, and its button calls `retry` once.
  page.downloadFailed = function(file, reason, retry) {
    console.warn("salon: " + file + " could not be downloaded: " + reason);
    failures.push(file + ": " + reason);
    show("download", failures.join("; "), function() {
      failures = [];
      page.hideMessage();
      retry();
    });
  };

  page.noWebGL = function() {
    show("noWebGL", "", null);
  };

  page.contextLost = function() {
    show("contextLost", "", function() { location.reload(); });
  };

  // The program itself gave up (emscripten's abort).
  page.programStopped = function(reason) {
    show("stopped", String(reason || ""), function() { location.reload(); });
  };
})(window.salonPage);
