/*
 * Passes each update the button queue yields on to the mouse driver.
 */
#include "platform/web/web_input.h"

#include "platform/mouse_driver.h"

namespace platform::web {

void WebInput::update_driver(bool mouse_read) {
    if (const auto update = queue_.update(mouse_read))
        driver_set_host_pointer(update->x, update->y, update->buttons);
}

}  // namespace platform::web
