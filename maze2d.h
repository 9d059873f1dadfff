#pragma once
// Maze2D in one include: every public header of the library (docs/api.md says what each holds).
// Programs may include the headers one by one instead; nothing else in the tree is public.
#include "gfx/d3d_device.h"
#include "gfx/font.h"
#include "gfx/game_device.h"
#include "gfx/gfx_device.h"
#include "gfx/gfx_types.h"
#include "gfx/text.h"
#include "gfx/texture_loader.h"
#include "platform/d3d9/d3d9.h"
#include "platform/fonts/font_error.h"
#include "platform/forms/application.h"
#include "platform/forms/events.h"
#include "platform/forms/form.h"
#ifndef __EMSCRIPTEN__
#include "platform/forms/game_loop.h"  // desktop only: the page keeps no loop of a program's own
#endif
#include "platform/forms/timer.h"
#include "platform/imaging/bmp_writer.h"
#include "platform/imaging/image_error.h"
#include "platform/windows/key_state.h"
#include "platform/windows/virtual_keys.h"
#include "platform/windows/window_services.h"
#include "platform/windows/xinput.h"
#include "util/files.h"
#include "util/int_sqrt.h"
#include "util/memory.h"
#include "util/strings.h"
#include "util/trig.h"
