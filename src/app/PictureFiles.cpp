#include "PictureFiles.h"
