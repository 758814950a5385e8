/*
 * Remembers the last RTOS registered, null before the first call.
 */
#include "desktop/support/velmoraRTOS.h"

namespace {
VelmoraRTOS* huidigeRTOS = nullptr;
}

void zetHuidigeRTOS(VelmoraRTOS* rtos) {
    huidigeRTOS = rtos;
}
