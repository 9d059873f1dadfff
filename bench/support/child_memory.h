#pragma once
// Peak memory of a piece of work, measured in a child process of its own so that nothing the
// benchmark program already holds counts.
#include <functional>

// The peak resident memory in KiB of a forked child that runs Work once; -1 when Work returns
// false or the child does not end normally.
long ChildPeakKiB(const std::function<bool()>& Work);
