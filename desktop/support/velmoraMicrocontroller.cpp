/*
 * Holds one process-wide pointer; a new registration replaces it without freeing anything.
 */
#include "desktop/support/velmoraMicrocontroller.h"

namespace {
VelmoraMicrocontroller* huidigeProcessor = nullptr;
}

void zetHuidigeProcessor(VelmoraMicrocontroller* processor) {
    huidigeProcessor = processor;
}
