/*
 * Provides the single program-wide camera state, created on first use.
 */
#include "CameraState.h"

namespace mivo {

CameraSharedState& CamState() {
    static CameraSharedState state;
    return state;
}

}  // namespace mivo
