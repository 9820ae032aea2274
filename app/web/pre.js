// Runs before the program starts: mounts the browser's lasting storage for the settings and
// reads it back, and fetches the script a test asked for with ?script=PATH.
Module.preRun = Module.preRun || [];

// Some private windows and embedded browsers have no IndexedDB, or refuse its use.
function hasBrowserStorage() {
  try {
    return typeof indexedDB !== "undefined" && indexedDB !== null;
  } catch (error) {
    return false;
  }
}

// The settings folder: the browser's lasting storage, read back before the program starts, or
// without it plain memory, so the game plays with settings that last as long as the page.
function mountSettings() {
  FS.mkdir("/persist");
  Module.salonStorage = hasBrowserStorage();
  if (!Module.salonStorage) {
    console.warn("salon: this browser keeps no stored data; the settings last until the page closes");
    return;
  }
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("salon-settings");
  FS.syncfs(true, function(error) {
    if (error)
      console.warn("salon: the stored settings could not be read", error);
    removeRunDependency("salon-settings");
  });
}

Module.preRun.push(function() {
  mountSettings();
  const script = new URLSearchParams(location.search).get("script");
  if (!script)
    return;
  addRunDependency("salon-script");
  fetch(script)
    .then(function(response) {
      if (!response.ok)
        throw new Error(response.status + " " + response.statusText);
      return response.text();
    })
    .then(function(text) {
      FS.writeFile("/script.txt", text);
      Module.salonScript = "/script.txt";
    })
    .catch(function(error) {
      console.error("salon: the script " + script + " could not be fetched: " + error);
    })
    .finally(function() {
      removeRunDependency("salon-script");
    });
});
