#pragma once

class QKeyEvent;

namespace zarvo::ui {

// Whether a key press is a repeat of a key held down. The window system
// flags its repeats, but not always: on a busy machine X loses the flag, and
// a held key then arrives as a release and a press at one same moment, over
// and over, or as presses with no release between. So a press is a repeat
// when it comes flagged, when it follows a release of the same key at the
// same moment, or when that key is still down (pressed lately and not
// released). A release is one when flagged.
//
// Only the window system's own events (spontaneous, with a time) are judged
// beyond their flag. The same event asked again, as it goes on to a parent,
// has the same answer. A shortcut override is judged as the press it comes
// before. Main thread only.
bool EsRepeticion(const QKeyEvent& tecla);

}  // namespace zarvo::ui
