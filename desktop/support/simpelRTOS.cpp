/*
 * Reserves and reports through virtual calls, so overrides take part in both steps.
 */
#include "desktop/support/simpelRTOS.h"

uint16_t SimpelRTOS::maakTaak(uint32_t taak, uint32_t prioriteit, uint32_t stapel) {
    const uint16_t resultaat = reserveerTaak(taak, prioriteit, stapel);
    meldStatus(resultaat);
    return resultaat;
}
