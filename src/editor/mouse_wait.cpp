/*
 * Polls the mouse until its buttons are up or the window is asked to close.
 */
#include "editor/mouse_wait.h"

#include "editor/editor_state.h"
#include "platform/close_request.h"
#include "platform/timer.h"

void wait_for_release(MouseState& mouse, bool pausing) {
    do {
        mouse_read(mouse);
        if (pausing) platform::pause_ms(editor().pause());
    } while (mouse.buttons > 0 && !platform::close_requested());
}
