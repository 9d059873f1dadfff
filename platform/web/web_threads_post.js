// The threaded program's side of the page: that it runs with threads, and how many of its
// threads have been started (each runs on a Worker of its own; the band threads start with the
// first frame drawn in bands and are kept). Only on the page's own thread, not in the Workers.
if (!ENVIRONMENT_IS_PTHREAD) {
  Module['threaded'] = true;
  Module['startedThreads'] = function () { return PThread.runningWorkers.length; };
}
