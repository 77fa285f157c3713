#pragma once
// The statics the app's services keep for the end of the process: each singleton's instance and
// quitting flag, the saver's events, the host's ad and timer objects. A new run in the same
// process (the soak, the scene fuzzer, every test rig) resets them first, as a new process would
// start them; otherwise a singleton destroyed with the last run stays "quitting" and the next run
// silently goes without it. Every such static goes here, and only here.

namespace chromble {

void ResetAppSingletons();

}  // namespace chromble
