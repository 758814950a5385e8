/*
 * Answers with a compile-time constant on Linux and asks wxPlatformInfo only elsewhere.
 */
#include "desktop/platform/besturingssysteem.h"

namespace SorvekPlatform {

wxOperatingSystemId besturingssysteemId() {
#if defined(__linux__)
    return wxOS_UNIX_LINUX;
#else
    return wxPlatformInfo::Get().GetOperatingSystemId();
#endif
}

}  // namespace SorvekPlatform
