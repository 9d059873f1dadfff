#pragma once
// What happens when the X server under a running program goes away.

// From now on, a connection to an X server that breaks (the server ended, the session crashed, a
// remote display dropped) ends the program at once: one line on standard error naming the display,
// and status 1. Nothing is taken down on the way out, as every call on the dead connection would
// wait for an answer that never comes.
void EndProgramOnXDisplayLoss();
