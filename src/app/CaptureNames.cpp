#include "CaptureNames.h"
