/*
 * Sets SIGXFSZ to ignored, a disposition that programs started later inherit.
 */
#include "desktop/platform/bestandsGrootteSignaal.h"

#include <csignal>

namespace BestandsGrootteSignaal {

void negeer() { std::signal(SIGXFSZ, SIG_IGN); }

}  // namespace BestandsGrootteSignaal
