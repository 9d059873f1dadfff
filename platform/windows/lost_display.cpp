/*
 * Formats the message into a stack buffer and leaves through write and _exit, so no stdio flush or
 * exit handler runs.
 */
#include "platform/windows/lost_display.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

void EndProgramForLostDisplay(const char* Display, const char* Why) {
    char line[512];
    const int length =
        std::snprintf(line, sizeof line, "lost the display %s: %s\n",
                      Display != nullptr && Display[0] != '\0' ? Display : "(unnamed)", Why);
    if (length > 0) {
        // snprintf returns the uncut length; at most 511 characters were stored.
        const size_t size = std::min(static_cast<size_t>(length), sizeof line - 1);
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, size);
    }
    _exit(1);
}
