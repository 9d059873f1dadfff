#pragma once
// Where the default error report goes in a browser: the page's message box, and its console.
#include <ostream>

// A stream whose every finished line the page shows in its message box and logs as an error.
std::ostream& PageErrorOutput();
