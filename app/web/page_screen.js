// The page's screen: how many pixels the game draws, full screen on a phone, and whether this
// browser can draw the game at all.
"use strict";
window.salonPage = window.salonPage || {};
(function(page) {
  // The drawing buffer's budget. The game's pictures are made for its 640 x 960 design area, so
  // a buffer of more pixels than that only magnifies them, while every pixel costs fill time: a
  // 390 x 844 phone at 3x would draw 3 million pixels a frame, and in a software renderer its
  // frames took three times as long as at 1x. Nor does a buffer go past 2 device pixels per
  // CSS pixel, where no eye sees a sharper picture.
  const kMostPixelsPerCssPixel = 2;
  const kMostPixels = 640 * 960;

  // The drawing buffer for a frame of `width` x `height` CSS pixels on a screen of `ratio`
  // device pixels per CSS pixel: the frame's shape, within both limits.
  page.drawingBufferSize = function(width, height, ratio) {
    const scale = Math.min(ratio, kMostPixelsPerCssPixel,
                           Math.sqrt(kMostPixels / Math.max(1, width * height)));
    return {width: Math.max(1, Math.floor(width * scale)),
            height: Math.max(1, Math.floor(height * scale))};
  };

  // A phone: a finger for a pointer, and a short side of a phone's width.
  function isPhone() {
    return window.matchMedia("(pointer: coarse)").matches &&
           Math.min(screen.width, screen.height) < 600;
  }

  // Called from the start tap (full screen needs a gesture). Browsers that refuse, or have no
  // full screen for a page (some phones' browsers), leave the page as it is.
  page.askFullScreen = function() {
    const root = document.documentElement;
    const request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!isPhone() || !request)
      return;
    const asked = request.call(root);
    if (asked && asked.catch)
      asked.catch(function() {});
  };

  page.hasWebGL = function() {
    const probe = document.createElement("canvas");
    const context = probe.getContext("webgl") || probe.getContext("experimental-webgl");
    if (!context)
      return false;
    const lose = context.getExtension("WEBGL_lose_context");
    if (lose)
      lose.loseContext();  // frees the probe's context at once
    return true;
  };

  // A lost context takes every texture with it, and the game cannot rebuild them: it stops, and
  // the page says so.
  page.watchContext = function(canvas, module) {
    canvas.addEventListener("webglcontextlost", function() {
      if (module.pauseMainLoop)
        module.pauseMainLoop();
      if (module.audioContext && module.audioContext.state === "running")
        module.audioContext.suspend();
      page.contextLost();
    });
  };
})(window.salonPage);
