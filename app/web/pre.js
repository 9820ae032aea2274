// Runs before the program starts: mounts the browser's lasting storage for the settings and
// reads it back, and fetches the script a test asked for with ?script=PATH.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  FS.mkdir("/persist");
  FS.mount(IDBFS, {}, "/persist");
  addRunDependency("salon-settings");
  FS.syncfs(true, function(error) {
    if (error)
      console.warn("salon: the stored settings could not be read", error);
    removeRunDependency("salon-settings");
  });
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
