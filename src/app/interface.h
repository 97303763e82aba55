#pragma once
// The interface pictures, the title sequence and the fixed interface colours.

void start_interface();
