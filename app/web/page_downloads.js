// Fetches the program's files for the page, so that a failed download is reported in words and
// can be tried again without a reload: the content package and the WebAssembly are fetched here
// and handed to salon.js (through Module.getPreloadedPackage and Module.instantiateWasm), which
// is added once the content is in. Each failure goes to salonPage.downloadFailed with the way to
// fetch that one file again.
"use strict";
window.salonPage = window.salonPage || {};
(function(page) {
  const kProgram = "salon.js", kWasm = "salon.wasm", kContent = "salon.data";

  function failure(error) {
    return error && error.message ? error.message : String(error);
  }

  // The file's bytes; on a failure, waits for the player's retry and fetches it again.
  function fetchBytes(name) {
    return new Promise(function(resolve) {
      const attempt = function() {
        fetch(name)
          .then(function(response) {
            if (!response.ok)
              throw new Error(response.status + " " + response.statusText);
            return response.arrayBuffer();
          })
          .then(resolve, function(error) { page.downloadFailed(name, failure(error), attempt); });
      };
      attempt();
    });
  }

  function addProgram() {
    const script = document.createElement("script");
    script.src = kProgram;
    script.onerror = function() {
      script.remove();
      page.downloadFailed(kProgram, "not loaded", addProgram);
    };
    document.body.appendChild(script);
  }

  // emscripten's hook for compiling the program: bytes that do not compile (a cut or wrong file)
  // count as a failed download too.
  function instantiator(firstBytes) {
    let bytes = firstBytes;
    return function(imports, receiveInstance) {
      const attempt = function() {
        bytes
          .then(function(wasm) { return WebAssembly.instantiate(wasm, imports); })
          .then(function(result) { receiveInstance(result.instance, result.module); },
                function(error) {
                  page.downloadFailed(kWasm, "damaged (" + failure(error) + ")", function() {
                    bytes = fetchBytes(kWasm);
                    attempt();
                  });
                });
      };
      attempt();
      return {};
    };
  }

  // Starts the downloads for `module` (the page's Module object).
  page.loadProgram = function(module) {
    module.instantiateWasm = instantiator(fetchBytes(kWasm));
    fetchBytes(kContent).then(function(content) {
      module.getPreloadedPackage = function() {
        const handed = content;
        content = null;  // the program copies it into its file system
        return handed;
      };
      addProgram();
    });
  };
})(window.salonPage);
