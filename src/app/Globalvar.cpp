/*
 * Defines the viewer's shared records and list paths; ResetSharedState returns each of them to its
 * default-constructed value.
 */
#include "Globalvar.h"

namespace mivo {

TDefaultData DefaultData;
TCommonData CommonData;
TStateFlags State;
ListPaths DefaultListPath;
ListPaths CurrentListPath;

void ResetSharedState() {
    DefaultData = TDefaultData{};
    CommonData = TCommonData{};
    State = TStateFlags{};
    DefaultListPath = {};
    CurrentListPath = {};
}

}  // namespace mivo
