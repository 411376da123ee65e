/*
 * Initialises GStreamer the first time it is needed; later calls do nothing.
 */
#include "GstHandles.h"

namespace mivo::gst {

void EnsureInitialised() {
    if (!gst_is_initialized()) gst_init(nullptr, nullptr);
}

}  // namespace mivo::gst
