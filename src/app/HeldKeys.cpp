/*
 * Decides whether a key press is only the second half of a repeated release-and-press pair.
 */
#include "HeldKeys.h"

namespace mivo {

bool IsRepeatPair(const KeyRelease& last, int key, quint64 time_ms) {
    if (last.key == 0 || key != last.key || last.time_ms == 0 || time_ms == 0) return false;
    return time_ms >= last.time_ms && time_ms - last.time_ms <= kRepeatPairGap_ms;
}

}  // namespace mivo
