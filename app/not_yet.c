/*
 * Prints a notice to stderr and exits with status 1, signalling failure.
 */
#include <stdio.h>

int main(void) {
    fputs("The maze program is not built yet: the window and the frame routine are still to come.\n",
          stderr);
    return 1;
}
