#pragma once
// Which of SDL's sound drivers may be tried. SDL's ALSA driver starts a thread that watches
// for sound cards, and SDL's audio shutdown waits for it (up to 0.1 s, then one more search):
// on a machine without any sound card that is only a slower exit, or a slower hand-over of a
// device that cannot open anyway. So where ALSA sees no card and the user named no driver
// (SDL_AUDIODRIVER), only the sound servers' drivers are tried. SDL headers stay in the .cpp.

namespace engine {

// Call on the main thread before any sound starts (it sets an SDL hint). Returns true when it
// left the card drivers out.
bool leave_out_alsa_without_a_card();

}  // namespace engine
