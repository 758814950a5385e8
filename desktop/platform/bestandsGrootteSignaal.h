// A write above the process's file-size limit (RLIMIT_FSIZE) raises
// SIGXFSZ, whose default action ends the program without a word and leaves
// half-written temporary files behind. Ignored, the write fails with EFBIG
// ("File too large") and every writer reports it like a full disk.
#pragma once

namespace BestandsGrootteSignaal {

// Ignores SIGXFSZ for the whole process; called once at program start.
void negeer();

}  // namespace BestandsGrootteSignaal
