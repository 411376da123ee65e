#pragma once
// Telling a held key from a new press. No widgets.
//
// An X server repeats a held key as pairs of a release and a press, both
// stamped with the time of the repeat. Qt marks such a pair as repeated only
// when it finds the press already queued behind the release; when the press
// arrives a moment later (a busy program, a loaded machine) both come as if
// the key had been let go and pressed again. No hand releases and presses a
// key within a few milliseconds, so a press of the key just released, stamped
// within kRepeatPairGap_ms of that release, is taken as the key still held.
#include <QtGlobal>

namespace mivo {

inline constexpr quint64 kRepeatPairGap_ms = 10;

// The last release the main window saw: its key and its time stamp (0 for
// an event a program made without one).
struct KeyRelease {
    int key = 0;
    quint64 time_ms = 0;
};

// Whether a press of `key` stamped `time_ms` is the second half of a
// repeated pair that began with `last`. Events without a time stamp are
// never taken as repeats.
bool IsRepeatPair(const KeyRelease& last, int key, quint64 time_ms);

}  // namespace mivo
